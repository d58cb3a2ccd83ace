// The sizes of the two bodies and the astronomical unit, the one set that
// every computation of the program uses.
#pragma once

struct constante {
  double razasoare;  // radius of the Sun (km)
  double razaluna;   // radius of the Moon (km)
  double UA;         // the astronomical unit (km)
};

inline constexpr constante constantele_corpurilor{
    .razasoare = 696260.0, .razaluna = 1737.3, .UA = 149597870.0};
