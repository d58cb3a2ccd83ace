// Outputs that cannot harm what the run reads or writes: before anything is
// read, an output that is one of the tables, the standard output (which
// carries the report) or another output of the same run is refused.
// Character devices are left out of the comparison: a terminal or
// /dev/null may well take two streams.
#pragma once

#include <string>
#include <vector>

#include "comun/stare.h"

struct iesire_ceruta {
  const char* ce;    // "seria", "imaginea"
  std::string cale;  // as given
};

struct intrare_deschisa {
  const char* nume;  // as given
  int fd;
};

// Success when every output is apart; otherwise the message, with its hint.
stare verifica_iesirile(const std::vector<iesire_ceruta>& iesiri,
                        const std::vector<intrare_deschisa>& intrari, int iesirea_standard);
