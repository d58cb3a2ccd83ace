#include "contacts/geometrie.h"

#include <algorithm>
#include <cmath>

#include "comun/unghiuri.h"

double semidiametru(double raza, double dist, double UA) {
  return in_minute_de_arc(std::atan(raza / (UA * dist)));
}

double separatie(double zsoare, double asoare, double zluna, double aluna) {
  const double zs = in_radiani(zsoare);
  const double as = in_radiani(asoare);
  const double zl = in_radiani(zluna);
  const double al = in_radiani(aluna);
  // Rounded to double only once, the sum cannot leave [-1, 1] but by the
  // rounding of the sines and cosines themselves, which the clamp absorbs.
  const long double suma = static_cast<long double>(std::cos(al - as)) *
                               (static_cast<long double>(std::sin(zl)) * std::sin(zs)) +
                           static_cast<long double>(std::cos(zl)) * std::cos(zs);
  const double cossep = std::clamp(static_cast<double>(suma), -1.0, 1.0);
  return in_minute_de_arc(std::acos(cossep));
}

void calculeaza_geometria(const constante& k, double zsoare, double asoare, double distsoare,
                          double zluna, double aluna, double distluna, geometrie& g) {
  g.semidiapsoare = semidiametru(k.razasoare, distsoare, k.UA);
  g.semidiapluna = semidiametru(k.razaluna, distluna, k.UA);
  g.sep = separatie(zsoare, asoare, zluna, aluna);
  g.difcontext = g.sep - g.semidiapsoare - g.semidiapluna;
  if (g.semidiapluna < g.semidiapsoare) g.difcontintine = g.semidiapsoare - g.semidiapluna - g.sep;
  if (g.semidiapsoare < g.semidiapluna) g.difcontinttot = g.semidiapluna - g.semidiapsoare - g.sep;
}
