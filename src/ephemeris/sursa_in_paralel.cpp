#include "ephemeris/sursa_in_paralel.h"

#include <sched.h>
#include <sys/stat.h>
#include <exception>

namespace {

bool e_fisier_obisnuit(const flux_text& f) {
  struct stat st {};
  return f.fd >= 0 && ::fstat(f.fd, &st) == 0 && S_ISREG(st.st_mode);
}

int nuclee_disponibile() {
  cpu_set_t nuclee;
  CPU_ZERO(&nuclee);
  if (::sched_getaffinity(0, sizeof nuclee, &nuclee) != 0) return 1;
  return CPU_COUNT(&nuclee);
}

}  // namespace

bool in_paralel_merita(const flux_text& soare, const flux_text& luna) {
  return nuclee_disponibile() >= nuclee_necesare && e_fisier_obisnuit(soare) &&
         e_fisier_obisnuit(luna);
}

std::unique_ptr<tabele_in_paralel> porneste_in_paralel(flux_text& soare, flux_text& luna) {
  auto t = std::unique_ptr<tabele_in_paralel>(new tabele_in_paralel{soare, luna});
  // The indicator as the header skip left it: the scan's first test.
  t->sfarsitsoare = soare.sfarsit_de_fisier;
  try {
    // The Sun's reader stops where the scan stops: at the indicator set
    // after a record. The Moon's reads on until its table ends or fails.
    // The Sun's thread also asks whether each time follows the one before.
    t->cititorsoare = std::make_unique<citire_in_paralel>(soare, true, true);
    t->cititorluna = std::make_unique<citire_in_paralel>(luna, false, false);
  } catch (const std::exception&) {  // no thread, or no memory for a ring
    return nullptr;                  // neither thread has read anything
  }
  t->cititorsoare->porneste();
  t->cititorluna->porneste();
  return t;
}

rezultat_citire citeste_instantul(tabele_in_paralel& t, instant& i, std::string& mesaj) {
  if (t.sfarsitsoare) return rezultat_citire::sfarsit;
  const inregistrare_citita& s = t.cititorsoare->urmatoarea();
  switch (s.rezultat) {
    case rezultat_citire::citita: break;
    case rezultat_citire::sfarsit:
      if (t.perechi != 0) return rezultat_citire::sfarsit;
      mesaj = mesaj_fara_inregistrari(t.soare);
      return rezultat_citire::gresita;
    case rezultat_citire::gresita:
      mesaj = mesaj_de_inregistrare(t.soare, t.cititorsoare->eroarea());
      return rezultat_citire::gresita;
  }
  t.sfarsitsoare = s.sfarsit_dupa;
  i.zsoare = s.z;
  i.trigsoare = s.trig;
  i.asoare = s.a;
  i.distsoare = s.dist;
  if (s.neordonat) {
    mesaj = t.cititorsoare->mesajul_de_ordine();
    return rezultat_citire::gresita;
  }
  const inregistrare_citita& l = t.cititorluna->urmatoarea();
  switch (l.rezultat) {
    case rezultat_citire::citita: break;
    case rezultat_citire::sfarsit:
      mesaj = mesaj_fara_pereche(t.soare, t.luna, s.linie);
      return rezultat_citire::gresita;
    case rezultat_citire::gresita:
      mesaj = mesaj_de_inregistrare(t.luna, t.cititorluna->eroarea());
      return rezultat_citire::gresita;
  }
  i.zluna = l.z;
  i.trigluna = l.trig;
  i.aluna = l.a;
  i.distluna = l.dist;
  i.timp = l.timp;
  if (!pereche_potrivita(t.soare, t.luna, s.timp, i, s.linie, l.linie, mesaj))
    return rezultat_citire::gresita;
  ++t.perechi;
  return rezultat_citire::citita;
}
