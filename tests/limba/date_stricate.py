#!/usr/bin/env python3
"""The generator's data it reads, damaged: copies of the DE405 table and of
the GSHHG coastlines, each spoiled in one way, and the error with its hint
that each gives, in English (--limba en) and in Romanian (by default), with
status 1; no Romanian word is left in the English.

usage: date_stricate.py GENERATOR DE405_FOLDER GSHHG_FOLDER
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

greseli = []


def verifica(nume, conditie, detalii=""):
    if not conditie:
        greseli.append(f"{nume}: {detalii!r}"[:3000])


def mediu():
    return {k: v for k, v in os.environ.items()
            if k not in ("LANG", "LANGUAGE", "ECLIPSA_LIMBA") and not k.startswith("LC_")}


def schimba(cale, f):
    with open(cale, "rb") as g:
        octeti = g.read()
    nou = f(octeti)
    assert nou is not None and nou != octeti, cale
    with open(cale, "wb") as g:
        g.write(nou)


def inlocuieste(octeti, ce, cu, al=0):
    """The `al`-th (from 0) occurrence of `ce` replaced by `cu`; None if it is not there."""
    p = octeti.find(ce)
    for _ in range(al):
        p = octeti.find(ce, p + 1) if p >= 0 else -1
    return None if p < 0 else octeti[:p] + cu + octeti[p + len(ce):]


def real(x, ordine):
    return struct.pack(ordine + "d", x)


def forma_tabloului(n):
    """The 12 bytes before each array of table.f0i: references, dimensions, length."""
    return struct.pack("<III", 1, 1, n)


def nc_clasic(variabile):
    """A classic netCDF file of int variables: {name: an int (a scalar) or a list}."""
    def nume(n):
        b = n.encode()
        return struct.pack(">i", len(b)) + b + b"\0" * (-len(b) % 4)

    siruri = [(n, len(v)) for n, v in variabile.items() if isinstance(v, list)]
    antet = b"CDF\x01" + struct.pack(">i", 0)
    antet += (struct.pack(">ii", 10, len(siruri)) + b"".join(
        nume("n_" + n) + struct.pack(">i", k) for n, k in siruri)) if siruri else bytes(8)
    antet += bytes(8)  # no global attributes
    date = [struct.pack(f">{len(v)}i", *v) for v in
            (x if isinstance(x, list) else [x] for x in variabile.values())]

    def lista(unde):
        if not variabile:
            return bytes(8)
        s = struct.pack(">ii", 11, len(variabile))
        for n, d in zip(variabile, date):
            dim = [i for i, (m, _) in enumerate(siruri) if m == n]
            s += nume(n) + struct.pack(">i", len(dim)) + b"".join(struct.pack(">i", i) for i in dim)
            s += bytes(8) + struct.pack(">iii", 4, len(d), unde)  # NC_INT, its size, its offset
            unde += len(d)
        return s

    return antet + lista(len(antet) + len(lista(0))) + b"".join(date)


SFAT_DE405_EN = (b"Install the package casacore-data-jpl-de405, give its folder with --jpl FOLDER, "
                 b"or choose the libnova series with --efemeride elp.\n")
SFAT_DE405_RO = (b"Instalati pachetul casacore-data-jpl-de405, dati folderul ei cu --jpl FOLDER sau "
                 b"alegeti seriile libnova cu --efemeride elp.\n")
ALTA_DE405_EN = (b"Reinstall the package casacore-data-jpl-de405 or give another folder with --jpl "
                 b"FOLDER; with --efemeride elp the positions come from the libnova series.\n")
ALTA_DE405_RO = (b"Reinstalati pachetul casacore-data-jpl-de405 sau dati alt folder cu --jpl FOLDER; "
                 b"cu --efemeride elp pozitiile vin din seriile libnova.\n")
SFAT_GSHHG_EN = (b"Install the package gmt-gshhg-low (apt-get install gmt-gshhg-low), or give "
                 b"--gshhg the folder holding binned_GSHHS_l.nc and binned_border_l.nc.\n")
SFAT_GSHHG_RO = (b"Instalati pachetul gmt-gshhg-low (apt-get install gmt-gshhg-low), sau dati cu "
                 b"--gshhg folderul cu binned_GSHHS_l.nc si binned_border_l.nc.\n")

# A DE405 copy spoiled in one way: (name, the damage, the English line and
# the Romanian one after "{d}/", the hints). `d` is the copy's folder; a
# line that is a pattern (re) stands for a computed number.
DE405 = [
    ("no folder", lambda d: shutil.rmtree(d),
     b"cannot read the JPL DE405 ephemeris: {d}/table.dat: no such file",
     b"nu pot citi efemerida JPL DE405: {d}/table.dat: fisierul nu exista",
     SFAT_DE405_EN, SFAT_DE405_RO),
    ("table.f0i a folder",
     lambda d: (os.remove(f"{d}/table.f0i"), os.mkdir(f"{d}/table.f0i")),
     b"cannot read the JPL DE405 ephemeris: {d}/table.f0i: not a regular file",
     b"nu pot citi efemerida JPL DE405: {d}/table.f0i: nu este un fisier obisnuit",
     SFAT_DE405_EN, SFAT_DE405_RO),
    ("something else", lambda d: [open(f"{d}/{f}", "wb").write(b"not a table")
                                  for f in ("table.dat", "table.f0", "table.f0i")],
     b"the JPL DE405 ephemeris is not the expected one: {d}/table.dat: does not begin as a "
     b"casacore table",
     b"efemerida JPL DE405 nu este cea asteptata: {d}/table.dat: nu incepe ca un tabel casacore",
     ALTA_DE405_EN, ALTA_DE405_RO),
    ("table.dat cut", lambda d: schimba(f"{d}/table.dat", lambda o: o[:-10]),
     b"the JPL DE405 ephemeris is not the expected one: {d}/table.dat: has 4875 bytes, its "
     b"header says 4885",
     b"efemerida JPL DE405 nu este cea asteptata: {d}/table.dat: are 4875 octeti, antetul "
     b"spune 4885",
     ALTA_DE405_EN, ALTA_DE405_RO),
    ("DE406", lambda d: schimba(f"{d}/table.dat", lambda o: inlocuieste(
        o, real(405.0, ">"), real(406.0, ">"))),
     b"the JPL DE405 ephemeris is not the expected one: {d}/table.dat: the keyword DENUM is "
     b"406, not between 405 and 405",
     b"efemerida JPL DE405 nu este cea asteptata: {d}/table.dat: cuvantul cheie DENUM este "
     b"406, nu intre 405 si 405",
     ALTA_DE405_EN, ALTA_DE405_RO),
    # Row 500 a day late: a gap after row 499.
    ("a gap", lambda d: schimba(f"{d}/table.f0", lambda o: inlocuieste(
        o, real(36912.0 + 32.0 * 500, "<"), real(36913.0 + 32.0 * 500, "<"))),
     b"the JPL DE405 ephemeris is not the expected one: {d}/table.f0: row 500 begins at MJD "
     b"52913.000000, not at 52912.000000 (the end of the one before)",
     b"efemerida JPL DE405 nu este cea asteptata: {d}/table.f0: randul 500 incepe la MJD "
     b"52913.000000, nu la 52912.000000 (sfarsitul celui dinainte)",
     ALTA_DE405_EN, ALTA_DE405_RO),
    ("a record of 1017 numbers", lambda d: schimba(f"{d}/table.f0i", lambda o: inlocuieste(
        o, forma_tabloului(1018), forma_tabloului(1017), 7)),
     b"the JPL DE405 ephemeris is not the expected one: {d}/table.f0i: record 7 has 1017 "
     b"numbers (dimensions: 1), not 1018 in one dimension",
     b"efemerida JPL DE405 nu este cea asteptata: {d}/table.f0i: inregistrarea 7 are 1017 "
     b"numere in 1 dimensiuni, nu 1018 intr-una",
     ALTA_DE405_EN, ALTA_DE405_RO),
    # Cut inside the last array, the length in its header made to match.
    ("table.f0i cut in an array", lambda d: schimba(f"{d}/table.f0i", lambda o: inlocuieste(
        o[:-4000], struct.pack("<Q", len(o)), struct.pack("<Q", len(o) - 4000))),
     b"the JPL DE405 ephemeris is not the expected one: {d}/table.f0i: record 1142: ends "
     b"before byte 9322893 (it has 9322892)",
     b"efemerida JPL DE405 nu este cea asteptata: {d}/table.f0i: inregistrarea 1142: se "
     b"termina inainte de octetul 9322893 (are 9322892)",
     ALTA_DE405_EN, ALTA_DE405_RO),
    # A ratio still plausible, but not DE405's: JPL's geocentric Sun of 2005 shows it.
    ("EMRAT changed", lambda d: schimba(f"{d}/table.dat", lambda o: inlocuieste(
        o, real(81.30056, ">"), real(81.31056, ">"))),
     re.compile(rb"the JPL DE405 ephemeris is not the expected one: \{d\}: gives -0\.\d{13} "
                rb"instead of -0\.0131381198296, the value JPL publishes \(testpo\.405: "
                rb"\"405  2005\.08\.01 2453583\.5 11  3  4\"\)"),
     re.compile(rb"efemerida JPL DE405 nu este cea asteptata: \{d\}: da -0\.\d{13} in loc de "
                rb"-0\.0131381198296, valoarea publicata de JPL \(testpo\.405: "
                rb"\"405  2005\.08\.01 2453583\.5 11  3  4\"\)"),
     ALTA_DE405_EN, ALTA_DE405_RO),
]

# The shoreline file replaced: (name, its bytes or None for no folder, the
# English and Romanian text after the file's name).
GRILA = {"Bin_size_in_minutes": 7, "N_bins_in_360_longitude_range": 1,
         "N_bins_in_180_degree_latitude_range": 1, "N_bins_in_file": 1}
GSHHG = [
    ("no folder", None, b"no such file", b"fisierul nu exista"),
    ("not netCDF", b"x" * 4096,
     b"the file is not a whole netCDF file (NetCDF: Unknown file format)",
     b"fisierul nu este un netCDF intreg (NetCDF: Unknown file format)"),
    ("no variables", nc_clasic({}),
     b"the file is damaged: the variable Bin_size_in_minutes is missing",
     b"fisierul este stricat: lipseste variabila Bin_size_in_minutes"),
    ("a count of two values", nc_clasic({"Bin_size_in_minutes": [10, 10]}),
     b"the file is damaged: the variable Bin_size_in_minutes has 2 values instead of 1",
     b"fisierul este stricat: variabila Bin_size_in_minutes are 2 valori in loc de 1"),
    ("a count out of range", nc_clasic({"Bin_size_in_minutes": 0}),
     b"the file is damaged: Bin_size_in_minutes = 0, outside the range 1 .. 10800",
     b"fisierul este stricat: Bin_size_in_minutes = 0, in afara intervalului 1 .. 10800"),
    ("bins not covering the globe", nc_clasic(GRILA),
     b"the file is damaged: the grid of bins does not cover the globe (1 x 1 bins of 7', 1 in all)",
     b"fisierul este stricat: grila binurilor nu acopera globul (1 x 1 binuri de 7', 1 in total)"),
]

ROMANA = [b" nu ", b" si ", b" sau ", b" este ", b" din ", b"fisier", b"tabel", b"folderul",
          b"lipseste", b"stricat", b"octet", b"variabila", b"cuvant"]


def main():
    prog, de405, gshhg = sys.argv[1:4]
    engleza = []

    def ruleaza(argumente, limba):
        return subprocess.run([prog, "--limba", limba, *argumente], capture_output=True,
                              stdin=subprocess.DEVNULL, env=mediu())

    def potriveste(nume, p, prima, sfat, d):
        if isinstance(prima, bytes):
            bine = p.stderr == b"eclipsa-tabele: " + prima.replace(b"{d}", d) + b"\n" + sfat
        else:
            linii = p.stderr.split(b"\n", 1)
            bine = (linii[0].startswith(b"eclipsa-tabele: ") and len(linii) == 2
                    and prima.fullmatch(linii[0][16:].replace(d, b"{d}")) is not None
                    and linii[1] == sfat)
        verifica(nume, (p.returncode, p.stdout, bine) == (1, b"", True), (p.returncode, p.stderr))

    with tempfile.TemporaryDirectory() as lucru:
        iesire = os.path.join(lucru, "out")
        for i, (nume, strica, en, ro, sfat_en, sfat_ro) in enumerate(DE405):
            d = os.path.join(lucru, f"de405-{i}")
            shutil.copytree(de405, d, ignore=shutil.ignore_patterns("*.lock"))
            strica(d)
            for limba, prima, sfat in (("en", en, sfat_en), ("ro", ro, sfat_ro)):
                p = ruleaza(["--lat", "44.43", "--lon", "26.10", "--start", "1999-08-11 09:30:00",
                             "--sfarsit", "1999-08-11 09:30:09", "--jpl", d, "--dir", iesire], limba)
                potriveste(f"DE405 {nume} ({limba})", p, prima, sfat, d.encode())
                if limba == "en":
                    engleza.append((nume, p.stderr.replace(d.encode(), b"")))
        verifica("DE405: no tables written", not os.path.exists(iesire))

        # The map's coastlines: the module reads them, the generator says it.
        if not os.path.exists(os.path.join(gshhg, "binned_border_l.nc")):
            print("SKIP the coastlines: gmt-gshhg-low is not installed")
        else:
            for i, (nume, octeti, en, ro) in enumerate(GSHHG):
                d = os.path.join(lucru, f"gshhg-{i}")
                if octeti is not None:
                    os.mkdir(d)
                    shutil.copy(os.path.join(gshhg, "binned_border_l.nc"), d)
                    with open(os.path.join(d, "binned_GSHHS_l.nc"), "wb") as f:
                        f.write(octeti)
                harta = os.path.join(lucru, "harta.svg")
                for limba, text, inainte, sfat in (
                        ("en", en, b"cannot read the coastlines from", SFAT_GSHHG_EN),
                        ("ro", ro, b"nu pot citi liniile tarmului din", SFAT_GSHHG_RO)):
                    p = ruleaza(["--eclipsa", "2026-08-12", "--harta", harta, "--gshhg", d], limba)
                    if p.returncode != 0 and b"eclipsa_harta.so" in p.stderr:
                        print("SKIP the coastlines: no map module:", p.stderr.decode())
                        break
                    potriveste(f"GSHHG {nume} ({limba})", p,
                               inainte + b" {d}/binned_GSHHS_l.nc: " + text, sfat, d.encode())
                    if limba == "en":
                        engleza.append((nume, p.stderr.replace(d.encode(), b"")))
                verifica(f"GSHHG {nume}: no map written", not os.path.exists(harta))

    for nume, text in engleza:
        fara_nume = text.replace(b"eclipsa-tabele", b"")
        verifica(f"no Romanian in the English ({nume})",
                 not any(c in fara_nume.lower() for c in ROMANA), text)
    verifica("every case ran in English", len(engleza) >= len(DE405), len(engleza))

    for g in greseli:
        print("FAIL", g)
    print(f"{len(engleza)} English errors, {len(greseli)} failures")
    return 1 if greseli else 0


if __name__ == "__main__":
    sys.exit(main())
