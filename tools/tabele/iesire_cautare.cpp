#include "tabele/iesire_cautare.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "comun/calendar.h"
#include "tabele/formatare.h"
#include "scriere/motive.h"
#include "tabele/timp.h"

namespace tabele {

namespace {

std::string iso(const rezultat_circumstante& r, const faza& f) {
  return f.gasita ? text_iso(precizeaza(r.zireper, f.t)) : "?";
}

nlohmann::ordered_json faza_json(const rezultat_circumstante& r, const faza& f, const char* nume) {
  nlohmann::ordered_json j;
  j["nume"] = nume;
  j["moment_iso"] = f.gasita ? nlohmann::ordered_json(iso(r, f)) : nlohmann::ordered_json();
  j["moment_s"] =
      f.gasita ? nlohmann::ordered_json(secunde_din_1970(r, f.t)) : nlohmann::ordered_json();
  j["altitudine_soare"] = f.altitudine;
  j["vizibil"] = f.altitudine >= 0.0;
  return j;
}

nlohmann::ordered_json eclipsa_json(const eclipsa_gasita& g) {
  const rezultat_circumstante& r = g.r;
  nlohmann::ordered_json j;
  j["data"] = iso(r, r.maxim).substr(0, 10);
  j["tip"] = numele_tipului(r.tip);
  j["contacte"] = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < r.contacte.size(); ++i) {
    if (r.contacte[i].aplicabila) {
      j["contacte"].push_back(faza_json(r, r.contacte[i], codul_contactului(i)));
    }
  }
  j["maxim"] = faza_json(r, r.maxim, "maxim");
  j["magnitudine"] = r.magnitudine;
  j["acoperire"] = r.acoperire;
  j["inceput_sub_orizont"] = g.inceputsuborizont;
  j["sfarsit_sub_orizont"] = g.sfarsitsuborizont;
  return j;
}

// The span of the tables of the eclipse found: C1 - 10 min to C4 + 10 min
// in whole seconds, or the user's ends.
cerere_tabele tabelele_eclipsei(const optiuni& o, const eclipsa_gasita& g) {
  cerere_tabele c = o.tabele;
  const rezultat_circumstante& r = g.r;
  const auto secunde = [&r](const faza& f, double adaos) {
    return static_cast<std::int64_t>(std::floor(secunde_din_1970(r, f.t) + adaos));
  };
  const std::int64_t zi = cat_inferior(secunde(r.maxim, 0.0), 86400) * tickuripezi;
  c.start = secunde(r.contacte[0], -600.0) * tickuripesecunda;
  c.sfarsit = (secunde(r.contacte[3], 600.0) + 1) * tickuripesecunda;
  if (o.start) {
    c.start = o.start->tickuri + (o.start->oradinzi ? zi : 0);
  }
  if (o.sfarsit) {
    c.sfarsit = o.sfarsit->tickuri + (o.sfarsit->oradinzi ? zi : 0);
  }
  return c;
}

int scrie_tabelele_eclipsei(const optiuni& o, const eclipsa_gasita& g) {
  const cerere_tabele c = tabelele_eclipsei(o, g);
  if (c.sfarsit < c.start) {
    std::fprintf(stderr, "eclipsa-tabele: sfarsitul tabelelor este inaintea inceputului\n");
    return 1;
  }
  if (numar_de_inregistrari(c) > inregistrarimaxime) {
    std::fprintf(stderr, "eclipsa-tabele: tabelul ar avea peste %lld de inregistrari\n",
                 static_cast<long long>(inregistrarimaxime));
    return 1;
  }
  if (const auto eroare = scrie_tabelele(c)) {
    std::fprintf(stderr, "eclipsa-tabele: %s\n", eroare->c_str());
    return 1;
  }
  if (!o.json) {
    std::printf("Scrise %s/soare.dat si %s/luna.dat, cate %s\n", c.dir.c_str(), c.dir.c_str(),
                text_inregistrari(numar_de_inregistrari(c)).c_str());
  }
  return 0;
}

}  // namespace

std::string linia_eclipsei(const eclipsa_gasita& g) {
  const rezultat_circumstante& r = g.r;
  char text[512];
  std::snprintf(text, sizeof text,
                "%s %s: C1 %s, maxim %s, C4 %s; magnitudinea %.4f, acoperirea %.4f, inaltimea "
                "Soarelui la maxim %.1f grade",
                iso(r, r.maxim).substr(0, 10).c_str(), numele_tipului(r.tip),
                iso(r, r.contacte[0]).c_str(), iso(r, r.maxim).c_str(),
                iso(r, r.contacte[3]).c_str(), r.magnitudine, r.acoperire, r.maxim.altitudine);
  std::string linie = text;
  if (g.inceputsuborizont) {
    linie += "; inceputul sub orizont";
  }
  if (g.sfarsitsuborizont) {
    linie += "; sfarsitul sub orizont";
  }
  return linie;
}

namespace {

std::string linia_globala(const eclipsa_globala& g) {
  char text[256];
  std::snprintf(text, sizeof text, "%s %s: maximul %sZ, gamma %.4f",
                scrie_momentul(g.maxim).substr(0, 10).c_str(), numele_felului(g.fel),
                scrie_momentul(g.maxim).substr(0, 21).replace(10, 1, "T").c_str(), g.gamma);
  return text;
}

int cautarea_globala(const cerere_cautare& c, bool json) {
  progres p = porneste_progresul();
  const std::vector<eclipsa_globala> gasite = cauta_eclipsele_globale(c, p);
  if (!json) {
    for (const eclipsa_globala& g : gasite) {
      std::printf("%s\n", linia_globala(g).c_str());
    }
    return 0;
  }
  nlohmann::ordered_json j = nlohmann::ordered_json::array();
  for (const eclipsa_globala& g : gasite) {
    j.push_back({{"data", scrie_momentul(g.maxim).substr(0, 10)},
                 {"tip", numele_felului(g.fel)},
                 {"maxim_s", static_cast<double>(g.maxim) / tickuripesecunda},
                 {"gamma", g.gamma}});
  }
  std::printf("%s\n", j.dump(2).c_str());
  return 0;
}

}  // namespace

int ruleaza_cautarea(const optiuni& o) {
  cerere_cautare c{
      o.tabele.obs, o.tabele.scara, o.cautade,
      o.panala.value_or(static_cast<std::int64_t>(zile_din_data(anmaxim, 12, 31)) * tickuripezi),
      !o.panala.has_value()};
  if (o.global) {
    return cautarea_globala(c, o.json);
  }
  progres p = porneste_progresul();
  const std::vector<eclipsa_gasita> gasite = cauta_eclipsele(c, p);
  if (o.json) {
    nlohmann::ordered_json j = nlohmann::ordered_json::array();
    for (const eclipsa_gasita& g : gasite) {
      j.push_back(eclipsa_json(g));
    }
    std::printf("%s\n", j.dump(2).c_str());
  } else if (gasite.empty()) {
    std::printf("Nicio eclipsa de Soare vizibila din acest loc intre %s si %s\n",
                scrie_momentul(c.de).substr(0, 10).c_str(),
                scrie_momentul(c.pana).substr(0, 10).c_str());
  }
  for (const eclipsa_gasita& g : o.json ? std::vector<eclipsa_gasita>{} : gasite) {
    std::printf("%s\n", linia_eclipsei(g).c_str());
  }
  if (o.dirdat && !gasite.empty()) {
    return scrie_tabelele_eclipsei(o, gasite.front());
  }
  return 0;
}

}  // namespace tabele
