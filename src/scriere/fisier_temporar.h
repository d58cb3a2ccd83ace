// A file written whole or not at all: under a temporary name in the
// target's folder, renamed onto the target only once complete; removed on
// any failure, so that no partial file is ever left.
#pragma once

#include <cstddef>
#include <string>

struct fisier_temporar {
  std::string tinta;     // the target path
  std::string temporar;  // the temporary path beside it
  int fd = -1;
  int eroare = 0;  // errno of the first failure
};

// Creates the temporary file. False, with a Romanian message naming `ce`
// ("seria", "imaginea") and the target, on failure.
bool deschide_temporar(fisier_temporar& f, const std::string& tinta, const char* ce,
                       std::string& mesaj);
// Appends bytes; a failure is remembered and the later writes skipped.
void scrie_in_temporar(fisier_temporar& f, const char* date, std::size_t n);
// Syncs, closes and renames onto the target. False, the temporary file
// removed and the reason in `mesaj`, if any write failed.
bool incheie_temporar(fisier_temporar& f, const char* ce, std::string& mesaj);
// Closes and removes the temporary file (a run that stopped).
void abandoneaza_temporar(fisier_temporar& f);
