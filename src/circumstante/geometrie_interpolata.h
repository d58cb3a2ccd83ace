// The disks' geometry between records: Lagrange's polynomial through a few
// records of the refinement's form (circumstante.h `punct`), as the
// refinement itself interpolates them: the Sun's unit vector and the
// Moon's less the Sun's component by component, the semidiameters kept
// within the records' values, the separation from the chord.
#pragma once

#include "circumstante/discuri.h"
#include "contacts/geometrie.h"

struct punct;

struct geometrie_la_moment {
  vector3 soare{};                   // the Sun's unit vector (horizontal frame)
  vector3 dif{};                     // the Moon's unit vector less the Sun's
  double ssoare = 0.0, sluna = 0.0;  // semidiameters (arcminutes)
  double sep = 0.0;                  // separation of the centres (arcminutes)
};

// Through p[0 .. n-1] (1 <= n <= 5, times distinct) at `t`.
geometrie_la_moment interpoleaza_geometria(const punct* p, int n, double t);

// A record of the scan in the refinement's form.
punct punctul_inregistrarii(double t, double zsoare, double asoare, double zluna, double aluna,
                            const geometrie& g);

// The V-like bearing of the Moon's centre at the Sun's centre (discuri.h
// unghiul_fata_de_zenit), degrees.
double directia_lunii(const geometrie_la_moment& s);
