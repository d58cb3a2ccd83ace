#include "contacts/geometrie.h"

#include <algorithm>
#include <cmath>

#include "comun/unghiuri.h"

double semidiametru(double raza, double dist, double UA) {
  return in_minute_de_arc(std::atan(raza / (UA * dist)));
}

double separatie_din_sinusuri(sinus_cosinus zsoare, double asoare, sinus_cosinus zluna,
                              double aluna) {
  const double as = in_radiani(asoare);
  const double al = in_radiani(aluna);
  // Rounded to double only once, the sum cannot leave [-1, 1] but by the
  // rounding of the sines and cosines themselves, which the clamp absorbs.
  const long double suma = static_cast<long double>(std::cos(al - as)) *
                               (static_cast<long double>(zluna.sin) * zsoare.sin) +
                           static_cast<long double>(zluna.cos) * zsoare.cos;
  const double cossep = std::clamp(static_cast<double>(suma), -1.0, 1.0);
  return in_minute_de_arc(std::acos(cossep));
}

double separatie(double zsoare, double asoare, double zluna, double aluna) {
  return separatie_din_sinusuri(sinus_si_cosinus(zsoare), asoare, sinus_si_cosinus(zluna), aluna);
}

void calculeaza_geometria_din_sinusuri(const constante& k, sinus_cosinus zsoare, double asoare,
                                       double distsoare, sinus_cosinus zluna, double aluna,
                                       double distluna, geometrie& g) {
  g.semidiapsoare = semidiametru(k.razasoare, distsoare, k.UA);
  g.semidiapluna = semidiametru(k.razaluna, distluna, k.UA);
  g.sep = separatie_din_sinusuri(zsoare, asoare, zluna, aluna);
  g.difcontext = g.sep - g.semidiapsoare - g.semidiapluna;
  if (g.semidiapluna < g.semidiapsoare) g.difcontintine = g.semidiapsoare - g.semidiapluna - g.sep;
  if (g.semidiapsoare < g.semidiapluna) g.difcontinttot = g.semidiapluna - g.semidiapsoare - g.sep;
}

void calculeaza_geometria(const constante& k, double zsoare, double asoare, double distsoare,
                          double zluna, double aluna, double distluna, geometrie& g) {
  calculeaza_geometria_din_sinusuri(k, sinus_si_cosinus(zsoare), asoare, distsoare,
                                    sinus_si_cosinus(zluna), aluna, distluna, g);
}
