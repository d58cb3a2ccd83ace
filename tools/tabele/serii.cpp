#include "tabele/serii.h"

#include <libnova/earth.h>
#include <libnova/libnova.h>
#include <libnova/lunar.h>

#include <cmath>

#include "comun/constante.h"
#include "comun/limba.h"
#include "comun/unghiuri.h"

namespace tabele {

const char* const numeleseriilor =
    "libnova " LIBNOVA_VERSION ", VSOP87 (Pamantul) si ELP 2000-82B (Luna), serii complete";

std::string numele_seriilor_de_citit() {
  return trf("libnova %s, VSOP87 (Pamantul) si ELP 2000-82B (Luna), serii complete",
             {LIBNOVA_VERSION});
}

vector3 pamantul_heliocentric(double jdtt) {
  ln_helio_posn p{};
  ln_get_earth_helio_coords(jdtt, &p);
  const double l = in_radiani(p.L);
  const double b = in_radiani(p.B);
  const double r = p.R * kmpeuaiau;
  return {r * std::cos(b) * std::cos(l), r * std::cos(b) * std::sin(l), r * std::sin(b)};
}

vector3 luna_geocentrica(double jdtt, double precizie) {
  ln_rect_posn p{};
  ln_get_lunar_geo_posn(jdtt, &p, precizie);
  return {p.X, p.Y, p.Z};
}

}  // namespace tabele
