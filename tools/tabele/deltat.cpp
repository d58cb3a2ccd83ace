#include "tabele/deltat.h"

#include <array>
#include <cmath>

namespace tabele {

namespace {

// Observed Delta T on 1 January of 1970, 1971, ... 2024 (s).
constexpr int anprimtabel = 1970;
constexpr std::array<double, 55> deltatobservat = {
    40.18, 41.17, 42.23, 43.37, 44.49, 45.48, 46.46, 47.52, 48.53, 49.59,  // 1970
    50.54, 51.38, 52.17, 52.96, 53.79, 54.34, 54.87, 55.32, 55.82, 56.30,  // 1980
    56.86, 57.57, 58.31, 59.12, 59.98, 60.78, 61.63, 62.29, 62.97, 63.47,  // 1990
    63.83, 64.09, 64.30, 64.47, 64.57, 64.69, 64.85, 65.15, 65.46, 65.78,  // 2000
    66.07, 66.32, 66.60, 66.91, 67.28, 67.64, 68.10, 68.59, 68.97, 69.22,  // 2010
    69.36, 69.36, 69.29, 69.20, 69.18,                                     // 2020
};
constexpr int anultimtabel = anprimtabel + static_cast<int>(deltatobservat.size()) - 1;

// Espenak & Meeus (2006), "Five Millennium Canon of Solar Eclipses",
// polynomial expressions for Delta T, 1600 to 2050: below `pana` (a year),
// the sum of c[i] * (y - an0)^i.
struct bucata_polinom {
  double pana;
  double an0;
  std::array<double, 8> c;
};

constexpr std::array<bucata_polinom, 10> bucati = {{
    {1700.0, 1600.0, {120.0, -0.9808, -0.01532, 1.0 / 7129.0}},
    {1800.0, 1700.0, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000.0}},
    {1860.0,
     1800.0,
     {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699,
      0.000000000875}},
    {1900.0, 1860.0, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174.0}},
    {1920.0, 1900.0, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197}},
    {1941.0, 1920.0, {21.20, 0.84493, -0.076100, 0.0020936}},
    {1961.0, 1950.0, {29.07, 0.407, -1.0 / 233.0, 1.0 / 2547.0}},
    {1986.0, 1975.0, {45.45, 1.067, -1.0 / 260.0, -1.0 / 718.0}},
    {2005.0, 2000.0, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599}},
    {2050.0, 2000.0, {62.92, 0.32217, 0.005589}},
}};

double deltat_espenak_meeus(double y) {
  for (const bucata_polinom& b : bucati) {
    if (y < b.pana) {
      const double t = y - b.an0;
      double suma = 0.0;
      for (auto c = b.c.rbegin(); c != b.c.rend(); ++c) {
        suma = suma * t + *c;
      }
      return suma;
    }
  }
  // After 2050: the parabola of Morrison & Stephenson, joined to 2050 until 2150.
  const double u = (y - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u - (y < 2150.0 ? 0.5628 * (2150.0 - y) : 0.0);
}

}  // namespace

double an_zecimal(double jdut) {
  // 2451544.5 is 2000 January 1, 0h; 365.2425 days per Gregorian year.
  return 2000.0 + (jdut - 2451544.5) / 365.2425;
}

double calculeaza_deltat(double an) {
  if (an < anprimtabel) {
    return deltat_espenak_meeus(an);
  }
  if (an >= anultimtabel) {
    const double ultim = deltatobservat.back();
    return ultim + deltat_espenak_meeus(an) - deltat_espenak_meeus(anultimtabel);
  }
  const double pozitie = an - anprimtabel;
  const auto i = static_cast<std::size_t>(pozitie);
  const double fractie = pozitie - static_cast<double>(i);
  return deltatobservat[i] + fractie * (deltatobservat[i + 1] - deltatobservat[i]);
}

}  // namespace tabele
