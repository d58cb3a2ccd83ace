#!/usr/bin/env python3
"""Writes the small synthetic table pairs used by the end-to-end tests.

The Sun climbs slowly; the Moon passes it in a straight line at 0.5
arcminute per record, with a chosen closest distance and a chosen
distance from the observer (so a chosen size against the Sun's). One
record a minute keeps the files small while each difference still moves
by less than one arcminute per record.

Run from this folder: python3 genereaza.py
"""
import math

HEADER = [
    "Tabel sintetic pentru testele programului eclipsa",
    "Corp: {corp}",
    "Loc: fictiv",
    "Scara de timp: fictiva",
    "Pas: 60 s",
    "Geometrie: Luna trece in linie dreapta pe langa Soare",
    "Distanta minima a centrelor: {minim} minute de arc",
    "Fara refractie",
    "",
    "  an luna zi  ora:min:sec    dist. zenitala   azimut       distanta (UA)",
    "                             grd min sec      grd min sec",
    "-------------------------------------------------------------------------",
    "",
    "-------------------------------------------------------------------------",
]
assert len(HEADER) == 14


def dms(deg):
    d = int(deg)
    rest = (deg - d) * 60.0
    m = int(rest)
    s = (rest - m) * 60.0
    s = round(s, 4)
    if s >= 60.0:
        s -= 60.0
        m += 1
    if m >= 60:
        m -= 60
        d += 1
    return d, m, s


def table(name, minim, distluna, start_s, records, sep=" ", crlf=True, month="Apr", day="08"):
    eol = "\r\n" if crlf else "\n"
    sun, moon = [], []
    for k in range(records):
        t = start_s + 60.0 * k
        h, rest = divmod(t, 3600.0)
        m, s = divmod(rest, 60.0)
        zsun = 50.0 + 0.004 * k
        asun = 200.0 + 0.01 * k
        dsun = 1.0167
        dx = (-45.0 + 0.5 * k) / 60.0       # along the almucantar, degrees of arc
        dy = minim / 60.0                   # along the vertical
        zmoon = zsun + dy
        amoon = asun + dx / math.sin(math.radians(zsun))
        stamp = f"2024{sep}{month}{sep}{day}{sep}{int(h):02d}:{int(m):02d}:{s:05.2f}"
        for rows, z, a, dist in ((sun, zsun, asun, dsun), (moon, zmoon, amoon, distluna)):
            zd, zm, zs = dms(z)
            ad, am, as_ = dms(a)
            rows.append(f"{stamp}{sep}{zd:3d} {zm:02d} {zs:07.4f}{sep}{ad:3d} {am:02d} {as_:07.4f}{sep}{dist:.9f}")
    for body, rows in (("soare", sun), ("luna", moon)):
        text = eol.join(h.format(corp=body, minim=minim) for h in HEADER) + eol
        text += eol.join(rows) + eol
        with open(f"{name}/{body}.dat", "w", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    import os
    for d in ("totala", "inelara", "partiala", "fara_eclipsa"):
        os.makedirs(d, exist_ok=True)
    # Moon 16.6' against a Sun of 15.7': total.
    table("totala", 0.2, 0.00240, 10 * 3600 + 40 * 60 + 2.0, 181)
    # Moon 15.1': annular; seconds just under 60 print as 60.0.
    table("inelara", 0.0, 0.00265, 8 * 3600 + 59.96, 181, sep="\t")
    # A closest distance of 20' against radii summing to 32': partial.
    table("partiala", 20.0, 0.00250, 12 * 3600 + 30.25, 181, crlf=False)
    # 40': the disks never touch.
    table("fara_eclipsa", 40.0, 0.00250, 15 * 3600, 181)
