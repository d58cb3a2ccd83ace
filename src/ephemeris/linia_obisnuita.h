// The usual record line, read in one pass.
//
// Nearly every line of a table is plain: unsigned fields of a few digits,
// decimals, blanks or tabs between the fields, printable
// separators and month letters, and a line feed (or a carriage return and a
// line feed) right after the distance. Such a line is read here straight
// through, with no bounds checks and no error reporting; anything else is
// left to the full reader, which then reads the line from its start and
// names the fault if there is one. So this is only a shortcut: on every line
// it accepts it gives the very values the full reader gives.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "ephemeris/efemerida.h"
#include "ephemeris/numere.h"

namespace linia_obisnuita {

inline unsigned octet(const char* p) { return static_cast<unsigned char>(*p); }
inline unsigned cifra(const char* p) { return octet(p) - '0'; }  // above 9 for any other byte

// Blanks and tabs; the blanks first, as most gaps hold nothing else. A
// vertical tab or a form feed stops the scan, and then the next test of a
// field fails: such a line goes to the full reader.
[[gnu::always_inline]] inline const char* sari_blancurile(const char* p) {
  while (*p == ' ') ++p;
  if (*p == '\t') [[unlikely]]
    while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// 1 to 5 digits, 0 to 32767; longer runs (leading zeros, an overflow) and
// signs are the full reader's. The digits are taken in straight code, as
// the fields are short: 2 digits cost 3 tests.
[[gnu::always_inline]] inline const char* intreg(const char* p, std::int16_t& v) {
  p = sari_blancurile(p);
  unsigned x = cifra(p);
  if (x > 9) return nullptr;
#pragma GCC unroll 4
  for (int i = 1; i < 5; ++i) {
    const unsigned d = cifra(p + i);
    if (d > 9) {
      v = static_cast<std::int16_t>(x);
      return p + i;
    }
    x = x * 10 + d;
  }
  if (cifra(p + 5) <= 9 || x > INT16_MAX) return nullptr;
  v = static_cast<std::int16_t>(x);
  return p + 5;
}

// A decimal real of at most lungime_maxima_real characters, finite: the
// usual field by one exact division (real_zecimal_exact, numere.h), any
// other by std::from_chars, up to `sfarsit`; a '+', "inf" and "nan", a value
// out of range and a malformed exponent (from_chars stops before it, and
// the next field's test fails) are the full reader's.
[[gnu::always_inline]] inline const char* real(const char* p, const char* sfarsit, double& v) {
  p = sari_blancurile(p);
  const char* const inceput = p;
  if (const char* q = real_zecimal_exact(p, v)) [[likely]]
    return q;
  if (inceput >= sfarsit) return nullptr;  // the line's end: no field
  const auto [q, cod] = std::from_chars(inceput, sfarsit, v);
  if (cod != std::errc{} || q - inceput > lungime_maxima_real || !std::isfinite(v)) return nullptr;
  return q;
}

// Any one character but a line end.
[[gnu::always_inline]] inline const char* separator(const char* p, char& c) {
  if (*p == '\n' || *p == '\r') return nullptr;
  c = *p;
  return p + 1;
}

}  // namespace linia_obisnuita

// Reads the line at `p` into `nou` and `dist` and returns the byte after its
// line feed; nullptr, with `nou` and `dist` in any state, if the line is not
// of the usual shape. The text must hold a line feed at or after `p`, at
// `sfarsit` at the latest (the stream keeps one past its last valid byte): every scan here stops at
// a line feed, so the caller must see whether the one found is the line's own. A carriage return is
// taken only just before that line feed.
[[gnu::always_inline]] inline const char* citeste_linia_obisnuita(const char* p,
                                                                  const char* sfarsit, pozitie& nou,
                                                                  double& dist) {
  using namespace linia_obisnuita;
  moment& t = nou.timp;
  if (!(p = intreg(p, t.an))) return nullptr;
  p = sari_blancurile(p);
  if (e_caracter_de_control(static_cast<int>(octet(p))) ||
      e_caracter_de_control(static_cast<int>(octet(p + 1))) ||
      e_caracter_de_control(static_cast<int>(octet(p + 2))))
    return nullptr;
  t.l1 = p[0];
  t.l2 = p[1];
  t.l3 = p[2];
  p += 3;
  if (!(p = intreg(p, t.zi)) || !(p = intreg(p, t.h)) || !(p = separator(p, nou.c)) ||
      !(p = intreg(p, t.m)) || !(p = separator(p, nou.c)) || !(p = real(p, sfarsit, t.s)) ||
      !(p = intreg(p, nou.zg)) || !(p = intreg(p, nou.zm)) || !(p = real(p, sfarsit, nou.zs)) ||
      !(p = intreg(p, nou.ag)) || !(p = intreg(p, nou.am)) || !(p = real(p, sfarsit, nou.as)) ||
      !(p = real(p, sfarsit, dist)))
    return nullptr;
  p = sari_blancurile(p);
  if (*p == '\r') ++p;
  if (*p != '\n' || !(dist > 0.0)) return nullptr;
  return p + 1;
}
