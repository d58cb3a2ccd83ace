#include "ephemeris/sursa.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "comun/calendar.h"
#include "platforma/erori_sistem.h"
#include "platforma/nume_in_mesaj.h"

namespace {

constexpr const char* sfat_fereastra =
    "Faceti ambele tabele pentru acelasi loc, cu aceeasi fereastra de timp si acelasi pas "
    "(eclipsa-tabele --help).";
constexpr const char* sfat_ordine =
    "Inregistrarile unui tabel trebuie sa urmeze ordinea timpului, fiecare dupa cea dinainte.";
constexpr const char* sfat_corp =
    "soare.dat tine pozitiile Soarelui, luna.dat pe ale Lunii (eclipsa-tabele --help).";
constexpr const char* sfat_ordinea_fisierelor =
    "Dati intai tabelul Soarelui, apoi pe al Lunii: eclipsa SOARE LUNA.";

// The shortest text that reads back as `x`.
std::string text_numar(double x) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, x);
  return std::string(text, r.ptr);
}

// A record's time as read, the seconds in full: "2024 Apr 8 10:05:02.01".
std::string text_moment(const moment& t) {
  char ceas[16];
  std::snprintf(ceas, sizeof ceas, "%02d:%02d:%s", t.h, t.m, t.s >= 0.0 && t.s < 10.0 ? "0" : "");
  return std::to_string(t.an) + " " + t.l1 + t.l2 + t.l3 + " " + std::to_string(t.zi) + " " + ceas +
         text_numar(t.s);
}

}  // namespace

// Where its month name is not known, a record is not compared.
bool in_ordine(ordine_de_timp& o, const moment& t, long long linie, const flux_text& f,
               std::string& mesaj) {
  if (alta_zi(o.ziua, t.an, t.l1, t.l2, t.l3, t.zi)) [[unlikely]] {
    schimba_ziua(o.ziua, t.an, t.l1, t.l2, t.l3, t.zi);
    if (o.ziua.lunacunoscuta) {
      if (!o.arereper) {
        o.zireper = o.ziua.zile;
        o.arereper = true;
      }
      o.zile = o.ziua.zile - o.zireper;
    }
  }
  if (!o.ziua.lunacunoscuta) {
    o.areanterior = false;
    return true;
  }
  const double secunde = secunde_de_la_reper(o.zile, t.h, t.m, t.s);
  if (o.areanterior && !(secunde > o.secundeanterioare)) [[unlikely]] {
    mesaj = std::string(f.nume) + ", linia " + std::to_string(linie) + ": momentul " +
            text_moment(t) +
            (secunde == o.secundeanterioare ? " este acelasi cu cel" : " este inaintea celui") +
            " de la linia " + std::to_string(o.linieanterioara) + " (" + text_moment(o.anterior) +
            ")\n" + sfat_ordine;
    return false;
  }
  o.areanterior = true;
  o.anterior = t;
  o.linieanterioara = linie;
  o.secundeanterioare = secunde;
  return true;
}

namespace {

// Each table holds its own body; both out the other way: the files swapped.
bool corpurile_potrivite(const flux_text& fsoare, const flux_text& fluna, const instant& i,
                         long long liniesoare, long long linieluna, std::string& mesaj) {
  const bool soare = e_distanta_de_soare(i.distsoare), luna = e_distanta_de_luna(i.distluna);
  if (soare && luna) return true;
  const std::string locsoare = std::string(fsoare.nume) + ", linia " + std::to_string(liniesoare);
  const std::string locluna = std::string(fluna.nume) + ", linia " + std::to_string(linieluna);
  if (e_distanta_de_luna(i.distsoare) && e_distanta_de_soare(i.distluna)) {
    mesaj = std::string(fsoare.nume) + " si " + fluna.nume + " par inversate: " + locsoare +
            " are distanta " + text_numar(i.distsoare) + " UA, a Lunii, iar " + locluna + " are " +
            text_numar(i.distluna) + " UA, a Soarelui\n" + sfat_ordinea_fisierelor;
  } else if (!soare) {
    mesaj = locsoare + ": distanta " + text_numar(i.distsoare) + " UA nu este a Soarelui (intre " +
            text_numar(distanta_minima_soare) + " si " + text_numar(distanta_maxima_soare) +
            " UA)" + (e_distanta_de_luna(i.distsoare) ? ": pare a Lunii" : "") + "\n" + sfat_corp;
  } else {
    mesaj = locluna + ": distanta " + text_numar(i.distluna) + " UA nu este a Lunii (intre " +
            text_numar(distanta_minima_luna) + " si " + text_numar(distanta_maxima_luna) + " UA)" +
            (e_distanta_de_soare(i.distluna) ? ": pare a Soarelui" : "") + "\n" + sfat_corp;
  }
  return false;
}

// The two records of an instant carry the same time.
bool acelasi_moment(const flux_text& fsoare, const flux_text& fluna, const moment& a,
                    const moment& b, long long liniesoare, long long linieluna,
                    std::string& mesaj) {
  if (acelasi_timp(a, b)) return true;
  mesaj = std::string(fsoare.nume) + ", linia " + std::to_string(liniesoare) + " si " + fluna.nume +
          ", linia " + std::to_string(linieluna) + ": momente diferite (" + text_moment(a) +
          ") si (" + text_moment(b) + ")\n" + sfat_fereastra;
  return false;
}

}  // namespace

stare pereche_potrivita_pe_larg(const flux_text& soare, const flux_text& luna,
                                const moment& timpsoare, const instant& i, long long liniesoare,
                                long long linieluna) {
  stare e;
  if (corpurile_potrivite(soare, luna, i, liniesoare, linieluna, e.mesaj))
    (void)acelasi_moment(soare, luna, timpsoare, i.timp, liniesoare, linieluna, e.mesaj);
  return e;
}

std::string mesaj_de_inregistrare(const flux_text& f, const eroare_de_citire& e) {
  return std::string(f.nume) + ", linia " + std::to_string(e.linie) + (e.camp == 0 ? ": " : ", ") +
         descrie_eroarea_de_citire(e);
}

std::string mesaj_fara_inregistrari(const flux_text& soare) {
  return std::string(soare.nume) + ": nicio inregistrare dupa antet";
}

std::string mesaj_fara_pereche(const flux_text& soare, const flux_text& luna,
                               long long liniesoare) {
  return std::string(luna.nume) + ": fisierul se termina inaintea fisierului " + soare.nume +
         ": inregistrarea de la linia " + std::to_string(liniesoare) + " din " + soare.nume +
         " nu are pereche";
}

namespace {

std::string mesaj_de_antet(const eroare_de_antet& e) {
  const std::string nume = e.fisier != nullptr ? e.fisier->nume : "?";
  if (e.cod != 0) return nume + ": eroare la citire: " + descrie_eroarea_de_sistem(e.cod);
  return nume + ": fisierul se termina in antet, dupa " + std::to_string(e.linii) + " din cele " +
         std::to_string(linii_de_antet) + " linii";
}

}  // namespace

namespace {

std::string nepotrivire_de_antet(const tabele_dos& t, const char* inceput, const char* ce) {
  // The lines are quoted (they hold blanks), any control byte in them shown.
  return std::string(t.soare.nume) + " si " + t.luna.nume + " " + ce + ": " +
         numele_in_mesaj(linia_de_antet(t.antetsoare, inceput)) + " si " +
         numele_in_mesaj(linia_de_antet(t.antetluna, inceput)) + "\n" + sfat_fereastra;
}

}  // namespace

stare sari_antetele(tabele_dos& t) {
  if (eroare_de_antet e; !deschide_fisierele_si_sare(t.soare, t.luna, t.antetsoare, t.antetluna, e))
    return mesaj_de_antet(e);
  // Tables from the generator name their place and how their instants were
  // made: two places, two time scales or two values of Delta T cannot pair.
  const std::optional<locul> a = locul_din_antet(t.antetsoare), b = locul_din_antet(t.antetluna);
  if (a && b && (a->lat != b->lat || a->lon != b->lon || a->inaltime != b->inaltime))
    return nepotrivire_de_antet(t, "Loc:", "sunt pentru locuri diferite");
  for (const auto& [inceput, ce] : {std::pair{"Scara de timp:", "au scari de timp diferite"},
                                    std::pair{"Delta T", "au Delta T diferit"}}) {
    const std::string x = linia_de_antet(t.antetsoare, inceput);
    const std::string y = linia_de_antet(t.antetluna, inceput);
    if (!x.empty() && !y.empty() && x != y) return nepotrivire_de_antet(t, inceput, ce);
  }
  return {};
}

rezultat_citire citeste_instantul(tabele_dos& t, instant& i, std::string& mesaj) {
  return imperecheaza(t.cititorsoare, t.cititorluna, t.perechi, t.reper, t.datare, i, mesaj);
}
