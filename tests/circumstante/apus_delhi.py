#!/usr/bin/env python3
"""A real sunset inside an eclipse: the partial eclipse of 25 October 2022
seen from Delhi, where the Sun set before the eclipse ended. Tables from
the generator; the program's -j report must give a partial eclipse, the
sunset in its partial phase, C1 above and C4 below the horizon, and the
sunset's instant within a few seconds of PyEphem's (Debian python3-ephem)
geometric sunset of the Sun's centre, with no refraction.

usage: apus_delhi.py GENERATOR PROGRAM WORKDIR
"""
import datetime
import json
import math
import os
import subprocess
import sys

import ephem

LAT, LON, H = 28.61, 77.21, 216
START, END = "2022-10-25 10:30:00", "2022-10-25 13:30:00"
TOLERANTA_S = 5.0


def main():
    gen, prog, lucru = sys.argv[1:4]
    os.makedirs(lucru, exist_ok=True)
    subprocess.run([gen, "--lat", str(LAT), "--lon", str(LON), "--inaltime", str(H), "--start", START,
                    "--sfarsit", END, "--pas", "10", "--dir", lucru], check=True, stdout=subprocess.DEVNULL)
    p = subprocess.run([prog, "-j", os.path.join(lucru, "soare.dat"), os.path.join(lucru, "luna.dat")],
                       capture_output=True, check=True)
    r = json.loads(p.stdout)
    greseli = []
    if r["tip"] != "partiala":
        greseli.append(f"kind {r['tip']}, expected partiala")
    apusuri = [o for o in r["rasarit_apus"] if o["fel"] == "apus"]
    if len(apusuri) != 1 or r["rasarit_apus"] != apusuri:
        greseli.append(f"expected one sunset and nothing else: {r['rasarit_apus']}")
    c = {x["nume"]: x for x in r["contacte"]}
    if not c["C1"]["vizibil"] or c["C4"]["vizibil"]:
        greseli.append(f"C1 must be visible and C4 not: {c['C1']['vizibil']}, {c['C4']['vizibil']}")
    if apusuri:
        a = apusuri[0]
        if a["faza"] != "faza partiala":
            greseli.append(f"phase at sunset: {a['faza']}")
        if not (c["C1"]["moment_s"] < a["moment_s"] < c["C4"]["moment_s"]):
            greseli.append("the sunset is not between C1 and C4")
        obs = ephem.Observer()
        obs.lat, obs.lon, obs.elevation = str(LAT), str(LON), H
        obs.pressure = 0
        obs.horizon = "0"
        obs.date = START.replace("-", "/")
        apus = obs.next_setting(ephem.Sun(), use_center=True).datetime()
        referinta = (apus - datetime.datetime(1970, 1, 1)).total_seconds()
        eroare = a["moment_s"] - referinta
        print(f"Delhi 2022-10-25: sunset {a['moment_iso']}, PyEphem {apus.isoformat()}Z: "
              f"{eroare:+.2f} s (tolerance {TOLERANTA_S} s); phase {a['faza']}, magnitude {a['magnitudine']:.4f}")
        if not math.isfinite(eroare) or abs(eroare) > TOLERANTA_S:
            greseli.append(f"sunset {eroare:+.2f} s from PyEphem's")
    for g in greseli:
        print("FAIL", g)
    return 1 if greseli else 0


if __name__ == "__main__":
    sys.exit(main())
