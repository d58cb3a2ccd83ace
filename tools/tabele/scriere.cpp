#include "scriere.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "formatare.h"
#include "platforma/erori_sistem.h"
#include "progres.h"

namespace tabele {

namespace {

// One table being written under its temporary name.
struct fisier_temporar {
  std::string final;
  std::string temporar;
  std::FILE* f = nullptr;
  std::vector<char> tampon;
};

std::optional<std::string> deschide_temporar(const std::string& dir, const char* nume,
                                             fisier_temporar& t) {
  t.final = dir + "/" + nume;
  std::string sablon = t.final + ".tmp-XXXXXX";
  const int fd = mkstemp(sablon.data());
  if (fd < 0) {
    return "nu pot scrie in folderul " + dir + ": " + descrie_eroarea_de_sistem(errno);
  }
  t.temporar = sablon;
  fchmod(fd, 0644);
  t.f = fdopen(fd, "wb");
  if (t.f == nullptr) {
    const int cod = errno;
    close(fd);
    return "nu pot scrie fisierul " + t.final + ": " + descrie_eroarea_de_sistem(cod);
  }
  t.tampon.resize(1 << 20);
  std::setvbuf(t.f, t.tampon.data(), _IOFBF, t.tampon.size());
  return std::nullopt;
}

bool scrie_text(fisier_temporar& t, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), t.f) == text.size();
}

// Flushes, syncs and closes; false (with errno set) on any failure.
bool inchide(fisier_temporar& t) {
  bool bine = std::fflush(t.f) == 0 && fsync(fileno(t.f)) == 0;
  const int cod = errno;
  bine = (std::fclose(t.f) == 0) && bine;
  t.f = nullptr;
  if (!bine && errno == 0) {
    errno = cod;
  }
  return bine;
}

void abandoneaza(fisier_temporar& t) {
  if (t.f != nullptr) {
    std::fclose(t.f);
    t.f = nullptr;
  }
  if (!t.temporar.empty()) {
    unlink(t.temporar.c_str());
  }
}

std::string eroare_de_scriere(const fisier_temporar& t, int cod) {
  return "eroare la scrierea fisierului " + t.final + ": " + descrie_eroarea_de_sistem(cod);
}

std::optional<std::string> pregateste_folderul(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    return "nu pot crea folderul " + dir + ": " + descrie_eroarea_de_sistem(ec.value());
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    return "nu pot scrie in " + dir + ": nu este folder";
  }
  return std::nullopt;
}

bool scrie_antetele(const cerere_tabele& c, fisier_temporar& soare, fisier_temporar& luna,
                    int& cod) {
  const std::int64_t n = numar_de_inregistrari(c);
  memorie_scara memorie;
  descriere_tabel d{"Soare", c.obs, c.start, c.start + (n - 1) * c.pas,
                    c.pas,   n,     c.scara, calculeaza_momentele(c.scara, c.start, memorie)};
  for (fisier_temporar* t : {&soare, &luna}) {
    for (const auto& linie : scrie_antetul(d)) {
      if (!scrie_text(*t, linie)) {
        cod = errno;
        return false;
      }
    }
    d.corp = "Luna";
  }
  return true;
}

// The records; on failure, the file that failed and its errno.
bool scrie_inregistrarile(const cerere_tabele& c, fisier_temporar& soare, fisier_temporar& luna,
                          fisier_temporar*& gresit, int& cod) {
  const std::int64_t n = numar_de_inregistrari(c);
  const loc l = pregateste_locul(c.obs);
  efemerida e;
  memorie_scara memorie;
  progres pr = porneste_progresul();
  for (std::int64_t k = 0; k < n; ++k) {
    const std::int64_t t = c.start + k * c.pas;
    const pozitii p = calculeaza_pozitiile(l, calculeaza_momentele(c.scara, t, memorie), e);
    gresit = !scrie_text(soare, scrie_inregistrarea(t, p.soare)) ? &soare
             : !scrie_text(luna, scrie_inregistrarea(t, p.luna)) ? &luna
                                                                 : nullptr;
    if (gresit != nullptr) {
      cod = errno;
      incheie_progresul(pr);
      return false;
    }
    if ((k & 4095) == 0) {
      arata_progresul(pr, std::to_string(k) + " din " + std::to_string(n) + " inregistrari", k, n);
    }
  }
  incheie_progresul(pr);
  return true;
}

// The new pair takes the final names; see scrie_tabelele.
std::optional<std::string> muta_perechea(fisier_temporar& soare, fisier_temporar& luna) {
  if (unlink(luna.final.c_str()) != 0 && errno != ENOENT) {
    return eroare_de_scriere(luna, errno);
  }
  if (std::rename(soare.temporar.c_str(), soare.final.c_str()) != 0) {
    return eroare_de_scriere(soare, errno);
  }
  soare.temporar.clear();
  if (std::rename(luna.temporar.c_str(), luna.final.c_str()) != 0) {
    const int cod = errno;
    unlink(soare.final.c_str());
    return eroare_de_scriere(luna, cod);
  }
  luna.temporar.clear();
  return std::nullopt;
}

}  // namespace

std::int64_t numar_de_inregistrari(const cerere_tabele& c) {
  return (c.sfarsit - c.start) / c.pas + 1;
}

std::optional<std::string> scrie_tabelele(const cerere_tabele& c) {
  if (auto e = pregateste_folderul(c.dir)) {
    return e;
  }
  fisier_temporar soare, luna;
  auto renunta = [&](std::string mesaj) {
    abandoneaza(soare);
    abandoneaza(luna);
    return std::optional<std::string>(std::move(mesaj));
  };
  if (auto e = deschide_temporar(c.dir, "soare.dat", soare)) {
    return renunta(*e);
  }
  if (auto e = deschide_temporar(c.dir, "luna.dat", luna)) {
    return renunta(*e);
  }
  int cod = 0;
  if (!scrie_antetele(c, soare, luna, cod)) {
    return renunta(eroare_de_scriere(soare, cod));
  }
  fisier_temporar* gresit = nullptr;
  if (!scrie_inregistrarile(c, soare, luna, gresit, cod)) {
    return renunta(eroare_de_scriere(*gresit, cod));
  }
  if (!inchide(soare)) {
    return renunta(eroare_de_scriere(soare, errno));
  }
  if (!inchide(luna)) {
    return renunta(eroare_de_scriere(luna, errno));
  }
  if (auto e = muta_perechea(soare, luna)) {
    return renunta(*e);
  }
  return std::nullopt;
}

}  // namespace tabele
