#include "ephemeris/linia_obisnuita.h"

namespace linia_obisnuita {

// The value of a real with an exponent or more than 19 digits: `p` after
// its digits, `mantisa` their value modulo 2^64. Leading zeros add nothing
// to the mantissa, so only the digits after them must be 19 at most.
const char* real_neobisnuit(const char* inceput, const char* p, std::uint64_t mantisa, long cifre,
                            long zecimale, double& v) {
  using namespace detaliu;
  long long e10 = -zecimale;
  if ((octet(p) | 0x20) == 'e') {
    const bool negativ = *++p == '-';
    if (negativ || *p == '+') ++p;
    const char* const inceput_exponent = p;
    std::uint64_t exponent = 0;  // modulo 2^64 for the while; 4 digits at most are taken
    for (unsigned d; (d = cifra(p)) <= 9; ++p) exponent = exponent * 10 + d;
    if (p == inceput_exponent || p - inceput_exponent > 4) return nullptr;
    e10 += negativ ? -static_cast<long long>(exponent) : static_cast<long long>(exponent);
  }
  for (const char* z = inceput; z < p && (*z == '0' || *z == '.'); ++z) cifre -= *z == '0';
  if (cifre > cifre_maxime_in_mantisa || p - inceput > lungime_maxima_real) return nullptr;
  if (mantisa == 0) {
    v = 0.0;
  } else if (mantisa <= mantisa_exacta_maxima && e10 >= -exponent_exact_maxim &&
             e10 <= exponent_exact_maxim) {
    const double m = static_cast<double>(mantisa);
    v = e10 >= 0 ? m * puteri_exacte[e10] : m / puteri_exacte[-e10];
  } else if (!zecimal_rotunjit(mantisa, e10, v)) {
    return nullptr;
  }
  return p;
}

}  // namespace linia_obisnuita
