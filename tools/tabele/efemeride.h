// Apparent topocentric places of the Sun and the Moon.
//
// The geometric geocentric Sun and Moon and the Earth's barycentric velocity
// come from JPL's DE405 (jpl.h) in its years when it is given, otherwise
// from libnova's series (serii.h) with the velocity from ERFA (eraEpv00).
// ERFA gives the rest: the frame bias, precession and nutation as the GCRS ->
// CIRS matrix (IAU 2006/2000A, eraC2i06a), the Earth rotation angle
// (eraEra00) from UT1, the observer on the WGS84 ellipsoid (eraGd2gc) and the
// aberration (eraAb). Polar motion and refraction are left out.
//
// The geocentric part (bodies, velocity, matrix) depends on TT alone. It is
// evaluated from DE405 or the full series at the Chebyshev nodes of fixed
// intervals of TT and interpolated between them; only the observer's part is
// worked out for each instant. The intervals do not depend on where a table starts, so
// the same instant always gets the same place.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "comun/constante.h"
#include "tabele/jpl.h"
#include "tabele/scari_de_timp.h"
#include "tabele/serii.h"

namespace tabele {

using matrice3 = std::array<vector3, 3>;

inline constexpr double vitezalumina = 299792.458;  // km/s

// Place on the WGS84 ellipsoid.
struct observator {
  double lat;       // geodetic latitude (degrees, north positive)
  double lon;       // longitude (degrees, east positive)
  double inaltime;  // height above the ellipsoid (m)
};

// What one record of a table holds.
struct pozitie_orizontala {
  double distzenit;  // zenith distance, no refraction (degrees, 0..180)
  double azimut;     // azimuth from north through east (degrees, 0 <= az < 360)
  double dist;       // observer-body distance (km)
};

struct pozitii {
  pozitie_orizontala soare;
  pozitie_orizontala luna;
};

// The geocentric state at one instant of TT, on the GCRS axes.
struct stare_geocentrica {
  vector3 soare{};   // geometric geocentric Sun (km)
  vector3 luna{};    // geometric geocentric Moon (km)
  vector3 viteza{};  // the Earth's barycentric velocity (km/s)
  matrice3 c2i{};    // GCRS -> CIRS
};

// The state from the series themselves; `precizie` as for luna_geocentrica.
stare_geocentrica stare_directa(double tt1, double tt2, double precizie);

// The state from DE405 (its argument TDB, from TT by the main periodic terms
// of TDB - TT); tt1 + tt2 inside the data.
stare_geocentrica stare_din_jpl(const date_jpl& d, double tt1, double tt2);

// The interpolation: intervals of this many days of TT, from JD 0, each
// with this many Chebyshev nodes.
inline constexpr double zileinterval = 0.25;
inline constexpr int nodurichebyshev = 10;
inline constexpr int componente = 18;  // Sun, Moon, velocity, matrix

struct interval_chebyshev {
  std::int64_t index = INT64_MIN;
  std::array<std::array<double, nodurichebyshev>, componente> coeficienti{};
};

// The source of the geocentric state: the series or DE405 directly, or
// interpolated on the intervals kept here (the last few used). With `jpl`
// an instant in jpl.h's years takes DE405; the others, or all without it,
// the series. The years' ends are ends of intervals: no interval mixes the
// two.
struct efemerida {
  double precizie = 0.0;  // of the lunar series; DE405 is used in full
  bool directa = false;
  const date_jpl* jpl = nullptr;
  std::array<interval_chebyshev, 4> intervale{};
  int urmatorul = 0;       // the slot the next new interval takes
  long long evaluari = 0;  // evaluations of the series or DE405 so far
};

// The ephemerides that made the places over TT [de, pana] (JD) with `jpl`
// (DE405 or nullptr): the text of the tables' header.
std::string numele_efemeridelor(const date_jpl* jpl, double de, double pana);
// The same in the chosen language, for a person to read.
std::string numele_efemeridelor_de_citit(const date_jpl* jpl, double de, double pana);

// The light time of the Sun is at most 507.4 s (1.0167 au): the earliest TT
// whose place an instant asks for is this much before it (days).
inline constexpr double intarziereamaxima = 520.0 / 86400.0;

stare_geocentrica stare_la(efemerida& e, double tt1, double tt2);

// The observer, with what does not change from one instant to the next.
struct loc {
  observator obs;
  vector3 itrs{};                  // geocentric position, terrestrial frame (km)
  vector3 viteza{};                // velocity of the rotation, terrestrial frame (km/s)
  vector3 est{}, nord{}, zenit{};  // the local axes, terrestrial frame
};

loc pregateste_locul(const observator& obs);

// Apparent topocentric places of both bodies at the instant `m`. Each body
// is taken at t - tau (light time) and seen from the observer at t, the
// direction then turned by the aberration of the observer's barycentric
// velocity (the Earth's orbital motion and its rotation). The distance is
// the light path from the body at t - tau to the observer at t, in the
// geocentric frame.
pozitii calculeaza_pozitiile(const loc& l, const momente& m, efemerida& e);

// The apparent geocentric place of the Sun (`luna` false) or the Moon at
// TT tt1 + tt2, GCRS axes (km): light time and the annual aberration.
vector3 aparenta_geocentrica(efemerida& e, double tt1, double tt2, bool luna);

// The GCRS -> terrestrial matrix at `m`: the Earth rotation angle about the
// CIRS pole, after c2i.
matrice3 matricea_terestra(const matrice3& c2i, const momente& m);

// Zenith distance, azimuth and length of a vector on the terrestrial axes.
pozitie_orizontala orizontale_din_vector(const vector3& v, const loc& l);

}  // namespace tabele
