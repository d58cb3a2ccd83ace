// The sizes of the bodies and the astronomical unit: the one set of them
// that the program and its table generator use.
#pragma once

// Kilometres in the astronomical unit of the tables: the distances are
// written in it, the header names it ("Distanta observator-corp in UA de
// 149597870 km") and the reader turns them back into kilometres with it.
// Not the IAU value below: the tables' bytes depend on this one.
inline constexpr double kmpeuatabele = 149597870.0;

// The IAU 2012 astronomical unit (km, exact by definition), the one of the
// generator's ephemeris: the series' distances, light time, aberration.
inline constexpr double kmpeuaiau = 149597870.7;

// The Earth's equatorial radius (km, WGS84): the unit of the fundamental
// plane of the generator's global search.
inline constexpr double razapamant = 6378.137;

struct constante {
  double razasoare;  // radius of the Sun (km)
  double razaluna;   // radius of the Moon (km)
  double UA;         // the astronomical unit of the tables (km)
};

inline constexpr constante constantele_corpurilor{
    .razasoare = 696260.0, .razaluna = 1737.3, .UA = kmpeuatabele};
