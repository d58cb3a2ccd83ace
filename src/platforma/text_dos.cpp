#include "platforma/text_dos.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platforma/scriere_completa.h"

// Ends the valid bytes at `sf` and marks the end (see `marime_umplutura`).
static void pune_sfarsitul(flux_text& f, char* sf) {
  f.sf = sf;
  std::memset(sf, 0, marime_umplutura);
  *sf = '\n';
}

int deschide_flux(flux_text& f, const char* cale) {
  f.nume = cale;
  f.p = f.tampon;
  pune_sfarsitul(f, f.tampon);
  const int fd = ::open(cale, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  f.fd = fd;
  return 0;
}

void deschide_flux_din_memorie(flux_text& f, std::string_view text, const char* nume) {
  f.nume = nume;
  f.p = f.tampon;
  pune_sfarsitul(f, f.tampon);
  f.memorie = text.data();
  f.rest_memorie = text.size();
}

void inchide_flux(flux_text& f) {
  if (f.fd >= 0) ::close(f.fd);
  f.fd = -1;
}

// Raw bytes from the source into [dest, dest + loc); 0 once it is used up.
static std::size_t citeste_sursa(flux_text& f, char* dest, std::size_t loc) {
  if (f.fd < 0) {
    const std::size_t n = std::min(f.rest_memorie, loc);
    if (n > 0) std::memcpy(dest, f.memorie, n);
    f.memorie += n;
    f.rest_memorie -= n;
    return n;
  }
  for (;;) {
    const ssize_t n = ::read(f.fd, dest, loc);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) {
      f.eroare = errno;
      return 0;
    }
  }
}

// Appends source bytes after `f.sf`, nothing from a Ctrl-Z on. False once
// the source has nothing more to give.
static bool adauga_din_sursa(flux_text& f) {
  char* const limita = f.tampon + marime_tampon_intrare;
  while (!f.sursa_epuizata && f.sf < limita) {
    char* const inceput = f.sf;
    std::size_t n = citeste_sursa(f, inceput, static_cast<std::size_t>(limita - inceput));
    if (n == 0) {
      f.sursa_epuizata = true;
      break;
    }
    if (const void* z = std::memchr(inceput, 0x1A, n)) {
      n = static_cast<std::size_t>(static_cast<const char*>(z) - inceput);
      f.sursa_epuizata = true;
    }
    pune_sfarsitul(f, inceput + n);
    if (n > 0) return true;
  }
  return false;
}

bool reumple(flux_text& f) {
  f.p = f.tampon;
  pune_sfarsitul(f, f.tampon);
  return adauga_din_sursa(f);
}

// The first line feed or carriage return in [p, sf), or sf. It reads 16
// bytes at a time, past `sf` into the padding after it.
static const char* primul_lf_sau_cr(const char* p, const char* sf) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  for (; p < sf; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto gasite = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
    if (gasite != 0) {
      const char* q = p + __builtin_ctz(gasite);
      return q < sf ? q : sf;
    }
  }
  return sf;
#else
  while (p < sf && *p != '\n' && *p != '\r') ++p;
  return p;
#endif
}

const char* cauta_sfarsitul_liniei(flux_text& f) {
  std::size_t cautat = 0;  // bytes from f.p already known to hold neither
  for (;;) {
    const char* q = primul_lf_sau_cr(f.p + cautat, f.sf);
    if (q < f.sf && (*q == '\n' || q + 1 < f.sf || f.sursa_epuizata)) return q;
    cautat = static_cast<std::size_t>(q - f.p);  // a carriage return last: look at it again
    if (f.sursa_epuizata) return nullptr;
    if (f.p > f.tampon) {  // keep the line, make room after it
      const auto rest = static_cast<std::size_t>(f.sf - f.p);
      std::memmove(f.tampon, f.p, rest);
      f.p = f.tampon;
      pune_sfarsitul(f, f.tampon + rest);
    }
    if (!adauga_din_sursa(f)) return nullptr;
  }
}

bool sari_linia(flux_text& f) {
  for (;;) {
    if (f.p == f.sf && !reumple(f)) {
      f.sfarsit_de_fisier = true;
      return false;
    }
    const auto rest = static_cast<std::size_t>(f.sf - f.p);
    if (const void* lf = std::memchr(f.p, '\n', rest)) {
      f.p = static_cast<char*>(const_cast<void*>(lf)) + 1;
      ++f.linie;
      return true;
    }
    f.p = f.sf;
  }
}

bool sari_linia_pastrand(flux_text& f, std::string& text, std::size_t maxim) {
  text.clear();
  for (;;) {
    if (f.p == f.sf && !reumple(f)) {
      f.sfarsit_de_fisier = true;
      return false;
    }
    const auto rest = static_cast<std::size_t>(f.sf - f.p);
    const void* lf = std::memchr(f.p, '\n', rest);
    const char* capat = lf != nullptr ? static_cast<const char*>(lf) : f.sf;
    for (const char* q = f.p; q < capat && text.size() < maxim; ++q)
      if (*q != '\r') text += *q;
    if (lf != nullptr) {
      f.p += capat - f.p + 1;
      ++f.linie;
      return true;
    }
    f.p = f.sf;
  }
}

iesire_dos iesire_spre_descriptor(int fd) {
  iesire_dos out;
  out.fd = fd;
  out.imediat = ::isatty(fd) == 1;
  return out;
}

iesire_dos iesire_spre_text(std::string& captura) {
  iesire_dos out;
  out.captura = &captura;
  return out;
}

static void scrie_tamponul(iesire_dos& out) {
  const char* p = out.tampon;
  std::size_t rest = out.n;
  out.n = 0;
  if (out.eroare != 0) return;  // after a failure nothing more is written
  if (out.captura != nullptr) {
    out.captura->append(p, rest);
    return;
  }
  out.eroare = scrie_complet(out.fd, p, rest);
}

void scrie(iesire_dos& out, std::string_view text) {
  for (const char c : text) {
    if (out.n + 2 > sizeof out.tampon) scrie_tamponul(out);
    if (c == '\n') out.tampon[out.n++] = '\r';
    out.tampon[out.n++] = c;
  }
  if (out.imediat) scrie_tamponul(out);
}

bool goleste(iesire_dos& out) {
  scrie_tamponul(out);
  return out.eroare == 0;
}
