#include "ephemeris/efemerida.h"

#include "ephemeris/numere.h"
#include "platforma/erori_sistem.h"

namespace {

enum camp : int {
  camp_an = 1, camp_l1, camp_l2, camp_l3, camp_zi, camp_h, camp_sep_h, camp_m, camp_sep_m,
  camp_s, camp_zg, camp_zm, camp_zs, camp_ag, camp_am, camp_as, camp_dist,
};

// Month letters are printed back to a terminal: no C0 or C1 control codes
// (the latter also as the second byte of their UTF-8 form).
bool e_caracter_de_control(int c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool sare_antetul(flux_text& f, eroare_de_antet& e) {
  for (int i = 0; i < linii_de_antet; ++i) {
    if (!sari_linia(f)) {
      e.fisier = &f;
      e.linii = i;
      e.cod = f.eroare;
      return false;
    }
  }
  return true;
}

double in_grade(std::int16_t grade, std::int16_t minute, double secunde) {
  return grade + minute / 60.0 + secunde / 3600.0;
}

}  // namespace

bool deschide_fisierele_si_sare(flux_text& f, flux_text& g, eroare_de_antet& e) {
  return sare_antetul(f, e) && sare_antetul(g, e);
}

rezultat_citire citeste_pozitie(flux_text& f, pozitie& p, double& z, double& a, double& dist,
                                eroare_de_citire& e) {
  sari_spatiile(f);
  e.linie = f.linie;
  if (priveste(f) == -1) {
    if (f.eroare == 0) return rezultat_citire::sfarsit;
    e = {greseala::citire, 0, f.linie, f.eroare};
    return rezultat_citire::gresita;
  }
  const long long linie = f.linie;
  int camp = camp_an;
  const auto esec = [&](greseala g, int cod = 0) {
    // A field cut short by a failed read is a read error, not a short line.
    if (g == greseala::lipseste && f.eroare != 0) {
      g = greseala::citire;
      cod = f.eroare;
    }
    e = {g, camp, linie, cod};
    return rezultat_citire::gresita;
  };

  pozitie nou;
  double distnou = 0.0;
  greseala g = citeste_intreg(f, nou.timp.an);
  if (g != greseala::niciuna) return esec(g);

  sari_spatiile_din_linie(f);
  for (char* litera : {&nou.timp.l1, &nou.timp.l2, &nou.timp.l3}) {
    camp = camp_an + 1 + static_cast<int>(litera - &nou.timp.l1);
    const int c = priveste(f);
    if (c == -1 || c == '\n') return esec(greseala::lipseste);
    if (e_caracter_de_control(c)) return esec(greseala::caracter_de_control, c);
    *litera = static_cast<char>(c);
    ++f.p;
  }

  struct pas {
    int camp;
    std::int16_t* intreg;   // one of these three is the field's destination
    double* real;
    char* separator;
  };
  const pas pasi[] = {
      {camp_zi, &nou.timp.zi, nullptr, nullptr}, {camp_h, &nou.timp.h, nullptr, nullptr},
      {camp_sep_h, nullptr, nullptr, &nou.c},    {camp_m, &nou.timp.m, nullptr, nullptr},
      {camp_sep_m, nullptr, nullptr, &nou.c},    {camp_s, nullptr, &nou.timp.s, nullptr},
      {camp_zg, &nou.zg, nullptr, nullptr},      {camp_zm, &nou.zm, nullptr, nullptr},
      {camp_zs, nullptr, &nou.zs, nullptr},      {camp_ag, &nou.ag, nullptr, nullptr},
      {camp_am, &nou.am, nullptr, nullptr},      {camp_as, nullptr, &nou.as, nullptr},
      {camp_dist, nullptr, &distnou, nullptr},
  };
  for (const pas& x : pasi) {
    camp = x.camp;
    if (x.separator != nullptr) {
      // Any one character, taken as it comes and never compared.
      const int c = priveste(f);
      if (c == -1 || c == '\n') return esec(greseala::lipseste);
      *x.separator = static_cast<char>(c);
      ++f.p;
      continue;
    }
    g = x.intreg != nullptr ? citeste_intreg(f, *x.intreg) : citeste_real(f, *x.real);
    if (g != greseala::niciuna) return esec(g);
  }

  sari_spatiile_din_linie(f);
  if (const int c = priveste(f); c != -1 && c != '\n') return esec(greseala::text_in_plus, c);
  if (!(distnou > 0.0)) return esec(greseala::distanta_nepozitiva);
  sari_spatiile(f);

  p = nou;
  dist = distnou;
  z = in_grade(p.zg, p.zm, p.zs);
  a = in_grade(p.ag, p.am, p.as);
  return rezultat_citire::citita;
}

const char* numele_campului(int camp) {
  static constexpr const char* nume[] = {
      "?",
      "an",
      "luna (litera 1)",
      "luna (litera 2)",
      "luna (litera 3)",
      "zi",
      "ora",
      "separatorul de dupa ora",
      "minut",
      "separatorul de dupa minut",
      "secunde",
      "distanta zenitala (grade)",
      "distanta zenitala (minute)",
      "distanta zenitala (secunde)",
      "azimut (grade)",
      "azimut (minute)",
      "azimut (secunde)",
      "distanta",
  };
  return camp >= 1 && camp <= camp_dist ? nume[camp] : nume[0];
}

std::string descrie_eroarea_de_citire(const eroare_de_citire& e) {
  std::string cauza;
  switch (e.fel) {
    case greseala::niciuna: cauza = "nicio eroare"; break;
    case greseala::lipseste: cauza = "lipseste"; break;
    case greseala::nu_e_intreg: cauza = "nu este un numar intreg fara semn"; break;
    case greseala::prea_mare: cauza = "numarul depaseste 32767, cat incape in camp"; break;
    case greseala::nu_e_real: cauza = "nu este un numar real"; break;
    case greseala::nu_e_finit: cauza = "nu este un numar finit"; break;
    case greseala::prea_lung:
      cauza = "numar mai lung de " + std::to_string(lungime_maxima_real) + " de caractere";
      break;
    case greseala::caracter_de_control:
      cauza = "caracter de control (codul " + std::to_string(e.cod) + ") in numele lunii";
      break;
    case greseala::text_in_plus:
      cauza = e.cod > 0x20 && e.cod < 0x7F
                  ? std::string("text in plus dupa distanta: '") + static_cast<char>(e.cod) + "'"
                  : "text in plus dupa distanta (codul " + std::to_string(e.cod) + ")";
      break;
    case greseala::distanta_nepozitiva: cauza = "distanta trebuie sa fie mai mare decat 0"; break;
    case greseala::citire: cauza = "eroare la citire: " + descrie_eroarea_de_sistem(e.cod); break;
  }
  if (e.camp == 0) return cauza;
  return "campul " + std::to_string(e.camp) + " (" + numele_campului(e.camp) + "): " + cauza;
}
