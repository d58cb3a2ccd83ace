// The circumstances of the eclipse refined between the records: the
// contacts and the greatest eclipse to a fraction of the step, the
// magnitude and obscuration, the durations, the Sun's place at each phase,
// and the Sun's rising or setting during the tables.
//
// The scan hands over every instant; only a sliding window of the last
// three records and the few records around each event are kept, so the
// memory does not grow with the tables.
//
// The refinement works on the relative geometry: for the records around an
// event, the Sun's unit vector, the Moon's unit vector less the Sun's, and
// the two semidiameters are interpolated (Lagrange, through up to four
// records around a crossing or five around the smallest separation). The
// chord between the two directions gives the separation at any instant.
// The three-point parabola of sep^2 - (ssoare +/- sluna)^2 gives the first
// estimate of a crossing; the interpolated geometry then settles it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "circumstante/discuri.h"
#include "contacts/geometrie.h"
#include "ephemeris/efemerida.h"

// One record, reduced to what the refinement needs.
struct punct {
  double t = 0.0;          // seconds from the start of the reference day
  vector3 soare{};         // the Sun's unit vector
  vector3 dif{};           // the Moon's unit vector less the Sun's
  double ssoare = 0.0;     // semidiameters (arcminutes)
  double sluna = 0.0;
  double sep = 0.0;        // separation as the scan computed it (arcminutes)
};

// The records around one event: a crossing between p[stanga] and
// p[stanga + 1], or the smallest separation at p[stanga].
struct esantion {
  std::array<punct, 5> p{};
  int n = 0;
  int stanga = 0;
  int asteapta = 0;        // records still to be appended
  bool gasit = false;
};

constexpr int treceri_de_orizont = 16;  // sunrises and sunsets kept, the first ones

// The farthest a record's time may lie from the reference day: 2^43 s, about
// 278 000 years, where a double still holds it to 2 ms and its tenths of a
// second fit any integer the dates are worked out in. (A seconds field may
// hold any finite number.)
constexpr double secunde_maxime_de_la_reper = 8796093022208.0;

struct circumstante {
  long long inregistrari = 0;
  long long zireper = 0;              // the first record's day (days from 1970-01-01)
  std::string lunanecunoscuta;        // the first month name not understood
  long long inregistrarenecrescatoare = 0;  // the first record not later than the one before
  long long inregistraredeparte = 0;  // the first record too far from the reference day to date
  std::array<punct, 3> fereastra{};   // the last three records, oldest first
  int nfereastra = 0;
  double fextvechi = 0.0, fintvechi = 0.0;  // the last record's contact functions
  bool primainauntruext = false, primainauntruint = false;
  bool vreodatainauntruint = false;
  esantion intrareext, iesireext, intrareint, iesireint, minim;
  std::array<esantion, treceri_de_orizont> orizont{};
  int norizont = 0;
};

// One instant of the scan: the record's time, the Sun's and the Moon's
// zenith distance and azimuth (degrees) and the geometry computed for them.
void adauga_instantul(circumstante& c, const moment& t, double zsoare, double asoare, double zluna,
                      double aluna, const geometrie& g);

enum class tip_eclipsa { niciuna, partiala, inelara, totala, inelara_totala };

// A contact or the greatest eclipse.
struct faza {
  bool aplicabila = false;  // the eclipse has this phase
  bool gasita = false;      // its instant lies within the tables
  std::string absenta;      // when applicable but not found: why
  double t = 0.0;           // seconds from the reference day
  double altitudine = 0.0, azimut = 0.0;  // the Sun's, degrees
  double unghiv = 0.0;      // the contact point's V angle, degrees
  bool totala = false;      // an interior contact of the total phase
};

struct trecere_orizont {
  bool rasarit = false;     // the Sun rises (otherwise sets)
  double t = 0.0;
  const char* faza = "";    // the phase in progress: "inainte de eclipsa", "faza partiala", ...
  double magnitudine = 0.0;
};

struct rezultat_circumstante {
  std::string motivgeneral;  // non-empty: nothing can be refined, and why
  std::string motivmoment;   // non-empty: the instants cannot be dated, and why
  long long zireper = 0;
  long long inregistrari = 0;
  tip_eclipsa tip = tip_eclipsa::niciuna;
  std::array<faza, 4> contacte{};  // C1, C2, C3, C4
  faza maxim;
  double magnitudine = 0.0, acoperire = 0.0;
  double sepmax = 0.0, ssoaremax = 0.0, slunamax = 0.0;  // at the greatest eclipse, arcminutes
  std::optional<double> durata, duratacentrala;          // seconds
  std::vector<trecere_orizont> orizont;
};

rezultat_circumstante incheie_circumstantele(const circumstante& c);

// "totala", "inelara", ...
const char* numele_tipului(tip_eclipsa t);
