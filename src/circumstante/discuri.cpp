#include "circumstante/discuri.h"

#include <algorithm>
#include <cmath>

#include "comun/unghiuri.h"

namespace {

double scalar(const vector3& a, const vector3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

vector3 vectorial(const vector3& a, const vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

vector3 vector_orizontal(double z, double a) {
  const double sz = std::sin(in_radiani(z)), cz = std::cos(in_radiani(z));
  return {sz * std::cos(in_radiani(a)), sz * std::sin(in_radiani(a)), cz};
}

double altitudinea(const vector3& v) { return in_grade(std::atan2(v[2], std::hypot(v[0], v[1]))); }

double azimutul(const vector3& v) {
  const double a = in_grade(std::atan2(v[1], v[0]));
  return a < 0.0 ? a + 360.0 : a;
}

// The part of the Sun's diameter, along the line of centres, that the Moon
// covers: (s + s' - sep) / 2s while the limbs cross or the Moon covers the
// Sun (above 1 then, by convention), and the ratio of the diameters s' / s
// while the Moon lies wholly inside the Sun. Both agree at the inner contact.
double magnitudinea(double ssoare, double sluna, double sep) {
  if (sep >= ssoare + sluna) return 0.0;
  if (sluna < ssoare && sep <= ssoare - sluna) return sluna / ssoare;
  return (ssoare + sluna - sep) / (2.0 * ssoare);
}

double acoperirea(double ssoare, double sluna, double sep) {
  const double R = ssoare, r = sluna, d = sep;
  if (d >= R + r) return 0.0;
  if (d <= std::fabs(R - r)) return r >= R ? 1.0 : (r * r) / (R * R);
  // Each circle's segment beyond the common chord: the sector less the
  // triangle, the triangles summed by Heron's formula.
  const double ca = std::clamp((d * d + r * r - R * R) / (2.0 * d * r), -1.0, 1.0);
  const double cb = std::clamp((d * d + R * R - r * r) / (2.0 * d * R), -1.0, 1.0);
  const double produs = (-d + r + R) * (d + r - R) * (d - r + R) * (d + r + R);
  const double lentila =
      r * r * std::acos(ca) + R * R * std::acos(cb) - 0.5 * std::sqrt(std::max(produs, 0.0));
  return std::clamp(lentila / (pi * R * R), 0.0, 1.0);
}

double unghiul_fata_de_zenit(const vector3& soare, const vector3& spre) {
  const double n = std::sqrt(scalar(soare, soare));
  const vector3 s = {soare[0] / n, soare[1] / n, soare[2] / n};
  // Toward the zenith along the sky at the Sun, and the observer's left:
  // the frame is right-handed (north x east = up), so up x forward points
  // right and forward x up left.
  const vector3 zenit = {0.0, 0.0, 1.0};
  const double proiectie = scalar(zenit, s);
  vector3 sus = {zenit[0] - proiectie * s[0], zenit[1] - proiectie * s[1],
                 zenit[2] - proiectie * s[2]};
  if (std::sqrt(scalar(sus, sus)) < 1e-12) sus = {1.0, 0.0, 0.0};  // Sun at the zenith: north up
  const vector3 stanga = vectorial(s, sus);
  const double u = in_grade(std::atan2(scalar(spre, stanga), scalar(spre, sus)));
  return u < 0.0 ? u + 360.0 : u;
}

double unghiul_p(const vector3& soare, double unghiv, double latitudine) {
  const double f = in_radiani(latitudine);
  const vector3 pol = {std::cos(f), 0.0, std::sin(f)};
  const double p = std::fmod(unghiv - unghiul_fata_de_zenit(soare, pol) + 720.0, 360.0);
  return p >= 360.0 ? p - 360.0 : p;
}
