#include "ephemeris/sursa.h"

namespace {

std::string mesaj_de_inregistrare(const flux_text& f, const eroare_de_citire& e) {
  return std::string(f.nume) + ", linia " + std::to_string(e.linie) + (e.camp == 0 ? ": " : ", ") +
         descrie_eroarea_de_citire(e);
}

}  // namespace

rezultat_citire citeste_instantul(tabele_dos& t, instant& i, std::string& mesaj) {
  // Only the Sun table's end governs: its end-of-file indicator is set by
  // the white-space skip after its last record.
  if (t.soare.sfarsit_de_fisier) return rezultat_citire::sfarsit;
  switch (citeste_pozitie(t.soare, t.poz, i.zsoare, i.asoare, i.distsoare, t.e)) {
    case rezultat_citire::citita: break;
    case rezultat_citire::sfarsit:
      if (t.perechi != 0) return rezultat_citire::sfarsit;
      mesaj = std::string(t.soare.nume) + ": nicio inregistrare dupa antet";
      return rezultat_citire::gresita;
    case rezultat_citire::gresita:
      mesaj = mesaj_de_inregistrare(t.soare, t.e);
      return rezultat_citire::gresita;
  }
  const long long liniesoare = t.e.linie;
  switch (citeste_pozitie(t.luna, t.poz, i.zluna, i.aluna, i.distluna, t.e)) {
    case rezultat_citire::citita: break;
    case rezultat_citire::sfarsit:
      mesaj = std::string(t.luna.nume) + ": fisierul se termina inaintea fisierului " +
              t.soare.nume + ": inregistrarea de la linia " + std::to_string(liniesoare) + " din " +
              t.soare.nume + " nu are pereche";
      return rezultat_citire::gresita;
    case rezultat_citire::gresita:
      mesaj = mesaj_de_inregistrare(t.luna, t.e);
      return rezultat_citire::gresita;
  }
  i.timp = t.poz.timp;
  ++t.perechi;
  return rezultat_citire::citita;
}
