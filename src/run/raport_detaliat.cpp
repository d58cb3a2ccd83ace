#include "run/raport_detaliat.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "circumstante/calendar.h"

namespace {

constexpr const char* numecontacte[4] = {"Primul contact exterior", "Primul contact interior",
                                         "Al doilea contact interior", "Al doilea contact exterior"};
constexpr const char* coduricontacte[4] = {"C1", "C2", "C3", "C4"};

std::string cu_zecimale(double x, int zecimale) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", zecimale, x);
  return text;
}

// The instant as a date, or why it cannot be one.
std::string momentul_sau_motivul(const rezultat_circumstante& r, double t) {
  if (!r.motivmoment.empty()) return "momentul nu poate fi dat: " + r.motivmoment;
  return text_calendaristic(precizeaza(r.zireper, t));
}

void scrie_soarele(iesire_dos& out, const faza& f, bool cuunghiv) {
  std::string linie = "  Soarele: inaltimea " + cu_zecimale(f.altitudine, 1) + " grade, azimutul " +
                      cu_zecimale(f.azimut, 1) + " grade";
  if (cuunghiv) linie += "; unghiul V " + cu_zecimale(f.unghiv, 1) + " grade";
  scrie(out, linie + "\n");
  if (f.altitudine < 0.0) scrie(out, "  Soarele este sub orizont: faza nu este vizibila\n");
}

void scrie_contactul(iesire_dos& out, const rezultat_circumstante& r, std::size_t i) {
  const faza& f = r.contacte[i];
  if (!f.aplicabila) return;
  const std::string nume = std::string(numecontacte[i]) + " (" + coduricontacte[i] + "): ";
  if (!f.gasita) {
    scrie(out, nume + f.absenta + "\n");
    return;
  }
  scrie(out, nume + momentul_sau_motivul(r, f.t) + "\n");
  scrie_soarele(out, f, true);
}

const char* numele_fazei_centrale(tip_eclipsa t) {
  switch (t) {
    case tip_eclipsa::totala: return "Durata totalitatii: ";
    case tip_eclipsa::inelara: return "Durata fazei inelare: ";
    default: return "Durata fazei centrale: ";
  }
}

}  // namespace

void scrie_raportul_detaliat(iesire_dos& out, const rezultat_circumstante& r) {
  scrie(out, "\nCircumstante precizate\n");
  if (!r.motivgeneral.empty()) {
    scrie(out, "Circumstantele nu pot fi precizate: " + r.motivgeneral + "\n");
    return;
  }
  scrie(out, std::string("Tipul eclipsei: ") + numele_tipului(r.tip) + "\n");
  scrie(out, "Momentele sunt in scara de timp a tabelelor; unghiurile in grade, unghiul V\n"
             "de la punctul zenital al discului Soarelui, in sens invers acelor de ceasornic.\n\n");
  scrie_contactul(out, r, 0);
  scrie_contactul(out, r, 1);
  const bool eclipsa = r.tip != tip_eclipsa::niciuna;
  const std::string nume = eclipsa ? "Faza maxima: " : "Separatia minima a centrelor: ";
  scrie(out, nume + (r.maxim.gasita ? momentul_sau_motivul(r, r.maxim.t) : r.maxim.absenta) + "\n");
  scrie_soarele(out, r.maxim, false);
  scrie(out, "  Magnitudinea: " + cu_zecimale(r.magnitudine, 4) + "\n");
  scrie(out, "  Acoperirea: " + cu_zecimale(r.acoperire, 4) + " (" + cu_zecimale(100.0 * r.acoperire, 2) +
                 "% din aria discului)\n");
  scrie(out, "  Separatia centrelor: " + cu_zecimale(r.sepmax, 3) + " minute de arc\n");
  scrie_contactul(out, r, 2);
  scrie_contactul(out, r, 3);
  if (eclipsa) {
    scrie(out, "\n");
    scrie(out, "Durata eclipsei: " +
                   (r.durata ? text_durata(*r.durata) : std::string("nu poate fi data, un contact lipseste")) +
                   "\n");
    if (r.contacte[1].aplicabila)
      scrie(out, numele_fazei_centrale(r.tip) +
                     (r.duratacentrala ? text_durata(*r.duratacentrala)
                                       : std::string("nu poate fi data, un contact lipseste")) +
                     "\n");
  }
  if (!r.orizont.empty()) scrie(out, "\n");
  for (const trecere_orizont& o : r.orizont) {
    std::string linie = std::string(o.rasarit ? "Rasaritul" : "Apusul") + " Soarelui: " +
                        momentul_sau_motivul(r, o.t) + ", " + o.faza;
    if (o.magnitudine > 0.0) linie += ", magnitudinea " + cu_zecimale(o.magnitudine, 4);
    scrie(out, linie + "\n");
  }
}

std::string circumstantele_in_json(const rezultat_circumstante& r) {
  using json = nlohmann::ordered_json;
  json j;
  if (!r.motivgeneral.empty()) {
    j["tip"] = nullptr;
    j["motiv"] = r.motivgeneral;
    j["inregistrari"] = r.inregistrari;
    return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  }
  auto momentul = [&](json& o, double t) {
    if (r.motivmoment.empty()) {
      const moment_precizat p = precizeaza(r.zireper, t);
      o["moment_tabel"] = text_tabel(p);
      o["moment_iso"] = text_iso(p);
      // Unrounded: seconds from 1970-01-01 00:00 on the tables' scale, as
      // days x 86400 (no leap seconds).
      o["moment_s"] = static_cast<double>(r.zireper) * 86400.0 + t;
    } else {
      o["moment_tabel"] = nullptr;
      o["moment_iso"] = nullptr;
      o["moment_s"] = nullptr;
      o["motiv"] = "momentul nu poate fi dat: " + r.motivmoment;
    }
  };
  auto soarele = [&](json& o, const faza& f) {
    o["altitudine_soare"] = f.altitudine;
    o["azimut_soare"] = f.azimut;
    o["vizibil"] = f.altitudine >= 0.0;
  };
  j["tip"] = numele_tipului(r.tip);
  j["inregistrari"] = r.inregistrari;
  j["contacte"] = json::array();
  for (std::size_t i = 0; i < 4; ++i) {
    const faza& f = r.contacte[i];
    if (!f.aplicabila) continue;
    json o;
    o["nume"] = coduricontacte[i];
    o["descriere"] = numecontacte[i];
    if (f.gasita) {
      momentul(o, f.t);
      soarele(o, f);
      o["unghi_v"] = f.unghiv;
    } else {
      o["moment_tabel"] = nullptr;
      o["moment_iso"] = nullptr;
      o["moment_s"] = nullptr;
      o["motiv"] = f.absenta;
    }
    j["contacte"].push_back(o);
  }
  json m;
  if (r.maxim.gasita) {
    momentul(m, r.maxim.t);
  } else {
    m["moment_tabel"] = nullptr;
    m["moment_iso"] = nullptr;
    m["moment_s"] = nullptr;
    m["motiv"] = r.maxim.absenta;
  }
  soarele(m, r.maxim);
  m["magnitudine"] = r.magnitudine;
  m["acoperire"] = r.acoperire;
  m["separatie_minute"] = r.sepmax;
  m["semidiametru_soare_minute"] = r.ssoaremax;
  m["semidiametru_luna_minute"] = r.slunamax;
  j["maxim"] = m;
  j["durata_s"] = r.durata ? json(*r.durata) : json(nullptr);
  j["durata_centrala_s"] = r.duratacentrala ? json(*r.duratacentrala) : json(nullptr);
  j["rasarit_apus"] = json::array();
  for (const trecere_orizont& o : r.orizont) {
    json x;
    x["fel"] = o.rasarit ? "rasarit" : "apus";
    momentul(x, o.t);
    x["faza"] = o.faza;
    x["magnitudine"] = o.magnitudine;
    j["rasarit_apus"].push_back(x);
  }
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}
