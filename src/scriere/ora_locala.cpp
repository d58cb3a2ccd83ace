#include "scriere/ora_locala.h"

#include <date/tz.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "comun/calendar.h"

std::optional<fus_orar> gaseste_fusul(const std::string& nume, std::string& mesaj) {
  try {
    if (nume == "local") {
      const char* tz = std::getenv("TZ");
      std::string dinmediu = tz != nullptr ? tz : "";
      if (!dinmediu.empty() && dinmediu[0] == ':') dinmediu.erase(0, 1);
      const date::time_zone* z = nullptr;
      if (!dinmediu.empty()) {
        try {
          z = date::locate_zone(dinmediu);
        } catch (const std::exception&) {
          mesaj = "fusul orar local nu poate fi aflat: TZ='" + dinmediu +
                  "' nu este un fus orar cunoscut";
          return std::nullopt;
        }
      } else {
        z = date::current_zone();
      }
      return fus_orar{z, std::string(z->name())};
    }
    const date::time_zone* z = date::locate_zone(nume);
    return fus_orar{z, std::string(z->name())};
  } catch (const std::exception&) {
    mesaj = nume == "local" ? "fusul orar local nu poate fi aflat din /etc/localtime"
                            : "fus orar necunoscut: '" + nume +
                                  "' (se da un nume IANA, de exemplu "
                                  "Europe/Bucharest, sau local)";
    return std::nullopt;
  }
}

ora_locala ora_in_fus(const fus_orar& z, long long zireper, double secunde) {
  using zecimi = std::chrono::duration<long long, std::ratio<1, 10>>;
  // The same rounding as the UTC text: whole tenths from the reference day.
  const long long nz = std::llround(secunde * 10.0);
  const date::sys_time<zecimi> utc{zecimi{zireper * 864000LL + nz}};
  const date::sys_info info = z.zona->get_info(utc);
  const long long decalaj = info.offset.count();
  const long long local = zireper * 864000LL + nz + decalaj * 10;
  const long long zile = cat_inferior(local, 864000LL);
  const long long rest = local - zile * 864000LL;
  const data_civila d = data_din_zile(zile);
  const int h = static_cast<int>(rest / 36000), m = static_cast<int>(rest / 600 % 60);
  const int zs = static_cast<int>(rest % 600);
  char text[96], semn[48];
  const long long a = decalaj < 0 ? -decalaj : decalaj;
  std::snprintf(semn, sizeof semn, "%c%02lld:%02lld", decalaj < 0 ? '-' : '+', a / 3600,
                a / 60 % 60);
  ora_locala o;
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d.%d", d.an, d.luna, d.zi, h, m,
                zs / 10, zs % 10);
  o.text = text;
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d.%d%s", d.an, d.luna, d.zi, h, m,
                zs / 10, zs % 10, semn);
  o.iso = text;
  o.decalaj = semn;
  o.decalajs = static_cast<int>(decalaj);
  o.abreviere = info.abbrev;
  return o;
}
