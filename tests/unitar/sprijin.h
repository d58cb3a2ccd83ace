// Helpers for the in-process tests: DOS text streams over strings.
#pragma once

#include <memory>
#include <string>

#include "platforma/text_dos.h"

// A stream over its own copy of `text`.
struct flux_de_test : flux_text {
  std::string text;
};

inline std::unique_ptr<flux_de_test> flux_din(std::string text, const char* nume = "t.dat") {
  auto f = std::make_unique<flux_de_test>();
  f->text = std::move(text);
  deschide_flux_din_memorie(*f, f->text, nume);
  return f;
}

// Fourteen header lines, as every table begins.
inline std::string antet() {
  std::string s;
  for (int i = 1; i <= 14; ++i) s += "antet " + std::to_string(i) + "\r\n";
  return s;
}
