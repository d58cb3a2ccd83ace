// genereaza_tabele FOLDER RECORDS STEP [complet]
//
// Writes a synthetic table pair, FOLDER/soare.dat and FOLDER/luna.dat, of
// RECORDS instants STEP seconds apart (e.g. `genereaza_tabele /tmp/t 1e6
// 0.01`): see tabel_sintetic.h for the geometry and the layout; `complet`
// prints the arcseconds and the distances in full. The folder must exist.
// Exit status 0, or 1 with a message on the error stream.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "tabel_sintetic.h"

namespace {

constexpr std::size_t marime_tampon_iesire = std::size_t{8} << 20;

// One output file behind a large buffer.
struct fisier_de_iesire {
  std::string cale;
  int fd = -1;
  std::unique_ptr<char[]> tampon{new char[marime_tampon_iesire]};
  std::size_t n = 0;
  int eroare = 0;
};

bool deschide(fisier_de_iesire& f, const std::string& cale) {
  f.cale = cale;
  f.fd = ::open(cale.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (f.fd < 0) f.eroare = errno;
  return f.fd >= 0;
}

void goleste(fisier_de_iesire& f) {
  const char* p = f.tampon.get();
  std::size_t rest = f.n;
  f.n = 0;
  while (rest > 0 && f.eroare == 0) {
    const ssize_t k = ::write(f.fd, p, rest);
    if (k < 0) {
      if (errno != EINTR) f.eroare = errno;
      continue;
    }
    p += k;
    rest -= static_cast<std::size_t>(k);
  }
}

// Room for one more record, flushing first if needed.
char* loc_pentru_inregistrare(fisier_de_iesire& f) {
  if (f.n + lungime_maxima_inregistrare > marime_tampon_iesire) goleste(f);
  return f.tampon.get() + f.n;
}

void adauga(fisier_de_iesire& f, const std::string& text) {
  if (f.n + text.size() > marime_tampon_iesire) goleste(f);
  std::memcpy(f.tampon.get() + f.n, text.data(), text.size());
  f.n += text.size();
}

bool inchide(fisier_de_iesire& f) {
  goleste(f);
  if (::close(f.fd) != 0 && f.eroare == 0) f.eroare = errno;
  f.fd = -1;
  if (f.eroare != 0)
    std::fprintf(stderr, "genereaza_tabele: %s: %s\n", f.cale.c_str(), std::strerror(f.eroare));
  return f.eroare == 0;
}

// A record count: a positive integer, also written as 1e6.
std::int64_t numarul_de_inregistrari(const char* text) {
  char* capat = nullptr;
  const double n = std::strtod(text, &capat);
  if (capat == text || *capat != '\0' || !(n >= 1.0) || n > 1e12 || n != std::floor(n)) return 0;
  return static_cast<std::int64_t>(n);
}

}  // namespace

int main(int argc, char** argv) {
  const bool complet = argc == 5 && std::strcmp(argv[4], "complet") == 0;
  if (argc != 4 && !complet) {
    std::fprintf(stderr, "folosire: genereaza_tabele FOLDER INREGISTRARI PAS [complet]\n"
                         "  de exemplu: genereaza_tabele /tmp/tabele 1e6 0.01\n");
    return 1;
  }
  const std::string folder = argv[1];
  const std::int64_t inregistrari = numarul_de_inregistrari(argv[2]);
  const std::int64_t passutimi = pasul_in_sutimi(argv[3]);
  if (inregistrari == 0) {
    std::fprintf(stderr, "genereaza_tabele: numar de inregistrari gresit: %s\n", argv[2]);
    return 1;
  }
  if (passutimi == 0) {
    std::fprintf(stderr, "genereaza_tabele: pasul trebuie sa fie un multiplu pozitiv de 0.01 s: %s\n",
                 argv[3]);
    return 1;
  }

  fisier_de_iesire soare, luna;
  for (auto [f, nume] : {std::pair{&soare, "/soare.dat"}, std::pair{&luna, "/luna.dat"}}) {
    if (!deschide(*f, folder + nume)) {
      std::fprintf(stderr, "genereaza_tabele: %s: %s\n", f->cale.c_str(), std::strerror(f->eroare));
      return 1;
    }
  }
  adauga(soare, antetul("Soare", inregistrari, passutimi));
  adauga(luna, antetul("Luna", inregistrari, passutimi));

  generator_sintetic gen = porneste_generatorul(passutimi, complet);
  for (std::int64_t i = 0; i < inregistrari && soare.eroare == 0 && luna.eroare == 0; ++i) {
    std::size_t nsoare = 0, nluna = 0;
    char* const ds = loc_pentru_inregistrare(soare);
    char* const dl = loc_pentru_inregistrare(luna);
    scrie_perechea_urmatoare(gen, ds, nsoare, dl, nluna);
    soare.n += nsoare;
    luna.n += nluna;
  }
  const bool bine = inchide(soare);
  return bine && inchide(luna) ? 0 : 1;
}
