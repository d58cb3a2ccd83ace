#include "ephemeris/numere.h"

#include <charconv>
#include <cstring>

void sari_spatiile(flux_text& f) {
  for (;;) {
    const char* p = f.p;
    long long linii = 0;
    for (; p < f.sf; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      if (c == '\n') {
        ++linii;
      } else if (c != '\r' && !e_spatiu_in_linie(c)) {
        break;
      }
    }
    f.p += p - f.p;
    f.linie += linii;
    if (p < f.sf || priveste(f) == -1) return;  // the end of the buffer: refill
  }
}

greseala real_din_text(const char* inceput, const char* sfarsit, double& v) {
  // The text is a real as citeste_real checked it, so a usual field is
  // whole when its digits reach `sfarsit`.
  if (real_zecimal_exact(inceput, v) == sfarsit) return greseala::niciuna;
  const char* p = inceput + (*inceput == '+');  // from_chars takes no '+'
  const auto [capat, cod] = std::from_chars(p, sfarsit, v);
  if (cod == std::errc{}) return capat == sfarsit ? greseala::niciuna : greseala::nu_e_real;
  if (cod != std::errc::result_out_of_range) return greseala::nu_e_real;
  char text[lungime_maxima_real + 1];
  const auto n = static_cast<std::size_t>(sfarsit - inceput);
  std::memcpy(text, inceput, n);
  text[n] = '\0';
  char* dupa = nullptr;
  const double r = std::strtod(text, &dupa);
  if (dupa != text + n) return greseala::nu_e_real;
  if (!std::isfinite(r)) return greseala::nu_e_finit;
  v = r;
  return greseala::niciuna;
}
