#include "ephemeris/numere.h"

#include <cmath>
#include <cstdlib>

namespace {

inline bool e_cifra(int c) { return c >= '0' && c <= '9'; }
inline bool e_litera(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool e_sfarsit_de_linie(int c) { return c == -1 || c == '\n'; }

// Powers of ten that a double holds exactly.
constexpr double puteri_exacte[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int exponent_exact_maxim = 22;
constexpr std::uint64_t mantisa_exacta_maxima = std::uint64_t{1} << 53;
constexpr int cifre_maxime_in_mantisa = 19;  // below 2^64

}  // namespace

void sari_spatiile_din_linie(flux_text& f) {
  while (e_spatiu_in_linie(priveste(f))) ++f.p;
}

void sari_spatiile(flux_text& f) {
  for (;;) {
    const int c = priveste(f);
    if (c == '\n') {
      ++f.linie;
    } else if (!e_spatiu_in_linie(c)) {
      return;
    }
    ++f.p;
  }
}

greseala citeste_intreg(flux_text& f, std::int16_t& v) {
  sari_spatiile_din_linie(f);
  int c = priveste(f);
  if (e_sfarsit_de_linie(c)) return greseala::lipseste;
  if (c == '+') {
    ++f.p;
    c = priveste(f);
  }
  if (!e_cifra(c)) return greseala::nu_e_intreg;
  std::int32_t x = 0;
  do {
    x = x * 10 + (c - '0');
    if (x > INT16_MAX) return greseala::prea_mare;
    ++f.p;
    c = priveste(f);
  } while (e_cifra(c));
  v = static_cast<std::int16_t>(x);
  return greseala::niciuna;
}

// The characters are kept as they come, for the conversion of the rare
// number that the exact fast path cannot take: one of more than 19
// significant digits, or a power of ten beyond 10^22.
greseala citeste_real(flux_text& f, double& v) {
  sari_spatiile_din_linie(f);
  char text[lungime_maxima_real + 1];
  int n = 0;
  int c = priveste(f);
  if (e_sfarsit_de_linie(c)) return greseala::lipseste;
  const auto pastreaza = [&]() {
    if (n == lungime_maxima_real) return false;
    text[n++] = static_cast<char>(c);
    ++f.p;
    c = priveste(f);
    return true;
  };

  bool negativ = false;
  if (c == '+' || c == '-') {
    negativ = c == '-';
    if (!pastreaza()) return greseala::prea_lung;
  }
  if (e_litera(c)) {  // "inf", "infinity", "nan": readable, but not finite
    while (e_litera(c))
      if (!pastreaza()) return greseala::prea_lung;
    text[n] = '\0';
    char* capat = nullptr;
    std::strtod(text, &capat);
    return capat == text + n ? greseala::nu_e_finit : greseala::nu_e_real;
  }

  std::uint64_t mantisa = 0;
  int cifre = 0;          // significant digits in `mantisa`
  int exponent = 0;       // value = mantisa x 10^exponent
  bool are_cifre = false;
  bool exacta = true;     // no significant digit was left out of `mantisa`
  while (e_cifra(c)) {
    are_cifre = true;
    if (mantisa == 0 && c == '0') {  // a leading zero: neither kept nor counted
      ++f.p;
      c = priveste(f);
      continue;
    }
    if (cifre < cifre_maxime_in_mantisa) {
      mantisa = mantisa * 10 + static_cast<std::uint64_t>(c - '0');
      ++cifre;
    } else {
      exacta = false;
    }
    if (!pastreaza()) return greseala::prea_lung;
  }
  if (c == '.') {
    if (!pastreaza()) return greseala::prea_lung;
    while (e_cifra(c)) {
      are_cifre = true;
      if (mantisa == 0 && c == '0') {
        --exponent;
      } else if (cifre < cifre_maxime_in_mantisa) {
        mantisa = mantisa * 10 + static_cast<std::uint64_t>(c - '0');
        ++cifre;
        --exponent;
      } else {
        exacta = false;
      }
      if (!pastreaza()) return greseala::prea_lung;
    }
  }
  if (!are_cifre) return greseala::nu_e_real;
  int exponent_scris = 0;
  if (c == 'e' || c == 'E') {
    if (!pastreaza()) return greseala::prea_lung;
    bool exponent_negativ = false;
    if (c == '+' || c == '-') {
      exponent_negativ = c == '-';
      if (!pastreaza()) return greseala::prea_lung;
    }
    if (!e_cifra(c)) return greseala::nu_e_real;
    while (e_cifra(c)) {
      if (exponent_scris < 100000) exponent_scris = exponent_scris * 10 + (c - '0');
      if (!pastreaza()) return greseala::prea_lung;
    }
    if (exponent_negativ) exponent_scris = -exponent_scris;
  }

  if (mantisa == 0) {
    v = negativ ? -0.0 : 0.0;
    return greseala::niciuna;
  }
  const int e10 = exponent + exponent_scris;
  if (exacta && mantisa <= mantisa_exacta_maxima && e10 >= -exponent_exact_maxim &&
      e10 <= exponent_exact_maxim) {
    // Both operands exact, so the one rounding of the product or quotient
    // is the correct rounding of the decimal.
    const double m = static_cast<double>(mantisa);
    const double x = e10 >= 0 ? m * puteri_exacte[e10] : m / puteri_exacte[-e10];
    v = negativ ? -x : x;
    return greseala::niciuna;
  }
  text[n] = '\0';
  char* capat = nullptr;
  const double x = std::strtod(text, &capat);  // correctly rounded; the C locale is never changed
  if (capat != text + n) return greseala::nu_e_real;
  if (!std::isfinite(x)) return greseala::nu_e_finit;
  v = x;
  return greseala::niciuna;
}
