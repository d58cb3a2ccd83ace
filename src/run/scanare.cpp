#include "run/scanare.h"

#include "circumstante/circumstante.h"
#include "contacts/contacte.h"
#include "platforma/erori_sistem.h"

namespace {

std::string mesaj_de_inregistrare(const flux_text& f, const eroare_de_citire& e) {
  return std::string(f.nume) + ", linia " + std::to_string(e.linie) +
         (e.camp == 0 ? ": " : ", ") + descrie_eroarea_de_citire(e);
}

}  // namespace

rezultat_scanare parcurge_tabelele(flux_text& f, flux_text& g, const constante& k,
                                   iesire_dos& out, circumstante* detalii, bool culiniile) {
  rezultat_scanare r;
  pozitie poz;
  double zsoare = 0, asoare = 0, distsoare = 0, zluna = 0, aluna = 0, distluna = 0;
  geometrie acum;
  acum.difcontext = acum.difcontintine = acum.difcontinttot = valoare_de_pornire;
  eroare_de_citire e;

  while (!f.sfarsit_de_fisier) {
    const geometrie vechi = acum;
    switch (citeste_pozitie(f, poz, zsoare, asoare, distsoare, e)) {
      case rezultat_citire::citita: break;
      case rezultat_citire::sfarsit:
        if (r.perechi == 0) r.mesaj = std::string(f.nume) + ": nicio inregistrare dupa antet";
        return r;
      case rezultat_citire::gresita: r.mesaj = mesaj_de_inregistrare(f, e); return r;
    }
    const long long liniesoare = e.linie;
    switch (citeste_pozitie(g, poz, zluna, aluna, distluna, e)) {
      case rezultat_citire::citita: break;
      case rezultat_citire::sfarsit:
        r.mesaj = std::string(g.nume) + ": fisierul se termina inaintea fisierului " + f.nume +
                  ": inregistrarea de la linia " + std::to_string(liniesoare) + " din " + f.nume +
                  " nu are pereche";
        return r;
      case rezultat_citire::gresita: r.mesaj = mesaj_de_inregistrare(g, e); return r;
    }
    calculeaza_geometria(k, zsoare, asoare, distsoare, zluna, aluna, distluna, acum);
    if (culiniile && s_a_schimbat_vreun_semn(acum, vechi))
      verifica_contactele(acum, vechi, poz.timp, out);
    if (detalii != nullptr) adauga_instantul(*detalii, poz.timp, zsoare, asoare, zluna, aluna, acum);
    // Past the first instant only a strictly smaller separation replaces the
    // kept one; the first is kept whatever its size.
    if (r.perechi == 0 || acum.sep < r.sepmin) {
      r.sepmin = acum.sep;
      r.timpsepmin = poz.timp;
    }
    ++r.perechi;
  }
  return r;
}

std::string mesaj_de_deschidere(const char* nume, int cod) {
  return std::string("nu pot deschide fisierul ") + nume + ": " + descrie_eroarea_de_sistem(cod);
}

std::string mesaj_de_antet(const eroare_de_antet& e) {
  const std::string nume = e.fisier != nullptr ? e.fisier->nume : "?";
  if (e.cod != 0) return nume + ": eroare la citire: " + descrie_eroarea_de_sistem(e.cod);
  return nume + ": fisierul se termina in antet, dupa " + std::to_string(e.linii) + " din cele " +
         std::to_string(linii_de_antet) + " linii";
}
