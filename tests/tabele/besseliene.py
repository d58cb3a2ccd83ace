"""Local circumstances of a solar eclipse from NASA's polynomial Besselian
elements (the method of the Explanatory Supplement to the Astronomical
Almanac): the contacts and the greatest eclipse at one place, in TT hours.

The lunar radius and the solar radius of the elements are replaced by the
eclipse program's own (1737.3 km, 696260 km): the shadow cones are rebuilt
from the Moon's distance along the axis that the published l1 gives, so that
the comparison measures the ephemerides and the time scales, not the radii."""

import math

RAZAPAMANT = 6378.137      # km, the unit of the fundamental plane
RAZALUNA = 1737.3          # km
RAZASOARE = 696260.0       # km
K1, K2 = 0.272488, 0.272281  # NASA's lunar radii (penumbra, umbra)
RS_NASA = 696000.0 / RAZAPAMANT  # 959.63" at 1 AU


def polinom(c, t):
    return sum(a * t ** i for i, a in enumerate(c)), sum(i * a * t ** (i - 1) for i, a in enumerate(c) if i)


class Elemente:
    """x, y, d, l1, l2, mu: lists of coefficients in powers of t (hours from
    t0, TT); tan f1, tan f2 as published."""

    def __init__(self, t0, x, y, d, l1, l2, mu, tanf1, tanf2):
        self.t0, self.x, self.y, self.d, self.l1, self.l2, self.mu = t0, x, y, d, l1, l2, mu
        k = RAZALUNA / RAZAPAMANT
        rs = RAZASOARE / RAZAPAMANT
        self.tanf1 = tanf1 * (rs + k) / (RS_NASA + K1)
        self.tanf2 = tanf2 * (rs - k) / (RS_NASA - K2)
        self.tanf1nasa, self.k = tanf1, k

    def raze(self, t):
        """l1, l2 and their rates with the program's radii."""
        l1, dl1 = polinom(self.l1, t)
        f1 = math.atan(self.tanf1nasa)
        z = (l1 - K1 / math.cos(f1)) / self.tanf1nasa     # the Moon on the axis
        dz = dl1 / self.tanf1nasa
        n1, n2 = math.atan(self.tanf1), math.atan(self.tanf2)
        return (z * self.tanf1 + self.k / math.cos(n1), dz * self.tanf1,
                z * self.tanf2 - self.k / math.cos(n2), dz * self.tanf2)


def geocentrice(lat, h):
    u = math.atan(0.99664719 * math.tan(math.radians(lat)))
    return (0.99664719 * math.sin(u) + h / 1000.0 / RAZAPAMANT * math.sin(math.radians(lat)),
            math.cos(u) + h / 1000.0 / RAZAPAMANT * math.cos(math.radians(lat)))


def stare(e, t, lat, lon, h, deltat):
    rs, rc = geocentrice(lat, h)
    x, dx = polinom(e.x, t)
    y, dy = polinom(e.y, t)
    d, dd = polinom(e.d, t)
    mu, dmu = polinom(e.mu, t)
    d, dd, dmu = math.radians(d), math.radians(dd), math.radians(dmu)
    H = math.radians(mu + lon - 0.00417807 * deltat)
    xi = rc * math.sin(H)
    eta = rs * math.cos(d) - rc * math.sin(d) * math.cos(H)
    zeta = rs * math.sin(d) + rc * math.cos(d) * math.cos(H)
    dxi = dmu * rc * math.cos(H)
    deta = dmu * xi * math.sin(d) - zeta * dd
    l1, _, l2, _ = e.raze(t)
    return (x - xi, y - eta, dx - dxi, dy - deta, l1 - zeta * e.tanf1, l2 - zeta * e.tanf2)


def circumstante(e, lat, lon, h, deltat):
    """{'C1', 'C2', 'max', 'C3', 'C4'}: TT seconds from t0; C2, C3 only for a
    central eclipse."""
    t = 0.0
    for _ in range(50):
        u, v, a, b, _, _ = stare(e, t, lat, lon, h, deltat)
        tau = -(u * a + v * b) / (a * a + b * b)
        t += tau
        if abs(tau) < 1e-9:
            break
    rez = {"max": t * 3600.0}
    u, v, a, b, L1, L2 = stare(e, t, lat, lon, h, deltat)
    m = math.hypot(u, v)
    for nume, raza, semn in (("C1", "L1", -1), ("C4", "L1", 1), ("C2", "L2", -1), ("C3", "L2", 1)):
        if raza == "L2" and m >= abs(L2):
            continue
        tc = t
        for _ in range(50):
            u, v, a, b, L1, L2 = stare(e, tc, lat, lon, h, deltat)
            L = L1 if raza == "L1" else abs(L2)
            n = math.hypot(a, b)
            delta = (a * v - b * u) / n
            if abs(delta) > L:
                break
            tau = -(u * a + v * b) / n ** 2 + semn * math.sqrt(L * L - delta * delta) / n
            tc += tau
            if abs(tau) < 1e-9:
                break
        rez[nume] = tc * 3600.0
    return rez


# NASA's elements (VSOP87/ELP2000-82, the Five Millennium Canon), t0 in TT.
ELEMENTE = {
    "2017-08-21": Elemente("2017-08-21T18:00:00",
                           [-0.129571, 0.5406426, -0.0000294, -0.0000081],
                           [0.485416, -0.1416400, -0.0000905, 0.0000020],
                           [11.86696, -0.013622, -0.000002], [0.542093, 0.0001241, -0.0000118],
                           [-0.004025, 0.0001234, -0.0000117], [89.24543, 15.003940],
                           0.0046222, 0.0045992),
    "2024-04-08": Elemente("2024-04-08T18:00:00",
                           [-0.3182440, 0.5117116, 0.0000326, -0.0000084],
                           [0.2197640, 0.2709589, -0.0000595, -0.0000047],
                           [7.5862002, 0.0148440, -0.0000020], [0.5358140, 0.0000618, -0.0000128],
                           [-0.0102720, 0.0000615, -0.0000127], [89.591217, 15.004080],
                           0.0046683, 0.0046450),
    "2027-08-02": Elemente("2027-08-02T10:00:00",
                           [-0.0197720, 0.5447123, -0.0000446, -0.0000092],
                           [0.1600610, -0.2111582, -0.0001217, 0.0000038],
                           [17.7624702, -0.0101810, -0.0000040], [0.5305960, 0.0000138, -0.0000128],
                           [-0.0154640, 0.0000137, -0.0000128], [328.422546, 15.002100],
                           0.0046064, 0.0045834),
}
