// The two series the generator takes from libnova, behind the only two
// functions that call it, so that either can be replaced alone.
//
// Both vectors are in kilometres, referred to the mean ecliptic and equinox
// of J2000, at the instant `jdtt` (Julian day, TT).
#pragma once

#include <array>
#include <string>

namespace tabele {

using vector3 = std::array<double, 3>;

// The text that names the series and their library, for the header.
extern const char* const numeleseriilor;
// The same in the chosen language, for a person to read (--elemente's text).
std::string numele_seriilor_de_citit();

// The Earth's heliocentric position, from VSOP87 (the full series).
vector3 pamantul_heliocentric(double jdtt);

// The Moon's geocentric position, from ELP 2000-82B. `precizie` (radians
// in longitude and latitude, kilometres in distance) drops the smaller
// terms; 0 keeps every one.
vector3 luna_geocentrica(double jdtt, double precizie);

}  // namespace tabele
