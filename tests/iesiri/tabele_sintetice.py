"""Synthetic table pairs of a chosen eclipse geometry, in the generator's
header layout (place on line 3, Delta T on line 9).

The Sun keeps a fixed declination and turns with the sky at the sidereal
rate over an observer at latitude `lat`; the Moon sits at a chosen offset
from the Sun in right ascension (times cos dec) and declination, moving
eastward at `viteza` arcminutes a minute. Both are placed in the horizontal
frame from their hour angle and declination, so the tables are those of a
real sky: zenith distance and azimuth (from north through east), and
distances giving the chosen semidiameters.
"""
import math
import os

RAZASOARE, RAZALUNA, UA = 696260.0, 1737.3, 149597870.0
ZI_SIDERALA = 86164.0905  # seconds


def distanta(raza, semidiametru_minute):
    return raza / math.tan(math.radians(semidiametru_minute / 60.0)) / UA


def orizontal(lat, ore, dec):
    """Zenith distance and azimuth (degrees) of hour angle `ore` and declination `dec`."""
    f, h, d = math.radians(lat), math.radians(ore), math.radians(dec)
    sinalt = math.sin(f) * math.sin(d) + math.cos(f) * math.cos(d) * math.cos(h)
    alt = math.asin(max(-1.0, min(1.0, sinalt)))
    az = math.atan2(-math.cos(d) * math.sin(h), math.sin(d) * math.cos(f) - math.cos(d) * math.sin(f) * math.cos(h))
    return 90.0 - math.degrees(alt), math.degrees(az) % 360.0


def dms(x):
    total = round(x * 3600.0 * 1e5)  # 1e-5 arcsecond
    sec, frac = divmod(total, 100000)
    g, rest = divmod(sec, 3600)
    m, s = divmod(rest, 60)
    return f"{g:3d} {m:02d} {s:02d}.{frac:05d}"


LUNI = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def scrie(folder, lat=40.0, lon=10.0, dec=20.0, ora_start=-30.0, pas=10.0, inregistrari=1080,
          ssoare=15.76, sluna=16.40, decalaj_dec=0.0, start_ra=-45.0, viteza=0.5, deriva_dec=0.0,
          data=(2030, 6, 1), ora_utc=8.0, deltat=69.5, cu_loc=True):
    """Writes soare.dat and luna.dat; returns the records' times (seconds of the day)."""
    os.makedirs(folder, exist_ok=True)
    an, luna, zi = data
    dsoare, dluna = distanta(RAZASOARE, ssoare), distanta(RAZALUNA, sluna)
    linii_s, linii_l, timpi = [], [], []
    for k in range(inregistrari):
        t = ora_utc * 3600.0 + k * pas
        timpi.append(t)
        ore = ora_start + (k * pas) * 360.0 / ZI_SIDERALA
        dx = (start_ra + viteza * k * pas / 60.0) / 60.0          # degrees, eastward on the sky
        dy = (decalaj_dec + deriva_dec * k * pas / 60.0) / 60.0
        dluna_dec = dec + dy
        # Eastward = larger right ascension = smaller hour angle.
        ore_luna = ore - dx / math.cos(math.radians(dluna_dec))
        h, rest = divmod(t, 3600.0)
        m, s = divmod(rest, 60.0)
        timp = f"{an} {LUNI[luna - 1]} {zi:02d} {int(h):02d}:{int(m):02d}:{s:07.4f}"
        zs, as_ = orizontal(lat, ore, dec)
        zl, al = orizontal(lat, ore_luna, dluna_dec)
        linii_s.append(f"{timp} {dms(zs)} {dms(as_)} {dsoare:.12f}")
        linii_l.append(f"{timp} {dms(zl)} {dms(al)} {dluna:.12f}")
    loc = (f"Loc: latitudine {lat:.6f}, longitudine {lon:.6f} (est pozitiv), inaltime 0.0 m (WGS84)"
           if cu_loc else "Loc: fictiv")
    for corp, linii in (("Soare", linii_s), ("Luna", linii_l)):
        antet = [
            "Tabel sintetic pentru testele imaginii",
            f"Corp: {corp}",
            loc,
            "Scara de timp: UTC",
            "Inceput: -",
            "Sfarsit: -",
            f"Pas: {pas:.4f} s, {inregistrari} inregistrari",
            "Efemeride: sintetice",
            f"Delta T = TT - UTC: {deltat:.3f} s la inceput",
            "Pozitii topocentrice sintetice",
            "Fara refractie",
            "Distanta observator-corp in UA de 149597870 km",
            "Coloane: an luna zi hh:mm:ss.ssss | distanta zenitala g ' \" | azimut g ' \" | distanta UA",
            "-" * 100,
        ]
        assert len(antet) == 14
        nume = "soare.dat" if corp == "Soare" else "luna.dat"
        with open(os.path.join(folder, nume), "w", newline="") as f:
            f.write("\r\n".join(antet + linii) + "\r\n")
    return timpi


# The geometries the picture tests draw: name -> arguments of `scrie`.
CAZURI = {
    # A central total eclipse, the Sun in the south-east.
    "totala": dict(lat=40.0, dec=20.0, ora_start=-30.0, sluna=16.40),
    # An annular eclipse, the Moon passing 0.35' north of the centre, the
    # Sun in the south-west; the Moon's track tilted.
    "inelara": dict(lat=48.0, dec=10.0, ora_start=10.0, sluna=14.90, decalaj_dec=8.64, deriva_dec=-0.1),
    # A partial eclipse from the southern hemisphere.
    "partiala": dict(lat=-33.0, dec=-15.0, ora_start=-20.0, sluna=16.0, decalaj_dec=18.0),
    # The Sun rises during the partial phase of a total eclipse.
    "rasarit": dict(lat=40.0, dec=20.0, ora_start=-122.0, sluna=16.40, decalaj_dec=0.3),
}
