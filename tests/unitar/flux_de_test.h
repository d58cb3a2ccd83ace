// A DOS text stream over a string, for the tests of the platform layer and
// those above it (sprijin.h).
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
