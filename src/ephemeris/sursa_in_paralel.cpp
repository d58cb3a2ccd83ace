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
  return imperecheaza(*t.cititorsoare, *t.cititorluna, t.perechi, t.reper, t.datare, i, mesaj);
}
