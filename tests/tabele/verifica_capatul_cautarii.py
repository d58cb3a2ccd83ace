"""The end of the span of --cauta ... --pana-la: an eclipse is listed when
its maximum (without a place, the greatest eclipse) is at --pana-la or
before it, whichever side of --pana-la its new moon falls.

Four real eclipses, two whose maximum comes before the new moon (the
conjunction in longitude, from PyEphem) and two after it. For each, the
maximum from a search over the whole day, then --pana-la 4 minutes before
it (not listed) and 4 minutes after it (listed). When the maximum comes
first, the second --pana-la is still before the new moon; when it comes
after, the first is already after the new moon.

Usage: verifica_capatul_cautarii.py GENERATOR"""

import datetime
import json
import subprocess
import sys

import ephem

GENERATOR = sys.argv[1]
MADRID = ["--lat", "40.42", "--lon", "-3.70", "--inaltime", "657"]
PAS = 240  # s either side of the maximum

# (name, place, date)
ECLIPSE = [
    ("Madrid 2027-08-02 partiala", MADRID, "2027-08-02"),
    ("Madrid 2028-01-26 partiala", MADRID, "2028-01-26"),
    ("Pamant 2029-07-11 partiala", [], "2029-07-11"),
    ("Pamant 2029-06-12 partiala", [], "2029-06-12"),
]

esecuri = []


def verifica(conditie, descriere):
    if not conditie:
        esecuri.append(descriere)
        print("ESEC:", descriere)


def cauta(loc, de, pana):
    a = [GENERATOR] + loc + ["--cauta", de, "--pana-la", pana, "-j"]
    r = subprocess.run(a, capture_output=True, text=True)
    verifica(r.returncode == 0 and r.stderr == "", "%s: cod %d %r" % (a, r.returncode, r.stderr))
    return json.loads(r.stdout) if r.returncode == 0 else []


def maximul(o):
    return o["maxim"]["moment_s"] if "maxim" in o else o["maxim_s"]


def iso(s):
    return datetime.datetime.fromtimestamp(s, datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


for nume, loc, data in ECLIPSE:
    zi = datetime.date.fromisoformat(data)
    de = (zi - datetime.timedelta(days=1)).isoformat()
    gasite = cauta(loc, de, data)
    if [o["data"] for o in gasite] != [data]:
        verifica(False, "%s: in ziua ei %s" % (nume, [o["data"] for o in gasite]))
        continue
    m = maximul(gasite[0])
    n = ephem.next_new_moon(ephem.Date(zi - datetime.timedelta(days=1))).datetime()
    n = n.replace(tzinfo=datetime.timezone.utc).timestamp()
    print("%s: maximul %s, luna noua %s" % (nume, iso(m), iso(n)))
    # The case must straddle the new moon as described above, or it shows nothing.
    verifica(abs(m - n) > 2 * PAS, "%s: maximul prea aproape de luna noua" % nume)
    for pana, listata in ((int(m) - PAS, False), (int(m) + PAS, True)):
        date = [o["data"] for o in cauta(loc, de, iso(pana))]
        print("  --pana-la %s (luna noua %s): %s" % (iso(pana), "dupa" if n > pana else "inainte", date))
        verifica(date == ([data] if listata else []),
                 "%s: --pana-la %s, maximul %s: %s" % (nume, iso(pana), iso(m), date))

print("%d verificari esuate" % len(esecuri))
sys.exit(1 if esecuri else 0)
