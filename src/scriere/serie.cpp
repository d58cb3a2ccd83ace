#include "scriere/serie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "circumstante/discuri.h"
#include "comun/calendar.h"
#include "circumstante/geometrie_interpolata.h"

const char* const capul_seriei =
    "moment_utc,moment_s,separatie_minute,semidiametru_soare_minute,semidiametru_luna_minute,"
    "magnitudine,acoperire,altitudine_soare,azimut_soare\n";

namespace {

constexpr double toleranta_timp = 1e-7;  // seconds: a step's instant on a record's
constexpr std::size_t marime_tampon = 1 << 16;

// "1999-08-11T09:41:27.000Z" from seconds of day `zireper`, to the
// millisecond, into `text` (no allocation: one call per row).
void text_iso_ms(long long zireper, double t, char (&text)[64]) {
  const long long ms = std::llround(t * 1000.0);
  const long long zile = cat_inferior(ms, 86400000LL);
  const long long rest = ms - zile * 86400000LL;
  const data_civila d = data_din_zile(zireper + zile);
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02lld:%02lld:%02lld.%03lldZ", d.an, d.luna,
                d.zi, rest / 3600000, rest / 60000 % 60, rest / 1000 % 60, rest % 1000);
}

void scrie_randul(serie& s, double t, double sep, double ssoare, double sluna, double altitudine,
                  double azimut) {
  char timp[64] = "";
  if (!s.faradate) text_iso_ms(s.zireper, t, timp);
  char text[384];
  const int n = std::snprintf(text, sizeof text, "%s,%.3f,%.6f,%.6f,%.6f,%.8f,%.8f,%.6f,%.6f\n",
                              timp, static_cast<double>(s.zireper) * 86400.0 + t, sep, ssoare,
                              sluna, magnitudinea(ssoare, sluna, sep),
                              acoperirea(ssoare, sluna, sep), altitudine, azimut);
  // A row is some 150 characters (the source keeps the distances real, so
  // every number is bounded); the clamp only guards the buffer.
  s.tampon.append(text,
                  static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1)));
  if (s.tampon.size() >= marime_tampon) {
    scrie_in_temporar(s.fisier, s.tampon.data(), s.tampon.size());
    s.tampon.clear();
  }
}

// The rows at the steps in [ta, tb) (to tb itself if `pana_la_capat`),
// from the window's records.
void scrie_pasii(serie& s, double ta, double tb, bool pana_la_capat) {
  for (;; ++s.urmatorul) {
    const double t = static_cast<double>(s.urmatorul) * s.pas;
    if (t < ta - toleranta_timp) continue;
    if (pana_la_capat ? t > tb + toleranta_timp : t >= tb - toleranta_timp) return;
    const geometrie_la_moment g = interpoleaza_geometria(s.fereastra.data(), s.n, t);
    scrie_randul(s, t, g.sep, g.ssoare, g.sluna, altitudinea(g.soare), azimutul(g.soare));
  }
}

}  // namespace

bool incepe_seria(serie& s, const std::string& cale, double pas, std::string& mesaj) {
  s = serie{};
  s.pas = pas;
  if (!deschide_temporar(s.fisier, cale, "seria", mesaj)) return false;
  s.tampon = capul_seriei;
  return true;
}

void adauga_la_serie(serie& s, const moment& t, double zsoare, double asoare, double zluna,
                     double aluna, const geometrie& g) {
  const std::optional<int> luna = luna_din_litere(t.l1, t.l2, t.l3);
  if (!luna) s.faradate = true;
  const int nrluna = luna.value_or(1);
  if (s.inregistrari == 0) s.zireper = zile_din_data(t.an, nrluna, t.zi);
  ++s.inregistrari;
  const double timp = secunde_de_la_reper(s.zireper, t.an, nrluna, t.zi, t.h, t.m, t.s);
  if (s.pas <= 0.0) {
    scrie_randul(s, timp, g.sep, g.semidiapsoare, g.semidiapluna, 90.0 - zsoare, asoare);
    return;
  }
  if (s.necrescatoare != 0) return;
  if (s.n > 0 && !(timp > s.fereastra[s.n - 1].t)) {
    s.necrescatoare = s.inregistrari;
    return;
  }
  if (!s.pornit) {
    s.urmatorul = static_cast<long long>(std::ceil(timp / s.pas - 1e-6));
    s.pornit = true;
  }
  const punct p = punctul_inregistrarii(timp, zsoare, asoare, zluna, aluna, g);
  if (s.n == 4) {
    for (int i = 0; i < 3; ++i) s.fereastra[i] = s.fereastra[i + 1];
    s.fereastra[3] = p;
    // The middle interval of the window: the records two on either side.
    scrie_pasii(s, s.fereastra[1].t, s.fereastra[2].t, false);
    return;
  }
  s.fereastra[s.n++] = p;
  if (s.n == 4) scrie_pasii(s, s.fereastra[0].t, s.fereastra[2].t, false);
}

bool incheie_seria(serie& s, std::string& mesaj) {
  if (s.pas > 0.0 && s.necrescatoare != 0) {
    abandoneaza_seria(s);
    mesaj = "seria nu poate fi interpolata: momentul inregistrarii " +
            std::to_string(s.necrescatoare) + " nu este dupa cel al inregistrarii dinainte";
    return false;
  }
  if (s.pas > 0.0 && s.n > 0) {
    if (s.n == 4)
      scrie_pasii(s, s.fereastra[2].t, s.fereastra[3].t, true);
    else
      scrie_pasii(s, s.fereastra[0].t, s.fereastra[s.n - 1].t, true);
  }
  scrie_in_temporar(s.fisier, s.tampon.data(), s.tampon.size());
  s.tampon.clear();
  return incheie_temporar(s.fisier, "seria", mesaj);
}

void abandoneaza_seria(serie& s) { abandoneaza_temporar(s.fisier); }
