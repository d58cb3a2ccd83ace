#include "comun/calendar.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* luniengleza[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr const char* luniromana[] = {"ian", "feb", "mar", "apr", "mai", "iun",
                                      "iul", "aug", "sep", "oct", "noi", "dec"};
constexpr const char* numeengleza[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

char mica(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

long long cat_inferior(long long a, long long b) {
  const long long q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

const char* numele_lunii(int luna) { return numeengleza[luna - 1]; }

std::optional<int> luna_din_litere(char l1, char l2, char l3) {
  const char litere[3] = {mica(l1), mica(l2), mica(l3)};
  for (int i = 0; i < 12; ++i) {
    for (const char* nume : {luniengleza[i], luniromana[i]})
      if (litere[0] == nume[0] && litere[1] == nume[1] && litere[2] == nume[2]) return i + 1;
  }
  return std::nullopt;
}

// The civil-date algorithm on a calendar whose years begin on 1 March, so
// that the leap day is the last day of its year; eras of 400 years.
long long zile_din_data(long long an, int luna, long long zi) {
  an -= luna <= 2 ? 1 : 0;
  const long long era = cat_inferior(an, 400);
  const long long anera = an - era * 400;                                     // 0 to 399
  const long long ziuaanului = (153 * (luna + (luna > 2 ? -3 : 9)) + 2) / 5;  // from 1 March
  const long long ziera = anera * 365 + anera / 4 - anera / 100 + ziuaanului;
  return era * 146097 + ziera - 719468 + (zi - 1);
}

data_civila data_din_zile(long long zile) {
  zile += 719468;
  const long long era = cat_inferior(zile, 146097);
  const long long ziera = zile - era * 146097;  // 0 to 146096
  const long long anera = (ziera - ziera / 1460 + ziera / 36524 - ziera / 146096) / 365;
  const long long ziuaanului = ziera - (365 * anera + anera / 4 - anera / 100);  // 0 to 365
  const long long lunamartie = (5 * ziuaanului + 2) / 153;                       // 0 = March
  data_civila d;
  d.zi = static_cast<int>(ziuaanului - (153 * lunamartie + 2) / 5 + 1);
  d.luna = static_cast<int>(lunamartie < 10 ? lunamartie + 3 : lunamartie - 9);
  d.an = anera + era * 400 + (d.luna <= 2 ? 1 : 0);
  return d;
}

void schimba_ziua(ziua_tinuta& z, int an, char l1, char l2, char l3, int zi) {
  z.an = an;
  z.zi = zi;
  z.l1 = l1;
  z.l2 = l2;
  z.l3 = l3;
  const std::optional<int> luna = luna_din_litere(l1, l2, l3);
  z.lunacunoscuta = luna.has_value();
  z.zile = zile_din_data(an, luna.value_or(1), zi);
}

void schimba_ziua(reper_de_timp& r, int an, char l1, char l2, char l3, int zi) {
  schimba_ziua(r.ziua, an, l1, l2, l3, zi);
  if (!r.arereper) {
    r.zireper = static_cast<std::int32_t>(r.ziua.zile);
    r.arereper = true;
  }
  r.zile = r.ziua.zile - r.zireper;
}

double in_marginea_datarii(double secunde) {
  if (!(secunde >= -secunde_maxime_de_la_reper)) return -secunde_maxime_de_la_reper;
  return std::min(secunde, secunde_maxime_de_la_reper);
}

moment_precizat precizeaza(long long zireper, double secunde) {
  const long long zecimi = std::llround(in_marginea_datarii(secunde) * 10.0);
  const long long zile = cat_inferior(zecimi, 864000);
  long long rest = zecimi - zile * 864000;
  moment_precizat p;
  p.data = data_din_zile(zireper + zile);
  p.h = static_cast<int>(rest / 36000);
  rest %= 36000;
  p.m = static_cast<int>(rest / 600);
  p.zecimi = static_cast<int>(rest % 600);
  return p;
}

std::string text_calendaristic(const moment_precizat& p) {
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d.%d", p.data.an, p.data.luna,
                p.data.zi, p.h, p.m, p.zecimi / 10, p.zecimi % 10);
  return text;
}

std::string text_iso(const moment_precizat& p) {
  std::string text = text_calendaristic(p);
  text[text.find(' ')] = 'T';
  return text + "Z";
}

std::string text_tabel(const moment_precizat& p) {
  char text[64];
  std::snprintf(text, sizeof text, "%lld %s %d %d:%02d:%02d.%d", p.data.an,
                numele_lunii(p.data.luna), p.data.zi, p.h, p.m, p.zecimi / 10, p.zecimi % 10);
  return text;
}

std::string text_durata(double secunde) {
  const long long zecimi = std::llround(in_marginea_datarii(secunde) * 10.0);
  const long long ore = zecimi / 36000;
  const long long minute = zecimi % 36000 / 600;
  const long long rest = zecimi % 600;
  char text[64];
  if (ore > 0)
    std::snprintf(text, sizeof text, "%lld h %lld min %lld.%lld s", ore, minute, rest / 10,
                  rest % 10);
  else if (minute > 0)
    std::snprintf(text, sizeof text, "%lld min %lld.%lld s", minute, rest / 10, rest % 10);
  else
    std::snprintf(text, sizeof text, "%lld.%lld s", rest / 10, rest % 10);
  return text;
}
