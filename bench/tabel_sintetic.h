// Synthetic table pairs for the benchmarks: a slowly moving Sun and a Moon
// that crosses it in a straight line, written in the tables' own layout.
//
// The geometry is given in seconds from the first record, whatever the
// step, so any step gives the same eclipse: a total one, the Moon moving
// 0.5 arcseconds per second relative to the Sun, its centre 0.2 arcminutes
// from the Sun's at greatest eclipse, 4500 s after the first record. The
// four contacts fall about 610 s, 4400 s, 4600 s and 8380 s after the first
// record; past them the Moon drifts on, away from the Sun.
//
// Each record is one line ended by CR LF, e.g.
//
//   2024 Apr 08 09:00:00.00   50 00 00.0000  199 01 15.4003  1.016700000000
//
// the time with the seconds to two decimals (carried into the minute,
// hour, day, month and year), the zenith distance and the azimuth as
// degrees, arcminutes and arcseconds to four decimals, the distance in
// astronomical units to twelve decimals. With `cifre_complete` the
// arcseconds and the distance are printed as a program prints a double in
// full (the shortest text that reads back to the same double: up to 17
// significant digits, an exponent for small values), e.g.
//
//   2024 Apr 08 09:00:00.01 49 59 59.999200000011994 199 01 15.401499999999629 1.016700000001
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Topocentric positions of both bodies at one instant: angles in decimal
// degrees, distances in astronomical units.
struct pozitii_sintetice {
  double zsoare, asoare, distsoare;
  double zluna, aluna, distluna;
};

// Positions `t` seconds after the first record.
pozitii_sintetice pozitiile_la(double t);

// The step of a table in hundredths of a second, from its text ("0.01",
// "1", "2.5"). 0 when the text is not a positive multiple of 0.01 s.
std::int64_t pasul_in_sutimi(const char* text);

// The 14 header lines of one table (each ended by CR LF), `corp` being
// "Soare" or "Luna".
std::string antetul(const char* corp, std::int64_t inregistrari, std::int64_t passutimi);

// The longest record line, CR LF included.
constexpr std::size_t lungime_maxima_inregistrare = 128;

// Walks the instants of a table pair, one record pair per call.
struct generator_sintetic {
  std::int64_t passutimi = 1;
  bool cifre_complete = false;
  std::int64_t index = 0;          // records written so far
  int an = 2024, luna = 4, zi = 8;
  std::int64_t sutimizi = 9 * 360000;  // hundredths of a second since midnight
};

generator_sintetic porneste_generatorul(std::int64_t passutimi, bool cifre_complete = false);

// Writes the current instant's Sun and Moon records at `soare` and `luna`
// (room for `lungime_maxima_inregistrare` bytes each), gives their lengths,
// and moves on by one step.
void scrie_perechea_urmatoare(generator_sintetic& gen, char* soare, std::size_t& nsoare,
                              char* luna, std::size_t& nluna);

// A whole table pair in memory (for the microbenchmarks).
struct tabele_in_memorie {
  std::string soare, luna;
};
tabele_in_memorie construieste_tabelele(std::int64_t inregistrari, std::int64_t passutimi);
