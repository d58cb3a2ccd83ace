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

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "ephemeris/efemerida.h"
#include "ephemeris/puteri_de_zece.h"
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

namespace detaliu {

// Powers of ten that a double holds exactly.
constexpr double puteri_exacte[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int exponent_exact_maxim = 22;
constexpr std::uint64_t mantisa_exacta_maxima = std::uint64_t{1} << 53;
constexpr int cifre_maxime_in_mantisa = 19;  // 10^19 - 1 < 2^64

inline bool e_litera(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

__extension__ using u128 = unsigned __int128;

// w x 10^q correctly rounded to a double (w > 0), by one 64 x 128-bit
// multiplication with the power of ten truncated to 128 bits. The top 128
// bits of the product are then those of the exact value or one unit in their
// last place below, and either decides the rounding alike unless the bits
// after the 54th stand just at or just under a halfway point. Then, and for
// a result that would not be a normal double, false: the caller asks strtod.
inline bool zecimal_rotunjit(std::uint64_t w, long long q, double& v) {
  if (q < puterea_minima || q > puterea_maxima) return false;
  const putere_de_zece& t = puteri_de_zece[q - puterea_minima];
  const int zerouri = __builtin_clzll(w);
  w <<= zerouri;
  // The top 128 bits of w x T (192 bits): `sus` the highest 64, `jos` the next.
  const u128 varf = static_cast<u128>(w) * t.sus + ((static_cast<u128>(w) * t.jos) >> 64);
  const auto sus = static_cast<std::uint64_t>(varf >> 64);
  const auto jos = static_cast<std::uint64_t>(varf);
  // `sus` has its top bit at 63 or 62; its top 54 bits are the 53 of the
  // double and the rounding bit.
  const int sub = 9 + static_cast<int>(sus >> 63);
  const std::uint64_t m54 = sus >> sub;
  const std::uint64_t masca = (std::uint64_t{1} << sub) - 1;
  const std::uint64_t rest = sus & masca;
  if ((m54 & 1) != 0 ? (rest == 0 && jos == 0) : (rest == masca && jos == ~std::uint64_t{0}))
    return false;
  std::uint64_t m = (m54 + 1) >> 1;  // to nearest: no tie is left
  int e2 = 129 + sub + t.e - zerouri;  // the value is m x 2^e2
  if (m == std::uint64_t{1} << 53) {
    m >>= 1;
    ++e2;
  }
  const int exponent = e2 + 52 + 1023;
  if (exponent <= 0 || exponent >= 2047) return false;
  v = std::bit_cast<double>(static_cast<std::uint64_t>(exponent) << 52 |
                            (m & ((std::uint64_t{1} << 52) - 1)));
  return true;
}

}  // namespace detaliu

// A decimal real: optional sign, digits with an optional decimal point (at
// least one digit), optional exponent; correctly rounded to double. Only
// finite values are accepted ("inf" and "nan" are read, then refused).
//
// The first 19 significant digits go into an integer mantissa. When it and
// the power of ten are both exact in a double (a value of at most 2^53,
// 10^22 at most), one multiplication or division gives the correctly
// rounded value; otherwise `zecimal_rotunjit` does, and with more digits it
// must give the same for the mantissa and the mantissa + 1. The rare rest
// goes to strtod: straight from the buffer on a whole line, from a copy of
// the characters when reading through refills.
template <class C>
[[gnu::always_inline]] inline greseala citeste_real(C& c, double& v) {
  using namespace detaliu;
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
  if (detaliu::e_litera(x)) {  // "inf", "infinity", "nan": readable, but not finite
    char litere[16];
    int k = 0;
    if (negativ) litere[k++] = '-';
    for (; detaliu::e_litera(x); c.avanseaza(), x = c.priveste())
      if (k < 15) litere[k++] = static_cast<char>(x);
      else lung = true;
    if (lung) return greseala::nu_e_real;
    litere[k] = '\0';
    char* capat = nullptr;
    std::strtod(litere, &capat);
    return capat == litere + k ? greseala::nu_e_finit : greseala::nu_e_real;
  }

  // The first 19 significant digits go into the mantissa; of the rest, only
  // whether any is not 0 counts, and how many stand before the point.
  std::uint64_t mantisa = 0;
  int semnificative = 0;
  long long omise_inainte = 0;  // digits dropped before the point: powers of ten
  long long zecimale = 0;       // digits after the point taken into the mantissa
  bool trunchiat = false;       // a dropped digit is not 0
  long long cifre = 0;
  const auto ia_cifra = [&](bool dupa_virgula) {
    const auto d = static_cast<std::uint64_t>(x - '0');
    if (semnificative < cifre_maxime_in_mantisa) {
      mantisa = mantisa * 10 + d;
      if (mantisa != 0) ++semnificative;
      if (dupa_virgula) ++zecimale;
    } else {
      if (!dupa_virgula) ++omise_inainte;
      trunchiat |= d != 0;
    }
    ++cifre;
    pastreaza();
  };
  while (e_cifra(x)) ia_cifra(false);
  if (x == '.') {
    pastreaza();
    while (e_cifra(x)) ia_cifra(true);
  }
  if (cifre == 0) return greseala::nu_e_real;
  int exponent = 0;
  if (x == 'e' || x == 'E') {
    pastreaza();
    bool exponent_negativ = false;
    if (x == '+' || x == '-') {
      exponent_negativ = x == '-';
      pastreaza();
    }
    if (!e_cifra(x)) return greseala::nu_e_real;
    while (e_cifra(x)) {
      if (exponent < 100000) exponent = exponent * 10 + (x - '0');
      pastreaza();
    }
    if (exponent_negativ) exponent = -exponent;
  }
  if constexpr (C::contigua) lung = c.p - inceput > lungime_maxima_real;
  if (lung) return greseala::prea_lung;

  // The value lies in [mantisa, mantisa + 1) x 10^e10, at its low end unless
  // a digit was dropped.
  const long long e10 = exponent + omise_inainte - zecimale;
  if (mantisa == 0) {
    v = negativ ? -0.0 : 0.0;
    return greseala::niciuna;
  }
  double r;
  if (!trunchiat && mantisa <= mantisa_exacta_maxima && e10 >= -exponent_exact_maxim &&
      e10 <= exponent_exact_maxim) {
    const double m = static_cast<double>(mantisa);
    r = e10 >= 0 ? m * puteri_exacte[e10] : m / puteri_exacte[-e10];
    v = negativ ? -r : r;
    return greseala::niciuna;
  }
  if (double r1; zecimal_rotunjit(mantisa, e10, r) &&
                 (!trunchiat || (zecimal_rotunjit(mantisa + 1, e10, r1) && r1 == r))) {
    v = negativ ? -r : r;
    return greseala::niciuna;
  }
  // strtod is correctly rounded, and the C locale is never changed. On the
  // characters accepted above it stops where the scan stopped.
  char* capat = nullptr;
  if constexpr (C::contigua) {
    r = std::strtod(inceput, &capat);
    if (capat != c.p) return greseala::nu_e_real;
  } else {
    text[n] = '\0';
    r = std::strtod(text, &capat);
    if (capat != text + n) return greseala::nu_e_real;
  }
  if (!std::isfinite(r)) return greseala::nu_e_finit;
  v = r;
  return greseala::niciuna;
}
