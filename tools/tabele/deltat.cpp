#include "deltat.h"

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
// polynomial expressions for Delta T, 1600 to 2500.
double deltat_espenak_meeus(double y) {
  if (y < 1700.0) {
    const double t = y - 1600.0;
    return 120.0 - 0.9808 * t - 0.01532 * t * t + t * t * t / 7129.0;
  }
  if (y < 1800.0) {
    const double t = y - 1700.0;
    return 8.83 + 0.1603 * t - 0.0059285 * t * t + 0.00013336 * t * t * t -
           std::pow(t, 4) / 1174000.0;
  }
  if (y < 1860.0) {
    const double t = y - 1800.0;
    return 13.72 - 0.332447 * t + 0.0068612 * t * t + 0.0041116 * std::pow(t, 3) -
           0.00037436 * std::pow(t, 4) + 0.0000121272 * std::pow(t, 5) -
           0.0000001699 * std::pow(t, 6) + 0.000000000875 * std::pow(t, 7);
  }
  if (y < 1900.0) {
    const double t = y - 1860.0;
    return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * std::pow(t, 3) -
           0.0004473624 * std::pow(t, 4) + std::pow(t, 5) / 233174.0;
  }
  if (y < 1920.0) {
    const double t = y - 1900.0;
    return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * std::pow(t, 3) -
           0.000197 * std::pow(t, 4);
  }
  if (y < 1941.0) {
    const double t = y - 1920.0;
    return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * std::pow(t, 3);
  }
  if (y < 1961.0) {
    const double t = y - 1950.0;
    return 29.07 + 0.407 * t - t * t / 233.0 + std::pow(t, 3) / 2547.0;
  }
  if (y < 1986.0) {
    const double t = y - 1975.0;
    return 45.45 + 1.067 * t - t * t / 260.0 - std::pow(t, 3) / 718.0;
  }
  if (y < 2005.0) {
    const double t = y - 2000.0;
    return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * std::pow(t, 3) +
           0.000651814 * std::pow(t, 4) + 0.00002373599 * std::pow(t, 5);
  }
  if (y < 2050.0) {
    const double t = y - 2000.0;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
  }
  const double u = (y - 1820.0) / 100.0;
  if (y < 2150.0) {
    return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - y);
  }
  return -20.0 + 32.0 * u * u;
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
