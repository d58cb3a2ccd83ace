// The fields of a record, scanned straight from the stream. White space
// before a field is skipped within the line only: a line feed ends the
// record, so a field that is not on the line is reported missing.
#pragma once

#include <cstdint>

#include "ephemeris/efemerida.h"
#include "platforma/text_dos.h"

// The longest decimal real the reader holds (leading zeros of the integer
// part not counted).
constexpr int lungime_maxima_real = 255;

inline bool e_spatiu_in_linie(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

void sari_spatiile_din_linie(flux_text& f);
// Skips all white space, line feeds included.
void sari_spatiile(flux_text& f);

// An unsigned decimal integer (an optional '+', then digits, leading zeros
// allowed) that fits a 16-bit signed field, 0 to 32767.
greseala citeste_intreg(flux_text& f, std::int16_t& v);

// A decimal real: optional sign, digits with an optional decimal point (at
// least one digit), optional exponent; correctly rounded to double. Only
// finite values are accepted.
greseala citeste_real(flux_text& f, double& v);
