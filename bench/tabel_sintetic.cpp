#include "tabel_sintetic.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double grad = std::numbers::pi / 180.0;  // radians per degree
constexpr double secunda_de_arc = 1.0 / 3600.0;    // degrees per arcsecond

// The Sun: zenith distance and azimuth at the first record (degrees), and
// how fast they change (arcseconds per second).
constexpr double zsoare0 = 50.0, asoare0 = 199.0 + 1.0 / 60.0 + 15.4003 / 3600.0;
constexpr double vitezazsoare = -0.08, vitezaasoare = 0.12;
constexpr double distsoare0 = 1.0167, vitezadistsoare = 1e-10;  // AU, AU per second

// The Moon relative to the Sun, in the plane of the sky: (along the zenith
// distance, along the horizon), arcseconds. It moves on a straight line at
// `vitezaluna` arcseconds per second, at an angle `unghi` from the zenith
// distance's direction, and passes `apropiere` arcseconds from the Sun's
// centre `maxim` seconds after the first record.
constexpr double vitezaluna = 0.5, apropiere = 12.0, maxim = 4500.0, unghi = 30.0 * grad;
constexpr double distluna0 = 0.0024, vitezadistluna = 1e-10;

constexpr std::int64_t sutimi_pe_zi = 24 * 360000;

constexpr const char* luni[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int zile_in_luna(int an, int luna) {
  static constexpr int zile[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bisect = (an % 4 == 0 && an % 100 != 0) || an % 400 == 0;
  return luna == 2 && bisect ? 29 : zile[luna - 1];
}

// `cifre` decimal digits of `v`, zero padded.
char* scrie_cifrele(char* d, std::int64_t v, int cifre) {
  for (int i = cifre - 1; i >= 0; --i) {
    d[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return d + cifre;
}

// `v` right-aligned in three columns (blanks before it).
char* scrie_trei_coloane(char* d, std::int64_t v) {
  d[0] = v >= 100 ? static_cast<char>('0' + v / 100) : ' ';
  d[1] = v >= 10 ? static_cast<char>('0' + v / 10 % 10) : ' ';
  d[2] = static_cast<char>('0' + v % 10);
  return d + 3;
}

// "  ddd mm ss.ssss": an angle in degrees, rounded to 0.0001 arcsecond
// before it is split, so the arcseconds never show 60.
char* scrie_unghiul(char* d, double grade) {
  constexpr std::int64_t pe_grad = 3600 * 10000, pe_minut = 60 * 10000;
  const std::int64_t q = std::llround(grade * static_cast<double>(pe_grad));
  *d++ = ' ';
  *d++ = ' ';
  d = scrie_trei_coloane(d, q / pe_grad);
  *d++ = ' ';
  d = scrie_cifrele(d, q % pe_grad / pe_minut, 2);
  *d++ = ' ';
  d = scrie_cifrele(d, q % pe_minut / 10000, 2);
  *d++ = '.';
  return scrie_cifrele(d, q % 10000, 4);
}

// "  d.dddddddddddd": a distance in AU to twelve decimals.
char* scrie_distanta(char* d, double ua) {
  constexpr std::int64_t unitate = 1000000000000;
  const std::int64_t q = std::llround(ua * static_cast<double>(unitate));
  *d++ = ' ';
  *d++ = ' ';
  std::int64_t intreg = q / unitate;
  char cifre[20];
  int n = 0;
  do {
    cifre[n++] = static_cast<char>('0' + intreg % 10);
    intreg /= 10;
  } while (intreg > 0);
  while (n > 0) *d++ = cifre[--n];
  *d++ = '.';
  return scrie_cifrele(d, q % unitate, 12);
}

// " v": a double in its shortest exact text.
char* scrie_complet(char* d, double v) {
  *d++ = ' ';
  return std::to_chars(d, d + 32, v).ptr;
}

// " ddd mm s": degrees and arcminutes whole, the arcseconds left in full.
char* scrie_unghiul_complet(char* d, double grade) {
  const double g = std::floor(grade);
  const double m = std::floor((grade - g) * 60.0);
  *d++ = ' ';
  d = scrie_trei_coloane(d, static_cast<std::int64_t>(g));
  *d++ = ' ';
  d = scrie_cifrele(d, static_cast<std::int64_t>(m), 2);
  return scrie_complet(d, std::max(((grade - g) * 60.0 - m) * 60.0, 0.0));
}

// "yyyy Mon dd hh:mm:ss.ss"
char* scrie_timpul(char* d, const generator_sintetic& gen) {
  d = scrie_cifrele(d, gen.an, 4);
  *d++ = ' ';
  const char* l = luni[gen.luna - 1];
  *d++ = l[0];
  *d++ = l[1];
  *d++ = l[2];
  *d++ = ' ';
  d = scrie_cifrele(d, gen.zi, 2);
  *d++ = ' ';
  d = scrie_cifrele(d, gen.sutimizi / 360000, 2);
  *d++ = ':';
  d = scrie_cifrele(d, gen.sutimizi / 6000 % 60, 2);
  *d++ = ':';
  d = scrie_cifrele(d, gen.sutimizi % 6000 / 100, 2);
  *d++ = '.';
  return scrie_cifrele(d, gen.sutimizi % 100, 2);
}

std::size_t scrie_inregistrarea(char* inceput, const generator_sintetic& gen, double z,
                                double a, double dist) {
  char* d = scrie_timpul(inceput, gen);
  if (gen.cifre_complete) {
    d = scrie_unghiul_complet(d, z);
    d = scrie_unghiul_complet(d, a);
    d = scrie_complet(d, dist);
  } else {
    d = scrie_unghiul(d, z);
    d = scrie_unghiul(d, a);
    d = scrie_distanta(d, dist);
  }
  *d++ = '\r';
  *d++ = '\n';
  return static_cast<std::size_t>(d - inceput);
}

}  // namespace

pozitii_sintetice pozitiile_la(double t) {
  pozitii_sintetice p{};
  p.zsoare = zsoare0 + vitezazsoare * t * secunda_de_arc;
  p.asoare = asoare0 + vitezaasoare * t * secunda_de_arc;
  p.distsoare = distsoare0 + vitezadistsoare * t;

  const double drum = vitezaluna * (t - maxim);  // arcseconds along the path
  const double dz = drum * std::cos(unghi) - apropiere * std::sin(unghi);
  const double dorizont = drum * std::sin(unghi) + apropiere * std::cos(unghi);
  p.zluna = p.zsoare + dz * secunda_de_arc;
  p.aluna = p.asoare + dorizont * secunda_de_arc / std::sin(p.zsoare * grad);
  p.distluna = distluna0 + vitezadistluna * (t - maxim);
  return p;
}

std::int64_t pasul_in_sutimi(const char* text) {
  char* capat = nullptr;
  const double pas = std::strtod(text, &capat);
  if (capat == text || *capat != '\0' || !(pas > 0.0) || pas > 1e9) return 0;
  const double sutimi = pas * 100.0;
  const double rotunjit = std::round(sutimi);
  if (rotunjit < 1.0 || std::fabs(sutimi - rotunjit) > 1e-6) return 0;
  return static_cast<std::int64_t>(rotunjit);
}

std::string antetul(const char* corp, std::int64_t inregistrari, std::int64_t passutimi) {
  const std::string pas = std::to_string(passutimi / 100) + "." +
                          std::string(passutimi % 100 < 10 ? "0" : "") +
                          std::to_string(passutimi % 100);
  const char* const linii[14] = {
      "Tabel sintetic pentru masurarea vitezei programului eclipsa",
      nullptr,  // the body
      "Loc: fictiv",
      "Scara de timp: fictiva",
      "Inceput: 2024-04-08 09:00:00.00",
      nullptr,  // the step
      "Geometrie: Luna trece in linie dreapta peste Soare, 0.5 secunde de arc pe secunda",
      "Distanta minima a centrelor: 0.2 minute de arc, la 4500 s de la inceput",
      "Eclipsa totala; contactele la circa 610 s, 4400 s, 4600 s si 8380 s de la inceput",
      "Fara refractie",
      "Distanta observator-corp in UA de 149597870 km",
      "Coloane: an luna zi hh:mm:ss.ss | distanta zenitala g ' \" | azimut g ' \" | distanta UA",
      "",
      "------------------------------------------------------------------------",
  };
  std::string text;
  for (int i = 0; i < 14; ++i) {
    if (i == 1) {
      text += std::string("Corp: ") + corp;
    } else if (i == 5) {
      text += "Pas: " + pas + " s, " + std::to_string(inregistrari) + " inregistrari";
    } else {
      text += linii[i];
    }
    text += "\r\n";
  }
  return text;
}

generator_sintetic porneste_generatorul(std::int64_t passutimi, bool cifre_complete) {
  generator_sintetic gen;
  gen.passutimi = passutimi;
  gen.cifre_complete = cifre_complete;
  return gen;
}

void scrie_perechea_urmatoare(generator_sintetic& gen, char* soare, std::size_t& nsoare,
                              char* luna, std::size_t& nluna) {
  const double t = static_cast<double>(gen.index) * static_cast<double>(gen.passutimi) / 100.0;
  const pozitii_sintetice p = pozitiile_la(t);
  nsoare = scrie_inregistrarea(soare, gen, p.zsoare, p.asoare, p.distsoare);
  nluna = scrie_inregistrarea(luna, gen, p.zluna, p.aluna, p.distluna);

  ++gen.index;
  gen.sutimizi += gen.passutimi;
  while (gen.sutimizi >= sutimi_pe_zi) {
    gen.sutimizi -= sutimi_pe_zi;
    if (++gen.zi > zile_in_luna(gen.an, gen.luna)) {
      gen.zi = 1;
      if (++gen.luna > 12) {
        gen.luna = 1;
        ++gen.an;
      }
    }
  }
}

tabele_in_memorie construieste_tabelele(std::int64_t inregistrari, std::int64_t passutimi) {
  tabele_in_memorie t;
  t.soare = antetul("Soare", inregistrari, passutimi);
  t.luna = antetul("Luna", inregistrari, passutimi);
  generator_sintetic gen = porneste_generatorul(passutimi);
  char soare[lungime_maxima_inregistrare], luna[lungime_maxima_inregistrare];
  for (std::int64_t i = 0; i < inregistrari; ++i) {
    std::size_t nsoare = 0, nluna = 0;
    scrie_perechea_urmatoare(gen, soare, nsoare, luna, nluna);
    t.soare.append(soare, nsoare);
    t.luna.append(luna, nluna);
  }
  return t;
}
