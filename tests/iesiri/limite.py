#!/usr/bin/env python3
"""Tables the picture and the series cannot describe, and their bounds.

Each absurd pair (two records 300 000 years apart, a seconds field of
1e300, times that go back under a month name not known, an angle out of
range) run with -i x.png, -i x.svg, --serie with --pas-serie 1 and --serie
alone: each must end within the time limit with status 1, the message
(the record's reason in the words -j gives it) and no file left. The runs
have a file size limit, so that a series written without a bound fails
instead of filling the disk. A series of just over 10 000 000 interpolated
rows is refused before a row is written; an unknown month leaves moment_utc
and moment_s empty in every row, and with --fus-orar the JSON keeps
"moment_local": null beside the other nulls.

usage: limite.py PROGRAM SANITIZED(0|1)
"""
import json
import os
import resource
import subprocess
import sys
import tempfile

AICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, AICI)
import tabele_sintetice  # noqa: E402

TIMP_MAXIM = 120  # seconds a run may take, sanitized builds included
FISIER_MAXIM = 32 << 20  # bytes any file of a run may reach
greseli = []

SFAT_TIMP = ("Verificati ora acelei inregistrari in ambele tabele: tabelele unei eclipse tin cateva ore "
             "(eclipsa-tabele --help).")
SFAT_UNGHI = "Verificati unghiurile acelei inregistrari in ambele tabele (eclipsa-tabele --help)."
SFAT_ORDINE = "Inregistrarile unui tabel trebuie sa urmeze ordinea timpului, fiecare dupa cea dinainte."


def verifica(nume, conditie, detalii=""):
    print(("ok   " if conditie else "FAIL ") + nume + (f": {detalii}" if detalii != "" and not conditie else ""))
    if not conditie:
        greseli.append(nume)


def ruleaza(prog, folder, argumente, sanitizat):
    def limite():
        resource.setrlimit(resource.RLIMIT_FSIZE, (FISIER_MAXIM, FISIER_MAXIM))
        if not sanitizat:  # the sanitizers reserve far more address space
            resource.setrlimit(resource.RLIMIT_AS, (2 << 30, 2 << 30))
    try:
        return subprocess.run([prog] + argumente, cwd=folder, capture_output=True, timeout=TIMP_MAXIM,
                              preexec_fn=limite)
    except subprocess.TimeoutExpired:
        return None


def inregistrari(folder, schimba):
    """Rewrites both tables' records (after the 14 header lines) through
    `schimba(linii)`, a list of byte lines without their line ends."""
    for nume in ("soare.dat", "luna.dat"):
        cale = os.path.join(folder, nume)
        with open(cale, "rb") as f:
            linii = f.read().split(b"\r\n")
        antet, corp = linii[:14], [l for l in linii[14:] if l]
        with open(cale, "wb") as f:
            f.write(b"\r\n".join(antet + schimba(nume, corp)) + b"\r\n")


def secunde(linie, text):
    """The record with its seconds field (the 4th, hh:mm:ss) replaced."""
    c = linie.split(b" ")
    h, m, _ = c[3].split(b":")
    c[3] = h + b":" + m + b":" + text
    return b" ".join(c)


def camp(linie, i, text):
    c = linie.split(b" ")
    c = [x for x in c if x]
    c[i] = text
    return b" ".join(c)


def pereche(lucru, nume, **argumente):
    folder = os.path.join(lucru, nume)
    tabele_sintetice.scrie(folder, **dict(tabele_sintetice.CAZURI["totala"], **argumente))
    return folder


def mesajul(cum, motiv, sfat):
    return (f"eclipsa: {cum}: {motiv}\n" + (f"{sfat}\n" if sfat else "")).encode()


def verifica_absurdele(prog, lucru, sanitizat):
    departe = pereche(lucru, "departe", inregistrari=2)
    # 9.5e12 s: some 301 000 years after the first record.
    inregistrari(departe, lambda n, r: [r[0], secunde(r[1], b"9500000000000.00")])
    enorm = pereche(lucru, "enorm", inregistrari=2)
    inregistrari(enorm, lambda n, r: [r[0], secunde(r[1], b"1e300")])
    inapoi = pereche(lucru, "inapoi", inregistrari=5)
    # With a month name it does not know, the source leaves the order of
    # the times to the writers.
    inregistrari(inapoi, lambda n, r: [l.replace(b" Jun ", b" Xyz ") for l in r[:3] + [r[1], r[0]]])
    zenit = pereche(lucru, "zenit", inregistrari=3)
    inregistrari(zenit, lambda n, r: [r[0], camp(r[1], 6, b"1e300") if n == "soare.dat" else r[1], r[2]])
    azimut = pereche(lucru, "azimut", inregistrari=3)
    inregistrari(azimut, lambda n, r: [r[0], r[1], camp(r[2], 9, b"1e20") if n == "luna.dat" else r[2]])

    timp2 = "momentul inregistrarii 2 este la peste 278 000 de ani de ziua primei inregistrari"
    unghi = "o distanta zenitala nu este intre 0 si 180 de grade sau un azimut intre 0 si 360"
    ordine = "momentul inregistrarii 4 nu este dupa cel al inregistrarii dinainte"
    # (folder, the reason, its hint, what the refinement says of it or None)
    cazuri = [
        (departe, timp2, SFAT_TIMP, timp2),
        (enorm, timp2, SFAT_TIMP, timp2),
        (inapoi, ordine, SFAT_ORDINE, ordine),
        (zenit, "la inregistrarea 2 " + unghi, SFAT_UNGHI, None),
        (azimut, "la inregistrarea 3 " + unghi, SFAT_UNGHI, None),
    ]
    comenzi = [
        (["-i", "x.png"], "imaginea nu poate fi desenata"),
        (["-i", "x.svg"], "imaginea nu poate fi desenata"),
        (["--serie", "s.csv", "--pas-serie", "1"], "seria nu poate fi scrisa"),
        (["--serie", "s.csv"], "seria nu poate fi scrisa"),
    ]
    for folder, motiv, sfat, rafinare in cazuri:
        caz = os.path.basename(folder)
        if rafinare is not None:
            p = ruleaza(prog, folder, ["-j"], sanitizat)
            verifica(f"{caz}: -j gives the reason the picture and the series give",
                     p is not None and p.returncode == 0 and json.loads(p.stdout)["motiv"] == rafinare,
                     p and p.stdout[-300:])
        for argumente, cum in comenzi:
            asteptat = mesajul(cum, motiv, sfat)
            if folder == inapoi and argumente[0] == "--serie":
                if len(argumente) == 2:
                    continue  # rows one per record need no order (circumstante_in_plus.py)
                asteptat = mesajul("seria nu poate fi interpolata", motiv, None)
            p = ruleaza(prog, folder, ["-n"] + argumente, sanitizat)
            ramase = sorted(os.listdir(folder))
            verifica(f"{caz} {' '.join(argumente)}: status 1, the message, no file",
                     p is not None and p.returncode == 1 and p.stderr == asteptat
                     and ramase == ["luna.dat", "soare.dat"],
                     "timed out" if p is None else (p.returncode, p.stderr, ramase))
            for x in ramase:
                if x not in ("luna.dat", "soare.dat"):
                    os.remove(os.path.join(folder, x))


def verifica_randurile(prog, lucru, sanitizat):
    # Records at 0, 5000 and 10000 s of the day: at a step of 1 ms that is
    # 10 000 001 rows, one over the bound; at 1 s, 10 001.
    folder = pereche(lucru, "randuri", inregistrari=3, pas=5000.0, ora_utc=0.0)
    p = ruleaza(prog, folder, ["-n", "--serie", "s.csv", "--pas-serie", "0.001"], sanitizat)
    verifica("10 000 001 rows: refused, no file",
             p is not None and p.returncode == 1
             and p.stderr == b"eclipsa: seria ar avea peste 10 000 000 de linii la pasul de 0.001 s\n"
             b"Dati un pas mai mare cu --pas-serie, sau fara --pas-serie o linie pe inregistrare.\n"
             and sorted(os.listdir(folder)) == ["luna.dat", "soare.dat"],
             "timed out" if p is None else (p.returncode, p.stderr, os.listdir(folder)))
    p = ruleaza(prog, folder, ["-n", "--serie", "s.csv", "--pas-serie", "1"], sanitizat)
    with open(os.path.join(folder, "s.csv")) as f:
        randuri = f.read().splitlines()[1:]
    verifica("10 001 rows at 1 s, from 00:00:00 to 02:46:40",
             p is not None and p.returncode == 0 and len(randuri) == 10001
             and randuri[0].startswith("2030-06-01T00:00:00.000Z,") and randuri[-1].startswith("2030-06-01T02:46:40.000Z,"),
             (len(randuri), randuri[:1], randuri[-1:]))


def verifica_luna_necunoscuta(prog, lucru, sanitizat):
    folder = pereche(lucru, "xyz")
    inregistrari(folder, lambda n, r: [l.replace(b" Jun ", b" Xyz ") for l in r])
    for argumente in (["--serie", "r.csv"], ["--serie", "p.csv", "--pas-serie", "7"]):
        p = ruleaza(prog, folder, ["-n"] + argumente, sanitizat)
        with open(os.path.join(folder, argumente[1])) as f:
            randuri = [r.split(",") for r in f.read().splitlines()[1:]]
        verifica(f"unknown month, {' '.join(argumente)}: moment_utc and moment_s empty, the rest numbers",
                 p is not None and p.returncode == 0 and len(randuri) > 100
                 and all(r[0] == "" and r[1] == "" and all(x != "" for x in r[2:]) for r in randuri),
                 randuri[:2])
    p = ruleaza(prog, folder, ["-j", "--fus-orar", "Europe/Bucharest"], sanitizat)
    j = json.loads(p.stdout)
    momente = j["contacte"] + [j["maxim"]] + j["rasarit_apus"]
    verifica("unknown month with --fus-orar: every instant's moment_local null, beside moment_iso",
             len(j["contacte"]) == 4 and all("moment_local" in m and m["moment_local"] is None
                                             and m["moment_iso"] is None and "motiv" in m for m in momente),
             [sorted(m) for m in momente])


def main():
    prog, sanitizat = os.path.abspath(sys.argv[1]), sys.argv[2] not in ("", "0", "OFF")
    with tempfile.TemporaryDirectory(prefix="eclipsa-limite-") as lucru:
        verifica_absurdele(prog, lucru, sanitizat)
        verifica_randurile(prog, lucru, sanitizat)
        verifica_luna_necunoscuta(prog, lucru, sanitizat)
    print(f"limite: {len(greseli)} failed")
    return 1 if greseli else 0


if __name__ == "__main__":
    sys.exit(main())
