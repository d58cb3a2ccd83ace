#!/usr/bin/env python3
"""Accuracy of the refined circumstances on real tables from the generator.

For each eclipse: the program's refined contacts on a 1-second table give
where to look; 0.01-second tables of 40 s around each of them give the
reference, the crossing found there by an independent reading (the
geometry recomputed here, linear interpolation between the 0.01-s
records; the greatest eclipse as the vertex of a parabola through the
three records around the smallest separation). Then the program runs with
-j on tables of 1, 10, 60 and 600 s over the whole eclipse, and every
refined instant is compared with its reference.

usage: precizie.py GENERATOR PROGRAM WORKDIR
"""
import datetime
import json
import math
import os
import subprocess
import sys

AICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AICI, "..", "tabele"))
import contacte  # noqa: E402

ECLIPSE = [
    # name, latitude, longitude (east positive), height, start and end (UTC), kind
    ("1999-08-11 Bucuresti", 44.43, 26.10, 80, "1999-08-11 09:10:00", "1999-08-11 13:00:00", "totala"),
    ("2005-10-03 Madrid", 40.42, -3.70, 657, "2005-10-03 07:10:00", "2005-10-03 10:55:00", "inelara"),
    ("2024-04-08 Dallas", 32.78, -96.80, 140, "2024-04-08 17:00:00", "2024-04-08 20:30:00", "totala"),
]
# Step -> largest error allowed (s); offsets of the table's start (s), so that
# a coarse step falls differently on the contacts.
PASI = [(1, 0.05, [0]), (10, 0.5, [0, 3]), (60, 0.5, [0, 17]), (600, 5.0, [0, 217])]
FAZE = ["C1", "C2", "max", "C3", "C4"]
EPOCA = datetime.datetime(1970, 1, 1)


def genereaza(gen, loc, start, sfarsit, pas, folder):
    _, lat, lon, h = loc
    subprocess.run([gen, "--lat", str(lat), "--lon", str(lon), "--inaltime", str(h),
                    "--start", start, "--sfarsit", sfarsit, "--pas", str(pas), "--dir", folder],
                   check=True, stdout=subprocess.DEVNULL)


def ruleaza(prog, folder):
    p = subprocess.run([prog, "-j", os.path.join(folder, "soare.dat"), os.path.join(folder, "luna.dat")],
                       capture_output=True, check=True)
    return json.loads(p.stdout)


def momente(obiect):
    """Phase name -> datetime of the program's refined instants (unrounded),
    checked against the rounded text."""
    def data(o):
        t = EPOCA + datetime.timedelta(seconds=o["moment_s"])
        iso = datetime.datetime.strptime(o["moment_iso"], "%Y-%m-%dT%H:%M:%S.%fZ")
        assert abs((iso - t).total_seconds()) <= 0.05 + 1e-6, (o["moment_iso"], t)
        return t
    rez = {c["nume"]: data(c) for c in obiect["contacte"]}
    rez["max"] = data(obiect["maxim"])
    return rez


def text_utc(t):
    return t.strftime("%Y-%m-%d %H:%M:%S.") + "%04d" % (t.microsecond // 100)


def varful_celor_mai_mici_patrate(puncte):
    """The vertex of the least-squares parabola y = a x^2 + b x + c."""
    s = [sum(x ** n for x, _ in puncte) for n in range(5)]
    t = [sum(y * x ** n for x, y in puncte) for n in range(3)]
    # Normal equations, solved by Cramer's rule.
    m = [[s[4], s[3], s[2]], [s[3], s[2], s[1]], [s[2], s[1], s[0]]]

    def det(a):
        return (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
                + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))
    d = det(m)
    a = det([[t[2], m[0][1], m[0][2]], [t[1], m[1][1], m[1][2]], [t[0], m[2][1], m[2][2]]]) / d
    b = det([[m[0][0], t[2], m[0][2]], [m[1][0], t[1], m[1][2]], [m[2][0], t[0], m[2][2]]]) / d
    return -b / (2 * a)


def referinta(gen, loc, faza, aproape, folder):
    """The instant of `faza` on a 0.01-s table of 40 s around `aproape`, and
    for a contact its V angle (degrees)."""
    start = aproape - datetime.timedelta(seconds=20)
    genereaza(gen, loc, text_utc(start), text_utc(start + datetime.timedelta(seconds=40)), 0.01, folder)
    soare = contacte.citeste_tabelul(os.path.join(folder, "soare.dat"))
    luna = contacte.citeste_tabelul(os.path.join(folder, "luna.dat"))
    valori = []
    for k, (s, l) in enumerate(zip(soare, luna)):
        ss = math.degrees(math.atan(contacte.RAZASOARE / (contacte.UA * s[3])))
        sl = math.degrees(math.atan(contacte.RAZALUNA / (contacte.UA * l[3])))
        sep = contacte.separatie(s[1], s[2], l[1], l[2])
        valori.append((k * 0.01, sep, ss, sl))
    if faza == "max":
        # sep^2 is nearly quadratic in time; the positions' last digits make
        # it noisy at 0.01 s, so the vertex is that of the least-squares
        # parabola over 3 s on each side of the smallest sampled separation.
        k = min(range(len(valori)), key=lambda i: valori[i][1])
        assert 300 <= k < len(valori) - 300, "the smallest separation is near the window's edge"
        return start + datetime.timedelta(seconds=varful_celor_mai_mici_patrate(
            [(valori[i][0] - valori[k][0], valori[i][1] ** 2) for i in range(k - 300, k + 301)]) + valori[k][0]), None
    exterior = faza in ("C1", "C4")
    dif = [(t, sep - (ss + sl if exterior else abs(ss - sl))) for t, sep, ss, sl in valori]
    treceri = [k for k in range(len(dif) - 1) if (dif[k][1] < 0) != (dif[k + 1][1] < 0)]
    assert len(treceri) == 1, f"{faza}: {len(treceri)} crossings in the 0.01-s window"
    k = treceri[0]
    (ta, fa), (tb, fb) = dif[k], dif[k + 1]
    x = (ta + (tb - ta) * fa / (fa - fb) - ta) / (tb - ta)
    # The V angle there, from the bearing of the Moon seen from the Sun on
    # the sphere of altitude and azimuth (clockwise as seen from below, from
    # the zenith toward the greater azimuths): V is its opposite. The point
    # of an interior contact of a total phase is opposite the Moon.
    def pe_drum(corp):
        return [corp[k][i] + x * (corp[k + 1][i] - corp[k][i]) for i in (1, 2)]
    (zs, az_s), (zl, az_l) = pe_drum(soare), pe_drum(luna)
    h1, h2, dl = math.radians(90 - zs), math.radians(90 - zl), math.radians(az_l - az_s)
    directie = math.degrees(math.atan2(math.sin(dl) * math.cos(h2),
                                       math.cos(h1) * math.sin(h2) - math.sin(h1) * math.cos(h2) * math.cos(dl)))
    v = -directie + (180.0 if not exterior and valori[k][3] > valori[k][2] else 0.0)
    return start + datetime.timedelta(seconds=ta + x * (tb - ta)), v % 360.0


def main():
    gen, prog, lucru = sys.argv[1:4]
    os.makedirs(lucru, exist_ok=True)
    greseli = []
    maxime = {}
    for nume, lat, lon, h, start, sfarsit, tip in ECLIPSE:
        loc = (nume, lat, lon, h)
        folder = os.path.join(lucru, "pas1")
        genereaza(gen, loc, start, sfarsit, 1, folder)
        grosier = ruleaza(prog, folder)
        if grosier["tip"] != tip:
            greseli.append(f"{nume}: kind {grosier['tip']}, expected {tip}")
            continue
        ref, refv = {}, {}
        for f, t in momente(grosier).items():
            ref[f], refv[f] = referinta(gen, loc, f, t, os.path.join(lucru, "ref"))
        print(f"{nume}: reference " + ", ".join(f"{f} {ref[f].strftime('%H:%M:%S.%f')[:-4]}" for f in FAZE) +
              "; V " + ", ".join(f"{f} {refv[f]:.1f}" for f in FAZE if refv[f] is not None))
        t0 = datetime.datetime.strptime(start, "%Y-%m-%d %H:%M:%S")
        for pas, limita, decalaje in PASI:
            for decalaj in decalaje:
                folder = os.path.join(lucru, f"pas{pas}_{decalaj}")
                genereaza(gen, loc, text_utc(t0 + datetime.timedelta(seconds=decalaj)), sfarsit, pas, folder)
                rezultat = ruleaza(prog, folder)
                if rezultat["tip"] != tip:
                    greseli.append(f"{nume}, step {pas} s: kind {rezultat['tip']}, expected {tip}")
                    continue
                gasite = momente(rezultat)
                erori = {f: (gasite[f] - ref[f]).total_seconds() for f in FAZE}
                for f in FAZE:
                    if abs(erori[f]) > limita:
                        greseli.append(f"{nume}, step {pas} s (+{decalaj} s): {f} off by {erori[f]:+.3f} s")
                    maxime[pas] = max(maxime.get(pas, 0.0), abs(erori[f]))
                for c in rezultat["contacte"]:
                    eroarev = (c["unghi_v"] - refv[c["nume"]] + 180.0) % 360.0 - 180.0
                    if abs(eroarev) > 0.05:
                        greseli.append(f"{nume}, step {pas} s (+{decalaj} s): V of {c['nume']} "
                                       f"{c['unghi_v']:.3f}, reference {refv[c['nume']]:.3f}")
                print(f"  step {pas:4d} s +{decalaj:3d} s: " +
                      "  ".join(f"{f} {erori[f]:+8.4f}" for f in FAZE) +
                      f"  magnitude {rezultat['maxim']['magnitudine']:.5f}"
                      f"  obscuration {rezultat['maxim']['acoperire']:.5f}")
    limite = {pas: limita for pas, limita, _ in PASI}
    print("worst error per step: " + ", ".join(f"{p} s: {e:.4f} s (tolerance {limite[p]} s)"
                                               for p, e in sorted(maxime.items())))
    for g in greseli:
        print("FAIL", g)
    return 1 if greseli else 0


if __name__ == "__main__":
    sys.exit(main())
