// The two disks at one instant: apparent semidiameters, the separation of
// the centres, and the three contact differences whose changes of sign
// mark the contacts of a solar eclipse.
//
// Units: angles given in decimal degrees; semidiameters, separation and
// differences in arcminutes; radii and the astronomical unit in kilometres;
// distances in astronomical units (conversions: comun/unghiuri.h).
#pragma once

#include "comun/constante.h"
#include "comun/unghiuri.h"

struct geometrie {
  double semidiapsoare = 0.0;  // arcminutes
  double semidiapluna = 0.0;   // arcminutes
  double sep = 0.0;            // separation of the centres (arcminutes)
  double difcontext = 0.0;     // sep - semidiapsoare - semidiapluna: > 0 while apart
  double difcontintine = 0.0;  // > 0 while the Moon lies wholly inside the Sun (annular)
  double difcontinttot = 0.0;  // > 0 while the Moon wholly covers the Sun (total)
};

// Apparent semidiameter (arcminutes) of a sphere of radius `raza` (km) at
// `dist` (AU): the arctangent of radius over distance.
double semidiametru(double raza, double dist, double UA);

// Angular distance (arcminutes) between two directions given by zenith
// distance and azimuth (decimal degrees): the spherical law of cosines with
// the zenith as pole. The cosine is summed at extended precision and
// confined to [-1, 1] before the arccosine.
double separatie(double zsoare, double asoare, double zluna, double aluna);

// The same, from the sine and cosine of each zenith distance
// (sinus_si_cosinus, comun/unghiuri.h), which a reader computes once per
// record: the very bits of the call above.
double separatie_din_sinusuri(sinus_cosinus zsoare, double asoare, sinus_cosinus zluna,
                              double aluna);

// One instant: updates every field of `g`. The interior differences are
// recomputed only where their condition holds (the Moon's disk smaller than
// the Sun's for `difcontintine`, larger for `difcontinttot`) and otherwise
// keep the value they had.
void calculeaza_geometria(const constante& k, double zsoare, double asoare, double distsoare,
                          double zluna, double aluna, double distluna, geometrie& g);
// The same from the sines and cosines of the zenith distances.
void calculeaza_geometria_din_sinusuri(const constante& k, sinus_cosinus zsoare, double asoare,
                                       double distsoare, sinus_cosinus zluna, double aluna,
                                       double distluna, geometrie& g);
