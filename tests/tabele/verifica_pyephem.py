"""Cross-check of eclipsa-tabele against PyEphem (XEphem's libastro), an
independent ephemeris: apparent topocentric zenith distance and azimuth of the
Sun and the Moon, refraction off, and the observer-body distance.

The topocentric distance is checked two ways: against PyEphem's
earth_distance of a body computed for an Observer (which PyEphem makes
topocentric), and against one formed here from PyEphem's geocentric place and
distance (the body computed for the date alone) and the observer's geocentric
position (WGS84, apparent local sidereal time from PyEphem).  Both programs are given the
same Delta T: every other case passes PyEphem's with --deltat, the rest use
the generator's own model, which agrees with PyEphem's observed values to
about 0.1 s in these years (0.05" of lunar motion); the comparison measures
the ephemerides and the reductions, not the Delta T models.

Usage: verifica_pyephem.py EXECUTABIL FOLDER_TEMPORAR
Prints the largest differences against the tolerances; exits 1 if any is over."""

import datetime
import math
import os
import subprocess
import sys

import ephem

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import contacte  # noqa: E402

TOLERANTAUNGHI = 2.0    # arcseconds, both bodies
TOLERANTADIST = 10.0    # km, the Moon
UA = contacte.UA
AUPYEPHEM = 149597870.7  # km; PyEphem's distances are in IAU astronomical units

# (place, latitude, longitude east, height m, first instant UTC, step s, records)
CAZURI = [
    ("Bucuresti 1999", 44.43, 26.10, 80, "1999-08-11 09:30:00", 4500, 4),
    ("Madrid 2005", 40.42, -3.70, 657, "2005-10-03 07:30:00", 3700, 4),
    ("Bucuresti 2015", 44.43, 26.10, 80, "2015-03-20 06:00:00", 5000, 4),
    ("Quito", -0.18, -78.47, 2850, "1991-07-11 12:00:00", 9000, 4),
    ("Sydney", -33.87, 151.21, 40, "2012-11-13 17:00:00", 8000, 4),
    ("Tromso", 69.65, 18.96, 10, "2015-03-20 07:00:00", 7000, 4),
    ("Honolulu", 21.31, -157.86, 5, "1976-02-29 03:17:41.25", 13000, 4),
    ("Ushuaia", -54.80, -68.30, 30, "2019-07-02 14:00:00", 11000, 4),
    ("Everest", 27.99, 86.93, 8848, "2009-07-22 00:30:00", 6000, 4),
    ("Polul Sud", -90.0, 0.0, 2835, "2003-11-23 20:00:00", 21600, 4),
    ("Greenwich", 51.48, 0.0, 46, "1984-05-30 15:00:00", 10800, 4),
    ("Anchorage", 61.22, -149.90, 30, "2017-08-21 16:00:00", 10000, 4),
]

A_WGS84 = 6378.137
F_WGS84 = 1.0 / 298.257223563


def ruleaza_generatorul(executabil, folder, caz, deltat):
    """Runs the generator; `deltat` None leaves Delta T to its model."""
    _, lat, lon, h, start, pas, n = caz
    inceput = datetime.datetime.fromisoformat(start)
    sfarsit = inceput + datetime.timedelta(seconds=pas * (n - 1))
    comanda = [executabil, "--lat", str(lat), "--lon", str(lon), "--inaltime", str(h),
               "--start", start, "--sfarsit", sfarsit.strftime("%Y-%m-%d %H:%M:%S") + ".%04d" % (sfarsit.microsecond // 100),
               "--pas", str(pas), "--dir", folder]
    if deltat is not None:
        comanda += ["--deltat", "%.6f" % deltat]
    subprocess.run(comanda, check=True, stdout=subprocess.DEVNULL)
    return contacte.citeste_tabelul(os.path.join(folder, "soare.dat")), \
        contacte.citeste_tabelul(os.path.join(folder, "luna.dat"))


def vector_observator(lat, h, lst):
    fi = math.radians(lat)
    b2 = (1.0 - F_WGS84) ** 2
    c = 1.0 / math.sqrt(math.cos(fi) ** 2 + b2 * math.sin(fi) ** 2)
    rxy = (A_WGS84 * c + h / 1000.0) * math.cos(fi)
    rz = (A_WGS84 * b2 * c + h / 1000.0) * math.sin(fi)
    return (rxy * math.cos(lst), rxy * math.sin(lst), rz)


def distanta_topocentrica(corp, obs, lat, h):
    """Observer-body distance (km) from the body's geocentric place."""
    corp.compute(obs.date)
    r = corp.earth_distance * AUPYEPHEM
    geo = (r * math.cos(corp.g_dec) * math.cos(corp.g_ra),
           r * math.cos(corp.g_dec) * math.sin(corp.g_ra),
           r * math.sin(corp.g_dec))
    o = vector_observator(lat, h, float(obs.sidereal_time()))
    return math.sqrt(sum((g - v) ** 2 for g, v in zip(geo, o)))


def main():
    executabil, temporar = sys.argv[1], sys.argv[2]
    maxime = {"Soare": 0.0, "Luna": 0.0, "dist Soare": 0.0, "dist Luna": 0.0,
              "dist Soare geo": 0.0, "dist Luna geo": 0.0}
    unde = {}
    for i, caz in enumerate(CAZURI):
        nume, lat, lon, h, start, pas, n = caz
        inceput = datetime.datetime.fromisoformat(start)
        deltat = ephem.delta_t(ephem.Date(inceput)) if i % 2 == 0 else None
        folder = os.path.join(temporar, nume.replace(" ", "_"))
        soare, luna = ruleaza_generatorul(executabil, folder, caz, deltat)
        if len(soare) != n or len(luna) != n:
            print("%s: %d si %d inregistrari, nu %d" % (nume, len(soare), len(luna), n))
            return 1
        obs = ephem.Observer()
        obs.lat, obs.lon = str(lat), str(lon)
        obs.elevation = h
        obs.pressure = 0.0  # no refraction
        for k in range(n):
            obs.date = ephem.Date(inceput + datetime.timedelta(seconds=pas * k))
            for numecorp, corp, tabel in (("Soare", ephem.Sun(), soare), ("Luna", ephem.Moon(), luna)):
                corp.compute(obs)
                _, z, a, d = tabel[k]
                eroare = 3600.0 * contacte.separatie(z, a, 90.0 - math.degrees(corp.alt), math.degrees(corp.az))
                erori = {numecorp: eroare,
                         "dist " + numecorp: abs(d * UA - corp.earth_distance * AUPYEPHEM),
                         "dist %s geo" % numecorp: abs(d * UA - distanta_topocentrica(corp, obs, lat, h))}
                for cheie, valoare in erori.items():
                    if valoare >= maxime[cheie]:
                        maxime[cheie], unde[cheie] = valoare, "%s %s" % (nume, tabel[k][0])
    bine = True
    for cheie, toleranta, unitate in (("Soare", TOLERANTAUNGHI, '"'), ("Luna", TOLERANTAUNGHI, '"'),
                                      ("dist Luna", TOLERANTADIST, " km"), ("dist Luna geo", TOLERANTADIST, " km"),
                                      ("dist Soare", None, " km"), ("dist Soare geo", None, " km")):
        stare = "" if toleranta is None else (" <= %g%s ok" % (toleranta, unitate) if maxime[cheie] <= toleranta
                                               else " > %g%s DEPASIT" % (toleranta, unitate))
        print("%-14s cea mai mare diferenta %8.3f%s%s  (%s)" % (cheie, maxime[cheie], unitate, stare, unde[cheie]))
        if toleranta is not None and maxime[cheie] > toleranta:
            bine = False
    return 0 if bine else 1


if __name__ == "__main__":
    sys.exit(main())
