#include "circumstante/interpolare.h"

#include <cmath>

parabola parabola_prin_trei_puncte(const double t[3], const double f[3]) {
  // Divided differences: f = f1 + d01 (x - x1) + d012 (x - x0)(x - x1),
  // rewritten about t1.
  const double d01 = (f[1] - f[0]) / (t[1] - t[0]);
  const double d12 = (f[2] - f[1]) / (t[2] - t[1]);
  const double d012 = (d12 - d01) / (t[2] - t[0]);
  parabola p;
  p.t0 = t[1];
  p.a = d012;
  p.b = d01 + d012 * (t[1] - t[0]);
  p.c = f[1];
  return p;
}

double valoarea(const parabola& p, double t) {
  const double x = t - p.t0;
  return (p.a * x + p.b) * x + p.c;
}

std::optional<double> radacina_in_interval(const parabola& p, double ta, double tb) {
  const double fa = valoarea(p, ta), fb = valoarea(p, tb);
  if (fa == 0.0) return ta;
  if (fb == 0.0) return tb;
  if ((fa < 0.0) == (fb < 0.0)) return std::nullopt;
  const double xa = ta - p.t0, xb = tb - p.t0;
  // The quadratic term is negligible across the interval: a line.
  const double latime = std::fabs(xb - xa);
  if (std::fabs(p.a) * latime * latime <= 1e-12 * (std::fabs(fa) + std::fabs(fb))) {
    return ta + (tb - ta) * fa / (fa - fb);
  }
  const double disc = p.b * p.b - 4.0 * p.a * p.c;
  if (disc < 0.0) return ta + (tb - ta) * fa / (fa - fb);  // only by rounding
  // The two roots without cancellation.
  const double q = -0.5 * (p.b + std::copysign(std::sqrt(disc), p.b));
  const double r1 = q / p.a;
  const double r2 = q != 0.0 ? p.c / q : r1;
  const double mijloc = 0.5 * (xa + xb);
  const double lo = std::fmin(xa, xb), hi = std::fmax(xa, xb);
  const bool in1 = r1 >= lo && r1 <= hi, in2 = r2 >= lo && r2 <= hi;
  if (in1 && in2) return p.t0 + (std::fabs(r1 - mijloc) <= std::fabs(r2 - mijloc) ? r1 : r2);
  if (in1) return p.t0 + r1;
  if (in2) return p.t0 + r2;
  return ta + (tb - ta) * fa / (fa - fb);  // a root just outside, by rounding
}

std::optional<double> varful(const parabola& p) {
  if (!(p.a > 0.0)) return std::nullopt;
  return p.t0 - p.b / (2.0 * p.a);
}

double interpoleaza(const double* t, const double* y, int n, double x) {
  double suma = 0.0;
  for (int i = 0; i < n; ++i) {
    double w = 1.0;
    for (int j = 0; j < n; ++j)
      if (j != i) w *= (x - t[j]) / (t[i] - t[j]);
    suma += w * y[i];
  }
  return suma;
}
