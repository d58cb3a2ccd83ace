// A real as text with a fixed number of decimals, the one way the reports,
// the picture's texts and its drawing write them. Header-only, so that the
// drawing module uses it without linking the program's layers.
#pragma once

#include <cstdio>
#include <string>

// printf's "%.*f": rounded to `zecimale` decimals, no exponent.
inline std::string cu_zecimale(double x, int zecimale) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", zecimale, x);
  return text;
}
