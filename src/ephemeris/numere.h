// The fields of a record, scanned straight from the text. White space
// before a field is skipped within the line only: a line feed ends the
// record, so a field that is not on the line is reported missing.
//
// The scanners walk a cursor of either kind:
// - `cursor_de_linie`, over a line held whole in the buffer and ended by
//   its line feed, where every scan stops: no bounds checks;
// - `cursor_de_flux`, through the stream's refills, for a line longer than
//   the buffer or a last line without its line feed.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "ephemeris/efemerida.h"
#include "platforma/text_dos.h"

// The longest decimal real the reader takes, in characters.
constexpr int lungime_maxima_real = 255;

struct cursor_de_linie {
  static constexpr bool contigua = true;
  const char* p;
  int priveste() const { return static_cast<unsigned char>(*p); }
  void avanseaza() { ++p; }
};

struct cursor_de_flux {
  static constexpr bool contigua = false;
  flux_text& f;
  int priveste() { return ::priveste(f); }
  void avanseaza() { ++f.p; }
};

// Blank, tab, vertical tab, form feed: the white space a record's fields
// stand apart by (the line feed ends the record).
inline bool e_spatiu_in_linie(int c) {
  constexpr std::uint64_t spatii = (1ull << ' ') | (1ull << '\t') | (1ull << '\v') | (1ull << '\f');
  return static_cast<unsigned>(c) < 64 && ((spatii >> c) & 1) != 0;
}
inline bool e_cifra(int c) { return static_cast<unsigned>(c - '0') < 10; }
// Month letters are printed back to a terminal: no C0 or C1 control codes
// (the latter also as the second byte of their UTF-8 form).
inline bool e_caracter_de_control(int c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
inline bool e_sfarsit_de_linie(int c) { return c == -1 || c == '\n'; }

// Skips all white space, line feeds included, counting the lines.
void sari_spatiile(flux_text& f);

template <class C>
[[gnu::always_inline]] inline void sari_spatiile_din_linie(C& c) {
  while (e_spatiu_in_linie(c.priveste())) c.avanseaza();
}

// An unsigned decimal integer (an optional '+', then digits, leading zeros
// allowed) that fits a 16-bit signed field, 0 to 32767.
template <class C>
[[gnu::always_inline]] inline greseala citeste_intreg(C& c, std::int16_t& v) {
  sari_spatiile_din_linie(c);
  int x = c.priveste();
  if (e_sfarsit_de_linie(x)) return greseala::lipseste;
  if (x == '+') {
    c.avanseaza();
    x = c.priveste();
  }
  if (!e_cifra(x)) return greseala::nu_e_intreg;
  std::int32_t valoare = 0;
  do {
    valoare = valoare * 10 + (x - '0');
    if (valoare > INT16_MAX) return greseala::prea_mare;
    c.avanseaza();
    x = c.priveste();
  } while (e_cifra(x));
  v = static_cast<std::int16_t>(valoare);
  return greseala::niciuna;
}

inline bool e_litera(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Powers of ten that a double holds exactly, as far as a field of 19
// digits needs them.
inline constexpr double puteri_exacte[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                           1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                           1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
inline constexpr std::uint64_t mantisa_exacta_maxima = std::uint64_t{1} << 53;

// The usual field, digits with an optional point, at most 19 of them, no
// exponent and a value of at most 2^53 without the point, from `p` on: one
// exact division, two exact doubles and one correctly rounded quotient, the
// value from_chars would give. The end of its digits, or nullptr (and
// nothing set) for any other text.
[[gnu::always_inline]] inline const char* real_zecimal_exact(const char* p, double& v) {
  const char* const inceput = p;
  std::uint64_t mantisa = 0;  // modulo 2^64; at most 19 digits are kept
  const auto cifra = [](const char* q) { return static_cast<unsigned>(*q) - '0'; };
  for (unsigned d; (d = cifra(p)) <= 9; ++p) mantisa = mantisa * 10 + d;
  long cifre = p - inceput;
  long zecimale = 0;
  if (*p == '.') {
    const char* const virgula = ++p;
    for (unsigned d; (d = cifra(p)) <= 9; ++p) mantisa = mantisa * 10 + d;
    zecimale = p - virgula;
    cifre += zecimale;
  }
  if (cifre == 0 || cifre >= static_cast<long>(std::size(puteri_exacte)) ||
      mantisa > mantisa_exacta_maxima || (static_cast<unsigned char>(*p) | 0x20) == 'e')
    return nullptr;
  v = static_cast<double>(mantisa) / puteri_exacte[zecimale];
  return p;
}

// The value of [inceput, sfarsit), a decimal real as `citeste_real` takes it
// (no more than lungime_maxima_real characters), correctly rounded to a
// double by std::from_chars. Out of range it sets nothing: strtod then
// tells an overflow (not finite) from an underflow (a zero of the text's
// sign), and the C locale is never changed.
greseala real_din_text(const char* inceput, const char* sfarsit, double& v);

// A decimal real: optional sign, digits with an optional decimal point (at
// least one digit), optional exponent; correctly rounded to double. Only
// finite values are accepted ("inf" and "nan" are read, then refused).
// The characters are checked here; `real_din_text` gives the value: in place
// on a whole line, from a copy of the characters when reading through
// refills.
template <class C>
[[gnu::always_inline]] inline greseala citeste_real(C& c, double& v) {
  sari_spatiile_din_linie(c);
  int x = c.priveste();
  if (e_sfarsit_de_linie(x)) return greseala::lipseste;
  const char* inceput = nullptr;
  if constexpr (C::contigua) inceput = c.p;
  char text[lungime_maxima_real + 1];
  int n = 0;
  bool lung = false;  // more than lungime_maxima_real characters
  const auto pastreaza = [&]() {
    if constexpr (!C::contigua) {
      if (n < lungime_maxima_real) {
        text[n++] = static_cast<char>(x);
      } else {
        lung = true;
      }
    }
    c.avanseaza();
    x = c.priveste();
  };

  bool negativ = false;
  if (x == '+' || x == '-') {
    negativ = x == '-';
    pastreaza();
  }
  if (e_litera(x)) {  // "inf", "infinity", "nan": readable, but not finite
    char litere[16];
    int k = 0;
    if (negativ) litere[k++] = '-';
    for (; e_litera(x); c.avanseaza(), x = c.priveste())
      if (k < 15)
        litere[k++] = static_cast<char>(x);
      else
        lung = true;
    if (lung) return greseala::nu_e_real;
    litere[k] = '\0';
    char* capat = nullptr;
    std::strtod(litere, &capat);
    return capat == litere + k ? greseala::nu_e_finit : greseala::nu_e_real;
  }

  bool cifre = false;
  while (e_cifra(x)) {
    cifre = true;
    pastreaza();
  }
  if (x == '.') {
    pastreaza();
    while (e_cifra(x)) {
      cifre = true;
      pastreaza();
    }
  }
  if (!cifre) return greseala::nu_e_real;
  if (x == 'e' || x == 'E') {
    pastreaza();
    if (x == '+' || x == '-') pastreaza();
    if (!e_cifra(x)) return greseala::nu_e_real;
    while (e_cifra(x)) pastreaza();
  }
  if constexpr (C::contigua) lung = c.p - inceput > lungime_maxima_real;
  if (lung) return greseala::prea_lung;
  if constexpr (C::contigua) {
    return real_din_text(inceput, c.p, v);
  } else {
    text[n] = '\0';  // ends the digits for real_din_text's usual case
    return real_din_text(text, text + n, v);
  }
}
