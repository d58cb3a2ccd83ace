#include "efemeride.h"

#include <libnova/earth.h>
#include <libnova/lunar.h>
#include <libnova/nutation.h>
#include <libnova/sidereal_time.h>

#include <cmath>
#include <numbers>

namespace tabele {

namespace {

constexpr double secundeperzi = 86400.0;
constexpr double jdj2000 = 2451545.0;
constexpr double gradinrad = std::numbers::pi / 180.0;
constexpr double secundearcinrad = gradinrad / 3600.0;

// WGS84 ellipsoid.
constexpr double razaecuatoriala = 6378.137;            // km
constexpr double turtire = 1.0 / 298.257223563;

// Mean obliquity of the ecliptic at J2000, 84381.448" (IAU 1976).
constexpr double oblicitatej2000 = 84381.448 * secundearcinrad;

struct matrice3 {
    double m[3][3];
};

vector3 inmulteste(const matrice3 &a, const vector3 &v) {
    return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
            a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
            a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

matrice3 inmulteste(const matrice3 &a, const matrice3 &b) {
    matrice3 r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        }
    }
    return r;
}

// Rotations of the frame about the x, y and z axes by `a` radians.
matrice3 rotatie_x(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}

matrice3 rotatie_y(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}

matrice3 rotatie_z(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

vector3 din_sferice(double lon, double lat, double r) {
    return {r * std::cos(lat) * std::cos(lon), r * std::cos(lat) * std::sin(lon), r * std::sin(lat)};
}

// Nutation in longitude and obliquity and the mean obliquity (radians).
struct nutatie {
    double dpsi;
    double deps;
    double eps0;
};

nutatie calculeaza_nutatia(double jde) {
    // ln_get_nutation returns its previous result for any instant within 0.1
    // day of the one it last computed; an evaluation a day away first makes
    // it compute afresh, so a place never depends on what came before it.
    ln_nutation n{};
    ln_get_nutation(jde + 1.0, &n);
    ln_get_nutation(jde, &n);
    return {n.longitude * gradinrad, n.obliquity * gradinrad, n.ecliptic * gradinrad};
}

// Mean ecliptic and equinox of J2000 to the true equator and equinox of date:
// ecliptic to equator at J2000, precession (Lieske et al. 1977, as in Meeus,
// Astronomical Algorithms, 21.2-21.4) and nutation.
matrice3 matrice_ecliptica_j2000_la_data(double jde) {
    const double t = (jde - jdj2000) / 36525.0;
    const double zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t * t * t) * secundearcinrad;
    const double z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t * t * t) * secundearcinrad;
    const double theta = (2004.3109 * t - 0.42665 * t * t - 0.041833 * t * t * t) * secundearcinrad;
    const nutatie n = calculeaza_nutatia(jde);

    const matrice3 ecuator = rotatie_x(-oblicitatej2000);
    const matrice3 precesie = inmulteste(rotatie_z(-z), inmulteste(rotatie_y(theta), rotatie_z(-zeta)));
    const matrice3 nut = inmulteste(rotatie_x(-(n.eps0 + n.deps)), inmulteste(rotatie_z(-n.dpsi), rotatie_x(n.eps0)));
    return inmulteste(nut, inmulteste(precesie, ecuator));
}

double reduce_grade(double a) {
    a = std::fmod(a, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

vector3 scade(const vector3 &a, const vector3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

double norma(const vector3 &v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

pozitie_ecuatoriala ecuatoriale_din_vector(const vector3 &v) {
    const double r = norma(v);
    return {reduce_grade(std::atan2(v.y, v.x) / gradinrad), std::asin(v.z / r) / gradinrad, r};
}

vector3 pozitie_geometrica_soare(double jde) {
    // The Sun seen from the Earth is the Earth seen from the Sun, reversed.
    ln_helio_posn pamant{};
    ln_get_earth_helio_coords(jde, &pamant);
    const vector3 ecliptic =
        din_sferice(pamant.L * gradinrad + std::numbers::pi, -pamant.B * gradinrad, pamant.R * kmpeua);
    return inmulteste(matrice_ecliptica_j2000_la_data(jde), ecliptic);
}

namespace {

vector3 luna_elp(double jde) {
    ln_rect_posn luna{};
    ln_get_lunar_geo_posn(jde, &luna, 0.0);  // km; precision 0 keeps every term
    return {luna.X, luna.Y, luna.Z};
}

constexpr double pasnoduri = 1.0 / 24.0;  // days
constexpr int puncte = 8;

const vector3 &nod_luna(std::int64_t k, memorie_luna &memorie) {
    const auto loc = static_cast<std::size_t>(((k % memorie_luna::locuri) + memorie_luna::locuri) % memorie_luna::locuri);
    if (memorie.nod[loc] != k) {
        memorie.valoare[loc] = luna_elp(static_cast<double>(k) * pasnoduri);
        memorie.nod[loc] = k;
    }
    return memorie.valoare[loc];
}

}  // namespace

vector3 pozitie_geometrica_luna(double jde) {
    return inmulteste(matrice_ecliptica_j2000_la_data(jde), luna_elp(jde));
}

memorie_luna memorie_luna_goala() {
    memorie_luna m{};
    m.nod.fill(-1);
    return m;
}

vector3 pozitie_geometrica_luna_interpolata(double jde, memorie_luna &memorie) {
    const double pozitie = jde / pasnoduri;
    const auto k0 = static_cast<std::int64_t>(std::floor(pozitie));
    const double x = pozitie - static_cast<double>(k0);
    vector3 suma{0.0, 0.0, 0.0};
    // Nodes k0-3 .. k0+4, at abscissae -3 .. 4 relative to k0.
    for (int i = 0; i < puncte; ++i) {
        double pondere = 1.0;
        for (int j = 0; j < puncte; ++j) {
            if (j != i) {
                pondere *= (x - (j - 3)) / static_cast<double>(i - j);
            }
        }
        const vector3 &v = nod_luna(k0 + i - 3, memorie);
        suma.x += pondere * v.x;
        suma.y += pondere * v.y;
        suma.z += pondere * v.z;
    }
    return inmulteste(matrice_ecliptica_j2000_la_data(jde), suma);
}

// The Sun barely moves relative to the solar system's barycentre, so its
// geometric place at t - tau is where it is seen at t: this covers the light
// time and the aberration due to the Earth's orbital motion together.  For the
// Moon the place at t - tau is likewise the apparent one: the annual
// aberration and the Earth's displacement during the light time cancel.
vector3 pozitie_aparenta_soare(double jde) {
    const double tau = norma(pozitie_geometrica_soare(jde)) / vitezalumina / secundeperzi;
    return pozitie_geometrica_soare(jde - tau);
}

vector3 pozitie_aparenta_luna(double jde) {
    const double tau = norma(pozitie_geometrica_luna(jde)) / vitezalumina / secundeperzi;
    return pozitie_geometrica_luna(jde - tau);
}

double timp_sideral_aparent(double jdut, double jde) {
    const nutatie n = calculeaza_nutatia(jde);
    const double ecuatiaechinoctiilor = n.dpsi * std::cos(n.eps0 + n.deps) / gradinrad;
    return reduce_grade(ln_get_mean_sidereal_time(jdut) * 15.0 + ecuatiaechinoctiilor);
}

vector3 vector_observator(const observator &obs, double jdut, double jde) {
    const double fi = obs.lat * gradinrad;
    const double h = obs.inaltime / 1000.0;
    const double b2 = (1.0 - turtire) * (1.0 - turtire);
    const double c = 1.0 / std::sqrt(std::cos(fi) * std::cos(fi) + b2 * std::sin(fi) * std::sin(fi));
    const double rxy = (razaecuatoriala * c + h) * std::cos(fi);
    const double rz = (razaecuatoriala * b2 * c + h) * std::sin(fi);
    const double tsl = (timp_sideral_aparent(jdut, jde) + obs.lon) * gradinrad;
    return {rxy * std::cos(tsl), rxy * std::sin(tsl), rz};
}

pozitie_orizontala orizontale_din_vector(const vector3 &v, const observator &obs, double tsl) {
    const double fi = obs.lat * gradinrad;
    const double t = tsl * gradinrad;
    const double r = norma(v);
    // Components along the local zenith, east and north.
    const double zenit = std::cos(fi) * std::cos(t) * v.x + std::cos(fi) * std::sin(t) * v.y + std::sin(fi) * v.z;
    const double est = -std::sin(t) * v.x + std::cos(t) * v.y;
    const double nord = -std::sin(fi) * std::cos(t) * v.x - std::sin(fi) * std::sin(t) * v.y + std::cos(fi) * v.z;
    const double distzenit = std::atan2(std::hypot(est, nord), zenit) / gradinrad;
    double azimut = std::atan2(est, nord) / gradinrad;
    if (azimut < 0.0) {
        azimut += 360.0;
    }
    if (azimut >= 360.0) {
        azimut = 0.0;
    }
    return {distzenit, azimut, r};
}

namespace {

// Apparent topocentric place of a body whose geometric geocentric place is
// given by `geometrica`.  Direction: the body at t - tau minus the observer at
// t - tau; taking the observer at the earlier instant too adds the diurnal
// aberration.  Distance: the path of the light, from the body at t - tau to
// the observer at t.
template <typename functie>
pozitie_orizontala pozitie_topocentrica(functie geometrica, const observator &obs, double jdut, double jde,
                                        double tsl) {
    const vector3 observatoracum = vector_observator(obs, jdut, jde);
    const double tau = norma(scade(geometrica(jde), observatoracum)) / vitezalumina / secundeperzi;
    const vector3 corp = geometrica(jde - tau);
    pozitie_orizontala p = orizontale_din_vector(scade(corp, vector_observator(obs, jdut - tau, jde - tau)), obs, tsl);
    p.dist = norma(scade(corp, observatoracum));
    return p;
}

}  // namespace

pozitii calculeaza_pozitiile(const observator &obs, double jdut, double deltat, memorie_luna &memorie) {
    const double jde = jdut + deltat / secundeperzi;
    const double tsl = timp_sideral_aparent(jdut, jde) + obs.lon;
    const auto luna = [&memorie](double t) { return pozitie_geometrica_luna_interpolata(t, memorie); };
    return {pozitie_topocentrica(pozitie_geometrica_soare, obs, jdut, jde, tsl),
            pozitie_topocentrica(luna, obs, jdut, jde, tsl)};
}

}  // namespace tabele
