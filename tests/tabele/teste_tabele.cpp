// Unit tests of the table generator: known values from Meeus, Astronomical
// Algorithms (2nd ed.), the conventions of the records, and the exact time
// arithmetic.
#include "deltat.h"
#include "efemeride.h"
#include "formatare.h"
#include "timp.h"

#include <gtest/gtest.h>
#include <libnova/libnova.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace tabele;

namespace {

constexpr double secundearc = 1.0 / 3600.0;

double grade_din_hms(double h, double m, double s) { return 15.0 * (h + m / 60.0 + s / 3600.0); }

double diferenta_ra(double a, double b) { return std::remainder(a - b, 360.0); }

std::int64_t moment(const char *text) {
    const auto t = citeste_momentul(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(0);
}

}  // namespace

// Meeus example 25.b: the Sun on 1992 October 13.0 TD with the full VSOP87,
// alpha = 13h13m30.749s, delta = -7 deg 47' 01.74".  Without the aberration the
// right ascension is off by some 20", without nutation by some 15".
TEST(efemeride, soare_aparenta_meeus_25b) {
    const pozitie_ecuatoriala p = ecuatoriale_din_vector(pozitie_aparenta_soare(2448908.5));
    EXPECT_NEAR(diferenta_ra(p.ra, grade_din_hms(13, 13, 30.749)) * 3600.0, 0.0, 0.05);
    EXPECT_NEAR((p.dec - (-7.0 - 47.0 / 60.0 - 1.74 / 3600.0)) * 3600.0, 0.0, 0.05);
}

// Meeus example 47.a: the Moon on 1992 April 12.0 TD, apparent
// alpha = 134.688470, delta = 13.768368, distance 368409.7 km, from his
// truncated series (stated accuracy 10" in longitude); the full ELP 2000-82B
// used here differs by under 2".  Libnova's series are referred to J2000:
// without the precession to the date the longitude is off by 388".
TEST(efemeride, luna_aparenta_meeus_47a) {
    const pozitie_ecuatoriala p = ecuatoriale_din_vector(pozitie_aparenta_luna(2448724.5));
    EXPECT_NEAR(diferenta_ra(p.ra, 134.688470) * 3600.0, 0.0, 3.0);
    EXPECT_NEAR((p.dec - 13.768368) * 3600.0, 0.0, 3.0);
    EXPECT_NEAR(p.dist, 368409.7, 6.0);
}

// Meeus example 12.a: 1987 April 10, 0h UT, apparent sidereal time
// 13h10m46.1351s.  (libnova's own ln_get_apparent_sidereal_time is 0.02 s off here.)
TEST(efemeride, timp_sideral_aparent_meeus_12a) {
    const double jd = 2446895.5;
    const double tsa = timp_sideral_aparent(jd, jd + 55.0 / 86400.0);
    EXPECT_NEAR(diferenta_ra(tsa, grade_din_hms(13, 10, 46.1351)) * 240.0, 0.0, 0.001);  // seconds of time
}

// The horizontal conversion against libnova's, whose azimuth is counted from
// the south: ours is from the north through east, so 180 degrees apart.
TEST(efemeride, azimut_de_la_nord_fata_de_libnova) {
    struct caz {
        double lat, lon, ra, dec, gast;  // degrees
    };
    const std::vector<caz> cazuri = {
        {44.43, 26.10, 140.0, 15.3, 300.0}, {40.42, -3.70, 190.0, -5.0, 20.0},
        {-33.87, 151.21, 10.0, -60.0, 200.0}, {0.0, 0.0, 95.0, 89.0, 95.0},
        {69.65, 18.96, 250.0, -20.0, 45.0},
    };
    for (const caz &c : cazuri) {
        const observator obs{c.lat, c.lon, 0.0};
        const double r = 1000.0;
        const vector3 v{r * std::cos(c.dec * M_PI / 180) * std::cos(c.ra * M_PI / 180),
                        r * std::cos(c.dec * M_PI / 180) * std::sin(c.ra * M_PI / 180), r * std::sin(c.dec * M_PI / 180)};
        const pozitie_orizontala noi = orizontale_din_vector(v, obs, c.gast + c.lon);
        ln_equ_posn equ{c.ra, c.dec};
        ln_lnlat_posn loc{c.lon, c.lat};
        ln_hrz_posn hrz{};
        ln_get_hrz_from_equ_sidereal_time(&equ, &loc, c.gast / 15.0, &hrz);
        EXPECT_NEAR(noi.distzenit, 90.0 - hrz.alt, 1e-7) << c.lat << " " << c.ra;
        EXPECT_NEAR(std::remainder(noi.azimut - (hrz.az + 180.0), 360.0), 0.0, 1e-7) << c.lat << " " << c.ra;
        EXPECT_GE(noi.azimut, 0.0);
        EXPECT_LT(noi.azimut, 360.0);
        EXPECT_DOUBLE_EQ(noi.dist, r);
    }
}

// Over a day the Sun is highest due south for Bucharest and due north for
// Sydney, east of the meridian three hours before and west three hours after.
TEST(efemeride, soarele_la_amiaza_locala) {
    struct caz {
        observator obs;
        double azimutamiaza;
    };
    for (const caz &c : {caz{{44.43, 26.10, 80.0}, 180.0}, caz{{-33.87, 151.21, 40.0}, 0.0}}) {
        memorie_luna memorie = memorie_luna_goala();
        const double zi = 2451401.5 - c.obs.lon / 360.0;  // local midnight, 1999 August 11
        double distmin = 1000.0;
        pozitie_orizontala amiaza{};
        int minutamiaza = 0;
        for (int minut = 0; minut < 1440; ++minut) {
            const pozitie_orizontala s = calculeaza_pozitiile(c.obs, zi + minut / 1440.0, 63.7, memorie).soare;
            if (s.distzenit < distmin) {
                distmin = s.distzenit;
                amiaza = s;
                minutamiaza = minut;
            }
        }
        EXPECT_NEAR(std::remainder(amiaza.azimut - c.azimutamiaza, 360.0), 0.0, 0.5);
        const double azdimineata = calculeaza_pozitiile(c.obs, zi + (minutamiaza - 180) / 1440.0, 63.7, memorie).soare.azimut;
        const double azseara = calculeaza_pozitiile(c.obs, zi + (minutamiaza + 180) / 1440.0, 63.7, memorie).soare.azimut;
        EXPECT_GT(std::sin(azdimineata * M_PI / 180.0), 0.3);  // east of the meridian
        EXPECT_LT(std::sin(azseara * M_PI / 180.0), -0.3);     // west of it
    }
}

// For an observer on the equator at sea level (geodetic and geocentric
// verticals agree) the triangle geocentre-observer-Moon gives
// dgeo^2 = dtopo^2 + rho^2 + 2 dtopo rho cos z.  A geocentric distance in the
// table would be off by up to 6378 km; a Moon without parallax would have
// the geocentric zenith distance, up to 57' off.
TEST(efemeride, distanta_si_paralaxa_lunii) {
    const observator obs{0.0, 0.0, 0.0};
    const double rho = 6378.137;
    memorie_luna memorie = memorie_luna_goala();
    double paralaxamaxima = 0.0;
    for (int ora = 0; ora < 24; ora += 2) {
        const double jd = 2451401.5 + ora / 24.0;
        const double deltat = 63.7;
        const pozitie_orizontala l = calculeaza_pozitiile(obs, jd, deltat, memorie).luna;
        const vector3 geo = pozitie_aparenta_luna(jd + deltat / 86400.0);
        const double dgeo = norma(geo);
        const double z = l.distzenit * M_PI / 180.0;
        EXPECT_NEAR(std::sqrt(l.dist * l.dist + rho * rho + 2.0 * l.dist * rho * std::cos(z)), dgeo, 0.5) << ora;
        // Geocentric zenith distance from the same vector seen from the geocentre.
        const double zgeo = orizontale_din_vector(geo, obs, timp_sideral_aparent(jd, jd + deltat / 86400.0)).distzenit;
        const double paralaxa = std::asin(rho / dgeo * std::sin(z)) * 180.0 / M_PI;
        EXPECT_NEAR(l.distzenit - zgeo, paralaxa, 2.0 * secundearc) << ora;
        paralaxamaxima = std::max(paralaxamaxima, l.distzenit - zgeo);
    }
    EXPECT_GT(paralaxamaxima, 0.9);  // degrees: the Moon was near the horizon at some hour
}

// The interpolated Moon reproduces the full series, across node boundaries.
TEST(efemeride, luna_interpolata_ca_seria_completa) {
    memorie_luna memorie = memorie_luna_goala();
    double eroaremaxima = 0.0;
    for (int i = 0; i < 60; ++i) {
        const double jde = 2459877.5 + i * 0.0137 + (i % 3 == 0 ? 0.0 : 1.0 / 24.0 * (i % 7));
        const vector3 a = pozitie_geometrica_luna(jde);
        const vector3 b = pozitie_geometrica_luna_interpolata(jde, memorie);
        eroaremaxima = std::max(eroaremaxima, norma(vector3{a.x - b.x, a.y - b.y, a.z - b.z}));
    }
    std::printf("cea mai mare eroare de interpolare: %.2e km (toleranta 1e-3 km)\n", eroaremaxima);
    EXPECT_LT(eroaremaxima, 1e-3);
}

// The places of an instant do not depend on what was computed before it.
TEST(efemeride, aceleasi_pozitii_indiferent_de_istoric) {
    const observator obs{40.42, -3.70, 657.0};
    const double jd = 2453646.83;
    memorie_luna goala = memorie_luna_goala();
    const pozitii a = calculeaza_pozitiile(obs, jd, 64.8, goala);
    memorie_luna folosita = memorie_luna_goala();
    calculeaza_pozitiile(obs, jd - 0.07, 64.8, folosita);
    calculeaza_pozitiile(obs, jd + 3.0, 64.8, folosita);
    const pozitii b = calculeaza_pozitiile(obs, jd, 64.8, folosita);
    EXPECT_EQ(a.luna.distzenit, b.luna.distzenit);
    EXPECT_EQ(a.luna.azimut, b.luna.azimut);
    EXPECT_EQ(a.soare.distzenit, b.soare.distzenit);
    EXPECT_EQ(a.soare.azimut, b.soare.azimut);
}

// Delta T at the two eclipses with published circumstances (NASA used 63.7 s
// and 64.8 s) and at the 2022 one (69.2 s).
TEST(deltat, la_eclipsele_exemplelor) {
    EXPECT_NEAR(calculeaza_deltat(an_zecimal(2451401.9)), 63.7, 0.1);  // 1999-08-11
    EXPECT_NEAR(calculeaza_deltat(an_zecimal(2453646.9)), 64.8, 0.1);  // 2005-10-03
    EXPECT_NEAR(calculeaza_deltat(an_zecimal(2459877.9)), 69.2, 0.1);  // 2022-10-25
}

// Neighbouring pieces of the model meet: a mistyped coefficient shows as a
// jump of seconds or more where two polynomials (or the table) join.
TEST(deltat, continuu_la_imbinari) {
    for (double an : {1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0, 1961.0, 1970.0, 1986.0, 2005.0, 2024.0,
                      2050.0, 2150.0}) {
        const double inainte = calculeaza_deltat(an - 1e-6);
        const double dupa = calculeaza_deltat(an + 1e-6);
        EXPECT_NEAR(inainte, dupa, 1.0) << an;
    }
    EXPECT_NEAR(calculeaza_deltat(1900.0), -2.79, 0.1);
    EXPECT_NEAR(calculeaza_deltat(1975.0), 45.48, 0.01);
}

// Degrees, arcminutes and arcseconds, rounded to 1e-5" with the carry done.
TEST(formatare, unghi_sexagesimal_cu_transport) {
    struct caz {
        double grade;
        bool circular;
        std::int64_t g;
        int m;
        std::int64_t s;
    };
    const std::vector<caz> cazuri = {
        {12.5, false, 12, 30, 0},
        {29.999999999999, false, 30, 0, 0},
        {359.999999999999, true, 0, 0, 0},
        {359.999999999999, false, 360, 0, 0},
        {180.0, false, 180, 0, 0},
        {0.0, true, 0, 0, 0},
        {37.0 + 12.0 / 60.0 + 5.123454 / 3600.0, false, 37, 12, 512345},
        {120.0 + 3.0 / 60.0 + 59.999996 / 3600.0, true, 120, 4, 0},
    };
    for (const caz &c : cazuri) {
        const unghi_sexagesimal u = imparte_unghiul(c.grade, c.circular);
        EXPECT_EQ(u.grade, c.g) << c.grade;
        EXPECT_EQ(u.minute, c.m) << c.grade;
        EXPECT_EQ(u.secunde, c.s) << c.grade;
    }
}

// A record read back with the reader's own format gives the values written.
TEST(formatare, inregistrarea_citita_ca_de_program) {
    const pozitie_orizontala p{37.0 + 12.0 / 60.0 + 5.12345 / 3600.0, 359.99999999999, 0.0024571 * uatabel};
    const std::string linie = scrie_inregistrarea(moment("1999-12-31 23:59:59.9999"), p);
    ASSERT_GE(linie.size(), 2u);
    EXPECT_EQ(linie.substr(linie.size() - 2), "\r\n");
    unsigned an, zi, h, m, zg, zm, ag, am;
    char l1, l2, l3, c1, c2;
    double s, zs, as, dist;
    const int campuri = std::sscanf(linie.c_str(), "%u %c%c%c %u %u%c%u%c%lf %u%u%lf %u%u%lf %lf", &an, &l1, &l2, &l3,
                                    &zi, &h, &c1, &m, &c2, &s, &zg, &zm, &zs, &ag, &am, &as, &dist);
    ASSERT_EQ(campuri, 17) << linie;
    EXPECT_EQ(std::string({l1, l2, l3}), "Dec");
    EXPECT_EQ(an, 1999u);
    EXPECT_EQ(zi, 31u);
    EXPECT_EQ(h, 23u);
    EXPECT_EQ(m, 59u);
    EXPECT_EQ(c1, ':');
    EXPECT_DOUBLE_EQ(s, 59.9999);
    EXPECT_NEAR(zg + zm / 60.0 + zs / 3600.0, p.distzenit, 0.5e-5 * secundearc);
    EXPECT_EQ(ag + am / 60.0 + as / 3600.0, 0.0);
    EXPECT_NEAR(dist, 0.0024571, 1e-12);
}

// Instants: calendar carries, leap years, and what is refused.
TEST(timp, moment_si_calendar) {
    struct caz {
        const char *text;
        std::int64_t adaos;  // ticks added
        const char *asteptat;
    };
    const std::vector<caz> cazuri = {
        {"1999-12-31 23:59:59.9999", 1, "2000 Jan 01 00:00:00.0000"},
        {"2000-02-28 23:59:59.5", 5000, "2000 Feb 29 00:00:00.0000"},
        {"2100-02-28T23:59:59", 10000, "2100 Mar 01 00:00:00.0000"},
        {"1600-01-01 00:00:00", 0, "1600 Jan 01 00:00:00.0000"},
        {"2022-10-25 09:16:00", 59 * 10000 + 9999, "2022 Oct 25 09:16:59.9999"},
    };
    for (const caz &c : cazuri) {
        const std::string linie = scrie_inregistrarea(moment(c.text) + c.adaos, {0.0, 0.0, 0.0});
        EXPECT_EQ(linie.substr(0, 25), c.asteptat) << c.text;
    }
    EXPECT_DOUBLE_EQ(jd_din_tickuri(moment("2000-01-01 12:00:00")), 2451545.0);
    EXPECT_DOUBLE_EQ(jd_din_tickuri(moment("1600-01-01 00:00:00")), 2305447.5);
    for (const char *gresit : {"1900-02-29 00:00:00", "2023-02-29 12:00:00", "1999-08-11 24:00:00",
                               "1999-08-11 12:60:00", "1999-08-11 12:00:60", "1999-08-11 12:00:00.12345",
                               "1999-8-11 12:00:00", "1999-08-11", "1599-12-31 23:59:59", "2501-01-01 00:00:00",
                               "1999-08-11 12:00:00.", "1999-08-11 12:00:00 ", "abcd-08-11 12:00:00"}) {
        EXPECT_FALSE(citeste_momentul(gresit).has_value()) << gresit;
    }
}

TEST(timp, pasul) {
    EXPECT_EQ(citeste_pasul("1"), 10000);
    EXPECT_EQ(citeste_pasul("0.01"), 100);
    EXPECT_EQ(citeste_pasul("0.0001"), 1);
    EXPECT_EQ(citeste_pasul("60.5"), 605000);
    for (const char *gresit : {"0", "0.0000", "-1", "1e3", "0.00001", "", "abc", ".5", "1.", "1,5", " 1"}) {
        EXPECT_FALSE(citeste_pasul(gresit).has_value()) << gresit;
    }
}

// The header has 14 lines, each ended by CR LF, and names what the table is.
TEST(formatare, antet) {
    const descriere_tabel d{"Luna", {44.43, 26.10, 80.0}, moment("1999-08-11 09:30:00"), moment("1999-08-11 12:40:00"),
                            10000, 11401, false, 63.689};
    const std::vector<std::string> linii = scrie_antetul(d);
    ASSERT_EQ(linii.size(), static_cast<std::size_t>(liniiantet));
    std::string tot;
    for (const std::string &l : linii) {
        ASSERT_GE(l.size(), 2u);
        EXPECT_EQ(l.substr(l.size() - 2), "\r\n");
        EXPECT_EQ(l.find('\n'), l.size() - 1);
        tot += l;
    }
    for (const char *cuvant : {"Luna", "44.43", "26.10", "80.0 m", "UTC", "1.0000 s", "VSOP87", "ELP 2000-82B",
                               "Delta T", "topocentrice", "Fara refractie", "eclipsa-tabele"}) {
        EXPECT_NE(tot.find(cuvant), std::string::npos) << cuvant;
    }
}
