// Writing the two tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "efemeride.h"
#include "scari_de_timp.h"

namespace tabele {

struct cerere_tabele {
  observator obs{};
  std::int64_t start = 0;  // ticks (timp.h)
  std::int64_t sfarsit = 0;
  std::int64_t pas = 0;
  scara_de_timp scara{};
  std::string dir;
};

// Records in a table from start to sfarsit inclusive.
std::int64_t numar_de_inregistrari(const cerere_tabele& c);

// Writes c.dir/soare.dat and c.dir/luna.dat, the two together or neither:
// both are written in full under temporary names first; then the old
// luna.dat is removed before the new soare.dat takes its name, and the new
// luna.dat comes last, so that a new soare.dat never stands beside an old
// luna.dat. A failure removes whatever of the new pair was written. Returns
// the error message, if any.
std::optional<std::string> scrie_tabelele(const cerere_tabele& c);

}  // namespace tabele
