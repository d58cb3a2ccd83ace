"""The search --cauta of eclipsa-tabele: the first eclipse seen from places
picked for their known eclipses (total, annular, partial; at sunrise and at
sunset), the list of those seen from Bucharest, a grazing eclipse at the edge
of the penumbra, and the tables written with --dir, on which the eclipse
program's own refinement (-j) must give the same instants and kind; and,
without a place, the list of every solar eclipse of 2001-2030 against NASA's.

Usage: verifica_cautarea.py GENERATOR ECLIPSA FOLDER_TEMPORAR"""

import json
import os
import shutil
import subprocess
import sys

GENERATOR, ECLIPSA, TMP = sys.argv[1:4]
TOLERANTA = 0.05  # s: the search refines from 60-s records, eclipsa from 1-s ones

esecuri = []


def verifica(conditie, descriere):
    if not conditie:
        esecuri.append(descriere)
        print("ESEC:", descriere)


def cauta(loc, de, pana=None, dir_=None):
    lat, lon, h = loc
    a = [GENERATOR, "--lat", str(lat), "--lon", str(lon), "--inaltime", str(h), "--cauta", de, "-j"]
    if pana:
        a += ["--pana-la", pana]
    if dir_:
        a += ["--dir", dir_]
    r = subprocess.run(a, capture_output=True, text=True)
    verifica(r.returncode == 0 and r.stderr == "", "%s: cod %d %r" % (a, r.returncode, r.stderr))
    return json.loads(r.stdout) if r.returncode == 0 else []


def momente(o):
    c = {x["nume"]: x["moment_s"] for x in o["contacte"]}
    return c.get("C1"), o["maxim"]["moment_s"], c.get("C4")


BUCURESTI = (44.43, 26.10, 80)
# (name, place, --cauta, date found, kind, start below the horizon, end below)
CAZURI = [
    ("Bucuresti 1999", BUCURESTI, "1999-01-01", "1999-08-11", "totala", False, False),
    ("Madrid 2005", (40.42, -3.70, 657), "2005-01-01", "2005-10-03", "inelara", False, False),
    ("Dallas 2024", (32.78, -96.80, 140), "2024-01-01", "2024-04-08", "totala", False, False),
    ("Nashville 2017", (36.16, -86.78, 180), "2017-01-01", "2017-08-21", "totala", False, False),
    ("Luxor 2027", (25.69, 32.64, 80), "2027-01-01", "2027-08-02", "totala", False, False),
    # Sunrise: the partial eclipse rising over Toronto; sunset: the total one
    # setting over Valencia; the annular eclipse of 2003, partial and rising
    # over Bucharest.
    ("Toronto 2021", (43.65, -79.38, 80), "2021-01-01", "2021-06-10", "partiala", True, False),
    ("Valencia 2026", (39.47, -0.38, 10), "2026-01-01", "2026-08-12", "totala", False, True),
    ("Bucuresti 2003", BUCURESTI, "2003-01-01", "2003-05-31", "partiala", True, False),
]

shutil.rmtree(TMP, ignore_errors=True)
os.makedirs(TMP)
for nume, loc, de, data, tip, inceput, sfarsit in CAZURI:
    folder = os.path.join(TMP, nume.replace(" ", "_"))
    gasite = cauta(loc, de, dir_=folder)
    if len(gasite) != 1:
        verifica(False, "%s: %d eclipse" % (nume, len(gasite)))
        continue
    o = gasite[0]
    verifica((o["data"], o["tip"], o["inceput_sub_orizont"], o["sfarsit_sub_orizont"]) ==
             (data, tip, inceput, sfarsit), "%s: %s" % (nume, o))
    p = subprocess.run([ECLIPSA, "-j", os.path.join(folder, "soare.dat"), os.path.join(folder, "luna.dat")],
                       capture_output=True, stdin=subprocess.DEVNULL)
    verifica(p.returncode == 0, "%s: eclipsa -j cod %d %r" % (nume, p.returncode, p.stderr))
    if p.returncode != 0:
        continue
    e = json.loads(p.stdout)
    diferente = [abs(a - b) for a, b in zip(momente(o), momente(e))]
    cea_mai_mare = max(diferente)
    print("%-15s %s %-9s C1 %s  fata de eclipsa -j: %.4f s (toleranta %.2f s)"
          % (nume, o["data"], o["tip"], o["contacte"][0]["moment_iso"], cea_mai_mare, TOLERANTA))
    verifica(e["tip"] == o["tip"] and cea_mai_mare <= TOLERANTA, "%s: %s fata de %s" % (nume, o, e))
    verifica(abs(e["maxim"]["acoperire"] - o["acoperire"]) < 1e-4, "%s: acoperirea" % nume)

# Every eclipse seen from Bucharest in 2001-2030 that is known there, and
# none of those seen only elsewhere.
date = [o["data"] for o in cauta(BUCURESTI, "2001-01-01", "2030-12-31")]
print("Bucuresti 2001-2030:", " ".join(date))
for d in ("2003-05-31", "2005-10-03", "2006-03-29", "2011-01-04", "2015-03-20", "2022-10-25", "2027-08-02"):
    verifica(d in date, "Bucuresti: lipseste %s" % d)
for d in ("2017-08-21", "2024-04-08", "2009-07-22", "2019-07-02", "2023-04-20"):
    verifica(d not in date, "Bucuresti: %s nu se vede de acolo" % d)

# A grazing eclipse: along the meridian 30 E the southern edge of the
# penumbra of 2022 October 25 is found by halving; the last latitude with an
# eclipse has an obscuration below 1e-4 (so no eclipse of 1e-4 or more is
# missed there), and the eclipse program on a 10-s table of the day, just
# beyond it, finds no eclipse at all.
sud, nord = -10.0, 30.0
ultima = None
for _ in range(16):
    mijloc = (sud + nord) / 2
    g = cauta((mijloc, 30.0, 0), "2022-10-25", "2022-10-25T23:59Z")
    if g:
        nord, ultima = mijloc, g[0]
    else:
        sud = mijloc
verifica(ultima is not None, "razant: nicio eclipsa la nord de %.4f" % nord)
if ultima is not None:
    print("razant: marginea la %.5f N, acoperirea %.2e (se cere < 1e-4), magnitudinea %.5f"
          % (nord, ultima["acoperire"], ultima["magnitudine"]))
    verifica(ultima["acoperire"] < 1e-4, "razant: acoperirea %g la margine" % ultima["acoperire"])
    folder = os.path.join(TMP, "razant")
    subprocess.run([GENERATOR, "--lat", "%.6f" % (sud - 0.01), "--lon", "30", "--start", "2022-10-25 06:00",
                    "--sfarsit", "2022-10-25 16:00", "--pas", "10", "--dir", folder],
                   check=True, stdout=subprocess.DEVNULL)
    p = subprocess.run([ECLIPSA, "-j", os.path.join(folder, "soare.dat"), os.path.join(folder, "luna.dat")],
                       capture_output=True, stdin=subprocess.DEVNULL)
    verifica(json.loads(p.stdout)["tip"] == "fara eclipsa", "razant: dincolo de margine %s" % p.stdout[:200])

# Without a place: every solar eclipse on the Earth in 2001-2030, against
# NASA's catalogue (the date of the greatest eclipse and the kind: P, A, T,
# H), and the published gamma of a few.
NASA = """
2001-06-21 T  2001-12-14 A  2002-06-10 A  2002-12-04 T  2003-05-31 A  2003-11-23 T
2004-04-19 P  2004-10-14 P  2005-04-08 H  2005-10-03 A  2006-03-29 T  2006-09-22 A
2007-03-19 P  2007-09-11 P  2008-02-07 A  2008-08-01 T  2009-01-26 A  2009-07-22 T
2010-01-15 A  2010-07-11 T  2011-01-04 P  2011-06-01 P  2011-07-01 P  2011-11-25 P
2012-05-20 A  2012-11-13 T  2013-05-10 A  2013-11-03 H  2014-04-29 A  2014-10-23 P
2015-03-20 T  2015-09-13 P  2016-03-09 T  2016-09-01 A  2017-02-26 A  2017-08-21 T
2018-02-15 P  2018-07-13 P  2018-08-11 P  2019-01-06 P  2019-07-02 T  2019-12-26 A
2020-06-21 A  2020-12-14 T  2021-06-10 A  2021-12-04 T  2022-04-30 P  2022-10-25 P
2023-04-20 H  2023-10-14 A  2024-04-08 T  2024-10-02 A  2025-03-29 P  2025-09-21 P
2026-02-17 A  2026-08-12 T  2027-02-06 A  2027-08-02 T  2028-01-26 A  2028-07-22 T
2029-01-14 P  2029-06-12 P  2029-07-11 P  2029-12-05 P  2030-06-01 A  2030-11-25 T
""".split()
NASA = list(zip(NASA[0::2], NASA[1::2]))
GAMMA = {"2014-04-29": -1.0000, "2017-08-21": 0.4367, "2024-04-08": 0.3431, "2026-08-12": 0.8977,
         "2027-08-02": 0.1421}
TIPURI = {"partiala": "P", "inelara": "A", "totala": "T", "hibrida": "H"}
r = subprocess.run([GENERATOR, "--cauta", "2001-01-01", "--pana-la", "2030-12-31", "-j"], capture_output=True, text=True)
globale = json.loads(r.stdout) if r.returncode == 0 else []
noi = [(o["data"], TIPURI[o["tip"]]) for o in globale]
lipsa = [e for e in NASA if e not in noi]
in_plus = [e for e in noi if e not in NASA]
print("2001-2030, fara loc: %d eclipse, NASA %d; lipsa %s, in plus %s" % (len(noi), len(NASA), lipsa, in_plus))
verifica(not lipsa and not in_plus, "lista globala fata de NASA")
for o in globale:
    if o["data"] in GAMMA:
        print("  %s gamma %.4f, NASA %.4f (toleranta 0.0003)" % (o["data"], o["gamma"], GAMMA[o["data"]]))
        verifica(abs(o["gamma"] - GAMMA[o["data"]]) <= 0.0003, "gamma %s" % o["data"])

print("%d verificari esuate" % len(esecuri))
sys.exit(1 if esecuri else 0)
