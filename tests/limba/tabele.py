#!/usr/bin/env python3
"""The table generator in English (--limba en, ECLIPSA_LIMBA=en) and in
Romanian whatever the locale: --help, errors with their hints and status,
the search's list in the same columns, -d, the lines that say what was
written, the map's labels; the tables, the JSON, the CSV and the GeoJSON's
machine values the same in both languages.

usage: tabele.py GENERATOR
"""
import json
import os
import pwd
import re
import resource
import signal
import shutil
import subprocess
import sys
import tempfile

greseli = []


def verifica(nume, conditie, detalii=""):
    if not conditie:
        greseli.append(f"{nume}: {detalii!r}"[:2000])


def mediu(**schimbari):
    """The environment without any language setting, then `schimbari`."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("LANG", "LANGUAGE", "ECLIPSA_LIMBA") and not k.startswith("LC_")}
    env.update(schimbari)
    return env


def citeste(cale):
    with open(cale, "rb") as f:
        return f.read()


BUCURESTI = ["--lat", "44.43", "--lon", "26.10"]
SFAT = b"The options, with examples: eclipsa-tabele --help\n"
SCURT = BUCURESTI + ["--start", "2001-08-11 09:30:00", "--sfarsit", "2001-08-11 09:40:00"]
RAND = (b"Each row reads nume,lat,lon,inaltime (name, latitude, longitude, height): the "
        b"latitude and longitude in degrees (east positive), the height in metres; for example "
        b"Bucuresti,44.43,26.10,80\n")
FISIER = b"Give a CSV file with one place per row (nume,lat,lon,inaltime), or - for the standard input.\n"
# Words of the Romanian messages that no English one holds (the program's
# own name, eclipsa-tabele, taken out first).
ROMANA = (" nu ", " si ", " sau ", "fisier", "tabel", "folderul", "lipseste", "stricat", "linia",
          "randul", "camp", "jurnalul", "ramas", "pot ")


def romana_ramasa(text):
    text = text.decode(errors="replace").replace("eclipsa-tabele", "")
    return [c for c in ROMANA if c in text]


def fisiere_mici():
    """A child whose files cannot grow past 20 kB: its writes fail with EFBIG."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (20000, 20000))


def folder_cu(lucru, nume, fa):
    d = os.path.join(lucru, nume)
    os.makedirs(d)
    fa(d)
    return d


def scrie(cale, date):
    with open(cale, "wb") as f:
        f.write(date)


def main():
    prog = os.path.abspath(sys.argv[1])

    def ruleaza(argumente, folder=None, intrare=None, inainte=None, program=prog, **env):
        return subprocess.run([program] + argumente, cwd=folder, capture_output=True,
                              input=intrare, stdin=None if intrare is not None else subprocess.DEVNULL,
                              preexec_fn=inainte, env=mediu(**env))

    # --help: English with the option or the variable, Romanian whatever the locale.
    romana = ruleaza(["--help"])
    engleza = ruleaza(["--limba", "en", "--help"])
    verifica("--help", romana.returncode == 0 and romana.stdout.startswith(
        b"Utilizare: eclipsa-tabele --lat GRADE"), romana.stdout[:200])
    verifica("--help in English", engleza.returncode == 0 and engleza.stdout.startswith(
        b"Usage: eclipsa-tabele --lat DEGREES --lon DEGREES --start DATE --sfarsit DATE [options]\n")
        and b"\nOptions:\n" in engleza.stdout and b"\nExamples:\n" in engleza.stdout
        and b"\nExit status: 0 success" in engleza.stdout
        and b"  -h, --help         show this text and exit\n" in engleza.stdout
        and b"Optiuni" not in engleza.stdout, engleza.stdout[:300])
    verifica("--help in English no wider than the Romanian",
             max(len(l) for l in engleza.stdout.split(b"\n"))
             <= max(len(l) for l in romana.stdout.split(b"\n")), engleza.stdout)
    locala = dict(LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8", LANGUAGE="en")
    for argumente, env, asteptat in [
            ([], locala, romana.stdout),
            ([], dict(ECLIPSA_LIMBA="en"), engleza.stdout),
            ([], dict(ECLIPSA_LIMBA="ro"), romana.stdout),
            (["--limba", "ro"], dict(ECLIPSA_LIMBA="en"), romana.stdout),
            (["--limba=en"], locala, engleza.stdout),
            (["--limba", "ro", "--limba", "en"], {}, engleza.stdout)]:
        p = ruleaza([*argumente, "--help"], **env)
        verifica(f"--help {argumente} {env}", p.returncode == 0 and p.stdout == asteptat,
                 p.stdout[:120])

    # Errors and their hints in English, with the same status; a language
    # not known is the command line's mistake, said in Romanian.
    for argumente, stare, eroare in [
            (["--lat", "4,5", "--lon", "2", "--start", "x", "--sfarsit", "y"], 2,
             b"eclipsa-tabele: the latitude is not a number: 4,5\nuse the decimal point: 4.5\n"),
            (["--lat", "44E", "--lon", "2", "--start", "x", "--sfarsit", "y"], 2,
             b"eclipsa-tabele: the latitude takes N or S, not E: 44E\n"
             b"--lat takes N or S; E and W are for --lon\n"),
            (["--cauat", "2026-01-01"], 2,
             b"eclipsa-tabele: unknown option: --cauat\nDid you mean --cauta? " + SFAT),
            (BUCURESTI + ["--start", "2026-02-30T10:00", "--sfarsit", "2026-03-01T10:00"], 2,
             b"eclipsa-tabele: the start date is not valid: 2026-02-30T10:00; no such day: month 02 "
             b"of 2026 has 28 days (expected \"YYYY-MM-DD HH:MM[:SS[.ssss]]\", UTC, years "
             b"1600-2500)\n" + SFAT),
            (BUCURESTI + ["--start", "2026-03-02T10:00", "--sfarsit", "2026-03-01T10:00"], 2,
             b"eclipsa-tabele: the end (2026-03-01T10:00) is before the start (2026-03-02T10:00)\n"
             + SFAT),
            (["--lat", "44.43", "--start", "x", "--sfarsit", "y"], 2,
             b"eclipsa-tabele: option --lon is missing\n" + SFAT),
            (["--eclipsa", "2026-08-13", "--traseu"], 1,
             b"eclipsa-tabele: no solar eclipse with its greatest eclipse on 2026-08-13\n"
             b"The nearest: 2026-08-12 and 2027-02-06 (--eclipsa 2026-08-12).\n"),
            (["-d", "-j", "--cauta", "2026-01-01"], 2,
             b"eclipsa-tabele: -d and -j cannot be used together\n"
             b"Choose one: -d gives the details as text, -j every field in JSON.\n"),
            (["--harta", "x.png"], 2,
             b"eclipsa-tabele: --harta needs --eclipsa DATE, the day of greatest eclipse\n"
             b"For example: eclipsa-tabele --eclipsa 2026-08-12 --harta harta.png\n"),
            (["--limba", "fr", "--help"], 2,
             b"eclipsa-tabele: limba 'fr' nu este cunoscuta: se da ro, en\n"
             b"Optiunile, cu exemple: eclipsa-tabele --help\n")]:
        p = ruleaza(["--limba", "en", *argumente])
        verifica(f"error {argumente}", (p.returncode, p.stdout, p.stderr) == (stare, b"", eroare),
                 (p.returncode, p.stderr))
    p = ruleaza(["--cauat", "2026-01-01"], **locala)
    verifica("an error in Romanian whatever the locale", p.stderr.startswith(
        b"eclipsa-tabele: optiune necunoscuta: --cauat\nPoate ati vrut --cauta?"), p.stderr)

    # The search's list: the same columns, the header and the kinds in English.
    cautarea = BUCURESTI + ["--cauta", "2026-01-01", "--pana-la", "2027-12-31"]
    ro = ruleaza(cautarea).stdout.decode().splitlines()
    en = ruleaza(["--limba", "en", *cautarea]).stdout.decode().splitlines()
    verifica("the list in English", en[:2] == [
        "Place: 44.4300 N, 26.1000 E, 0 m",
        "Date       Type, central phase  C1 UTC      Max UTC  C4 UTC       Mag. Obsc Alt."]
        and len(en[1]) == 80, en[:2])
    verifica("the list's rows", len(ro) == len(en) == 4 and [
        r.replace("partiala", "partial ") for r in ro[2:]] == en[2:]
        and en[2].startswith("2026-08-12 partial              17:24:41 "), (ro, en))
    detalii = ruleaza(["--limba", "en", "-d", *cautarea]).stdout.decode()
    verifica("-d in English", "2026-08-12 partial eclipse\n  Phase    Time UTC" in detalii
             and "\n  Greatest 2026-08-12 18:14:09." in detalii
             and "  At greatest eclipse: magnitude " in detalii
             and "\n  Most is seen at sunset, " in detalii and "Faza" not in detalii, detalii)
    globala = ruleaza(["--limba", "en", "--cauta", "2026-01-01", "--pana-la", "2026-12-31"])
    verifica("the Earth's list in English", globala.stdout.decode().splitlines() == [
        "Date       Type           Max UTC    Gamma   Lat.   Long. Alt.  Width   Dur.",
        "2026-02-17 annular        12:11:57 -0.9743 -64.72   86.73 12.3  613.4  2m20s",
        "2026-08-12 total          17:45:57  0.8977  65.22  -25.24 25.8  293.4  2m18s"], globala)

    with tempfile.TemporaryDirectory() as lucru:
        # What was written, said in English; the tables the same bytes.
        for argumente, ro_linie, en_linie in [
                (BUCURESTI + ["--start", "1999-08-11 09:30:00", "--sfarsit", "1999-08-11 09:30:09"],
                 "Scrise {d}/soare.dat si {d}/luna.dat, cate 10 inregistrari\n",
                 "Wrote {d}/soare.dat and {d}/luna.dat, 10 records each\n"),
                (BUCURESTI + ["--eclipsa", "2026-08-12", "--pas", "60"],
                 "Scrise {d}/soare.dat si {d}/luna.dat, cate 117 inregistrari: eclipsa partiala din "
                 "2026-08-12 (C1 17:24:41.0Z, C4 19:01:34.4Z; magnitudinea 0.9154), vazuta din "
                 "44.4300 N, 26.1000 E, 0 m\n",
                 "Wrote {d}/soare.dat and {d}/luna.dat, 117 records each: the partial eclipse of "
                 "2026-08-12 (C1 17:24:41.0Z, C4 19:01:34.4Z; magnitude 0.9154), seen from "
                 "44.4300 N, 26.1000 E, 0 m\n")]:
            scrise = {}
            for limba, linie in (("ro", ro_linie), ("en", en_linie)):
                d = os.path.join(lucru, limba)
                shutil.rmtree(d, ignore_errors=True)
                p = ruleaza(["--limba", limba, *argumente, "--dir", d])
                # The last line (--eclipsa lists the eclipse first).
                ultima = p.stdout.decode().splitlines(keepends=True)[-1:]
                verifica(f"written {limba} {argumente}",
                         (p.returncode, ultima) == (0, [linie.format(d=d)]), p)
                scrise[limba] = [citeste(os.path.join(d, t)) for t in ("soare.dat", "luna.dat")]
            verifica(f"the tables the same in English {argumente}", scrise["ro"] == scrise["en"]
                     and len(scrise["ro"][0]) > 1000)

        # A run's error and its hint (status 1): a file where the folder should be.
        with open(os.path.join(lucru, "fisier"), "w"):
            pass
        p = ruleaza(["--limba", "en", *BUCURESTI, "--start", "1999-08-11 09:30:00", "--sfarsit",
                     "1999-08-11 09:30:09", "--dir", "fisier"], lucru)
        verifica("a file for --dir", (p.returncode, p.stdout, p.stderr) == (
            1, b"", b"eclipsa-tabele: cannot create the folder fisier: a part of the path is not a "
            b"directory\nGive --dir a folder that can be written, or a new one.\n"), p)

        # The writer's refusals, the journal and the leftovers of a run that was
        # stopped, a write that fails, the places' CSV, --elemente on a day without
        # an eclipse: each said in English with its hint and status 1.
        scrise = os.path.join(lucru, "s")
        os.makedirs(scrise)
        scrie(os.path.join(scrise, "l.csv"), b"nume,lat,lon,inaltime\nBurgos,42.34,-3.70\n")
        scrie(os.path.join(scrise, "g.csv"), b"nume,lat,lon,inaltime\nA,\"42.34,-3.70,860\n")
        jurnal = ".eclipsa-tabele.jurnal"
        esecuri = [
            ("a folder for soare.dat", lambda d: os.makedirs(d + "/soare.dat/x"), SCURT, None, None,
             b"eclipsa-tabele: cannot replace {d}/soare.dat: it is a folder, not a table\n"
             b"The old tables were not touched; move it away or choose another folder with --dir.\n"),
            ("a FIFO for luna.dat", lambda d: os.mkfifo(d + "/luna.dat"), SCURT, None, None,
             b"eclipsa-tabele: cannot replace {d}/luna.dat: it is a FIFO, not a table\n"
             b"The old tables were not touched; move it away or choose another folder with --dir.\n"),
            ("a journal of no tables", lambda d: scrie(f"{d}/{jurnal}", b"soare.dat 1 2\nluna.dat 3 4\n"),
             SCURT, None, None,
             b"eclipsa-tabele: the journal {d}/.eclipsa-tabele.jurnal, left by an interrupted "
             b"eclipsa-tabele, does not match the tables in {d}\n"
             b"The tables were not touched; check soare.dat and luna.dat, then remove the journal.\n"),
            ("a journal that is a link", lambda d: os.symlink("x", f"{d}/{jurnal}"), SCURT, None, None,
             b"eclipsa-tabele: cannot read {d}/.eclipsa-tabele.jurnal: too many symbolic links\n"
             b"The tables in the folder are as they were; run again, or choose another folder with "
             b"--dir.\n"),
            ("a leftover that cannot go", lambda d: os.makedirs(d + "/.soare.dat.nou/x"), SCURT, None,
             None, b"eclipsa-tabele: cannot remove {d}/.soare.dat.nou, left by an interrupted "
             b"eclipsa-tabele: is a directory, not a file\nRemove it and run again.\n"),
            ("a write that fails", lambda d: None, SCURT, None, fisiere_mici,
             b"eclipsa-tabele: error writing the file {d}/soare.dat: file too large\n"
             b"The tables in the folder are as they were; free some disk space, or choose another "
             b"folder with --dir.\n"),
            ("a row of 3 fields", None, ["--eclipsa", "2027-08-02", "--locuri", scrise + "/l.csv"],
             None, None, b"eclipsa-tabele: " + scrise.encode() + b"/l.csv, line 2: the row has 3 "
             b"fields, not 4\n" + RAND),
            ("quotes not closed, from the standard input", None,
             ["--eclipsa", "2027-08-02", "--locuri", "-"], citeste(scrise + "/g.csv"), None,
             b"eclipsa-tabele: standard input, line 2: the quotes opened on line 2 are not closed "
             b"before the end of the text\n" + RAND),
            ("one field with a null byte", None, ["--eclipsa", "2027-08-02", "--locuri", "-"],
             b"A\0\n", None, b"eclipsa-tabele: standard input, line 1: a field holds a null byte\n"
             + RAND),
            ("a folder for --locuri", None, ["--eclipsa", "2027-08-02", "--locuri", scrise], None, None,
             b"eclipsa-tabele: cannot read " + scrise.encode() + b": is a directory, not a file\n"
             + FISIER),
            ("no eclipse that day", None, ["--elemente", "2017-08-22"], None, None,
             b"eclipsa-tabele: no solar eclipse with its greatest eclipse on 2017-08-22\n"
             b"Give the day of greatest eclipse (UTC; UT1 with --deltat); the year's eclipses: "
             b"eclipsa-tabele --cauta 2017-01-01 --pana-la 2017-12-31\n"),
        ]
        erori_engleze = []
        for i, (caz, fa, argumente, intrare, inainte, asteptat) in enumerate(esecuri):
            if fa is not None:
                d = folder_cu(lucru, f"esec{i}", fa)
                argumente = argumente + ["--dir", d]
                asteptat = asteptat.replace(b"{d}", d.encode())
            p = ruleaza(["--limba", "en", *argumente], intrare=intrare, inainte=inainte)
            erori_engleze.append(p.stderr)
            verifica(caz, (p.returncode, p.stdout, p.stderr) == (1, b"", asteptat),
                     (p.returncode, p.stdout[:200], p.stderr))

        # As root: a luna.dat of nobody's in a sticky folder, the generator run as
        # another user who owns soare.dat; its exchange is refused after that of
        # soare.dat, which is put back.
        if os.geteuid() == 0:
            altul = next(u for u in range(54321, 54400) if u not in {p.pw_uid for p in pwd.getpwall()})
            nobody = pwd.getpwnam("nobody")
            baza = tempfile.mkdtemp(dir=lucru)
            os.chmod(lucru, 0o755)
            os.chmod(baza, 0o755)
            copie = os.path.join(baza, "eclipsa-tabele")
            shutil.copy2(prog, copie)
            shutil.copytree(os.path.join(os.path.dirname(prog), "locale"),
                            os.path.join(baza, "locale"))
            comun = os.path.join(baza, "comun")
            os.mkdir(comun)
            os.chmod(comun, 0o1777)
            for tabel, uid, gid in (("soare.dat", altul, altul),
                                    ("luna.dat", nobody.pw_uid, nobody.pw_gid)):
                scrie(os.path.join(comun, tabel), b"vechi\n")
                os.chmod(os.path.join(comun, tabel), 0o644)
                os.chown(os.path.join(comun, tabel), uid, gid)

            def ca_altul():
                os.setgroups([])
                os.setgid(altul)
                os.setuid(altul)

            p = ruleaza(["--limba", "en", *SCURT, "--dir", comun], inainte=ca_altul, program=copie)
            luna = os.path.join(comun, "luna.dat").encode()
            erori_engleze.append(p.stderr)
            verifica("an exchange refused", (p.returncode, p.stderr) == (
                1, b"eclipsa-tabele: cannot put the new table in place of " + luna + b": operation "
                b"not permitted\nThe old tables are whole; check who owns " + luna
                + b" and the permissions of the folder.\n"), (p.returncode, p.stderr))
        else:
            print("SKIP the refused exchange: it needs root")
        verifica("no Romanian left in the English errors",
                 not [romana_ramasa(e) for e in erori_engleze if romana_ramasa(e)],
                 [(romana_ramasa(e), e) for e in erori_engleze if romana_ramasa(e)])

        # The text of --elemente: the same layout and numbers, only the words
        # in English.
        ro = ruleaza(["--elemente", "2017-08-21"]).stdout.decode().splitlines()
        en = ruleaza(["--limba", "en", "--elemente", "2017-08-21"]).stdout.decode().splitlines()
        cifre = re.compile(r"[-+]?[0-9][0-9.]*(?:e[-+][0-9]+)?")
        verifica("--elemente in English", len(en) == len(ro) > 20
                 and en[0] == "Besselian elements of the solar eclipse of 2017-08-21"
                 and [cifre.findall(l) for l in en] == [cifre.findall(l) for l in ro]
                 and all(l[22] == " " and l[23] != " " and r[23:].split()[0] == l[23:].split()[0]
                         for l, r in zip(en[1:8], ro[1:8]))
                 and en[3].startswith("  greatest eclipse     2017-08-21T18:26:40.")
                 and en[7] == "  ephemerides          JPL DE405"
                 and en[9:15] == ro[9:15] and not romana_ramasa("\n".join(en).encode())
                 and all(l != r for l, r in zip(en, ro)
                         if set(re.findall(r"[a-z]{4,}", r)) - {"gamma"}), (ro, en))
        # The series' name, said for a person; the JSON keeps the tables' own.
        ro = ruleaza(["--elemente", "2017-08-21", "--efemeride", "elp"]).stdout.decode()
        en = ruleaza(["--limba", "en", "--elemente", "2017-08-21", "--efemeride", "elp"])
        seriile = re.search(r"\n  ephemerides          (libnova .*)\n", en.stdout.decode())
        verifica("--elemente --efemeride elp in English", seriile is not None
                 and seriile.group(1).endswith(
                     ", VSOP87 (the Earth) and ELP 2000-82B (the Moon), full series")
                 and "VSOP87 (Pamantul) si ELP 2000-82B (Luna), serii complete" in ro
                 and not romana_ramasa(en.stdout), en.stdout[:600])

        # The machine formats: the JSON, the CSV, the GeoJSON's fel and shapes.
        locuri = os.path.join(lucru, "locuri.csv")
        with open(locuri, "w") as f:
            f.write("nume,lat,lon,inaltime\nBurgos,42.34,-3.70,860\nLuxor,25.69,32.64,80\n")
        for argumente in (BUCURESTI + ["--cauta", "2026-01-01", "--pana-la", "2027-12-31", "-j"],
                          ["--cauta", "2026-01-01", "--pana-la", "2026-12-31", "-j"],
                          ["--eclipsa", "2027-08-02", "--locuri", locuri],
                          ["--eclipsa", "2027-08-02", "--locuri", locuri, "-j"],
                          ["--eclipsa", "2027-08-02", "--traseu"],
                          ["--elemente", "2027-08-02", "-j"],
                          ["--elemente", "2027-08-02", "-j", "--efemeride", "elp"]):
            a, b = ruleaza(argumente), ruleaza(["--limba", "en", *argumente])
            verifica(f"the same in English {argumente}", a.returncode == 0 and a.stdout == b.stdout
                     and len(a.stdout) > 100, (a.stdout[:200], b.stdout[:200]))
        geo = {}
        for limba in ("ro", "en"):
            cale = os.path.join(lucru, f"{limba}.geojson")
            p = ruleaza(["--limba", limba, "--eclipsa", "2026-08-12", "--traseu-geojson", cale,
                         *BUCURESTI])
            verifica(f"GeoJSON {limba}", p.returncode == 0, p)
            with open(cale) as f:
                geo[limba] = json.load(f)

        def forme(g):
            return [(t["properties"].get("fel"), t["geometry"]) for t in g["features"]]
        verifica("GeoJSON: the same fel and shapes", forme(geo["ro"]) == forme(geo["en"])
                 and len(forme(geo["ro"])) > 5)
        verifica("GeoJSON: the title in English",
                 geo["en"]["titlu"][0] == "Total solar eclipse of 2026-08-12"
                 and geo["ro"]["titlu"][0] == "Eclipsa totala de Soare din 2026-08-12", geo["en"]["titlu"])

        # The map's labels, drawn by the module from the same catalogue.
        if shutil.which("pdftotext"):
            for limba, asteptat, strain in (
                    ("ro", ["Legenda", "linia centrala", "Eclipsa totala de Soare din 2026-08-12",
                            "Scrisa harta"], "central line"),
                    ("en", ["Legend", "central line", "limits of the penumbra (magnitude 0)",
                            "Total solar eclipse of 2026-08-12", "Magnitude 0.9154, obscuration",
                            "Wrote the map"], "Legenda")):
                cale = os.path.join(lucru, f"harta-{limba}.pdf")
                p = ruleaza(["--limba", limba, "--eclipsa", "2026-08-12", "--harta", cale, *BUCURESTI])
                if p.returncode != 0 and b"modul" in p.stderr:
                    print("SKIP the map: no map module or no coastlines:", p.stderr.decode())
                    break
                text = subprocess.run(["pdftotext", cale, "-"], capture_output=True,
                                      text=True).stdout + p.stdout.decode()
                verifica(f"map {limba}", p.returncode == 0 and all(a in text for a in asteptat)
                         and strain not in text, (p, text[:800]))
        else:
            print("SKIP the map: no pdftotext")

    for g in greseli:
        print("FAIL", g)
    print(f"{len(greseli)} failures")
    return 1 if greseli else 0


if __name__ == "__main__":
    sys.exit(main())
