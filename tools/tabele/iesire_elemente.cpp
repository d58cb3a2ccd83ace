#include "tabele/iesire_elemente.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "comun/limba.h"
#include "scriere/json.h"
#include "tabele/elemente.h"
#include "tabele/jpl.h"
#include "tabele/luni_noi.h"
#include "tabele/timp.h"

namespace tabele {

namespace {

constexpr double oreperzi = 24.0;
// The least change of tan f over the span worth a word: half a unit of its
// seventh decimal, the last one printed.
constexpr double variatieneglijabila = 0.5e-7;

// The elements as published, with what is printed beside them.
struct elemente_tiparite {
  elemente_besseliene b;
  double maximtt = 0.0;    // JD (TT) of the greatest eclipse
  std::int64_t maxim = 0;  // its label (ticks)
  bool utc = false;        // the label is UTC
  double gamma = 0.0;
  double variatief1 = 0.0, variatief2 = 0.0;  // tan f over the span
  std::string efemeride;                      // what made the places (the JSON's)
  std::string efemeridedecitit;               // the same in the chosen language
  polinom mugreenwich;                        // mu with TT - UT1; b.mu is the ephemeris hour angle
};

// The Earth's rotation (degrees of hour angle a second of UT1).
constexpr double gradepesecunda = 360.0 * 1.00273781191135448 / 86400.0;

elemente_tiparite tipareste(efemerida& e, const scara_de_timp& s, const elemente_besseliene& b) {
  elemente_tiparite t;
  t.b = b;
  t.maximtt = maximul_global(e, b.t0, b.raze, 1.0);
  t.maxim = eticheta_din_tt(s, t.maximtt);
  t.utc = este_utc(s, t.maxim);
  const valori_elemente v = elementele_la(e, b.t0, (t.maximtt - b.t0) * oreperzi, b.deltat, b.raze);
  t.gamma = std::copysign(std::hypot(v.x, v.y), v.y);
  t.variatief1 = valoarea(b.tanf1, b.pana) - valoarea(b.tanf1, b.de);
  t.variatief2 = valoarea(b.tanf2, b.pana) - valoarea(b.tanf2, b.de);
  const double de = b.t0 + b.de / oreperzi - intarziereamaxima, pana = b.t0 + b.pana / oreperzi;
  t.efemeride = numele_efemeridelor(e.jpl, de, pana);
  t.efemeridedecitit = numele_efemeridelor_de_citit(e.jpl, de, pana);
  return t;
}

// "2017-08-21T18:26:40.12" from a JD of TT, to `zecimale` decimals of the
// second (cut, as the label instants are).
std::string iso_tt(double jd, int zecimale) {
  std::string text = scrie_momentul(
      static_cast<std::int64_t>(std::llround((jd - jd1970) * 86400.0 * tickuripesecunda)));
  text[10] = 'T';
  return text.substr(0, zecimale > 0 ? 20 + zecimale : 19);
}

std::string iso_eticheta(std::int64_t t) {
  std::string text = scrie_momentul(t).substr(0, 22);
  text[10] = 'T';
  return text;
}

// The columns as the almanacs order them: x, y, d, l1, l2, mu.
struct coloana {
  const char* nume;
  const polinom elemente_besseliene::*p;
  int zecimale;
};

constexpr std::array<coloana, 6> coloanele{{{"x", &elemente_besseliene::x, 7},
                                            {"y", &elemente_besseliene::y, 7},
                                            {"d", &elemente_besseliene::d, 7},
                                            {"l1", &elemente_besseliene::l1, 7},
                                            {"l2", &elemente_besseliene::l2, 7},
                                            {"mu", &elemente_besseliene::mu, 6}}};

// A coefficient to `zecimale` decimals, a negative one that rounds to zero
// written as zero.
std::string coeficient(double c, int zecimale) {
  if (std::fabs(c) < 0.5 * std::pow(10.0, -zecimale)) {
    c = 0.0;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%13.*f", zecimale, c);
  return text;
}

// `x` as printf writes it with `forma`, to go into a translated sentence.
std::string numar(const char* forma, double x) {
  char text[48];
  std::snprintf(text, sizeof text, forma, x);
  return text;
}

// A line of the heading: its label in a column of 21, then the value.
void scrie_campul(const char* eticheta, const std::string& valoare) {
  std::printf("  %-21s%s\n", eticheta, valoare.c_str());
}

void scrie_textul(const elemente_tiparite& t, const optiuni& o) {
  const elemente_besseliene& b = t.b;
  std::printf("%s\n", trf("Elementele besseliene ale eclipsei de Soare din %s",
                          {scrie_momentul(o.ziuaelementelor).substr(0, 10)})
                          .c_str());
  scrie_campul("t0", iso_tt(b.t0, 0) + " TT");
  scrie_campul("TT - UT1", numar("%.3f", b.deltat) + " s");
  // TRANSLATORS: the labels of --elemente are at most 20 characters wide.
  scrie_campul(tr("maximul eclipsei"),
               iso_tt(t.maximtt, 2) + " TT = " + iso_eticheta(t.maxim) + (t.utc ? " UTC" : " UT1"));
  scrie_campul("gamma", numar("%.5f", t.gamma));
  scrie_campul(tr("intervalul potrivit"),
               trf("%s .. %s ore de la t0", {numar("%+.3f", b.de), numar("%+.3f", b.pana)}));
  scrie_campul(tr("razele Lunii"),
               trf("k1 = %s (penumbra), k2 = %s (umbra)",
                   {numar("%.7f", b.raze.kpenumbra), numar("%.7f", b.raze.kumbra)}));
  scrie_campul(tr("efemeride"), t.efemeridedecitit);
  std::printf("\n   n");
  for (const coloana& c : coloanele) {
    std::printf("%13s", c.nume);
  }
  std::printf("\n");
  for (int i = 0; i <= gradpublicat; ++i) {
    std::printf("   %d", i);
    for (const coloana& c : coloanele) {
      std::printf("%s", coeficient((b.*c.p).c[i], c.zecimale).c_str());
    }
    std::printf("\n");
  }
  std::printf("\n  tan f1 = %.7f    tan f2 = %.7f\n", b.tanf1.c[0], b.tanf2.c[0]);
  for (const auto& [nume, variatie] :
       {std::pair{"tan f1", t.variatief1}, {"tan f2", t.variatief2}}) {
    if (std::fabs(variatie) >= variatieneglijabila) {
      std::printf("  (%s)\n", trf("%s variaza cu %s pe interval: %s m in raza umbrei pe Pamant",
                                  {nume, numar("%+.1e", variatie),
                                   numar("%.1f", std::fabs(variatie) * razapamant * 1000.0)})
                                  .c_str());
    }
  }
  std::printf("\n  %s\n",
              tr("t in ore TT de la t0; x, y, l1, l2 in raze ecuatoriale ale Pamantului; d, mu "
                 "in grade"));
  std::printf("  %s\n",
              // TRANSLATORS: three lines, each after the first indented by two spaces.
              trf("mu: unghiul orar al efemeridelor (Pamantul rotit ca si cum UT1 = TT); intr-un "
                  "loc\n  H = mu - 0.00417807 * (TT - UT1) + longitudinea (est); cu TT - UT1 = "
                  "%s s,\n  unghiul orar Greenwich este mu %s grade = %s %s t",
                  {numar("%.3f", b.deltat), numar("%+.6f", t.mugreenwich.c[0] - b.mu.c[0]),
                   numar("%.6f", t.mugreenwich.c[0]), numar("%+.6f", t.mugreenwich.c[1])})
                  .c_str());
  const reziduuri& r = b.reziduu;
  std::printf("  %s\n", trf("abaterea cea mai mare a polinoamelor pe interval: x %s, y %s, d %s, "
                            "l1 %s, l2 %s, mu %s",
                            {numar("%.1e", r.x), numar("%.1e", r.y), numar("%.1e", r.d),
                             numar("%.1e", r.l1), numar("%.1e", r.l2), numar("%.1e", r.mu)})
                            .c_str());
}

void scrie_json(const elemente_tiparite& t, const optiuni& o) {
  const elemente_besseliene& b = t.b;
  json_ordonat j;
  j["data"] = scrie_momentul(o.ziuaelementelor).substr(0, 10);
  j["t0_tt"] = iso_tt(b.t0, 0);
  j["t0_jd"] = b.t0;
  j["deltat"] = std::round(b.deltat * 1e6) / 1e6;  // the scale's sums leave 1e-8 s of noise
  j["maxim_tt"] = iso_tt(t.maximtt, 2);
  j["maxim"] = iso_eticheta(t.maxim);
  j["maxim_s"] = static_cast<double>(t.maxim) / tickuripesecunda;
  j["scara"] = t.utc ? "UTC" : "UT1";
  j["gamma"] = t.gamma;
  j["interval_ore"] = {b.de, b.pana};
  const reziduuri& r = b.reziduu;
  j["reziduuri"] = {{"x", r.x}, {"y", r.y}, {"d", r.d}, {"l1", r.l1}, {"l2", r.l2}, {"mu", r.mu}};
  for (const coloana& c : coloanele) {
    const polinom& p = b.*c.p;
    j[c.nume] = json_ordonat::array();
    for (int i = 0; i <= gradpublicat; ++i) {
      j[c.nume].push_back(p.c[i]);
    }
  }
  j["mu_greenwich"] = json_ordonat::array();
  for (int i = 0; i <= gradpublicat; ++i) {
    j["mu_greenwich"].push_back(t.mugreenwich.c[i]);
  }
  j["tan_f1"] = b.tanf1.c[0];
  j["tan_f2"] = b.tanf2.c[0];
  j["variatie_tan_f1"] = t.variatief1;
  j["variatie_tan_f2"] = t.variatief2;
  j["k1"] = b.raze.kpenumbra;
  j["k2"] = b.raze.kumbra;
  j["efemeride"] = t.efemeride;
  std::printf("%s\n", j.dump(2).c_str());
}

}  // namespace

int ruleaza_elementele(const optiuni& o) {
  // The new moons looked at are those of the lunations either side of the
  // day's: DE405 is read when that span reaches its years.
  constexpr double marginea = 35.0;
  const double jd = jd_din_tickuri(o.ziuaelementelor);
  std::optional<date_jpl> jpl;
  if (stare m = pregateste_jpl(o.tabele.efemeride, jd - marginea, jd + marginea, jpl); m.esuata()) {
    std::fprintf(stderr, "eclipsa-tabele: %s\n", m.mesaj.c_str());
    return 1;
  }
  efemerida e;
  e.jpl = jpl ? &*jpl : nullptr;
  const auto b =
      elementele_zilei(e, o.tabele.scara, o.ziuaelementelor, razele_publicate, gradpublicat);
  if (!b) {
    const std::string zi = scrie_momentul(o.ziuaelementelor).substr(0, 10);
    const std::string an = zi.substr(0, 4);
    std::fprintf(stderr, "eclipsa-tabele: %s\n%s\n",
                 trf("nicio eclipsa de Soare cu maximul pe %s", {zi}).c_str(),
                 trf("Dati ziua maximului (UTC; UT1 cu --deltat); eclipsele anului: "
                     "eclipsa-tabele --cauta %s-01-01 --pana-la %s-12-31",
                     {an, an})
                     .c_str());
    return 1;
  }
  elemente_tiparite t = tipareste(e, o.tabele.scara, *b);
  // Printed as the almanacs print it: the ephemeris hour angle, the Earth
  // turned as if UT1 were TT; the Greenwich one beside it.
  t.mugreenwich = t.b.mu;
  t.b.mu.c[0] += gradepesecunda * b->deltat;
  if (o.json) {
    scrie_json(t, o);
  } else {
    scrie_textul(t, o);
  }
  return 0;
}

}  // namespace tabele
