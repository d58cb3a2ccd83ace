#include "platforma/nume_in_mesaj.h"

#include <cstdio>

namespace {

bool de_scapat(unsigned char x) { return x < 0x20 || x == 0x7F || x == '\\' || x == '\''; }

}  // namespace

std::string numele_in_mesaj(std::string_view nume) {
  bool simplu = !nume.empty();
  for (const char ch : nume) {
    const auto x = static_cast<unsigned char>(ch);
    if (de_scapat(x) || x == ' ') simplu = false;
  }
  if (simplu) return std::string(nume);
  std::string rezultat = "'";
  for (const char ch : nume) {
    const auto x = static_cast<unsigned char>(ch);
    if (de_scapat(x)) {
      char cod[5];
      std::snprintf(cod, sizeof cod, "\\x%02X", x);
      rezultat += cod;
    } else {
      rezultat += ch;
    }
  }
  return rezultat + "'";
}
