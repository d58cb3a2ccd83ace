// The usual record line, read in one pass.
//
// Nearly every line of a table is plain: unsigned fields of a few digits,
// decimals without sign or exponent, blanks or tabs between the fields,
// printable separators and month letters, and a line feed (or a carriage
// return and a line feed) right after the distance. Such a line is read
// here straight through, with no bounds checks and no error reporting;
// anything else is left, untouched, to the full reader, which then reads
// the line from its start and names the fault if there is one. So this is
// only a shortcut: on every line it accepts it gives the very values the
// full reader gives.
#pragma once

#include "ephemeris/efemerida.h"

// Reads the line at `p` into `nou` and `dist` and returns the byte after its
// line feed; nullptr, with `nou` and `dist` in any state, if the line is not
// of the usual shape. The text must hold a line feed at or after `p` (the
// stream keeps one past its last valid byte): every scan here stops at a
// line feed, so the caller must see whether the one found is the line's own.
// A carriage return is taken only just before that line feed.
const char* citeste_linia_obisnuita(const char* p, pozitie& nou, double& dist);
