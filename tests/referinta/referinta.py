"""An independent reading of the program's rules, for valid tables only.

It shares no code with the program: it parses each record with its own
tokenizer, rebuilds the geometry with exact rational arithmetic where the
program uses extended precision, and formats the report with Python's own
correctly rounded formatting. Used to check the program's standard output
byte for byte on many generated tables.
"""
import math
from fractions import Fraction

RAZASOARE = 696260.0
RAZALUNA = 1737.3
UA = 149597870.0
START = 10000.0

LABELS = [
    "Primul contact exterior : ",
    "Al doilea contact exterior : ",
    "Primul contact interior eclipsa inelara : ",
    "Al doilea contact interior eclipsa inelara : ",
    "Primul contact interior eclipsa totala : ",
    "Al doilea contact interior eclipsa totala : ",
]

INTRO = (
    "\n\n"
    "     ACEST PROGRAM CALCULEAZA MOMENTELE DE CONTACT, MOMENTUL FAZEI MAXIME "
    "\n       SI ACOPERIREA MAXIMA IN CAZUL UNEI ECLIPSE DE SOARE, FOLOSIND    "
    "\n          O EFEMERIDA CUNOSCUTA, TOPOCENTRICA, A SOARELUI SI LUNII,   "
    "\n                        FURNIZATA DE PROGRAMUL MICA                   "
    "\n"
    "          Cele doua fisiere trebuie sa aiba aceleasi capete in timp \n"
    "                    si acelasi pas (preferabil o secunda)         "
    "\n"
    "\n\n"
    "\n                         Apasati <Esc> pentru iesire          "
    "\n                  sau oricare alta tasta pentru continuare  \n\n\n"
)

WS = " \t\v\f"


def dos_text(raw: bytes) -> str:
    cut = raw.find(b"\x1a")
    if cut >= 0:
        raw = raw[:cut]
    return raw.replace(b"\r", b"").decode("latin-1")


def parse_record(line: str):
    """Fields of one valid record line, following the record layout."""
    i = 0

    def skip():
        nonlocal i
        while i < len(line) and line[i] in WS:
            i += 1

    def uint():
        nonlocal i
        skip()
        j = i
        if i < len(line) and line[i] == "+":
            i += 1
        while i < len(line) and line[i].isdigit():
            i += 1
        return int(line[j:i])

    def char():
        nonlocal i
        c = line[i]
        i += 1
        return c

    def real():
        nonlocal i
        skip()
        j = i
        if line[i] in "+-":
            i += 1
        while i < len(line) and (line[i].isdigit() or line[i] == "."):
            i += 1
        if i < len(line) and line[i] in "eE":
            i += 1
            if line[i] in "+-":
                i += 1
            while i < len(line) and line[i].isdigit():
                i += 1
        return float(line[j:i])

    an = uint(); skip()
    l1, l2, l3 = char(), char(), char()
    zi = uint(); h = uint(); char(); m = uint(); char(); s = real()
    zg = uint(); zm = uint(); zs = real()
    ag = uint(); am = uint(); as_ = real()
    dist = real()
    skip()
    assert i == len(line), "trailing text in a valid table"
    z = zg + zm / 60.0 + zs / 3600.0
    a = ag + am / 60.0 + as_ / 3600.0
    return (an, l1, l2, l3, zi, h, m, s), z, a, dist


def records(raw: bytes):
    lines = dos_text(raw).split("\n")
    body = lines[14:]
    return [parse_record(l) for l in body if l.strip(WS) != ""]


def round_extended(x: Fraction) -> Fraction:
    """x rounded to the x87 extended format (64-bit significand), ties to even."""
    if x == 0:
        return x
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    scale = Fraction(2) ** (63 - e)
    q = x * scale
    n = q.numerator // q.denominator
    rest = q - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return sign * Fraction(n) / scale


def rad(deg):
    return deg * math.pi / 180.0


def arcmin(r):
    return r * 180.0 / math.pi * 60.0


def semidiam(radius, dist):
    return arcmin(math.atan(radius / (UA * dist)))


def separation(zs_deg, as_deg, zl_deg, al_deg):
    zs, as_, zl, al = rad(zs_deg), rad(as_deg), rad(zl_deg), rad(al_deg)
    F = Fraction
    p1 = round_extended(F(math.sin(zl)) * F(math.sin(zs)))
    p2 = round_extended(F(math.cos(al - as_)) * p1)
    p3 = round_extended(F(math.cos(zl)) * F(math.cos(zs)))
    c = float(round_extended(p2 + p3))
    c = max(-1.0, min(1.0, c))
    return arcmin(math.acos(c))


def stamp(t):
    an, l1, l2, l3, zi, h, m, s = t
    return "%d %s%s%s %d %d:%d:%4.1f \n" % (an, l1, l2, l3, zi, h, m, s)


def crossed(old, new, from_positive):
    signs = (old > 0 and new < 0) if from_positive else (old < 0 and new > 0)
    return signs and abs(math.trunc(new - old)) < 1


def report(sun_raw: bytes, moon_raw: bytes) -> str:
    """The standard output, LF line ends, of a run on two valid tables."""
    sun, moon = records(sun_raw), records(moon_raw)
    assert len(moon) >= len(sun)
    out = [INTRO]
    ext = ine = tot = START
    best = None
    for (ts, zs, as_, ds), (tm, zl, al, dl) in zip(sun, moon):
        old = (ext, ine, tot)
        ss, sl = semidiam(RAZASOARE, ds), semidiam(RAZALUNA, dl)
        sep = separation(zs, as_, zl, al)
        ext = sep - ss - sl
        if sl < ss:
            ine = ss - sl - sep
        if ss < sl:
            tot = sl - ss - sep
        tests = [(old[0], ext, True), (old[0], ext, False), (old[1], ine, False),
                 (old[1], ine, True), (old[2], tot, False), (old[2], tot, True)]
        for label, (o, n, pos) in zip(LABELS, tests):
            if crossed(o, n, pos):
                out.append(label + stamp(tm))
        if best is None or sep < best[0]:
            best = (sep, tm)
    out.append("Separatia minima : " + stamp(best[1]))
    return "".join(out)
