// The long-term model of Delta T = TT - UT1, in seconds, used where the
// leap-second table does not hold (scari_de_timp.h).
#pragma once

namespace tabele {

// Decimal Gregorian year of a Julian day (UT), as the Delta T models use it.
double an_zecimal(double jdut);

// TT - UT1 in seconds at decimal year `an`.
// 1970.0-2024.0: observed values (IERS), one per 1 January, linearly
// interpolated. Before 1970: the Espenak-Meeus (2006) polynomials. After
// 2024.0: the Espenak-Meeus 2005-2050 (and later) polynomials, shifted by a
// constant so that they join the last observed value.
double calculeaza_deltat(double an);

}  // namespace tabele
