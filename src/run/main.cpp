// eclipsa: the contacts and the greatest phase of a solar eclipse seen from
// one place, from two tables of topocentric positions, the Sun's in
// "soare.dat" and the Moon's in "luna.dat" (or the two paths given).
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "circumstante/circumstante.h"
#include "contacts/geometrie.h"
#include "contacts/raport.h"
#include "ephemeris/efemerida.h"
#include "platforma/erori_sistem.h"
#include "platforma/text_dos.h"
#include "run/linie_de_comanda.h"
#include "run/prezentare.h"
#include "run/raport_detaliat.h"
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

// A command line that cannot be run: the error and the usage, status 2.
int refuza(const std::string& mesaj) {
  std::fprintf(stderr, "eclipsa: %s\n%s\n", mesaj.c_str(), linie_de_utilizare);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const linie_de_comanda cmd = citeste_linia_de_comanda(argc, argv);
  const constante k{.razasoare = 696260.0, .razaluna = 1737.3, .UA = 149597870.0};
  iesire_dos out = iesire_spre_descriptor(STDOUT_FILENO);
  switch (cmd.ce) {
    case actiune::eroare: return refuza(cmd.mesaj);
    case actiune::ajutor: scrie(out, textul_de_ajutor()); return termina(out, "");
    case actiune::versiune: scrie(out, textul_versiunii()); return termina(out, "");
    case actiune::ruleaza: break;
  }

  if (!cmd.faraprezentare && !cmd.json && !prezinta_programul(out, STDIN_FILENO))
    return termina(out, "");

  // The streams hold large buffers: on the heap, not the stack.
  const auto fsoare = std::make_unique<flux_text>();
  const auto fluna = std::make_unique<flux_text>();
  flux_text& f = *fsoare;
  flux_text& g = *fluna;
  if (const int cod = deschide_flux(f, cmd.soare); cod != 0)
    return termina(out, mesaj_de_deschidere(cmd.soare, cod));
  if (const int cod = deschide_flux(g, cmd.luna); cod != 0)
    return termina(out, mesaj_de_deschidere(cmd.luna, cod));
  if (eroare_de_antet e; !deschide_fisierele_si_sare(f, g, e))
    return termina(out, mesaj_de_antet(e));

  // The refinement runs only when asked for: the plain scan stays as it is.
  circumstante detalii;
  circumstante* cudetalii = cmd.detaliat || cmd.json ? &detalii : nullptr;
  const rezultat_scanare r = parcurge_tabelele(f, g, k, out, cudetalii, !cmd.json);
  if (r.mesaj.empty() && !cmd.json) scrie_linia_de_raport(out, "Separatia minima : ", r.timpsepmin);
  if (r.mesaj.empty() && cudetalii != nullptr) {
    const rezultat_circumstante c = incheie_circumstantele(detalii);
    if (cmd.json) {
      scrie(out, circumstantele_in_json(c));
    } else {
      scrie_raportul_detaliat(out, c);
    }
  }
  inchide_flux(f);
  inchide_flux(g);
  return termina(out, r.mesaj);
}
