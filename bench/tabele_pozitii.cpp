// The cost of one instant of the table generator without the writing: the
// time scales and the apparent topocentric places of both bodies, from the
// interpolated ephemeris or from the series at each instant.
//
//   tabele_pozitii grila|direct INSTANTE [PAS_S]
//
// Prints the microseconds per instant and a checksum of the places.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tabele/efemeride.h"
#include "tabele/scari_de_timp.h"
#include "tabele/timp.h"

int main(int argc, char** argv) {
  if (argc < 3 || (std::strcmp(argv[1], "grila") != 0 && std::strcmp(argv[1], "direct") != 0)) {
    std::fprintf(stderr, "utilizare: tabele_pozitii grila|direct INSTANTE [PAS_S]\n");
    return 2;
  }
  const long long n = std::atoll(argv[2]);
  const long long pas =
      argc > 3 ? std::atoll(argv[3]) * tabele::tickuripesecunda : tabele::tickuripesecunda;
  const std::int64_t start = *tabele::citeste_momentul("1999-08-11 09:30:00");
  const tabele::loc l = tabele::pregateste_locul({44.43, 26.10, 80.0});
  tabele::efemerida e;
  e.directa = std::strcmp(argv[1], "direct") == 0;
  tabele::scara_de_timp s;
  tabele::memorie_scara m;
  double suma = 0.0;
  const auto t0 = std::chrono::steady_clock::now();
  for (long long k = 0; k < n; ++k) {
    const tabele::pozitii p =
        tabele::calculeaza_pozitiile(l, tabele::calculeaza_momentele(s, start + k * pas, m), e);
    suma += p.soare.distzenit + p.luna.azimut;
  }
  const double secunde =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%.4f us/instant, %lld evaluari ale seriilor, suma %.9f\n", secunde * 1e6 / n,
              e.evaluari, suma);
  return 0;
}
