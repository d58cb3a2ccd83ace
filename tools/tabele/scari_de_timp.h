// The time scales of a table. Its instants are labels on a scale of 86400 s
// a day (timp.h): UTC wherever the leap-second table is taken to hold, UT
// (UT1) from the long-term model of TT - UT elsewhere, or UT1 when the user
// gives TT - UT with --deltat.
//
// UTC -> TAI -> TT with ERFA (eraDtf2d, eraUtctai, eraTaitt); UT1 = UTC +
// DUT1. Outside the leap-second table, TT = UT + the model (deltat.h),
// shifted by constants so that it joins TT - UTC at both ends of the table
// without a jump.
#pragma once

#include <cstdint>

namespace tabele {

// The years the leap-second table of ERFA is taken to hold: from 1972-01-01
// to the end of 2034. The last leap second is that of 2016-12-31; the
// decision to stop inserting them by 2035 (CGPM 2022) makes a new one in
// these years unlikely.
inline constexpr int anprimutc = 1972;
inline constexpr int anultimutc = 2034;

// |DUT1| <= this, s.
inline constexpr double dut1maxim = 0.9;

struct scara_de_timp {
  bool deltatfix = false;  // --deltat: the instants are UT1, TT = UT1 + deltat
  double deltat = 0.0;     // s
  double dut1 = 0.0;       // UT1 - UTC (s), where the instants are UTC
};

// One instant on the scales the reductions need, each as a two-part Julian
// day (the first part a whole day plus one half).
struct momente {
  double tt1 = 0.0, tt2 = 0.0;
  double ut11 = 0.0, ut12 = 0.0;
  bool utc = false;         // the label is UTC (else UT)
  double ttminusut1 = 0.0;  // s
  double ttminusutc = 0.0;  // s, when utc
};

// The day of the last instant converted, so that ERFA is asked once a day.
struct memorie_scara {
  std::int64_t zi = INT64_MIN;
  bool utc = false;
  bool constant = false;  // TT - label is the same all day (no leap second)
  double ttminuseticheta = 0.0;
};

// The scales at `tickuri` (timp.h) of the label scale.
momente calculeaza_momentele(const scara_de_timp& s, std::int64_t tickuri, memorie_scara& m);

// Whether the label at `tickuri` is UTC under `s`.
bool este_utc(const scara_de_timp& s, std::int64_t tickuri);

}  // namespace tabele
