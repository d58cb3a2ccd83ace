// Interpolation between table records: the three-point parabola with its
// root and vertex, and Lagrange's polynomial through a few points.
#pragma once

#include <optional>

// f(t) = a (t - t0)^2 + b (t - t0) + c
struct parabola {
  double t0 = 0.0;
  double a = 0.0, b = 0.0, c = 0.0;
};

// Through (t[i], f[i]), i = 0, 1, 2, the times distinct; centred on t[1].
parabola parabola_prin_trei_puncte(const double t[3], const double f[3]);
double valoarea(const parabola& p, double t);

// The root of `p` in [ta, tb] (ta < tb) when `p` changes sign there; the
// nearer to the middle of two. A parabola too flat to tell from a line is
// solved as the line.
std::optional<double> radacina_in_interval(const parabola& p, double ta, double tb);

// The time of the vertex of an upward parabola; nothing if it opens down
// or is a line.
std::optional<double> varful(const parabola& p);

// Lagrange's polynomial through (t[i], y[i]), i < n, at `x`.
double interpoleaza(const double* t, const double* y, int n, double x);
