#!/usr/bin/env python3
"""A catalogue of bad tables: each case builds the two tables (the total
fixture, mutated, or made from scratch), runs the built program on them in a
temporary folder with the key "x" on stdin, and checks standard output byte
for byte, the exact message on the error stream and the exit status. A run
that does not end within the timeout fails its case.

usage: catalog.py PROGRAM            the catalogue
       catalog.py PROGRAM --memorie HELPER
                            lines of 100 MB, with the peak memory of the
                            program (measured by HELPER, varf_de_memorie)
                            held to a bound
"""
import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile
import time

AICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, AICI)
from ruleaza import (FIRST_CONTACT, GOLDEN_TOT, INTRO, SFAT_DESCHIDERE_TEXT, TOT_L, TOT_S,  # noqa: E402
                     differences, first_lines, setup)

TIMEOUT = 20  # seconds; a hang fails the case instead of blocking the run

# A record of the total fixture split into its 17 fields, each with the
# text that stands before it.
RECORD = re.compile(
    rb"^(\S+)( )(.)(.)(.)( +)(\d+)( +)(\d+)(:)(\d+)(:)(\S+)( +)(\d+)( +)(\d+)( +)(\S+)"
    rb"( +)(\d+)( +)(\d+)( +)(\S+)( +)(\S+)$")
NAMES = [None, "an", "luna (litera 1)", "luna (litera 2)", "luna (litera 3)", "zi", "ora",
         "separatorul de dupa ora", "minut", "separatorul de dupa minut", "secunde",
         "distanta zenitala (grade)", "distanta zenitala (minute)", "distanta zenitala (secunde)",
         "azimut (grade)", "azimut (minute)", "azimut (secunde)", "distanta"]
NUMERIC = [1, 5, 6, 8, 10, 11, 12, 13, 14, 15, 16, 17]
INTEGER = {1, 5, 6, 8, 11, 12, 14, 15}
BLANK_BEFORE = {2, 5, 6, 11, 12, 13, 14, 15, 16, 17}  # the fields the layout puts after a blank

# Where the faults are put: a Sun record before any contact, and a Moon
# record after the first exterior contact (so that line is printed first).
SUN_LINE, MOON_LINE = 20, 50


def lines_of(data):
    return data.split(b"\n")


def line(data, number):
    return lines_of(data)[number - 1].rstrip(b"\r")


def fields(data, number):
    """The 17 fields of record `number`, each as (text before it, text)."""
    groups = list(RECORD.match(line(data, number)).groups())
    out = []
    for k in range(1, 18):
        before = groups.pop(0) if k in BLANK_BEFORE else b""
        out.append((before, groups.pop(0)))
    return out


def join(fs):
    return b"".join(before + text for before, text in fs)


def with_field(data, number, k, text):
    """Record `number` of `data` with field `k` written as `text`."""
    fs = fields(data, number)
    fs[k - 1] = (fs[k - 1][0], text)
    return with_line(data, number, join(fs))


def cut_after(data, number, k):
    """Record `number` of `data` up to the end of its field `k`."""
    return join(fields(data, number)[:k])


def with_line(data, number, text):
    ls = lines_of(data)
    ls[number - 1] = text + (b"\r" if ls[number - 1].endswith(b"\r") else b"")
    return b"\n".join(ls)


def up_to_line(data, number, last):
    """The lines before `number`, then `last` as the end of the file."""
    return b"\n".join(lines_of(data)[: number - 1]) + b"\n" + last


def quoted(found):
    """The text at fault as a message quotes it: up to the first white space,
    at most 20 bytes then "...", unprintable bytes, quote and backslash as \\xNN."""
    token = re.split(rb"[ \t\v\f\r\n]", found)[0]
    cut = token[:20]
    text = "".join(chr(b) if 0x20 <= b <= 0x7E and b not in b"'\\" else f"\\x{b:02X}" for b in cut)
    return "'" + text + ("..." if len(token) > 20 else "") + "'"


def record_fault(table, number, k, cause, found=None):
    shown = "" if found is None else ": " + quoted(found)
    return f"eclipsa: {table}, linia {number}, campul {k} ({NAMES[k]}): {cause}{shown}\n".encode()


def msg(text):
    return f"eclipsa: {text}\n".encode()


HEADER = b"".join(l + b"\n" for l in lines_of(TOT_S)[:14])
MEGA = 1 << 20


def sun(data, out=INTRO):
    """A case with `data` as the Sun table and the fixture's Moon table."""
    return {"soare.dat": data, "luna.dat": TOT_L}, out


def moon(data, out=INTRO + FIRST_CONTACT):
    return {"soare.dat": TOT_S, "luna.dat": data}, out


def sun_fault(k, cause, found=None):
    return record_fault("soare.dat", SUN_LINE, k, cause, found)


def moon_fault(k, cause, found=None):
    return record_fault("luna.dat", MOON_LINE, k, cause, found)


NOT_INT = "nu este un numar intreg fara semn"
TOO_BIG = "numarul depaseste 32767, cat incape in camp"
NOT_REAL = "nu este un numar real"
NOT_FINITE = "nu este un numar finit"
TOO_LONG = "numar mai lung de 255 de caractere"
MISSING = "lipseste"
NOT_POSITIVE = "distanta trebuie sa fie mai mare decat 0"
SHORT_HEADER = "fisierul se termina in antet, dupa {} din cele 14 linii"
NO_PAIR = ("luna.dat: fisierul se termina inaintea fisierului soare.dat: "
           "inregistrarea de la linia {} din soare.dat nu are pereche")
NO_RECORD = "soare.dat: nicio inregistrare dupa antet"


# The second line of the messages for tables that do not belong together.
HINT_WINDOW = ("Faceti ambele tabele pentru acelasi loc, cu aceeasi fereastra de timp si acelasi pas "
               "(eclipsa-tabele --help).")
HINT_TIME = "Inregistrarile unui tabel trebuie sa urmeze ordinea timpului, fiecare dupa cea dinainte."
HINT_BODY = "soare.dat tine pozitiile Soarelui, luna.dat pe ale Lunii (eclipsa-tabele --help)."
HINT_ORDER = "Dati intai tabelul Soarelui, apoi pe al Lunii: eclipsa SOARE LUNA."


def pair_fault(number, sun_time, moon_time):
    return msg(f"soare.dat, linia {number} si luna.dat, linia {number}: momente diferite "
               f"(2024 Apr 8 {sun_time}) si (2024 Apr 8 {moon_time})\n" + HINT_WINDOW)


def cases():
    """(name, files, stdout, stderr, status, options) for every case."""
    S, L = TOT_S, TOT_L
    yield ("an empty Sun table", *sun(b""), msg("soare.dat: " + SHORT_HEADER.format(0)), 1, {})
    yield ("an empty Moon table", *moon(b"", INTRO), msg("luna.dat: " + SHORT_HEADER.format(0)), 1, {})
    yield ("a header cut short", *sun(first_lines(S, 9)), msg("soare.dat: " + SHORT_HEADER.format(9)), 1, {})
    yield ("a header with no line end at all", *sun(b"antet fara sfarsit de linie " * 100),
           msg("soare.dat: " + SHORT_HEADER.format(0)), 1, {})
    yield ("old Mac line ends: CRs are dropped, so no line ends at all", *sun(S.replace(b"\n", b"")),
           msg("soare.dat: " + SHORT_HEADER.format(0)), 1, {})
    yield ("a header whose 14th line has no line end", *sun(HEADER[:-2]),
           msg("soare.dat: " + SHORT_HEADER.format(13)), 1, {})
    yield ("a Sun table of only a header", *sun(HEADER), msg(NO_RECORD), 1, {})
    yield ("a Sun table of a header and blank lines", *sun(HEADER + b" \r\n\t\r\n\r\n"), msg(NO_RECORD), 1, {})
    yield ("a Moon table of only a header", *moon(HEADER, INTRO), msg(NO_PAIR.format(15)), 1, {})
    yield ("a Moon table shorter than the Sun table", *moon(first_lines(L, 100)), msg(NO_PAIR.format(101)), 1, {})
    yield ("a Moon table cut inside its last record", *moon(up_to_line(L, 101, cut_after(L, 101, 16))),
           record_fault("luna.dat", 101, 17, MISSING), 1, {})

    # Ctrl-Z ends the file wherever it stands.
    yield ("a Ctrl-Z inside the header", *sun(S.replace(b"Loc:", b"Lo\x1ac:")),
           msg("soare.dat: " + SHORT_HEADER.format(2)), 1, {})
    yield ("a Ctrl-Z inside a record", *sun(with_line(S, SUN_LINE, cut_after(S, SUN_LINE, 12) + b"\x1a 00.0")),
           sun_fault(13, MISSING), 1, {})
    yield ("a Ctrl-Z inside a Moon record", *moon(with_line(L, MOON_LINE, cut_after(L, MOON_LINE, 3) + b"\x1a")),
           moon_fault(4, MISSING), 1, {})

    # A record cut after each of its fields: at the end of the file, and at
    # its line end with more records after it. Cut after its 17th field the
    # record is whole, and read.
    for k in range(1, 18):
        cut = cut_after(S, SUN_LINE, k)
        if k < 17:
            yield (f"a Sun record cut after field {k}, then the end of the file",
                   *sun(up_to_line(S, SUN_LINE, cut)), sun_fault(k + 1, MISSING), 1, {})
            yield (f"a Moon record cut after field {k}, then more records",
                   *moon(with_line(L, MOON_LINE, cut_after(L, MOON_LINE, k))), moon_fault(k + 1, MISSING), 1, {})
        else:
            shorter = up_to_line(S, SUN_LINE, cut)
            yield ("a Sun table whose last record, cut after field 17, has no line end",
                   *sun(shorter, INTRO + b"Separatia minima : 2024 Apr 8 10:45: 2.0 \r\n"), b"", 0, {})

    # A letter (an O for a zero) where a number belongs, in each numeric field.
    for k in NUMERIC:
        cause = NOT_INT if k in INTEGER else NOT_REAL
        yield (f"a letter in field {k} ({NAMES[k]})", *sun(with_field(S, SUN_LINE, k, b"O" + b"0")),
               sun_fault(k, cause, b"O0" + {6: b":45:02.00", 8: b":02.00"}.get(k, b"")), 1, {})
    yield ("a letter after the distance", *sun(with_field(S, SUN_LINE, 17, b"1.0167O")),
           sun_fault(17, "text in plus la sfarsitul liniei", b"O"), 1, {})
    yield ("a unit after the distance", *moon(with_field(L, MOON_LINE, 17, b"0.0024 UA")),
           moon_fault(17, "text in plus la sfarsitul liniei", b"UA"), 1, {})
    yield ("a control character after the distance", *moon(with_field(L, MOON_LINE, 17, b"0.0024 \x07")),
           moon_fault(17, "text in plus la sfarsitul liniei", b"\x07"), 1, {})
    yield ("a sign before an integer", *sun(with_field(S, SUN_LINE, 12, b"-1")), sun_fault(12, NOT_INT, b"-1"), 1, {})
    yield ("a blank between the hour and its separator",
           *sun(with_line(S, SUN_LINE, b"2024 Apr 08 10 :45:02.00  50 01 12.0 200 03 00.0 1.0167")),
           sun_fault(8, NOT_INT, b":45:02.00"), 1, {})

    # The month.
    yield ("a four-letter month", *sun(with_line(S, SUN_LINE, b"2024 Apri 08 10:45:02.00 50 01 12 200 3 0 1.0167")),
           sun_fault(5, NOT_INT, b"i"), 1, {})
    for code, name in ((27, "Esc"), (9, "a tab"), (0x7F, "DEL"), (0x9B, "a C1 code (CSI)")):
        yield (f"{name} in the month", *moon(with_field(L, MOON_LINE, 3, bytes([code]))),
               moon_fault(3, f"caracter de control (codul {code}) in numele lunii"), 1, {})
    yield ("a month cut by the line end", *moon(with_line(L, MOON_LINE, b"2024 Ap")), moon_fault(4, MISSING), 1, {})

    # Integers too big for the field.
    for digits in (5, 6, 40):
        text = b"9" * digits
        yield (f"an integer of {digits} digits", *sun(with_field(S, SUN_LINE, 11, text)),
               sun_fault(11, TOO_BIG, text), 1, {})
    yield ("32768 in the year", *sun(with_field(S, SUN_LINE, 1, b"32768")), sun_fault(1, TOO_BIG, b"32768"), 1, {})

    # Reals that are not finite, or too long to hold.
    for k in (13, 16, 17):
        for text, cause in ((b"1e999", NOT_FINITE), (b"-1e999", NOT_FINITE),
                            (b"1e99999999999999999999", NOT_FINITE), (b"inf", NOT_FINITE),
                            (b"-Infinity", NOT_FINITE), (b"nan", NOT_FINITE), (b"NaN", NOT_FINITE),
                            (b"infx", NOT_REAL), (b"1e", NOT_REAL), (b"1e+", NOT_REAL), (b".", NOT_REAL),
                            (b"-", NOT_REAL), (b"1" * 256, TOO_LONG), (b"0." + b"0" * 300 + b"1", TOO_LONG)):
            shown = text.decode() if len(text) < 24 else f"{text[:12].decode()}... ({len(text)} characters)"
            yield (f"{shown} in field {k} ({NAMES[k]})", *sun(with_field(S, SUN_LINE, k, text)),
                   sun_fault(k, cause, text), 1, {})
    yield ("1e999 in the seconds", *sun(with_field(S, SUN_LINE, 10, b"1e999")),
           sun_fault(10, NOT_FINITE, b"1e999"), 1, {})

    # The distance must be above 0.
    for text in (b"0", b"0.0", b"-0", b"-0.0024", b"0e999", b"1e-999", b"-inf"):
        cause = NOT_FINITE if text == b"-inf" else NOT_POSITIVE
        yield (f"a Moon distance of {text.decode()}", *moon(with_field(L, MOON_LINE, 17, text)),
               moon_fault(17, cause, text), 1, {})

    # NUL bytes.
    yield ("a NUL byte in place of a blank", *sun(with_line(S, SUN_LINE, line(S, SUN_LINE).replace(b" ", b"\0", 1))),
           sun_fault(2, "caracter de control (codul 0) in numele lunii"), 1, {})
    yield ("a NUL byte at the start of a record", *sun(with_line(S, SUN_LINE, b"\0" + line(S, SUN_LINE))),
           sun_fault(1, NOT_INT, b"\0" + line(S, SUN_LINE)), 1, {})
    yield ("a file of NUL bytes", *sun(b"\0" * 100000), msg("soare.dat: " + SHORT_HEADER.format(0)), 1, {})
    yield ("NUL bytes in the header are only header", *sun(S.replace(b"Loc: fictiv", b"Loc:\0\0\0"), GOLDEN_TOT),
           b"", 0, {})

    # Lines of a megabyte.
    yield ("a header line of a megabyte", *sun(S.replace(b"Loc: fictiv", b"Loc: " + b"x" * MEGA), GOLDEN_TOT),
           b"", 0, {})
    yield ("a megabyte of blanks inside a record",
           *sun(with_field(S, SUN_LINE, 14, b" " * MEGA + fields(S, SUN_LINE)[13][1]), GOLDEN_TOT), b"", 0, {})
    yield ("a megabyte of leading zeros in the distance", *sun(with_field(S, SUN_LINE, 17, b"0" * MEGA + b"1.0167")),
           sun_fault(17, TOO_LONG, b"0" * MEGA), 1, {})
    yield ("a megabyte of leading zeros in an integer",
           *sun(with_field(S, SUN_LINE, 14, b"0" * MEGA + fields(S, SUN_LINE)[13][1]), GOLDEN_TOT), b"", 0, {})
    yield ("a megabyte of digits in the seconds", *sun(with_field(S, SUN_LINE, 10, b"1" * MEGA)),
           sun_fault(10, TOO_LONG, b"1" * MEGA), 1, {})
    yield ("a megabyte of digits in an integer", *sun(with_field(S, SUN_LINE, 15, b"1" * MEGA)),
           sun_fault(15, TOO_BIG, b"1" * MEGA), 1, {})
    yield ("a megabyte of junk after the distance", *moon(with_field(L, MOON_LINE, 17, b"0.0024 " + b"#" * MEGA)),
           moon_fault(17, "text in plus la sfarsitul liniei", b"#" * MEGA), 1, {})
    yield ("a record line of a megabyte of junk", *sun(with_line(S, SUN_LINE, b"#" * MEGA)),
           sun_fault(1, NOT_INT, b"#" * MEGA), 1, {})

    # Tables that do not belong together: each pair of records must be of one
    # instant, each table's times in order, each table of its own body, and
    # the two headers, where both name a place, of one place.
    records_s, records_l = lines_of(S)[14:], lines_of(L)[14:]
    yield ("a Sun table at twice the step", *sun(HEADER + b"\n".join(records_s[::2]), INTRO),
           pair_fault(16, "10:42:02", "10:41:02"), 1, {})
    yield ("a Moon table that starts 5 minutes later", *moon(HEADER + b"\n".join(records_l[5:]), INTRO),
           pair_fault(15, "10:40:02", "10:45:02"), 1, {})
    yield ("one header line deleted from the Sun table",
           *sun(b"".join(l + b"\n" for l in lines_of(S)[1:14]) + b"\n".join(records_s), INTRO),
           pair_fault(15, "10:41:02", "10:40:02"), 1, {})
    yield ("the Moon's seconds 0.005 s off: one instant", *moon(with_field(L, MOON_LINE, 10, b"02.005"),
                                                                 GOLDEN_TOT), b"", 0, {})
    yield ("the Moon's seconds 0.006 s off", *moon(with_field(L, MOON_LINE, 10, b"02.006")),
           pair_fault(MOON_LINE, "11:15:02", "11:15:02.006"), 1, {})
    yield ("the two tables given in swapped order", {"soare.dat": L, "luna.dat": S}, INTRO,
           msg("soare.dat si luna.dat par inversate: soare.dat, linia 15 are distanta 0.0024 UA, a Lunii, "
               "iar luna.dat, linia 15 are 1.0167 UA, a Soarelui\n" + HINT_ORDER), 1, {})
    for table, number, dist, body, other, low, high, extra in (
            ("soare.dat", SUN_LINE, b"2.0", "Soarelui", "Lunii", "0.9", "1.1", ""),
            ("soare.dat", SUN_LINE, b"0.0025", "Soarelui", "Lunii", "0.9", "1.1", ": pare a Lunii"),
            ("luna.dat", MOON_LINE, b"0.01", "Lunii", "Soarelui", "0.0015", "0.004", ""),
            ("luna.dat", MOON_LINE, b"0.98", "Lunii", "Soarelui", "0.0015", "0.004", ": pare a Soarelui")):
        files, out = sun(with_field(S, number, 17, dist)) if table == "soare.dat" else moon(
            with_field(L, number, 17, dist))
        shown = dist.decode().rstrip("0").rstrip(".") if b"." in dist else dist.decode()
        yield (f"a distance of {dist.decode()} AU in {table}", files, out,
               msg(f"{table}, linia {number}: distanta {shown} UA nu este a {body} (intre {low} si {high} UA)"
                   f"{extra}\n" + HINT_BODY), 1, {})
    swapped_s = with_line(with_line(S, SUN_LINE, line(S, SUN_LINE + 1)), SUN_LINE + 1, line(S, SUN_LINE))
    swapped_l = with_line(with_line(L, SUN_LINE, line(L, SUN_LINE + 1)), SUN_LINE + 1, line(L, SUN_LINE))
    yield ("two records out of order in both tables", {"soare.dat": swapped_s, "luna.dat": swapped_l}, INTRO,
           msg(f"soare.dat, linia {SUN_LINE + 1}: momentul 2024 Apr 8 10:45:02 este inaintea celui de la linia "
               f"{SUN_LINE} (2024 Apr 8 10:46:02)\n" + HINT_TIME), 1, {})
    repeated_s = with_line(S, SUN_LINE + 1, line(S, SUN_LINE))
    repeated_l = with_line(L, SUN_LINE + 1, line(L, SUN_LINE))
    yield ("a record repeated in both tables", {"soare.dat": repeated_s, "luna.dat": repeated_l}, INTRO,
           msg(f"soare.dat, linia {SUN_LINE + 1}: momentul 2024 Apr 8 10:45:02 este acelasi cu cel de la linia "
               f"{SUN_LINE} (2024 Apr 8 10:45:02)\n" + HINT_TIME), 1, {})
    yield ("records out of order under a month name not known: not compared",
           {"soare.dat": swapped_s.replace(b" Apr ", b" Xyz "), "luna.dat": swapped_l.replace(b" Apr ", b" Xyz ")},
           GOLDEN_TOT.replace(b" Apr ", b" Xyz "), b"", 0, {})
    place = b"Loc: latitudine %.6f, longitudine %.6f (est pozitiv), inaltime %.1f m (WGS84)"
    bucuresti, madrid = place % (44.43, 26.10, 80.0), place % (40.42, -3.70, 657.0)
    yield ("two headers of the same place", {"soare.dat": S.replace(b"Loc: fictiv", bucuresti),
                                             "luna.dat": L.replace(b"Loc: fictiv", bucuresti)}, GOLDEN_TOT, b"", 0, {})
    yield ("two headers of two places", {"soare.dat": S.replace(b"Loc: fictiv", bucuresti),
                                         "luna.dat": L.replace(b"Loc: fictiv", madrid)}, INTRO,
           msg(f"soare.dat si luna.dat sunt pentru locuri diferite: '{bucuresti.decode()}' si '{madrid.decode()}'\n"
               + HINT_WINDOW), 1, {})
    # Every header line that says how the instants were made must agree: a
    # place that differs only in its height, another DUT1, another Delta T.
    taller = place % (44.43, 26.10, 81.0)
    scale = b"Scara de timp: UTC; UT1 = UTC + DUT1, DUT1 = %.3f s"
    delta = b"Delta T = TT - UT1: 64.184 s la inceput; TT - UTC = 64.184 s, DUT1 = %.3f s"
    for what, line_s, line_l, said in (
            ("a place that differs only in its height", bucuresti, taller, "sunt pentru locuri diferite"),
            ("two values of DUT1", scale % 0.0, scale % 0.9, "au scari de timp diferite"),
            ("two values of Delta T", delta % 0.0, delta % 0.9, "au Delta T diferit")):
        yield (what, {"soare.dat": with_line(S, 3, line_s), "luna.dat": with_line(L, 3, line_l)}, INTRO,
               msg(f"soare.dat si luna.dat {said}: '{line_s.decode()}' si '{line_l.decode()}'\n" + HINT_WINDOW),
               1, {})
    yield ("the same DUT1 and Delta T pair", {"soare.dat": with_line(with_line(S, 3, scale % 0.9), 4, delta % 0.9),
                                             "luna.dat": with_line(with_line(L, 3, scale % 0.9), 4, delta % 0.9)},
           GOLDEN_TOT, b"", 0, {})
    yield ("a control byte in a differing header line is shown, not sent",
           {"soare.dat": with_line(S, 3, scale % 0.0 + b"\x1b[2J"), "luna.dat": with_line(L, 3, scale % 0.9)}, INTRO,
           msg(f"soare.dat si luna.dat au scari de timp diferite: '{(scale % 0.0).decode()}\\x1B[2J' si "
               f"'{(scale % 0.9).decode()}'\n" + HINT_WINDOW), 1, {})
    yield ("a decimal comma", *sun(with_field(S, SUN_LINE, 13, b"00,0000")),
           sun_fault(13, NOT_REAL + ": '00,0000' (separatorul zecimal este punctul)"), 1, {})

    # The files themselves.
    yield ("a folder in place of the Sun table", *sun(None, INTRO),
           msg("nu pot deschide fisierul soare.dat: este un director, nu un fisier" + "\n" + SFAT_DESCHIDERE_TEXT), 1, {})
    yield ("a folder in place of the Moon table", *moon(None, INTRO),
           msg("nu pot deschide fisierul luna.dat: este un director, nu un fisier" + "\n" + SFAT_DESCHIDERE_TEXT), 1, {})
    yield ("a Sun table without read permission", *sun(S, INTRO),
           msg("nu pot deschide fisierul soare.dat: acces interzis" + "\n" + SFAT_DESCHIDERE_TEXT), 1, {"unreadable": "soare.dat"})
    yield ("a Moon table without read permission", *moon(L, INTRO),
           msg("nu pot deschide fisierul luna.dat: acces interzis" + "\n" + SFAT_DESCHIDERE_TEXT), 1, {"unreadable": "luna.dat"})
    yield ("stdout to /dev/full", *sun(S, None),
           msg("nu pot scrie la iesirea standard: nu mai este spatiu pe dispozitiv"), 1, {"stdout": "/dev/full"})
    yield ("stdout to /dev/full and a bad record: the record's fault is told",
           *sun(with_field(S, SUN_LINE, 11, b"x"), None), sun_fault(11, NOT_INT, b"x"), 1, {"stdout": "/dev/full"})


def unprivileged():
    """preexec_fn that drops root to nobody, for the permission cases."""
    nobody = pwd.getpwnam("nobody")

    def drop():
        os.setgroups([])
        os.setgid(nobody.pw_gid)
        os.setuid(nobody.pw_uid)
    return drop


def reachable_copy(program, tmp):
    """A copy of the program in `tmp` (mode 0755), for the runs as nobody: the
    checkout may lie in a folder that nobody cannot search (mktemp -d and /root
    are 0700), where nobody could not execute the built program itself."""
    copy = os.path.join(tmp, "eclipsa")
    shutil.copy2(program, copy)
    os.chmod(copy, 0o755)
    return copy


def run_case(program, tmp, case):
    name, files, out, err, status, options = case
    folder = os.path.join(tmp, "caz")
    unreadable = options.get("unreadable")
    setup(folder, files, unreadable)
    kwargs = {}
    if unreadable:
        if os.geteuid() == 0:
            kwargs["preexec_fn"] = unprivileged()
            program = reachable_copy(program, tmp)
        elif os.access(os.path.join(folder, unreadable), os.R_OK):
            return None  # neither root nor able to take the permission away: skipped
    sink = open(options.get("stdout", os.path.join(tmp, "iesire")), "wb")
    try:
        run = subprocess.run([program], cwd=folder, input=b"x", stdout=sink, stderr=subprocess.PIPE,
                             timeout=TIMEOUT, **kwargs)
    except subprocess.TimeoutExpired:
        return [f"no end within {TIMEOUT} s"]
    finally:
        sink.close()
    got = None
    if out is not None:
        with open(os.path.join(tmp, "iesire"), "rb") as f:
            got = f.read()
    return differences(out, got, run, err, status)


# Lines of 100 MB: the program's memory must not grow with them. The
# tables are written to disk in pieces, so that this process stays small:
# the peak that wait4 reports for a child includes the memory of the
# process it was forked from.
HUGE = 100 * MEGA
RSS_MARGIN_KB = 8 * 1024  # above the peak of a run on the plain fixture


def split_at(data, number, k):
    """`data` split around field `k` of record `number`: the bytes before
    the field's text, the text, the bytes after it."""
    fs = fields(data, number)
    start = len(b"\n".join(lines_of(data)[: number - 1])) + 1 + len(join(fs[: k - 1])) + len(fs[k - 1][0])
    end = start + len(fs[k - 1][1])
    return data[:start], data[start:end], data[end:]


def memory_cases():
    S, L = TOT_S, TOT_L
    cut = S.index(b"Loc: fictiv") + 5
    yield ("a header line of 100 MB", {"soare.dat": [S[:cut], (b"x", HUGE), S[cut:]], "luna.dat": [L]},
           GOLDEN_TOT, b"", 0)
    before, text, after = split_at(S, SUN_LINE, 14)
    yield ("100 MB of blanks inside a record", {"soare.dat": [before, (b" ", HUGE), text, after], "luna.dat": [L]},
           GOLDEN_TOT, b"", 0)
    yield ("100 MB of leading zeros in an integer",
           {"soare.dat": [before, (b"0", HUGE), text, after], "luna.dat": [L]}, GOLDEN_TOT, b"", 0)
    before, text, after = split_at(S, SUN_LINE, 13)
    yield ("100 MB of digits in a real", {"soare.dat": [before, (b"1", HUGE), after], "luna.dat": [L]},
           INTRO, sun_fault(13, TOO_LONG, b"1" * 100), 1)
    before, text, after = split_at(L, MOON_LINE, 17)
    yield ("a record line of 100 MB of junk after the distance",
           {"soare.dat": [S], "luna.dat": [before, text, b" ", (b"#", HUGE), after]},
           INTRO + FIRST_CONTACT, moon_fault(17, "text in plus la sfarsitul liniei", b"#" * 100), 1)


def write_pieces(folder, files):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, pieces in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            for piece in pieces:
                if isinstance(piece, tuple):
                    chunk, count = piece
                    block = chunk * MEGA
                    for _ in range(count // MEGA):
                        f.write(block)
                else:
                    f.write(piece)


def peak_run(helper, program, folder, out_path):
    """Runs the program in `folder` through the helper that measures it;
    (stderr, status, peak RSS in KB), or None if it did not end in time."""
    result = os.path.join(folder, "..", "varf")
    with open(out_path, "wb") as out:
        run = subprocess.run([helper, result, "100", program], cwd=folder, input=b"x", stdout=out,
                             stderr=subprocess.PIPE, timeout=120)
    if run.returncode != 0:
        return None
    peak, status = (int(x) for x in open(result).read().split())
    if os.WIFSIGNALED(status) and os.WTERMSIG(status) == 9:
        return None
    return run.stderr, os.waitstatus_to_exitcode(status), peak


def run_memory(program, helper, tmp):
    failed = 0
    base = None
    out_path = os.path.join(tmp, "iesire")
    plain = ("the plain fixture (the reference peak)", {"soare.dat": [TOT_S], "luna.dat": [TOT_L]}, GOLDEN_TOT, b"", 0)
    for name, files, out, err, status in [plain, *memory_cases()]:
        folder = os.path.join(tmp, "caz")
        write_pieces(folder, files)
        res = peak_run(helper, program, folder, out_path)
        problems = []
        if res is None:
            problems.append("no end within 100 s")
        else:
            got_err, got_status, peak = res
            if base is None:
                base = peak
            elif peak > base + RSS_MARGIN_KB:
                problems.append(f"peak memory {peak} KB, above {base} KB + {RSS_MARGIN_KB} KB")
            with open(out_path, "rb") as f:
                got_out = f.read()
            if got_out != out:
                problems.append(f"stdout differs: ...{got_out[-200:]!r}")
            if got_err != err:
                problems.append(f"stderr: expected {err!r}, got {got_err[:300]!r}")
            if got_status != status:
                problems.append(f"exit status: expected {status}, got {got_status}")
        failed += bool(problems)
        print(("FAIL " if problems else "ok   ") + name + ("" if res is None else f" (peak {res[2]} KB)"))
        for p in problems:
            print("     " + p)
        shutil.rmtree(folder, ignore_errors=True)
    return failed


def main():
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as tmp:
        os.chmod(tmp, 0o755)  # the unprivileged runs must reach their folder
        if sys.argv[2:3] == ["--memorie"]:
            failed = run_memory(program, os.path.abspath(sys.argv[3]), tmp)
            print(f"memorie: {'FAILED' if failed else 'ok'}")
            return 1 if failed else 0
        failed = skipped = total = 0
        for case in cases():
            total += 1
            problems = run_case(program, tmp, case)
            if problems is None:
                skipped += 1
                print("skip " + case[0])
                continue
            failed += bool(problems)
            print(("FAIL " if problems else "ok   ") + case[0])
            for p in problems:
                print("     " + p)
    print(f"catalog: {total - failed - skipped} passed, {failed} failed, {skipped} skipped")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
