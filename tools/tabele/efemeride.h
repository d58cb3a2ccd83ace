// Apparent topocentric places of the Sun and the Moon from libnova's
// VSOP87 (Earth) and ELP 2000-82B (Moon) series.
//
// Frames: libnova returns both series referred to the mean ecliptic and
// equinox of J2000.  They are rotated here to the true equator and equinox
// of date (IAU 1976 precession, IAU 1980 nutation); all vectors below are in
// that frame, in kilometres, unless a comment says otherwise.
#pragma once

#include <array>
#include <cstdint>

namespace tabele {

struct vector3 {
    double x;
    double y;
    double z;
};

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

// Right ascension, declination (degrees) and distance (km) of a vector.
struct pozitie_ecuatoriala {
    double ra;
    double dec;
    double dist;
};

inline constexpr double vitezalumina = 299792.458;    // km/s
inline constexpr double kmpeua = 149597870.7;        // IAU 2012 astronomical unit (km)

double norma(const vector3 &v);
pozitie_ecuatoriala ecuatoriale_din_vector(const vector3 &v);

// Geometric geocentric positions at the dynamical time `jde` (Julian
// ephemeris day, TT).
vector3 pozitie_geometrica_soare(double jde);
vector3 pozitie_geometrica_luna(double jde);

// The full ELP 2000-82B series costs about 2 ms an evaluation, so the Moon of
// a table is evaluated once an hour of dynamical time, on a fixed grid, and
// interpolated between (8-point Lagrange; the error is a few centimetres,
// some 1e-5 arcsecond).
// The grid does not depend on where a table starts, so the same instant
// always gets the same place.  The nodes already computed are kept here.
struct memorie_luna {
    static constexpr int locuri = 16;
    std::array<std::int64_t, locuri> nod;   // grid index of each slot, -1 if empty
    std::array<vector3, locuri> valoare;    // ELP output at that node (km, J2000 ecliptic)
};

memorie_luna memorie_luna_goala();

// Geometric geocentric Moon at `jde` from the interpolated series.
vector3 pozitie_geometrica_luna_interpolata(double jde, memorie_luna &memorie);

// Apparent geocentric positions at `jde`: light time, and for the Sun the
// aberration due to the Earth's motion during it, plus nutation.
vector3 pozitie_aparenta_soare(double jde);
vector3 pozitie_aparenta_luna(double jde);

// Greenwich apparent sidereal time (degrees, 0..360) at `jdut` (Julian day,
// UT1); the equation of the equinoxes is evaluated at `jde`.
double timp_sideral_aparent(double jdut, double jde);

// Geocentric position of the observer at `jdut`, `jde` (km).
vector3 vector_observator(const observator &obs, double jdut, double jde);

// Zenith distance, azimuth (north through east) and length of a topocentric
// vector `v` for an observer whose local apparent sidereal time is `tsl`
// (degrees).  The zenith is the ellipsoid normal.
pozitie_orizontala orizontale_din_vector(const vector3 &v, const observator &obs, double tsl);

// Apparent topocentric places of both bodies at the instant `jdut` (UT1),
// with TT - UT1 = `deltat` seconds.  Light time, annual and diurnal
// aberration, nutation and parallax are included; refraction is not.
pozitii calculeaza_pozitiile(const observator &obs, double jdut, double deltat, memorie_luna &memorie);

}  // namespace tabele
