#include "contacts/contacte.h"

#include <cmath>

#include "contacts/raport.h"

namespace {

struct test_de_contact {
  double geometrie::*dif;
  bool din_pozitiv;  // crossing from above 0 to below 0, or the other way
  const char* eticheta;
};

constexpr test_de_contact teste[] = {
    {&geometrie::difcontext, true, "Primul contact exterior : "},
    {&geometrie::difcontext, false, "Al doilea contact exterior : "},
    {&geometrie::difcontintine, false, "Primul contact interior eclipsa inelara : "},
    {&geometrie::difcontintine, true, "Al doilea contact interior eclipsa inelara : "},
    {&geometrie::difcontinttot, false, "Primul contact interior eclipsa totala : "},
    {&geometrie::difcontinttot, true, "Al doilea contact interior eclipsa totala : "},
};

bool a_trecut(double vechi, double acum, bool din_pozitiv) {
  const bool semne = din_pozitiv ? (vechi > 0.0 && acum < 0.0) : (vechi < 0.0 && acum > 0.0);
  return semne && std::fabs(std::trunc(acum - vechi)) < 1.0;
}

}  // namespace

void verifica_contactele(const geometrie& acum, const geometrie& vechi, const moment& t,
                         iesire_dos& out) {
  for (const test_de_contact& x : teste)
    if (a_trecut(vechi.*x.dif, acum.*x.dif, x.din_pozitiv))
      scrie_linia_de_raport(out, x.eticheta, t);
}
