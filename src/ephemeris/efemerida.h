// The two ephemeris tables: their layout, the header skip and the record
// reader.
//
// Each table is DOS text: 14 header lines, never looked at, then one record
// per line, one line per instant:
//
//   year  Mon  day  hour:minute:seconds  zd zm zs  ad am as  distance
//
// e.g. "1999 Aug 11 11:05:50.0  35 58 12.3456  151 08 41.2345  0.002396511"
// with the zenith distance and the azimuth in degrees, arcminutes and
// arcseconds, and the distance from the observer in astronomical units.
// Blanks and tabs stand wherever the layout has a blank; the separators
// after the hour and the minute are any one character each. Blank lines
// between records and after the last one are skipped.
//
// A record is read whole from its own line or not at all: a field that is
// missing or malformed is an error naming the line and the field, and no
// value is ever carried over from an earlier record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platforma/text_dos.h"

constexpr int linii_de_antet = 14;

// The time of a record as read; never converted to any time scale.
struct moment {
  std::int16_t an = 0;
  char l1 = ' ', l2 = ' ', l3 = ' ';  // the month name's three characters
  std::int16_t zi = 0;
  std::int16_t h = 0;
  std::int16_t m = 0;
  double s = 0.0;  // seconds, with fraction
};

// Fields 1 to 16 of a record as read (the distance goes to the body's own
// variable): the time, the separator sink and the two angles in parts.
struct pozitie {
  moment timp;
  char c = ' ';
  std::int16_t zg = 0, zm = 0;  // zenith distance: degrees, arcminutes
  double zs = 0.0;              //   arcseconds
  std::int16_t ag = 0, am = 0;  // azimuth: degrees, arcminutes
  double as = 0.0;              //   arcseconds
};

enum class greseala : std::uint8_t {
  niciuna,
  lipseste,             // the line (or the file) ends before the field
  nu_e_intreg,          // not an unsigned decimal integer
  prea_mare,            // does not fit the 16-bit field
  nu_e_real,            // not a decimal real
  nu_e_finit,           // inf, nan, or beyond the range of a double
  prea_lung,            // a number of more characters than the reader holds
  caracter_de_control,  // a control character among the month letters
  text_in_plus,         // something other than blanks after the distance
  distanta_nepozitiva,  // a distance of 0 or below
  citire,               // the system failed to read the file
  virgula_zecimala,     // a real written with a decimal comma
};

// The longest text of a field that a message quotes, in bytes.
inline constexpr std::size_t lungime_citat = 20;

struct eroare_de_citire {
  greseala fel = greseala::niciuna;
  int camp = 0;         // 1 to 17, in the order of the layout
  long long linie = 0;  // line of the record in its file
  int cod = 0;          // the offending character, or the errno
  std::string gasit;    // the text at fault, as the message quotes it
};

enum class rezultat_citire { citita, sfarsit, gresita };

// A table that ends inside its header.
struct eroare_de_antet {
  const flux_text* fisier = nullptr;  // which one
  int linii = 0;                      // its complete header lines
  int cod = 0;                        // the errno of a failed read, 0 if it simply ended
};

// What a header holds, as far as the program looks at it: its lines, each
// cut at lungime_linie_de_antet bytes.
inline constexpr std::size_t lungime_linie_de_antet = 200;
struct antet_citit {
  std::array<std::string, linii_de_antet> linii;
};
// The header line that begins with `inceput` ("Loc:"), or an empty one.
std::string linia_de_antet(const antet_citit& a, std::string_view inceput);

// The place a header names in the table generator's own line, "Loc:
// latitudine 44.430000, longitudine 26.100000 (est pozitiv), inaltime 80.0 m
// (WGS84)"; nothing for a header without such a line.
struct locul {
  double lat = 0.0;       // geodetic latitude (degrees, north positive)
  double lon = 0.0;       // longitude (degrees, east positive)
  double inaltime = 0.0;  // height above the WGS84 ellipsoid (m)
};
std::optional<locul> locul_din_antet(const antet_citit& a);
// TT - UT1 at the table's start (seconds) from the generator's header line
// that begins with "Delta T": the first decimal number after its first
// ':'; nothing for a header without one.
std::optional<double> deltat_din_antet(const antet_citit& a);

// Skips the 14 header lines of the Sun table `f`, then those of the Moon
// table `g`, keeping them in `af` and `ag`. True when both are whole;
// otherwise false, and `e` says which table ended inside its header, and
// where.
bool deschide_fisierele_si_sare(flux_text& f, flux_text& g, antet_citit& af, antet_citit& ag,
                                eroare_de_antet& e);

// Reads one record from `f` into `p` and `dist`, skips the white space
// after it (setting the end-of-file indicator when it reaches the end),
// and converts the two angles to decimal degrees in `z` and `a`.
// `sfarsit`: the text ended before a record began. `gresita`: see `e`;
// `p` and `dist` may then hold part of the faulty line. In every case
// `e.linie` is the line at which the record began or would have begun.
rezultat_citire citeste_pozitie(flux_text& f, pozitie& p, double& z, double& a, double& dist,
                                eroare_de_citire& e);

// The field's name, e.g. "ora" or "azimut (secunde)".
const char* numele_campului(int camp);
// What went wrong, e.g. "campul 6 (ora): nu este un numar intreg fara semn".
std::string descrie_eroarea_de_citire(const eroare_de_citire& e);
