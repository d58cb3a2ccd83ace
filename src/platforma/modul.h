// The program's modules: shared objects built and installed with it, each
// loaded only when its work is asked for, so that a plain run loads none of
// their libraries.
#pragma once

#include <string>

// Where a module may stand: beside the program (as built), at `dinbin`
// from the program's folder (an installation, moved or not), and at
// `instalat` (the configured prefix). Never a folder the run's input names.
struct locul_modulului {
  const char* fisier;    // "eclipsa_desen.so"
  const char* dinbin;    // "../lib/eclipsa/eclipsa_desen.so"
  const char* instalat;  // "/usr/local/lib/eclipsa/eclipsa_desen.so"
};

// The address of `functie` in the first of those places that holds the
// module, kept loaded; nullptr, with `eroare` saying why, when none does.
void* functia_din_modul(const locul_modulului& loc, const char* functie, std::string& eroare);
