#include "contacts/contacte.h"

#include <cmath>

namespace {

struct test_de_contact {
  double geometrie::*dif;
  bool din_pozitiv;  // crossing from above 0 to below 0, or the other way
  contact gasit;
};

constexpr test_de_contact teste[contacte_posibile] = {
    {&geometrie::difcontext, true, contact::primul_exterior},
    {&geometrie::difcontext, false, contact::al_doilea_exterior},
    {&geometrie::difcontintine, false, contact::primul_interior_inelara},
    {&geometrie::difcontintine, true, contact::al_doilea_interior_inelara},
    {&geometrie::difcontinttot, false, contact::primul_interior_totala},
    {&geometrie::difcontinttot, true, contact::al_doilea_interior_totala},
};

bool a_trecut(double vechi, double acum, bool din_pozitiv) {
  const bool semne = din_pozitiv ? (vechi > 0.0 && acum < 0.0) : (vechi < 0.0 && acum > 0.0);
  return semne && std::fabs(std::trunc(acum - vechi)) < 1.0;
}

}  // namespace

int verifica_contactele(const geometrie& acum, const geometrie& vechi, contact* gasite) {
  int n = 0;
  for (const test_de_contact& x : teste)
    if (a_trecut(vechi.*x.dif, acum.*x.dif, x.din_pozitiv)) gasite[n++] = x.gasit;
  return n;
}
