// Writing the two tables.
#pragma once

#include "argumente.h"

#include <optional>
#include <string>

namespace tabele {

// Writes opt.dir/soare.dat and opt.dir/luna.dat.  Each is written under a
// temporary name and renamed only once complete, so a failure leaves no
// partial table under the final name.  Returns the error message, if any.
std::optional<std::string> scrie_tabelele(const optiuni &opt);

// Romanian description of an errno value.
std::string descrie_eroarea(int cod);

}  // namespace tabele
