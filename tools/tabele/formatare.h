// Text of the tables: the 14 header lines and one record per instant, in the
// layout the eclipse program reads.
#pragma once

#include "efemeride.h"
#include "timp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tabele {

// Kilometres in the astronomical unit that the reader of the tables uses to
// turn distances back into kilometres.
inline constexpr double uatabel = 149597870.0;

// Arcseconds are written with this many decimals.
inline constexpr int zecimalesecunde = 5;

// An angle rounded to 1e-5 arcsecond, split into degrees, arcminutes
// (0..59) and arcseconds (0 <= s < 60).
struct unghi_sexagesimal {
    std::int64_t grade;
    int minute;
    std::int64_t secunde;  // in units of 1e-5 arcsecond
};

// `circular`: 360 degrees is written as 0 (azimuths).
unghi_sexagesimal imparte_unghiul(double grade, bool circular);

// "1999 Aug 11 09:41:26.0000   37 12 05.12345  120 03 59.00021  1.013623498716\r\n"
std::string scrie_inregistrarea(std::int64_t tickuri, const pozitie_orizontala &p);

struct descriere_tabel {
    const char *corp;  // "Soare" or "Luna"
    observator obs;
    std::int64_t start;
    std::int64_t sfarsit;
    std::int64_t pas;
    std::int64_t inregistrari;
    bool deltatfix;
    double deltat;  // the fixed value, or the model's value at the start (s)
};

inline constexpr int liniiantet = 14;

// The header, each line ended by CR LF.
std::vector<std::string> scrie_antetul(const descriere_tabel &d);

}  // namespace tabele
