// The usual record line, read in one pass.
//
// Nearly every line of a table is plain: unsigned fields of a few digits,
// decimals without sign, blanks or tabs between the fields, printable
// separators and month letters, and a line feed (or a carriage return and a
// line feed) right after the distance. Such a line is read here straight
// through, with no bounds checks and no error reporting; anything else is
// left to the full reader, which then reads the line from its start and
// names the fault if there is one. So this is only a shortcut: on every line
// it accepts it gives the very values the full reader gives.
#pragma once

#include <cstdint>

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

// The value of a real with an exponent or more than 19 digits: `p` after
// its digits, `mantisa` their value modulo 2^64. nullptr if it is not for
// this reading.
const char* real_neobisnuit(const char* inceput, const char* p, std::uint64_t mantisa, long cifre,
                            long zecimale, double& v);

// Digits with an optional decimal point (at least one digit) and an
// optional exponent: at most 19 significant digits and at most
// lungime_maxima_real characters. The usual field, up to 19 digits and no
// exponent, takes an exact division, or `zecimal_rotunjit` above 2^53.
[[gnu::always_inline]] inline const char* real(const char* p, double& v) {
  using namespace detaliu;
  p = sari_blancurile(p);
  const char* const inceput = p;
  std::uint64_t mantisa = 0;  // modulo 2^64
  for (unsigned d; (d = cifra(p)) <= 9; ++p) mantisa = mantisa * 10 + d;
  long cifre = p - inceput;
  long zecimale = 0;
  if (*p == '.') {
    const char* const virgula = ++p;
    for (unsigned d; (d = cifra(p)) <= 9; ++p) mantisa = mantisa * 10 + d;
    zecimale = p - virgula;
    cifre += zecimale;
  }
  if (cifre == 0) return nullptr;
  if (cifre > cifre_maxime_in_mantisa || (octet(p) | 0x20) == 'e') [[unlikely]]
    return real_neobisnuit(inceput, p, mantisa, cifre, zecimale, v);
  if (mantisa <= mantisa_exacta_maxima) {
    v = static_cast<double>(mantisa) / puteri_exacte[zecimale];
  } else if (!zecimal_rotunjit(mantisa, -zecimale, v)) {
    return nullptr;
  }
  return p;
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
// of the usual shape. The text must hold a line feed at or after `p` (the
// stream keeps one past its last valid byte): every scan here stops at a
// line feed, so the caller must see whether the one found is the line's own.
// A carriage return is taken only just before that line feed.
[[gnu::always_inline]] inline const char* citeste_linia_obisnuita(const char* p, pozitie& nou,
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
      !(p = intreg(p, t.m)) || !(p = separator(p, nou.c)) || !(p = real(p, t.s)) ||
      !(p = intreg(p, nou.zg)) || !(p = intreg(p, nou.zm)) || !(p = real(p, nou.zs)) ||
      !(p = intreg(p, nou.ag)) || !(p = intreg(p, nou.am)) || !(p = real(p, nou.as)) ||
      !(p = real(p, dist)))
    return nullptr;
  p = sari_blancurile(p);
  if (*p == '\r') ++p;
  if (*p != '\n' || !(dist > 0.0)) return nullptr;
  return p + 1;
}
