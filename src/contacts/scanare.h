// The scan: every instant of a source, in order, its geometry computed
// once and handed on; the contacts found between instants; the closest
// approach.
//
// The source and the consumer are the caller's:
// - `Sursa` gives the instants: rezultat_citire citeste_instantul(Sursa&,
//   instant&, std::string& mesaj) (ephemeris/sursa.h for the two tables);
// - `Consumator` takes them: c.la_contact(contact, const instant&) for each
//   contact as the scan meets it, then c.la_instant(const instant&, const
//   geometrie&) for every instant. The standard lines, the refinement and
//   anything else are consumers; the scan itself writes nothing.
#pragma once

#include <string>

#include "comun/constante.h"
#include "contacts/contacte.h"
#include "contacts/geometrie.h"
#include "ephemeris/sursa.h"

inline constexpr double valoare_de_pornire = 10000.0;  // arcminutes, above any real value

struct rezultat_scanare {
  std::string mesaj;                   // empty after a whole scan; otherwise what went wrong
  double sepmin = valoare_de_pornire;  // the smallest separation (arcminutes)
  moment timpsepmin;      // its time (the Moon record's); of equal minima, the earliest
  long long perechi = 0;  // instants scanned
};

// Stops at the first instant the source cannot give; what the consumer
// has taken until then stays taken.
template <class Sursa, class Consumator>
rezultat_scanare parcurge_tabelele(Sursa& sursa, const constante& k, Consumator& consumator) {
  rezultat_scanare r;
  instant i;
  geometrie acum;
  acum.difcontext = acum.difcontintine = acum.difcontinttot = valoare_de_pornire;
  for (;;) {
    const geometrie vechi = acum;
    if (citeste_instantul(sursa, i, r.mesaj) != rezultat_citire::citita) return r;
    calculeaza_geometria_din_sinusuri(k, i.trigsoare, i.asoare, i.distsoare, i.trigluna, i.aluna,
                                      i.distluna, acum);
    if (s_a_schimbat_vreun_semn(acum, vechi)) [[unlikely]] {
      contact gasite[contacte_posibile];
      const int n = verifica_contactele(acum, vechi, gasite);
      for (int j = 0; j < n; ++j) consumator.la_contact(gasite[j], i);
    }
    consumator.la_instant(i, acum);
    // Past the first instant only a strictly smaller separation replaces the
    // kept one; the first is kept whatever its size.
    if (r.perechi == 0 || acum.sep < r.sepmin) {
      r.sepmin = acum.sep;
      r.timpsepmin = i.timp;
    }
    ++r.perechi;
  }
}
