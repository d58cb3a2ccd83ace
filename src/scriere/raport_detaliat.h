// The refined circumstances written out: the detailed report in plain
// Romanian text, or one JSON object.
#pragma once

#include <string>

#include "circumstante/circumstante.h"
#include "platforma/text_dos.h"

void scrie_raportul_detaliat(iesire_dos& out, const rezultat_circumstante& r);

// The JSON object, indented, ending with a line feed.
std::string circumstantele_in_json(const rezultat_circumstante& r);
