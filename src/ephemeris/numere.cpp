#include "ephemeris/numere.h"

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
