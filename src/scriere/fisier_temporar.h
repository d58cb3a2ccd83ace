// An output file of the program (the series, the picture).
//
// A regular file, or a name that does not exist yet, is written whole or
// not at all: under a temporary name in the target's folder, renamed onto
// the target only once complete, removed on any failure. A replaced file
// keeps its permission bits (a new one gets the umask's); a symbolic link
// to a regular file stays a link, and the file it names is replaced.
//
// Anything else that can take bytes, a terminal or other character device,
// a FIFO, a socket, an open descriptor named as /dev/fd/N or /dev/stdout, is
// written directly, in place: there is nothing to rename, and replacing it
// would destroy it. A block device or a folder is refused.
#pragma once

#include <cstddef>
#include <string>

#include "comun/stare.h"

struct fisier_temporar {
  std::string tinta;     // the target path, as given
  std::string temporar;  // the temporary name in `dosar`; empty when written directly
  std::string nume;      // the target's name in `dosar`
  int dosar = -1;        // the target's folder, where the rename happens
  int fd = -1;
  bool direct = false;  // written in place (not a regular file)
  unsigned mod = 0;     // permission bits the finished file gets
  int eroare = 0;       // errno of the first failure
};

// N for "/dev/fd/N", "/proc/self/fd/N", "/dev/stdout" and "/dev/stderr":
// names of a descriptor already open, as a shell's process substitution
// gives them. -1 for any other name.
int descriptorul_numit(const std::string& cale);

// Opens the output: the temporary file in the target's folder (so that a
// folder that is missing or cannot be written to is found now), or the
// target itself when it is written directly. The failure, in Romanian,
// names `ce` ("seria", "imaginea") and the target.
stare deschide_temporar(fisier_temporar& f, const std::string& tinta, const char* ce);
// Appends bytes; a failure is remembered and the later writes skipped.
void scrie_in_temporar(fisier_temporar& f, const char* date, std::size_t n);
// The same as a drawing module's write callback, `temporar` a fisier_temporar:
// false once a write has failed.
bool scrie_in_temporar_pentru_modul(void* temporar, const unsigned char* date, unsigned int n);
// Syncs, closes and renames onto the target (a direct output is only
// closed). The failure, the temporary file removed, if any write failed.
stare incheie_temporar(fisier_temporar& f, const char* ce);
// Closes and removes the temporary file (a run that stopped). A direct
// output is closed; what it took is gone already.
void abandoneaza_temporar(fisier_temporar& f);
