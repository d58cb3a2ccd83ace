#include "scriere/ora_locala.h"

#include <cmath>
#include <cstdio>

#include "comun/calendar.h"
#include "platforma/modul.h"
#include "scriere/fus_modul.h"

std::optional<fus_orar> gaseste_fusul(const std::string& nume, std::string& mesaj) {
  const locul_modulului loc{"eclipsa_fus.so", ECLIPSA_MODUL_FUS_DIN_BIN, ECLIPSA_MODUL_FUS};
  std::string eroare;
  void* f = functia_din_modul(loc, numele_operatiilor_fusului, eroare);
  if (f == nullptr) {
    mesaj = "nu pot incarca modulul fusurilor orare eclipsa_fus.so: " + eroare;
    return std::nullopt;
  }
  fus_orar z;
  z.operatii = reinterpret_cast<decltype(&eclipsa_operatiile_fusului)>(f)();
  z.zona = z.operatii->gaseste(nume, z.nume, mesaj);
  if (z.zona == nullptr) return std::nullopt;
  return z;
}

ora_locala ora_in_fus(const fus_orar& z, long long zireper, double secunde) {
  // The same rounding as the UTC text: whole tenths from the reference day.
  const long long nz = std::llround(in_marginea_datarii(secunde) * 10.0);
  long long decalaj = 0;
  std::string abreviere;
  z.operatii->decalajul(z.zona, zireper * 864000LL + nz, decalaj, abreviere);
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
  o.abreviere = abreviere;
  return o;
}
