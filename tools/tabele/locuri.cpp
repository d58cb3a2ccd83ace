#include "tabele/locuri.h"
#include "comun/limba.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "platforma/erori_sistem.h"
#include "platforma/nume_in_mesaj.h"
#include "tabele/limite_locului.h"

namespace tabele {

namespace {

// The hints, looked up where they are used.
constexpr const char* sfatulrandului = de_tradus(
    "Fiecare rand are forma nume,lat,lon,inaltime: latitudinea si longitudinea in grade (est "
    "pozitiv), inaltimea in metri; de exemplu Bucuresti,44.43,26.10,80");
constexpr const char* sfatulfisierului = de_tradus(
    "Dati un fisier CSV cu cate un loc pe rand (nume,lat,lon,inaltime), sau - pentru intrarea "
    "standard.");

constexpr int campuri = 4;

struct cititor {
  std::string_view text;
  std::size_t poz = 0;
  long long linie = 1;
  bool sfarsit() const { return poz >= text.size(); }
  char acum() const { return text[poz]; }
};

bool blanc(char c) { return c == ' ' || c == '\t'; }

void sari_blancurile(cititor& c) {
  while (!c.sfarsit() && blanc(c.acum())) {
    ++c.poz;
  }
}

// A line holding nothing, or only a comment: skipped whole, with its end.
bool sari_linia_goala(cititor& c) {
  std::size_t p = c.poz;
  while (p < c.text.size() && (blanc(c.text[p]) || c.text[p] == '\r')) {
    ++p;
  }
  const bool goala = p >= c.text.size() || c.text[p] == '\n';
  if (!goala && c.text[p] != '#') {
    return false;
  }
  const std::size_t capat = c.text.find('\n', p);
  c.poz = capat == std::string_view::npos ? c.text.size() : capat + 1;
  ++c.linie;
  return true;
}

std::string numarul_de_campuri(int n) {
  if (n == 1) {
    return tr("un singur camp");
  }
  const int rest = n % 100;
  return trf(rest >= 1 && rest <= 19 ? de_tradus("%s campuri") : de_tradus("%s de campuri"),
             {std::to_string(n)});
}

// One row from c.poz, its fields into `f` (the first few; `n` counts them
// all); the row's end is consumed.
stare citeste_randul(cititor& c, std::array<std::string, campuri + 1>& f, int& n) {
  n = 0;
  for (;;) {
    std::string camp;
    sari_blancurile(c);
    if (!c.sfarsit() && c.acum() == '"') {
      const long long deschise = c.linie;
      ++c.poz;
      for (;;) {
        if (c.sfarsit()) {
          return trf("ghilimelele deschise la linia %s nu se inchid pana la sfarsitul textului",
                     {std::to_string(deschise)});
        }
        const char ch = c.acum();
        ++c.poz;
        if (ch == '"') {
          if (c.sfarsit() || c.acum() != '"') {
            break;
          }
          ++c.poz;
        } else if (ch == '\n') {
          ++c.linie;
        }
        camp += ch;
      }
      sari_blancurile(c);
      if (!c.sfarsit() && c.acum() == '\r' && c.poz + 1 < c.text.size() &&
          c.text[c.poz + 1] == '\n') {
        ++c.poz;
      }
      if (!c.sfarsit() && c.acum() != ',' && c.acum() != '\n') {
        return trf("dupa un camp intre ghilimele urmeaza %s in loc de virgula",
                   {numele_in_mesaj(c.text.substr(c.poz, 1))});
      }
    } else {
      const std::size_t inceput = c.poz;
      while (!c.sfarsit() && c.acum() != ',' && c.acum() != '\n') {
        ++c.poz;
      }
      std::size_t capat = c.poz;
      while (capat > inceput && (blanc(c.text[capat - 1]) || c.text[capat - 1] == '\r')) {
        --capat;
      }
      camp = std::string(c.text.substr(inceput, capat - inceput));
    }
    if (camp.find('\0') != std::string::npos) {
      return tr("un camp contine un octet nul");
    }
    if (n <= campuri) {
      f[static_cast<std::size_t>(n)] = std::move(camp);
    }
    ++n;
    if (!c.sfarsit() && c.acum() == ',') {
      ++c.poz;
      continue;
    }
    if (!c.sfarsit()) {
      ++c.poz;  // the line's end
      ++c.linie;
    }
    return {};
  }
}

// A field as a number of the place, as --lat and the rest read theirs.
stare numarul(const std::string& camp, const limita& l, double& v) {
  if (camp.empty()) {
    return trf("%s lipseste", {tr(l.nume)});
  }
  errno = 0;
  char* sfarsit = nullptr;
  const double x = std::strtod(camp.c_str(), &sfarsit);
  if (errno != 0 || sfarsit != camp.c_str() + camp.size() || !std::isfinite(x)) {
    return trf("%s nu este un numar: %s", {tr(l.nume), numele_in_mesaj(camp)});
  }
  if (x < l.minim || x > l.maxim) {
    return trf("%s trebuie sa fie %s: %s", {tr(l.nume), tr(l.interval), numele_in_mesaj(camp)});
  }
  v = x;
  return {};
}

bool este_antetul(const std::array<std::string, campuri + 1>& f) {
  return f[0] == "nume" && f[1] == "lat" && f[2] == "lon" && f[3] == "inaltime";
}

}  // namespace

stare citeste_locurile(std::string_view text, const std::string& sursa,
                       std::vector<loc_numit>& locuri) {
  cititor c{text};
  if (text.starts_with("\xEF\xBB\xBF")) {
    c.poz = 3;  // the byte order mark some editors put first
  }
  bool primul = true;
  std::array<std::string, campuri + 1> f;
  while (!c.sfarsit()) {
    if (sari_linia_goala(c)) {
      continue;
    }
    const long long linie = c.linie;
    const auto eroare = [&](const std::string& ce) -> stare {
      return trf("%s, linia %s: %s", {sursa, std::to_string(linie), ce}) + "\n" +
             tr(sfatulrandului);
    };
    int n = 0;
    if (stare m = citeste_randul(c, f, n); m.esuata()) {
      return eroare(m.mesaj);
    }
    if (n != campuri) {
      return eroare(trf("randul are %s, nu 4", {numarul_de_campuri(n)}));
    }
    if (std::exchange(primul, false) && este_antetul(f)) {
      continue;
    }
    loc_numit l;
    l.nume = f[0];
    for (const auto& [camp, lim, v] : {std::tuple{&f[1], &limitalatitudinii, &l.obs.lat},
                                       std::tuple{&f[2], &limitalongitudinii, &l.obs.lon},
                                       std::tuple{&f[3], &limitainaltimii, &l.obs.inaltime}}) {
      if (stare m = numarul(*camp, *lim, *v); m.esuata()) {
        return eroare(m.mesaj);
      }
    }
    locuri.push_back(std::move(l));
  }
  return {};
}

stare citeste_fisierul_de_locuri(const std::string& cale, std::vector<loc_numit>& locuri) {
  const bool intrare = cale == "-";
  std::FILE* f = intrare ? stdin : std::fopen(cale.c_str(), "rb");
  const auto nu_pot = [&](int cod) -> stare {
    return (intrare ? trf("nu pot citi intrarea standard: %s", {descrie_eroarea_de_sistem(cod)})
                    : trf("nu pot citi %s: %s",
                          {numele_in_mesaj(cale), descrie_eroarea_de_sistem(cod)})) +
           "\n" + tr(sfatulfisierului);
  };
  if (f == nullptr) {
    return nu_pot(errno);
  }
  std::string text;
  std::array<char, 1 << 16> bucata{};
  std::size_t n = 0;
  while ((n = std::fread(bucata.data(), 1, bucata.size(), f)) > 0) {
    text.append(bucata.data(), n);
  }
  const int cod = std::ferror(f) != 0 ? errno : 0;
  if (!intrare) {
    std::fclose(f);
  }
  if (cod != 0) {
    return nu_pot(cod);
  }
  // The name the errors give the source, as they give a file's.
  return citeste_locurile(text, intrare ? tr("intrarea standard") : numele_in_mesaj(cale), locuri);
}

}  // namespace tabele
