#!/usr/bin/env python3
"""Runs the program on many generated valid table pairs and compares its
standard output, byte for byte, with the independent reading in
referinta.py. The tables vary the layout (blanks, tabs, CR LF, blank lines,
leading zeros, separators, a last line without its line end) and the
geometry (partial, annular, total, none, tables that start inside the
eclipse, steps near the one-arcminute guard, exactly tied minima).

usage: compara.py PROGRAM [CASES] [SEED]
"""
import math
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import referinta  # noqa: E402

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
          "Ian", "Noi", "Au ", "a-b"]


def dms(deg, places):
    d = int(deg)
    m = int((deg - d) * 60.0)
    s = round(((deg - d) * 60.0 - m) * 60.0, places)
    if s >= 60.0:
        s, m = s - 60.0, m + 1
    if m >= 60:
        m, d = m - 60, d + 1
    return d, m, s


def blank(rng):
    return rng.choice([" ", " ", "  ", "\t", " \t ", "   "])


def fmt_int(rng, v, width=0):
    if rng.random() < 0.2:
        return "0" * rng.randint(1, 3) + str(v)
    return str(v).rjust(width) if rng.random() < 0.3 else str(v)


def fmt_real(rng, v, places):
    r = rng.random()
    if r < 0.1 and v == int(v):
        return str(int(v))
    if r < 0.2:
        return ("%.*e" % (places + 3, v))
    return "%0*.*f" % (places + 3, places, v)


def make_case(rng):
    records = rng.randint(3, 120)
    miss = rng.choice([0.0, 0.0, rng.uniform(0, 0.6), rng.uniform(0, 40), rng.uniform(25, 60)])
    distluna = rng.choice([0.00238, 0.00242, 0.00262, 0.00266, rng.uniform(0.0023, 0.0028)])
    rate = rng.choice([0.5, rng.uniform(0.05, 0.95), rng.uniform(0.9, 1.3)])
    start_dx = rng.uniform(-50, 5)
    symmetric = rng.random() < 0.25   # Sun fixed, Moon offsets mirrored: exact ties
    if symmetric:
        records = 2 * rng.randint(2, 50) + 1
        start_dx = -rate * (records - 1) / 2
    zsun0, asun0 = rng.uniform(5, 95), rng.uniform(0, 359)
    dsun = rng.uniform(0.983, 1.017)
    places = rng.choice([2, 3, 4, 6])
    month = rng.choice(MONTHS)
    year, day = rng.randint(1, 2100), rng.randint(1, 31)
    # Times in whole hundredths of a second, so that every record's time is
    # later than the one before (the program requires it); the day counts on
    # past midnight.
    t0 = rng.randint(0, 8600000)
    step = rng.choice([100, 50, 1, 6000, 250])
    crlf = rng.random() < 0.5
    sep_h, sep_m = rng.choice([(":", ":"), (":", ":"), (" ", " "), ("h", "m"), ("\t", ":")])
    sun_rows, moon_rows = [], []
    for k in range(records):
        t = t0 + step * k
        zi = day + t // 8640000
        h = t % 8640000 // 360000
        m = t % 360000 // 6000
        s = t % 6000 / 100
        zsun = zsun0 if symmetric else zsun0 + 0.003 * k
        asun = asun0 if symmetric else asun0 + 0.004 * k
        dx = (start_dx + rate * k) / 60.0
        zmoon = zsun + miss / 60.0
        amoon = asun + dx / math.sin(math.radians(zsun))
        if amoon >= 360:
            amoon -= 360
        if amoon < 0:
            amoon += 360
        for rows, z, a, dist in ((sun_rows, zsun, asun, dsun), (moon_rows, zmoon, amoon, distluna)):
            zd, zm, zs = dms(z, places)
            ad, am, as_ = dms(a, places)
            sec = fmt_real(rng, s, 2)
            time = f"{fmt_int(rng, h)}{sep_h}{fmt_int(rng, m)}{sep_m}{blank(rng) if rng.random() < 0.1 else ''}{sec}"
            lead = blank(rng) if rng.random() < 0.1 else ""
            yb = "" if rng.random() < 0.1 else blank(rng)
            row = (f"{lead}{fmt_int(rng, year)}{yb}{month}{blank(rng)}{fmt_int(rng, zi)}{blank(rng)}{time}"
                   f"{blank(rng)}{fmt_int(rng, zd)}{blank(rng)}{fmt_int(rng, zm)}{blank(rng)}{fmt_real(rng, zs, places)}"
                   f"{blank(rng)}{fmt_int(rng, ad)}{blank(rng)}{fmt_int(rng, am)}{blank(rng)}{fmt_real(rng, as_, places)}"
                   f"{blank(rng)}{fmt_real(rng, dist, 10)}{blank(rng) if rng.random() < 0.1 else ''}")
            rows.append(row)
    eol = "\r\n" if crlf else "\n"

    def render(rows, extra_moon=0):
        header = [f"antet {i} " + "x" * rng.randint(0, 200) for i in range(14)]
        text = eol.join(header) + eol
        for r in rows:
            text += r + eol
            if rng.random() < 0.05:
                text += eol + blank(rng) + eol
        if rng.random() < 0.2:
            text = text[: -len(eol)]          # last record without its line end
        elif rng.random() < 0.2:
            text += eol + eol + "  " + eol     # blank lines at the end
        if rng.random() < 0.05:
            text += "\x1aafter the end of the text"
        return text.encode("latin-1")

    sun = render(sun_rows)
    moon = render(moon_rows + (moon_rows[-1:] * rng.randint(0, 3) if rng.random() < 0.2 else []))
    return sun, moon


def main():
    program = os.path.abspath(sys.argv[1])
    cases = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 20261222
    rng = random.Random(seed)
    failures = 0
    contact_lines = 0
    with tempfile.TemporaryDirectory() as tmp:
        for n in range(cases):
            sun, moon = make_case(rng)
            with open(os.path.join(tmp, "soare.dat"), "wb") as f:
                f.write(sun)
            with open(os.path.join(tmp, "luna.dat"), "wb") as f:
                f.write(moon)
            expected = referinta.report(sun, moon).replace("\n", "\r\n").encode("latin-1")
            run = subprocess.run([program], cwd=tmp, input=b"x", capture_output=True, timeout=30)
            contact_lines += expected.count(b"contact")
            if run.returncode != 0 or run.stdout != expected or run.stderr:
                failures += 1
                keep = os.path.join(tempfile.gettempdir(), f"eclipsa-compara-{seed}-{n}")
                os.makedirs(keep, exist_ok=True)
                for name, data in (("soare.dat", sun), ("luna.dat", moon), ("asteptat.txt", expected),
                                   ("primit.txt", run.stdout)):
                    with open(os.path.join(keep, name), "wb") as f:
                        f.write(data)
                print(f"case {n}: exit {run.returncode}, stderr {run.stderr!r}; kept in {keep}")
    print(f"{cases} table pairs, {contact_lines} contact lines expected")
    print(f"compara: {cases - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
