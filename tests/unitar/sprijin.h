// Helpers for the in-process tests: DOS text streams over strings.
#pragma once

#include <memory>
#include <string>

#include "ephemeris/efemerida.h"
#include "ephemeris/numere.h"
#include "flux_de_test.h"
#include "platforma/text_dos.h"

// Fourteen header lines, as every table begins.
inline std::string antet() {
  std::string s;
  for (int i = 1; i <= 14; ++i) s += "antet " + std::to_string(i) + "\r\n";
  return s;
}

// The number scanners straight on a stream.
inline greseala citeste_intreg(flux_text& f, std::int16_t& v) {
  cursor_de_flux c{f};
  return citeste_intreg(c, v);
}
inline greseala citeste_real(flux_text& f, double& v) {
  cursor_de_flux c{f};
  return citeste_real(c, v);
}

// One record read from the start of `text`, with all that the reader gives.
struct citire {
  rezultat_citire rezultat;
  pozitie p;
  double z = 0, a = 0, dist = 0;
  eroare_de_citire e;
  bool sfarsit_de_fisier = false;
};

inline citire citeste(const std::string& text) {
  auto f = flux_din(text);
  citire c;
  c.rezultat = citeste_pozitie(*f, c.p, c.z, c.a, c.dist, c.e);
  c.sfarsit_de_fisier = f->sfarsit_de_fisier;
  return c;
}
