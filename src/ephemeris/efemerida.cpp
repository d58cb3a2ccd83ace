#include "ephemeris/efemerida.h"

#include <cstring>

#include "comun/unghiuri.h"
#include "ephemeris/linia_obisnuita.h"
#include "ephemeris/numere.h"
#include "platforma/erori_sistem.h"

namespace {

enum camp : int {
  camp_an = 1,
  camp_l1,
  camp_l2,
  camp_l3,
  camp_zi,
  camp_h,
  camp_sep_h,
  camp_m,
  camp_sep_m,
  camp_s,
  camp_zg,
  camp_zm,
  camp_zs,
  camp_ag,
  camp_am,
  camp_as,
  camp_dist,
};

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

}  // namespace

bool deschide_fisierele_si_sare(flux_text& f, flux_text& g, eroare_de_antet& e) {
  return sare_antetul(f, e) && sare_antetul(g, e);
}

namespace {

// Fields 1 to 17 and the rest of the line, into `nou` and `dist`; the
// number of the field at fault, or 0.
template <class C>
int citeste_campurile(C& c, pozitie& nou, double& dist, greseala& g, int& cod) {
  // Spelled out field by field, so that each scan is inlined.
  const auto bun = [&](greseala rezultat) { return (g = rezultat) == greseala::niciuna; };
  // Any one character, taken as it comes and never compared.
  const auto separator = [&](char& v) {
    const int x = c.priveste();
    if (e_sfarsit_de_linie(x)) {
      g = greseala::lipseste;
      return false;
    }
    v = static_cast<char>(x);
    c.avanseaza();
    return true;
  };

  if (!bun(citeste_intreg(c, nou.timp.an))) return camp_an;
  sari_spatiile_din_linie(c);
  int camp = camp_l1;
  for (char* litera : {&nou.timp.l1, &nou.timp.l2, &nou.timp.l3}) {
    const int x = c.priveste();
    if (e_sfarsit_de_linie(x)) {
      g = greseala::lipseste;
      return camp;
    }
    if (e_caracter_de_control(x)) {
      g = greseala::caracter_de_control;
      cod = x;
      return camp;
    }
    *litera = static_cast<char>(x);
    c.avanseaza();
    ++camp;
  }
  if (!bun(citeste_intreg(c, nou.timp.zi))) return camp_zi;
  if (!bun(citeste_intreg(c, nou.timp.h))) return camp_h;
  if (!separator(nou.c)) return camp_sep_h;
  if (!bun(citeste_intreg(c, nou.timp.m))) return camp_m;
  if (!separator(nou.c)) return camp_sep_m;
  if (!bun(citeste_real(c, nou.timp.s))) return camp_s;
  if (!bun(citeste_intreg(c, nou.zg))) return camp_zg;
  if (!bun(citeste_intreg(c, nou.zm))) return camp_zm;
  if (!bun(citeste_real(c, nou.zs))) return camp_zs;
  if (!bun(citeste_intreg(c, nou.ag))) return camp_ag;
  if (!bun(citeste_intreg(c, nou.am))) return camp_am;
  if (!bun(citeste_real(c, nou.as))) return camp_as;
  if (!bun(citeste_real(c, dist))) return camp_dist;
  sari_spatiile_din_linie(c);
  if (const int x = c.priveste(); !e_sfarsit_de_linie(x)) {
    g = greseala::text_in_plus;
    cod = x;
    return camp_dist;
  }
  if (!(dist > 0.0)) {
    g = greseala::distanta_nepozitiva;
    return camp_dist;
  }
  return 0;
}

// The white space before a record and after it; at once when the next byte
// in the buffer begins a record, as it does in a table without blank lines.
void sari_spatiile_dintre_inregistrari(flux_text& f) {
  if (f.p < f.sf && e_cifra(static_cast<unsigned char>(*f.p))) return;
  sari_spatiile(f);
}

void converteste_unghiurile(const pozitie& p, double& z, double& a) {
  z = grade_din_sexagesimal(p.zg, p.zm, p.zs);
  a = grade_din_sexagesimal(p.ag, p.am, p.as);
}

// Any record, through the scanners that take every layout and name every
// fault.
[[gnu::noinline]] rezultat_citire citeste_pe_larg(flux_text& f, pozitie& p, double& z, double& a,
                                                  double& dist, eroare_de_citire& e) {
  if (priveste(f) == -1) {
    if (f.eroare == 0) return rezultat_citire::sfarsit;
    e = {greseala::citire, 0, f.linie, f.eroare};
    return rezultat_citire::gresita;
  }
  pozitie nou;
  double distnou = 0.0;
  greseala g = greseala::niciuna;
  int cod = 0;
  int camp = 0;
  bool citita_pe_linie = false;
  if (const char* q = cauta_sfarsitul_liniei(f)) {
    // The line whole in the buffer, ended by a line feed or by a carriage
    // return and a line feed, with no other carriage return. The parse runs
    // over it up to a line feed put in place of that carriage return for the
    // while.
    if (*q == '\n' || (q + 1 < f.sf && q[1] == '\n')) {
      char* const capat = f.p + (q - f.p);
      const char pus = *capat;
      *capat = '\n';
      cursor_de_linie c{f.p};
      camp = citeste_campurile(c, nou, distnou, g, cod);
      *capat = pus;
      f.p += c.p - f.p;
      citita_pe_linie = true;
    }
  }
  if (!citita_pe_linie) {  // through the refills: a long line, the last one, stray CRs
    cursor_de_flux c{f};
    camp = citeste_campurile(c, nou, distnou, g, cod);
  }
  if (camp != 0) {
    // A field cut short by a failed read is a read error, not a short line.
    if (g == greseala::lipseste && f.eroare != 0) {
      g = greseala::citire;
      cod = f.eroare;
    }
    e = {g, camp, e.linie, cod};
    return rezultat_citire::gresita;
  }
  sari_spatiile(f);

  p = nou;
  dist = distnou;
  converteste_unghiurile(p, z, a);
  return rezultat_citire::citita;
}

}  // namespace

rezultat_citire citeste_pozitie(flux_text& f, pozitie& p, double& z, double& a, double& dist,
                                eroare_de_citire& e) {
  sari_spatiile_dintre_inregistrari(f);
  e.linie = f.linie;
  // The usual line, when the line feed it ends at is its own and not the
  // mark after the buffer's last byte; every other case, the end of the text
  // and a refill included, goes the long way (which fills `p` anew).
  if (const char* q = citeste_linia_obisnuita(f.p, p, dist); q != nullptr && q <= f.sf) {
    f.p += q - f.p;
    ++f.linie;
    sari_spatiile_dintre_inregistrari(f);
    converteste_unghiurile(p, z, a);
    return rezultat_citire::citita;
  }
  return citeste_pe_larg(f, p, z, a, dist, e);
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
      cauza =
          e.cod > 0x20 && e.cod < 0x7F
              ? std::string("text in plus la sfarsitul liniei: '") + static_cast<char>(e.cod) + "'"
              : "text in plus la sfarsitul liniei (codul " + std::to_string(e.cod) + ")";
      break;
    case greseala::distanta_nepozitiva: cauza = "distanta trebuie sa fie mai mare decat 0"; break;
    case greseala::citire: cauza = "eroare la citire: " + descrie_eroarea_de_sistem(e.cod); break;
  }
  if (e.camp == 0) return cauza;
  return "campul " + std::to_string(e.camp) + " (" + numele_campului(e.camp) + "): " + cauza;
}
