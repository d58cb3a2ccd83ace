// The refined circumstances in JSON: the pieces that eclipsa's object and
// the generator's search write alike, so that both say a phase the same way.
// The search writes fewer fields of each phase, in the same order.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>

#include "circumstante/circumstante.h"

using json_ordonat = nlohmann::ordered_json;

// "moment_iso" and "moment_s" (unrounded seconds from 1970-01-01 00:00 on the
// tables' scale) of `t`, seconds from the start of day r.zireper.
void pune_momentul_utc(json_ordonat& o, const rezultat_circumstante& r, double t);
// The same two, null: no instant to give.
void pune_momentul_nedat(json_ordonat& o);

// "altitudine_soare", "azimut_soare" when asked for, and "vizibil".
void pune_soarele(json_ordonat& o, const faza& f, bool cuazimut);

// The contacts that apply, in order, as an array: an object each, begun with
// its "nume" (C1 .. C4), the rest written by `restul(o, i)` for r.contacte[i].
json_ordonat contactele_in_json(const rezultat_circumstante& r,
                                const std::function<void(json_ordonat&, std::size_t)>& restul);
