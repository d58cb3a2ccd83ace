#!/usr/bin/env python3
"""Makes the seed corpus of the fuzz targets from the test fixtures and the
examples: short windows of records around each contact (so the detector
fires on a few kilobytes), and a few faulty tables of the kinds the reader
must refuse.

usage: fa_corpus.py          (rewrites fuzz/corpus/citire, scanare and curs)
"""
import hashlib
import os
import sys

AICI = os.path.dirname(os.path.abspath(__file__))
RADACINA = os.path.join(AICI, "..")
sys.path.insert(0, os.path.join(RADACINA, "tests", "referinta"))
import referinta  # noqa: E402

LATURA = 6          # records kept on each side of a contact
SEPARATOR = b"\xff"  # the scan target's cut between the two tables (the course's: and the step)
REPETARE = b"\xfe"   # 0xFE n c: (n + 1) x 512 copies of c


def pairs():
    """(name, Sun table, Moon table) of every fixture and example."""
    for root in (os.path.join(RADACINA, "tests", "date"), os.path.join(RADACINA, "examples")):
        for name in sorted(os.listdir(root)):
            folder = os.path.join(root, name)
            paths = [os.path.join(folder, f) for f in ("soare.dat", "luna.dat")]
            if all(os.path.isfile(p) for p in paths):
                yield (name, *(open(p, "rb").read() for p in paths))


def split(raw):
    """Header (bytes) and record lines (bytes, line end kept)."""
    lines = raw.splitlines(keepends=True)
    return b"".join(lines[:14]), lines[14:]


def contact_indices(sun_raw, moon_raw):
    """Indices of the records at which a contact or the minimum is printed."""
    sun, moon = referinta.records(sun_raw), referinta.records(moon_raw)
    ext = ine = tot = referinta.START
    found, best = [], None
    for i, ((_, zs, as_, ds), (_, zl, al, dl)) in enumerate(zip(sun, moon)):
        old = (ext, ine, tot)
        ss = referinta.semidiam(referinta.RAZASOARE, ds)
        sl = referinta.semidiam(referinta.RAZALUNA, dl)
        sep = referinta.separation(zs, as_, zl, al)
        ext = sep - ss - sl
        if sl < ss:
            ine = ss - sl - sep
        if ss < sl:
            tot = sl - ss - sep
        for o, n in zip((old[0], old[0], old[1], old[1], old[2], old[2]), (ext, ext, ine, ine, tot, tot)):
            if referinta.crossed(o, n, True) or referinta.crossed(o, n, False):
                found.append(i)
                break
        if best is None or sep < best[0]:
            best = (sep, i)
    return sorted(set(found + [best[1]]))


def faulty(header, records):
    """Tables the reader must refuse, each (name, bytes)."""
    rec = records[0].rstrip(b"\r\n")
    fields = rec.split()
    yield "antet-scurt", b"".join(header.splitlines(keepends=True)[:9])
    yield "antet-fara-sfarsit-de-linie", b"antet fara sfarsit de linie"
    yield "numai-antet", header
    yield "ctrl-z-in-inregistrare", header + rec[:20] + b"\x1a" + rec[20:] + b"\r\n"
    yield "litera-in-minut", header + rec.replace(b":", b":x", 1) + b"\r\n"
    yield "luna-de-patru-litere", header + rec.replace(fields[1], fields[1] + b"i", 1) + b"\r\n"
    yield "control-in-luna", header + rec.replace(fields[1], b"A\x1bg", 1) + b"\r\n"
    yield "text-dupa-distanta", header + rec + b" UA\r\n"
    yield "distanta-zero", header + rec[: rec.rfind(b" ")] + b" 0.0\r\n"
    yield "exponent-urias", header + rec[: rec.rfind(b" ")] + b" 1e999\r\n"
    yield "inf-si-nan", header + rec[: rec.rfind(b" ")] + b" inf\r\n" + rec[: rec.rfind(b" ")] + b" nan\r\n"
    yield "intreg-de-sase-cifre", header + b"202400" + rec[4:] + b"\r\n"
    yield "nul-in-inregistrare", header + rec[:10] + b"\x00" + rec[10:] + b"\r\n"
    yield "fara-cr", header.replace(b"\r", b"") + b"\n".join(r.rstrip(b"\r\n") for r in records[:3])
    # Lines longer than the 64 KiB buffer, written through the repetition byte.
    yield "linie-de-antet-lunga", REPETARE + b"\xf0#\r\n" + header + rec + b"\r\n"
    yield "blancuri-lungi-in-inregistrare", header + rec[:25] + REPETARE + b"\x80 " + rec[25:] + b"\r\n"
    yield "cifre-lungi", header + rec[:25] + REPETARE + b"\x00" + b"0" + rec[25:] + b"\r\n"


def full_precision(records):
    """The records with their reals printed in full, as a program prints a double:
    17 significant digits, an exponent for the small ones."""
    out = []
    for k, r in enumerate(records):
        f = r.rstrip(b"\r\n").split()
        for i in (6, 9, 10):  # arcseconds of both angles, distance
            x = float(f[i]) * (1 + 1e-12 * (k + 1)) + 1e-13
            f[i] = repr(x * 1e-6 if i == 6 and k % 3 == 0 else x).encode()
        out.append(b" ".join(f) + b"\r\n")
    return out


def write(folder, name, data):
    digest = hashlib.sha1(data).hexdigest()[:10]
    with open(os.path.join(folder, f"{name}-{digest}"), "wb") as f:
        f.write(data)


def mismatched(sun_header, sun_records, moon_header, moon_records):
    """Table pairs that do not belong together, each (name, Sun, Moon)."""
    place = b"Loc: latitudine %.6f, longitudine %.6f (est pozitiv), inaltime %.1f m (WGS84)"
    yield "pas-dublu", sun_header + b"".join(sun_records[:40:2]), moon_header + b"".join(moon_records[:20])
    yield "decalate", sun_header + b"".join(sun_records[:20]), moon_header + b"".join(moon_records[5:25])
    yield "inversate", moon_header + b"".join(moon_records[:20]), sun_header + b"".join(sun_records[:20])
    inapoi = sun_records[:20]
    inapoi[5], inapoi[6] = inapoi[6], inapoi[5]
    inapoiluna = moon_records[:20]
    inapoiluna[5], inapoiluna[6] = inapoiluna[6], inapoiluna[5]
    yield "timp-inapoi", sun_header + b"".join(inapoi), moon_header + b"".join(inapoiluna)
    lines = sun_header.splitlines(keepends=True)
    for i, l in enumerate(lines):
        if l.startswith(b"Loc:"):
            lines[i] = place % (44.43, 26.10, 80.0) + b"\r\n"
    other = [l.replace(b"44.430000", b"40.420000") for l in lines]
    yield ("locuri-diferite", b"".join(lines) + b"".join(sun_records[:20]),
           b"".join(other) + b"".join(moon_records[:20]))


def course(sun_header, sun_records, moon_header, moon_records):
    """Pairs for the course target, each (name, Sun, Moon, step): the series
    at a few steps, dates it cannot give, and two faults at one instant
    (the first one read is the one reported, by either source)."""
    sun, moon = sun_records[:20], moon_records[:20]
    S, L = sun_header + b"".join(sun), moon_header + b"".join(moon)
    yield "pas-mic", S, L, b"0.5"
    yield "pas-mare", S, L, b"3600"
    yield "pas-fara-sens", S, L, b"-1"

    def month(records, name):
        return [r.replace(b" Apr ", b" " + name + b" ", 1) for r in records]
    yield "luna-necunoscuta", sun_header + b"".join(month(sun, b"Xyz")), moon_header + b"".join(month(moon, b"Xyz")), b"30"
    # Unknown months are not held to the order of time; the series at a step is.
    back = month(sun, b"Xyz"), month(moon, b"Xyz")
    for r in back:
        r[5], r[6] = r[6], r[5]
    yield "luna-necunoscuta-inapoi", sun_header + b"".join(back[0]), moon_header + b"".join(back[1]), b"30"

    k = 7
    bad = sun[k].replace(b":", b":x", 1)
    yield "inapoi-unde-se-termina-luna", sun_header + b"".join(sun[:k] + [sun[k - 3]] + sun[k + 1:]), moon_header + b"".join(moon[:k]), b""
    yield "gresit-unde-se-termina-luna", sun_header + b"".join(sun[:k] + [bad] + sun[k + 1:]), moon_header + b"".join(moon[:k]), b""
    yield "se-termina-amandoua", sun_header + b"".join(sun[:k]), moon_header + b"".join(moon[:k]), b""
    yield "gresit-in-amandoua", sun_header + b"".join(sun[:k] + [bad] + sun[k + 1:]), moon_header + b"".join(moon[:k] + [moon[k].replace(b":", b":x", 1)] + moon[k + 1:]), b""
    yield "inapoi-si-luna-gresita", sun_header + b"".join(sun[:k] + [sun[k - 3]] + sun[k + 1:]), moon_header + b"".join(moon[:k] + [moon[k].replace(b":", b":x", 1)] + moon[k + 1:]), b""


def main():
    out = {t: os.path.join(AICI, "corpus", t) for t in ("citire", "scanare", "curs")}
    for folder in out.values():
        # Reproducers of past findings stay; the seeds are made anew.
        for name in os.listdir(folder) if os.path.isdir(folder) else []:
            if not name.startswith("reproducere-"):
                os.remove(os.path.join(folder, name))
        os.makedirs(folder, exist_ok=True)
    for name, sun_raw, moon_raw in pairs():
        sun_header, sun_records = split(sun_raw)
        moon_header, moon_records = split(moon_raw)
        for k, i in enumerate(contact_indices(sun_raw, moon_raw)):
            lo, hi = max(0, i - LATURA), i + LATURA + 1
            sun = sun_header + b"".join(sun_records[lo:hi])
            moon = moon_header + b"".join(moon_records[lo:hi])
            write(out["scanare"], f"{name}-contact{k}", sun + SEPARATOR + moon)
            if k == 0:
                write(out["citire"], f"{name}-soare", sun)
                write(out["citire"], f"{name}-luna", moon)
                write(out["curs"], f"{name}-contact0", sun + SEPARATOR + moon)
        if name == "totala":
            for fault, data in faulty(sun_header, sun_records):
                write(out["citire"], fault, data)
                write(out["scanare"], f"soare-{fault}", data + SEPARATOR + moon_header + b"".join(moon_records[:20]))
                write(out["scanare"], f"luna-{fault}", sun_header + b"".join(sun_records[:20]) + SEPARATOR + data)
            plin = sun_header + b"".join(full_precision(sun_records[:20]))
            write(out["citire"], "precizie-completa", plin)
            write(out["scanare"], "precizie-completa",
                  plin + SEPARATOR + moon_header + b"".join(full_precision(moon_records[:20])))
            # A seconds field far beyond any date (the reader takes any finite real),
            # in the last record of both tables, so that the times still increase
            # and the two records of each instant agree.
            def departe(records):
                records = list(records[:4])
                timp = records[3].split()[3]
                records[3] = records[3].replace(timp, timp[: timp.rfind(b":") + 1] + b"4" + b"1" * 111, 1)
                return b"".join(records)
            write(out["scanare"], "secunde-uriase",
                  sun_header + departe(sun_records) + SEPARATOR + moon_header + departe(moon_records))
            for fault, sun, moon in mismatched(sun_header, sun_records, moon_header, moon_records):
                write(out["scanare"], fault, sun + SEPARATOR + moon)
            for name, sun, moon, step in course(sun_header, sun_records, moon_header, moon_records):
                write(out["curs"], name, sun + SEPARATOR + moon + SEPARATOR + step)
            write(out["scanare"], "luna-mai-scurta",
                  sun_header + b"".join(sun_records[:20]) + SEPARATOR + moon_header + b"".join(moon_records[:5]))
    for t, folder in out.items():
        print(f"{t}: {len(os.listdir(folder))} inputs")


if __name__ == "__main__":
    main()
