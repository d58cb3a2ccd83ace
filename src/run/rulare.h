// The run after the introductory screen, shared by `main`, the fuzzer and
// the tests: the two tables, their headers, the scan and what is written.
#pragma once

#include <string>

#include "platforma/text_dos.h"

struct optiuni_de_rulare {
  bool culiniile = true;  // the contact lines and the minimum separation line
  bool detaliat = false;  // the detailed report after them
  bool json = false;      // the JSON object (set `culiniile` false for it alone)
};

// On two open tables: the header skip, the scan, then the minimum
// separation line and the report asked for. Returns the message of a
// failure, empty after a whole run; the lines written before a failure stay
// in `out`, and nothing is written after it.
std::string ruleaza_pe_tabele(flux_text& f, flux_text& g, const optiuni_de_rulare& o,
                              iesire_dos& out);

// The same on the files at `soare` and `luna`, opened here.
std::string ruleaza_pe_fisiere(const char* soare, const char* luna, const optiuni_de_rulare& o,
                               iesire_dos& out);
