#include "ephemeris/citire_in_paralel.h"

#include <cstring>

citire_in_paralel::citire_in_paralel(flux_text& f, bool pana_la_sfarsitul_fisierului,
                                     bool verifica_ordinea)
    : fisier(f),
      sfarsit_fara_lot(f.sfarsit_de_fisier),
      fir([this, &f, pana_la_sfarsitul_fisierului, verifica_ordinea] {
        citeste(f, pana_la_sfarsitul_fisierului, verifica_ordinea);
      }) {}

citire_in_paralel::~citire_in_paralel() {
  {
    const std::lock_guard<std::mutex> l(m);
    oprit = true;
  }
  cv.notify_all();
  fir.join();
}

void citire_in_paralel::porneste() {
  {
    const std::lock_guard<std::mutex> b(m);
    pornit = true;
  }
  cv.notify_all();
}

void citire_in_paralel::citeste(flux_text& f, bool pana_la_sfarsitul_fisierului,
                                bool verifica_ordinea) {
  {
    std::unique_lock<std::mutex> b(m);
    cv.wait(b, [this] { return pornit || oprit; });
    if (oprit) return;
  }
  bool ultimul = pana_la_sfarsitul_fisierului && f.sfarsit_de_fisier;
  pozitie p;
  eroare_de_citire e;
  ordine_de_timp ordine;
  std::string mesajordine;
  while (!ultimul) {
    lot* l = nullptr;
    {
      std::unique_lock<std::mutex> b(m);
      if (umplute - golite == loturi) {
        asteapta_cititorul = true;
        cv.wait(b, [this] { return oprit || umplute - golite <= loturi / 4; });
        asteapta_cititorul = false;
      }
      if (oprit) break;
      l = &inel[umplute % loturi];
    }
    // The slot is the reader's alone until it is counted as filled. The
    // records are written to a small local block first, then copied into
    // the slot a block at a time: the slot's lines were last read on the
    // consumer's core, and a parse that stores into them one by one waits
    // on each line's transfer.
    std::size_t n = 0;
    while (n < marime_lot && !ultimul) {
      const std::size_t inceput = n;
      for (std::size_t k = 0; k < marime_bloc && n < marime_lot && !ultimul; ++k, ++n) {
        inregistrare_citita& r = bloc[k];
        // The geometry's sines and cosines too, here on the reader's core.
        citeste_inregistrarea(f, p, e, verifica_ordinea ? &ordine : nullptr, mesajordine, true, r);
        ultimul = r.rezultat != rezultat_citire::citita || r.neordonat ||
                  (pana_la_sfarsitul_fisierului && r.sfarsit_dupa);
      }
      std::memcpy(&l->v[inceput], bloc, (n - inceput) * sizeof(inregistrare_citita));
    }
    l->n = n;
    l->e = e;
    l->mesajordine = mesajordine;
    const std::lock_guard<std::mutex> b(m);
    ++umplute;
    terminat = ultimul;
    if (asteapta_consumatorul) cv.notify_all();
  }
  const std::lock_guard<std::mutex> b(m);
  terminat = true;
  if (asteapta_consumatorul) cv.notify_all();
}

const inregistrare_citita& citire_in_paralel::ia_lotul_urmator() {
  {
    std::unique_lock<std::mutex> b(m);
    if (am_lot) {  // give the batch just read back to the reader
      ++golite;
      am_lot = false;
      if (asteapta_cititorul && umplute - golite <= loturi / 4) cv.notify_all();
    }
    if (golite == umplute && !terminat) {
      asteapta_consumatorul = true;
      cv.wait(b, [this] { return golite < umplute || terminat; });
      asteapta_consumatorul = false;
    }
    am_lot = golite < umplute;
  }
  if (!am_lot) {
    citite_din_lot = in_lotul_curent = 0;
    sfarsit_fara_lot = true;
    return dupa_sfarsit;
  }
  const lot& l = inel[golite % loturi];
  curent = l.v;
  in_lotul_curent = l.n;
  citite_din_lot = 1;
  eroare = l.e;
  mesajordine = l.mesajordine;
  return curent[0];
}
