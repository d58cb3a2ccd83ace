// System errors (errno values) told in Romanian, for the program's messages.
#pragma once

#include <string>

std::string descrie_eroarea_de_sistem(int cod);
