#include "scriere/fisier_temporar.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "comun/limba.h"
#include "platforma/erori_sistem.h"
#include "platforma/nume_in_mesaj.h"
#include "platforma/scriere_completa.h"

namespace {

std::string mesaj_de_scriere(const char* ce, const std::string& tinta, int cod) {
  return trf("nu pot scrie %s %s: %s",
             {tr(ce), numele_in_mesaj(tinta), descrie_eroarea_de_sistem(cod)});
}

stare esueaza(const char* ce, const std::string& tinta, int cod) {
  return mesaj_de_scriere(ce, tinta, cod);
}

}  // namespace

int descriptorul_numit(const std::string& cale) {
  if (cale == "/dev/stdout") return STDOUT_FILENO;
  if (cale == "/dev/stderr") return STDERR_FILENO;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::size_t n = std::strlen(prefix);
    if (cale.compare(0, n, prefix) != 0 || cale.size() == n || cale.size() > n + 9) continue;
    int fd = 0;
    for (std::size_t i = n; i < cale.size(); ++i) {
      if (cale[i] < '0' || cale[i] > '9') return -1;
      fd = fd * 10 + (cale[i] - '0');
    }
    return fd;
  }
  return -1;
}

namespace {

int conecteaza_socluri(const std::string& cale) {
  sockaddr_un adresa{};
  if (cale.size() >= sizeof adresa.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  adresa.sun_family = AF_UNIX;
  std::memcpy(adresa.sun_path, cale.c_str(), cale.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&adresa), sizeof adresa) != 0) {
    const int cod = errno;
    ::close(fd);
    errno = cod;
    return -1;
  }
  return fd;
}

// A device, FIFO, socket or named descriptor: written where it is.
stare deschide_direct(fisier_temporar& f, const struct stat& st, const char* ce) {
  if (S_ISBLK(st.st_mode)) {
    return trf("nu pot scrie %s %s: este un dispozitiv bloc", {tr(ce), numele_in_mesaj(f.tinta)}) +
           "\n" + tr("Dati un fisier obisnuit, o conducta sau un terminal.");
  }
  const int fd = S_ISSOCK(st.st_mode) ? conecteaza_socluri(f.tinta)
                                      : ::open(f.tinta.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return esueaza(ce, f.tinta, errno);
  f.fd = fd;
  f.direct = true;
  return {};
}

unsigned masca_de_creare() {
  const mode_t masca = ::umask(0);
  ::umask(masca);
  return static_cast<unsigned>(masca);
}

// The temporary file in `f.dosar`: "." and as much of the target's name as
// leaves room for a random suffix within the folder's longest name.
bool creeaza_temporarul(fisier_temporar& f) {
  const long maxim = ::fpathconf(f.dosar, _PC_NAME_MAX);
  const std::size_t loc = static_cast<std::size_t>(maxim > 16 ? maxim : NAME_MAX) - 8;
  static constexpr char litere[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int incercare = 0; incercare < 100; ++incercare) {
    unsigned char aleator[6];
    if (::getrandom(aleator, sizeof aleator, GRND_NONBLOCK) != sizeof aleator) {
      const auto x = static_cast<unsigned long long>(std::time(nullptr)) ^
                     (static_cast<unsigned long long>(::getpid()) << 20) ^
                     static_cast<unsigned long long>(incercare) * 0x9E3779B97F4A7C15ULL;
      for (std::size_t i = 0; i < sizeof aleator; ++i)
        aleator[i] = static_cast<unsigned char>(x >> (8 * i));
    }
    std::string nume = "." + f.nume.substr(0, loc) + ".";
    for (const unsigned char x : aleator) nume += litere[x % (sizeof litere - 1)];
    const int fd = ::openat(f.dosar, nume.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      f.fd = fd;
      f.temporar = nume;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

// A regular file at `cale` (or none yet): a temporary file beside it.
stare deschide_prin_redenumire(fisier_temporar& f, const std::string& cale, const struct stat* st,
                               const char* ce) {
  const std::size_t bara = cale.find_last_of('/');
  f.nume = bara == std::string::npos ? cale : cale.substr(bara + 1);
  const std::string dosar = bara == std::string::npos ? "."
                            : bara == 0               ? "/"
                                                      : cale.substr(0, bara);
  if (f.nume.empty() || f.nume == "." || f.nume == "..") return esueaza(ce, f.tinta, EISDIR);
  f.dosar = ::open(dosar.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (f.dosar < 0) return esueaza(ce, f.tinta, errno);
  // The same permission bits as the file replaced, or the umask's.
  f.mod = st != nullptr ? (st->st_mode & 0777) : (0666 & ~masca_de_creare());
  if (!creeaza_temporarul(f)) {
    const int cod = errno;
    ::close(f.dosar);
    f.dosar = -1;
    return esueaza(ce, f.tinta, cod);
  }
  return {};
}

}  // namespace

stare deschide_temporar(fisier_temporar& f, const std::string& tinta, const char* ce) {
  f = fisier_temporar{};
  f.tinta = tinta;
  if (const int numit = descriptorul_numit(tinta); numit >= 0) {
    const int fd = ::fcntl(numit, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) return esueaza(ce, tinta, errno == EINVAL ? EBADF : errno);
    f.fd = fd;
    f.direct = true;
    return {};
  }
  struct stat st {};
  if (::stat(tinta.c_str(), &st) != 0) {
    if (errno != ENOENT) return esueaza(ce, tinta, errno);
    return deschide_prin_redenumire(f, tinta, nullptr, ce);
  }
  if (S_ISDIR(st.st_mode)) return esueaza(ce, tinta, EISDIR);
  if (!S_ISREG(st.st_mode)) return deschide_direct(f, st, ce);
  // Through a symbolic link, the file it names is the one replaced.
  struct stat legatura {};
  if (::lstat(tinta.c_str(), &legatura) == 0 && S_ISLNK(legatura.st_mode)) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(tinta.c_str(), nullptr),
                                                           &std::free);
    if (real == nullptr) return esueaza(ce, tinta, errno);
    return deschide_prin_redenumire(f, real.get(), &st, ce);
  }
  return deschide_prin_redenumire(f, tinta, &st, ce);
}

void scrie_in_temporar(fisier_temporar& f, const char* date, std::size_t n) {
  if (n > 0 && f.eroare == 0 && f.fd >= 0) f.eroare = scrie_complet(f.fd, date, n);
}

bool scrie_in_temporar_pentru_modul(void* temporar, const unsigned char* date, unsigned int n) {
  auto* f = static_cast<fisier_temporar*>(temporar);
  scrie_in_temporar(*f, reinterpret_cast<const char*>(date), n);
  return f->eroare == 0;
}

stare incheie_temporar(fisier_temporar& f, const char* ce) {
  if (f.fd < 0) return esueaza(ce, f.tinta, EBADF);
  if (!f.direct) {
    if (f.eroare == 0 && ::fsync(f.fd) != 0 && errno != EINVAL) f.eroare = errno;
    if (f.eroare == 0 && ::fchmod(f.fd, f.mod) != 0) f.eroare = errno;
  }
  if (::close(f.fd) != 0 && f.eroare == 0 && errno != EINTR) f.eroare = errno;
  f.fd = -1;
  if (!f.direct) {
    if (f.eroare == 0 && ::renameat(f.dosar, f.temporar.c_str(), f.dosar, f.nume.c_str()) != 0)
      f.eroare = errno;
    if (f.eroare != 0) ::unlinkat(f.dosar, f.temporar.c_str(), 0);
    // The rename itself made durable.
    if (f.eroare == 0 && ::fsync(f.dosar) != 0 && errno != EINVAL) f.eroare = errno;
    ::close(f.dosar);
    f.dosar = -1;
    f.temporar.clear();
  }
  if (f.eroare != 0) return esueaza(ce, f.tinta, f.eroare);
  return {};
}

void abandoneaza_temporar(fisier_temporar& f) {
  if (f.fd >= 0) ::close(f.fd);
  f.fd = -1;
  if (f.dosar >= 0) {
    if (!f.temporar.empty()) ::unlinkat(f.dosar, f.temporar.c_str(), 0);
    ::close(f.dosar);
  }
  f.dosar = -1;
  f.temporar.clear();
}
