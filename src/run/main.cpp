// eclipsa: the contacts and the greatest phase of a solar eclipse seen from
// one place, from two tables of topocentric positions, the Sun's in
// "soare.dat" and the Moon's in "luna.dat".
#include <cstdio>
#include <string>
#include <unistd.h>

#include "contacts/geometrie.h"
#include "contacts/raport.h"
#include "ephemeris/efemerida.h"
#include "platforma/erori_sistem.h"
#include "platforma/text_dos.h"
#include "run/prezentare.h"
#include "run/scanare.h"

namespace {

// Flushes the report and gives the exit status: 1 with a message on the
// error stream if `mesaj` tells of a failure or the report could not be
// written, 0 otherwise.
int termina(iesire_dos& out, const std::string& mesaj) {
  const bool scrisa = goleste(out);
  if (!mesaj.empty()) {
    std::fprintf(stderr, "eclipsa: %s\n", mesaj.c_str());
    return 1;
  }
  if (!scrisa) {
    std::fprintf(stderr, "eclipsa: nu pot scrie la iesirea standard: %s\n",
                 descrie_eroarea_de_sistem(out.eroare).c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main() {
  const constante k{.razasoare = 696260.0, .razaluna = 1737.3, .UA = 149597870.0};
  iesire_dos out = iesire_spre_descriptor(STDOUT_FILENO);

  if (!prezinta_programul(out, STDIN_FILENO)) return termina(out, "");

  static flux_text f, g;  // large buffers: kept off the stack
  if (const int cod = deschide_flux(f, "soare.dat"); cod != 0)
    return termina(out, mesaj_de_deschidere("soare.dat", cod));
  if (const int cod = deschide_flux(g, "luna.dat"); cod != 0)
    return termina(out, mesaj_de_deschidere("luna.dat", cod));
  if (eroare_de_antet e; !deschide_fisierele_si_sare(f, g, e))
    return termina(out, mesaj_de_antet(e));

  const rezultat_scanare r = parcurge_tabelele(f, g, k, out);
  if (r.mesaj.empty()) scrie_linia_de_raport(out, "Separatia minima : ", r.timpsepmin);
  inchide_flux(f);
  inchide_flux(g);
  return termina(out, r.mesaj);
}
