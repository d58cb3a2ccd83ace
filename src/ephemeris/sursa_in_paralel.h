// The source of instants with each table read on a thread of its own.
//
// The Sun's and the Moon's records are read ahead, each table by its own
// thread (citire_in_paralel.h), into a few bounded batches; the caller
// takes the instants in order on its own thread, where the geometry and
// the contact detector run. It gives exactly what `tabele_dos` gives on
// the same tables: the same instants, the same end, the same message for
// the same bad record. The Moon's thread may read past the Sun table's
// end; what it finds there is never looked at.
//
// Worth it with two cores or more (the scan's geometry takes about as long
// as both readers together, so two cores already nearly halve the time;
// measured with bench/run) and on tables that are files (a pipe or a
// terminal gives its lines as they come, and then a batch would hold back
// the lines already read): see `in_paralel_merita`. On one core the three
// threads would only take turns.
#pragma once

#include <memory>
#include <string>

#include "ephemeris/citire_in_paralel.h"
#include "ephemeris/sursa.h"
#include "platforma/text_dos.h"

struct tabele_in_paralel {
  flux_text& soare;
  flux_text& luna;
  std::unique_ptr<citire_in_paralel> cititorsoare{}, cititorluna{};
  long long perechi = 0;  // instants read so far
  reper_de_timp reper{};  // the instants' reference day
  bool datare = true;     // each instant's `cand` worked out, as in tabele_dos
};

// Both threads made and started on the two tables, their headers skipped
// (`sari_antetele`), or nullptr, the streams untouched, if the threads
// or their rings cannot be made.
std::unique_ptr<tabele_in_paralel> porneste_in_paralel(flux_text& soare, flux_text& luna);

// As for `tabele_dos` (sursa.h), through the same pairing step.
rezultat_citire citeste_instantul(tabele_in_paralel& t, instant& i, std::string& mesaj);

// Whether the threaded reading is the faster one here: at least
// `nuclee_necesare` cores this process may run on, and both tables
// regular files.
inline constexpr int nuclee_necesare = 2;
bool in_paralel_merita(const flux_text& soare, const flux_text& luna);
