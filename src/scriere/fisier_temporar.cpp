#include "scriere/fisier_temporar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platforma/erori_sistem.h"

namespace {

std::string mesaj_de_scriere(const char* ce, const std::string& tinta, int cod) {
  return std::string("nu pot scrie ") + ce + " " + tinta + ": " + descrie_eroarea_de_sistem(cod);
}

}  // namespace

bool deschide_temporar(fisier_temporar& f, const std::string& tinta, const char* ce,
                       std::string& mesaj) {
  f = fisier_temporar{};
  f.tinta = tinta;
  // A target that is a folder would only fail at the rename: say so now.
  if (struct stat st{}; ::stat(tinta.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    mesaj = mesaj_de_scriere(ce, tinta, EISDIR);
    return false;
  }
  std::vector<char> nume(tinta.begin(), tinta.end());
  const std::string coada = ".tmp-XXXXXX";
  nume.insert(nume.end(), coada.begin(), coada.end());
  nume.push_back('\0');
  const int fd = ::mkstemp(nume.data());
  if (fd < 0) {
    mesaj = mesaj_de_scriere(ce, tinta, errno);
    return false;
  }
  // mkstemp makes it private; a finished file gets the usual permissions.
  const mode_t masca = ::umask(0);
  ::umask(masca);
  ::fchmod(fd, 0666 & ~masca);
  f.fd = fd;
  f.temporar = nume.data();
  return true;
}

void scrie_in_temporar(fisier_temporar& f, const char* date, std::size_t n) {
  while (n > 0 && f.eroare == 0 && f.fd >= 0) {
    const ssize_t k = ::write(f.fd, date, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      f.eroare = errno;
      return;
    }
    date += k;
    n -= static_cast<std::size_t>(k);
  }
}

bool incheie_temporar(fisier_temporar& f, const char* ce, std::string& mesaj) {
  if (f.fd < 0) return false;
  if (f.eroare == 0 && ::fsync(f.fd) != 0 && errno != EINVAL) f.eroare = errno;
  if (::close(f.fd) != 0 && f.eroare == 0) f.eroare = errno;
  f.fd = -1;
  if (f.eroare == 0 && ::rename(f.temporar.c_str(), f.tinta.c_str()) != 0) f.eroare = errno;
  if (f.eroare != 0) {
    ::unlink(f.temporar.c_str());
    mesaj = mesaj_de_scriere(ce, f.tinta, f.eroare);
    return false;
  }
  return true;
}

void abandoneaza_temporar(fisier_temporar& f) {
  if (f.fd >= 0) ::close(f.fd);
  f.fd = -1;
  if (!f.temporar.empty()) ::unlink(f.temporar.c_str());
  f.temporar.clear();
}
