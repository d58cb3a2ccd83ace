// The scan: both tables walked in step, one Sun record and one Moon record
// per instant, from just after their headers to the end of the Sun table.
#pragma once

#include <string>

#include "contacts/geometrie.h"
#include "ephemeris/efemerida.h"
#include "platforma/text_dos.h"

struct circumstante;

constexpr double valoare_de_pornire = 10000.0;  // arcminutes, above any real value

struct rezultat_scanare {
  std::string mesaj;         // empty after a whole scan; otherwise what went wrong
  double sepmin = valoare_de_pornire;
  moment timpsepmin;         // time (the Moon record's) of the smallest separation
  long long perechi = 0;     // instants scanned
};

// Computes the geometry of every instant, prints the contact lines as the
// crossings are met and keeps the closest approach (the earliest of equal
// minima). Stops at the first record that cannot be read, or when the Moon
// table ends before the Sun table; the lines already printed stay.
// With `detalii`, every instant is also handed to the refinement of the
// circumstances; `culiniile` false leaves the contact lines unprinted.
rezultat_scanare parcurge_tabelele(flux_text& f, flux_text& g, const constante& k,
                                   iesire_dos& out, circumstante* detalii = nullptr,
                                   bool culiniile = true);

// Messages for failures before the scan.
std::string mesaj_de_deschidere(const char* nume, int cod);
std::string mesaj_de_antet(const eroare_de_antet& e);
