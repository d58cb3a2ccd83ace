#include "contacts/raport.h"

#include <cstdio>

std::string formateaza_momentul(const moment& t) {
  const int n = std::snprintf(nullptr, 0, "%i %c%c%c %i %i:%i:%4.1lf \n", t.an, t.l1, t.l2, t.l3,
                              t.zi, t.h, t.m, t.s);
  std::string text(static_cast<std::size_t>(n), '\0');
  std::snprintf(text.data(), text.size() + 1, "%i %c%c%c %i %i:%i:%4.1lf \n", t.an, t.l1, t.l2,
                t.l3, t.zi, t.h, t.m, t.s);
  return text;
}

void scrie_linia_de_raport(iesire_dos& out, const char* eticheta, const moment& t) {
  scrie(out, eticheta);
  scrie(out, formateaza_momentul(t));
}
