// Angle units: the one set of conversions of the program.
//
// Each is written in the order of its operations (degrees x pi / 180;
// radians x 180 / pi, then x 60 for arcminutes), so that every result is
// reproducible to the last bit. Pi is the double nearest to it.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

inline constexpr double pi = std::numbers::pi;

// Degrees -> radians.
inline double in_radiani(double grade) { return grade * pi / 180.0; }
// Radians -> degrees.
inline double in_grade(double radiani) { return radiani * 180.0 / pi; }
// Radians -> arcminutes.
inline double in_minute_de_arc(double radiani) { return radiani * 180.0 / pi * 60.0; }
// The sine and cosine of an angle in degrees, through in_radiani: the
// geometry's own, computed once for each record wherever it is read.
struct sinus_cosinus {
  double sin = 0.0, cos = 0.0;
};
inline sinus_cosinus sinus_si_cosinus(double grade) {
  const double r = in_radiani(grade);
  return {std::sin(r), std::cos(r)};
}

// Degrees, arcminutes and arcseconds -> decimal degrees.
inline double grade_din_sexagesimal(std::int16_t grade, std::int16_t minute, double secunde) {
  return grade + minute / 60.0 + secunde / 3600.0;
}
