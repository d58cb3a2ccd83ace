#include "tabele/efemeride.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "comun/calendar.h"
#include "comun/limba.h"
#include "comun/unghiuri.h"

namespace tabele {

namespace {

constexpr double secundeperzi = 86400.0;

vector3 inmulteste(const matrice3& a, const vector3& v) {
  return {a[0][0] * v[0] + a[0][1] * v[1] + a[0][2] * v[2],
          a[1][0] * v[0] + a[1][1] * v[1] + a[1][2] * v[2],
          a[2][0] * v[0] + a[2][1] * v[1] + a[2][2] * v[2]};
}

vector3 inmulteste_transpusa(const matrice3& a, const vector3& v) {
  return {a[0][0] * v[0] + a[1][0] * v[1] + a[2][0] * v[2],
          a[0][1] * v[0] + a[1][1] * v[1] + a[2][1] * v[2],
          a[0][2] * v[0] + a[1][2] * v[1] + a[2][2] * v[2]};
}

vector3 scade(const vector3& a, const vector3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double norma(const vector3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Mean ecliptic and equinox of J2000 -> GCRS: to the mean equator of J2000
// by the obliquity of J2000 (IAU 2006), then the frame bias undone.
vector3 gcrs_din_ecliptica(const vector3& v) {
  const double eps = eraObl06(ERFA_DJ00, 0.0);
  const vector3 ecuator{v[0], std::cos(eps) * v[1] - std::sin(eps) * v[2],
                        std::sin(eps) * v[1] + std::cos(eps) * v[2]};
  double rb[3][3], rp[3][3], rbp[3][3];
  eraBp06(ERFA_DJ00, 0.0, rb, rp, rbp);
  matrice3 b{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      b[i][j] = rb[i][j];
    }
  }
  return inmulteste_transpusa(b, ecuator);
}

// TDB - TT (s) from its two largest terms, the Earth's orbit (g its mean
// anomaly): within 38 microseconds of eraDtdb over 1960-2059, 4 cm of the
// Moon's motion.
double tdb_minus_tt(double jd) {
  const double g = in_radiani(357.53 + 0.98560028 * (jd - 2451545.0));
  return 0.001657 * std::sin(g) + 0.000014 * std::sin(2.0 * g);
}

bool din_jpl(const efemerida& e, double jd) { return e.jpl != nullptr && in_anii_jpl(jd); }

matrice3 matricea_c2i(double tt1, double tt2) {
  double c2i[3][3];
  eraC2i06a(tt1, tt2, c2i);
  matrice3 m{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      m[i][j] = c2i[i][j];
    }
  }
  return m;
}

// The geometric geocentric Sun (`luna` false) or Moon from DE405.
vector3 corpul_din_jpl(const date_jpl& d, double tt1, double tt2, bool luna) {
  const double tdb2 = tt2 + tdb_minus_tt(tt1 + tt2) / secundeperzi;
  const pozitie_viteza l = starea_jpl(d, corp_jpl::luna, tt1, tdb2);
  if (luna) {
    return l.p;
  }
  const pozitie_viteza b = starea_jpl(d, corp_jpl::baricentrul, tt1, tdb2);
  const pozitie_viteza s = starea_jpl(d, corp_jpl::soare, tt1, tdb2);
  const double f = 1.0 / (1.0 + d.emrat);
  return {s.p[0] - (b.p[0] - f * l.p[0]), s.p[1] - (b.p[1] - f * l.p[1]),
          s.p[2] - (b.p[2] - f * l.p[2])};
}

// The state from whichever source holds the instant.
stare_geocentrica stare_sursei(const efemerida& e, double tt1, double tt2) {
  return din_jpl(e, tt1 + tt2) ? stare_din_jpl(*e.jpl, tt1, tt2)
                               : stare_directa(tt1, tt2, e.precizie);
}

// The state as 18 numbers and back, for the interpolation.
std::array<double, componente> in_numere(const stare_geocentrica& s) {
  std::array<double, componente> n{};
  for (int i = 0; i < 3; ++i) {
    n[i] = s.soare[i];
    n[3 + i] = s.luna[i];
    n[6 + i] = s.viteza[i];
    for (int j = 0; j < 3; ++j) {
      n[9 + 3 * i + j] = s.c2i[i][j];
    }
  }
  return n;
}

// Clenshaw's sum of one component at x in [-1, 1].
double suma_chebyshev(const std::array<double, nodurichebyshev>& c, double x) {
  double b1 = 0.0, b2 = 0.0;
  for (int j = nodurichebyshev - 1; j >= 1; --j) {
    const double b0 = 2.0 * x * b1 - b2 + c[j];
    b2 = b1;
    b1 = b0;
  }
  return x * b1 - b2 + 0.5 * c[0];
}

void calculeaza_intervalul(efemerida& e, std::int64_t index, interval_chebyshev& iv) {
  iv.index = index;
  std::array<std::array<double, componente>, nodurichebyshev> valori{};
  const double inceput = static_cast<double>(index) * zileinterval;
  for (int k = 0; k < nodurichebyshev; ++k) {
    const double x = std::cos(pi * (k + 0.5) / nodurichebyshev);
    valori[k] = in_numere(stare_sursei(e, inceput, (x + 1.0) * 0.5 * zileinterval));
    ++e.evaluari;
  }
  for (int c = 0; c < componente; ++c) {
    for (int j = 0; j < nodurichebyshev; ++j) {
      double suma = 0.0;
      for (int k = 0; k < nodurichebyshev; ++k) {
        suma += valori[k][c] * std::cos(pi * j * (k + 0.5) / nodurichebyshev);
      }
      iv.coeficienti[c][j] = 2.0 * suma / nodurichebyshev;
    }
  }
}

// The interval holding tt1 + tt2, and x in [-1, 1] within it.
const interval_chebyshev& intervalul(efemerida& e, double tt1, double tt2, double& x) {
  const double zile = tt1 + tt2;
  const auto index = static_cast<std::int64_t>(std::floor(zile / zileinterval));
  const double inceput = static_cast<double>(index) * zileinterval;
  x = 2.0 * (((tt1 - inceput) + tt2) / zileinterval) - 1.0;
  for (const interval_chebyshev& iv : e.intervale) {
    if (iv.index == index) {
      return iv;
    }
  }
  interval_chebyshev& nou = e.intervale[static_cast<std::size_t>(e.urmatorul)];
  e.urmatorul = (e.urmatorul + 1) % static_cast<int>(e.intervale.size());
  calculeaza_intervalul(e, index, nou);
  return nou;
}

// The body whose components begin at `primul` (0 the Sun, 3 the Moon) at
// tt1 + tt2.
vector3 vectorul(efemerida& e, double tt1, double tt2, int primul) {
  if (e.directa) {
    ++e.evaluari;
    const double jd = tt1 + tt2;
    if (din_jpl(e, jd)) {
      return corpul_din_jpl(*e.jpl, tt1, tt2, primul == 3);
    }
    if (primul == 0) {
      const vector3 p = gcrs_din_ecliptica(pamantul_heliocentric(jd));
      return {-p[0], -p[1], -p[2]};
    }
    return gcrs_din_ecliptica(luna_geocentrica(jd, e.precizie));
  }
  double x = 0.0;
  const interval_chebyshev& iv = intervalul(e, tt1, tt2, x);
  return {suma_chebyshev(iv.coeficienti[primul], x), suma_chebyshev(iv.coeficienti[primul + 1], x),
          suma_chebyshev(iv.coeficienti[primul + 2], x)};
}

struct vedere {
  vector3 directie;  // astrometric, from the observer (km)
  double dist;       // km
};

// The body at t - tau seen from the observer at `o` (GCRS, km) at t, the
// Earth's displacement during tau taken out (the barycentric view);
// `primul` picks the body's components.
vedere vederea(efemerida& e, const momente& m, const vector3& o, const vector3& vpamant,
               int primul) {
  vector3 corp = vectorul(e, m.tt1, m.tt2, primul);
  double tau = 0.0;
  for (int i = 0; i < 2; ++i) {
    tau = norma(scade(corp, o)) / vitezalumina;
    corp = vectorul(e, m.tt1, m.tt2 - tau / secundeperzi, primul);
  }
  const vector3 d = scade(corp, o);
  return {{d[0] - vpamant[0] * tau, d[1] - vpamant[1] * tau, d[2] - vpamant[2] * tau}, norma(d)};
}

// The apparent direction (terrestrial axes) of an astrometric one.
vector3 aparenta(const vector3& p, const vector3& v, double soareua, const matrice3& c2t) {
  const double r = norma(p);
  double pnat[3] = {p[0] / r, p[1] / r, p[2] / r};
  double vc[3] = {v[0] / vitezalumina, v[1] / vitezalumina, v[2] / vitezalumina};
  const double bm1 = std::sqrt(1.0 - (vc[0] * vc[0] + vc[1] * vc[1] + vc[2] * vc[2]));
  double ppr[3];
  eraAb(pnat, vc, soareua, bm1, ppr);
  return inmulteste(c2t, {ppr[0], ppr[1], ppr[2]});
}

}  // namespace

stare_geocentrica stare_directa(double tt1, double tt2, double precizie) {
  stare_geocentrica s;
  const double jd = tt1 + tt2;
  const vector3 pamant = gcrs_din_ecliptica(pamantul_heliocentric(jd));
  s.soare = {-pamant[0], -pamant[1], -pamant[2]};
  s.luna = gcrs_din_ecliptica(luna_geocentrica(jd, precizie));
  double pvh[2][3], pvb[2][3];
  eraEpv00(tt1, tt2, pvh, pvb);
  const double kmpesecunda = kmpeuaiau / secundeperzi;
  s.viteza = {pvb[1][0] * kmpesecunda, pvb[1][1] * kmpesecunda, pvb[1][2] * kmpesecunda};
  s.c2i = matricea_c2i(tt1, tt2);
  return s;
}

// DE405 is on the ICRF axes, which the GCRS's are: no rotation. The Earth is
// the Earth-Moon barycentre less Moon / (1 + EMRAT).
stare_geocentrica stare_din_jpl(const date_jpl& d, double tt1, double tt2) {
  const double tdb2 = tt2 + tdb_minus_tt(tt1 + tt2) / secundeperzi;
  const pozitie_viteza l = starea_jpl(d, corp_jpl::luna, tt1, tdb2);
  const pozitie_viteza b = starea_jpl(d, corp_jpl::baricentrul, tt1, tdb2);
  const pozitie_viteza soare = starea_jpl(d, corp_jpl::soare, tt1, tdb2);
  const double f = 1.0 / (1.0 + d.emrat);
  stare_geocentrica s;
  for (int i = 0; i < 3; ++i) {
    s.soare[i] = soare.p[i] - (b.p[i] - f * l.p[i]);
    s.luna[i] = l.p[i];
    s.viteza[i] = (b.v[i] - f * l.v[i]) / secundeperzi;
  }
  s.c2i = matricea_c2i(tt1, tt2);
  return s;
}

namespace {

enum class sursele { seriile, jpl, amandoua };

sursele sursele_intervalului(const date_jpl* jpl, double de, double pana) {
  if (jpl == nullptr || pana < jdprimuljpl || de >= jdsfarsitjpl) {
    return sursele::seriile;
  }
  return de >= jdprimuljpl && pana < jdsfarsitjpl ? sursele::jpl : sursele::amandoua;
}

}  // namespace

std::string numele_efemeridelor(const date_jpl* jpl, double de, double pana) {
  switch (sursele_intervalului(jpl, de, pana)) {
    case sursele::seriile: return numeleseriilor;
    case sursele::jpl: return "JPL DE405";
    case sursele::amandoua: break;
  }
  return std::string("JPL DE405 in anii 1960-2059, in afara lor ") + numeleseriilor;
}

std::string numele_efemeridelor_de_citit(const date_jpl* jpl, double de, double pana) {
  switch (sursele_intervalului(jpl, de, pana)) {
    case sursele::seriile: return numele_seriilor_de_citit();
    case sursele::jpl: return "JPL DE405";
    case sursele::amandoua: break;
  }
  return trf("JPL DE405 in anii 1960-2059, in afara lor %s", {numele_seriilor_de_citit()});
}

stare_geocentrica stare_la(efemerida& e, double tt1, double tt2) {
  if (e.directa) {
    ++e.evaluari;
    return stare_sursei(e, tt1, tt2);
  }
  double x = 0.0;
  const interval_chebyshev& iv = intervalul(e, tt1, tt2, x);
  std::array<double, componente> n{};
  for (int c = 0; c < componente; ++c) {
    n[c] = suma_chebyshev(iv.coeficienti[c], x);
  }
  stare_geocentrica s;
  for (int i = 0; i < 3; ++i) {
    s.soare[i] = n[i];
    s.luna[i] = n[3 + i];
    s.viteza[i] = n[6 + i];
    for (int j = 0; j < 3; ++j) {
      s.c2i[i][j] = n[9 + 3 * i + j];
    }
  }
  return s;
}

loc pregateste_locul(const observator& obs) {
  loc l{obs, {}, {}, {}, {}, {}};
  const double fi = in_radiani(obs.lat);
  const double lambda = in_radiani(obs.lon);
  double xyz[3];
  eraGd2gc(ERFA_WGS84, lambda, fi, obs.inaltime, xyz);
  l.itrs = {xyz[0] / 1000.0, xyz[1] / 1000.0, xyz[2] / 1000.0};
  const double omega = 2.0 * pi * 1.00273781191135448 / secundeperzi;  // rad/s, dERA/dUT1
  l.viteza = {-omega * l.itrs[1], omega * l.itrs[0], 0.0};
  l.est = {-std::sin(lambda), std::cos(lambda), 0.0};
  l.nord = {-std::sin(fi) * std::cos(lambda), -std::sin(fi) * std::sin(lambda), std::cos(fi)};
  l.zenit = {std::cos(fi) * std::cos(lambda), std::cos(fi) * std::sin(lambda), std::sin(fi)};
  return l;
}

vector3 aparenta_geocentrica(efemerida& e, double tt1, double tt2, bool luna) {
  const stare_geocentrica s = stare_la(e, tt1, tt2);
  momente m;
  m.tt1 = tt1;
  m.tt2 = tt2;
  const vedere v = vederea(e, m, {0.0, 0.0, 0.0}, s.viteza, luna ? 3 : 0);
  const matrice3 unitate{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
  const vector3 u = aparenta(v.directie, s.viteza, norma(s.soare) / kmpeuaiau, unitate);
  return {u[0] * v.dist, u[1] * v.dist, u[2] * v.dist};
}

matrice3 matricea_terestra(const matrice3& c2i, const momente& m) {
  const double era = eraEra00(m.ut11, m.ut12);
  const double c = std::cos(era), s = std::sin(era);
  matrice3 r{};
  for (int j = 0; j < 3; ++j) {
    r[0][j] = c * c2i[0][j] + s * c2i[1][j];
    r[1][j] = -s * c2i[0][j] + c * c2i[1][j];
    r[2][j] = c2i[2][j];
  }
  return r;
}

pozitie_orizontala orizontale_din_vector(const vector3& v, const loc& l) {
  const auto produs = [&v](const vector3& a) { return a[0] * v[0] + a[1] * v[1] + a[2] * v[2]; };
  const double e = produs(l.est), n = produs(l.nord), z = produs(l.zenit);
  const double distzenit = in_grade(std::atan2(std::hypot(e, n), z));
  double azimut = in_grade(std::atan2(e, n));
  if (azimut < 0.0) {
    azimut += 360.0;
  }
  if (azimut >= 360.0) {
    azimut = 0.0;
  }
  return {distzenit, azimut, norma(v)};
}

pozitii calculeaza_pozitiile(const loc& l, const momente& m, efemerida& e) {
  const stare_geocentrica s = stare_la(e, m.tt1, m.tt2);
  const matrice3 c2t = matricea_terestra(s.c2i, m);
  const vector3 o = inmulteste_transpusa(c2t, l.itrs);
  const vector3 w = inmulteste_transpusa(c2t, l.viteza);
  const vector3 v{s.viteza[0] + w[0], s.viteza[1] + w[1], s.viteza[2] + w[2]};
  const double soareua = norma(s.soare) / kmpeuaiau;
  pozitii p{};
  const vedere soare = vederea(e, m, o, s.viteza, 0);
  p.soare = orizontale_din_vector(aparenta(soare.directie, v, soareua, c2t), l);
  p.soare.dist = soare.dist;
  const vedere luna = vederea(e, m, o, s.viteza, 3);
  p.luna = orizontale_din_vector(aparenta(luna.directie, v, soareua, c2t), l);
  p.luna.dist = luna.dist;
  return p;
}

}  // namespace tabele
