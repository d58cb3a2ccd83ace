// Calendar and time: the month letters of a record turned into a calendar
// month, a civil date as a day count and back, a time as seconds on a
// continuous scale, and an instant on that scale as a civil date and time
// with every carry done.
//
// Dates are proleptic Gregorian; the scale counts 86400 s a day (no leap
// seconds): the tables' own time scale.
#pragma once

#include <optional>
#include <string>

// The farthest from its reference day an instant is dated: 2^43 s, about
// 278 000 years, where a double still holds it to 2 ms and its tenths of a
// second (and milliseconds) fit any integer the dates are worked out in.
constexpr double secunde_maxime_de_la_reper = 8796093022208.0;

// Floor division: the quotient rounded toward minus infinity (b > 0).
long long cat_inferior(long long a, long long b);

// 1 to 12 for the English (Jan ... Dec) or Romanian (Ian Feb Mar Apr Mai Iun
// Iul Aug Sep Oct Noi Dec) three-letter names in any case; nothing otherwise.
std::optional<int> luna_din_litere(char l1, char l2, char l3);

// The English three-letter name of month 1 to 12: "Jan" ... "Dec".
const char* numele_lunii(int luna);

// Days from 1970-01-01 of a date. Linear in `zi`, so a day past the
// month's end (or 0) counts on into the next (previous) month.
long long zile_din_data(long long an, int luna, long long zi);

struct data_civila {
  long long an = 0;
  int luna = 1;  // 1 to 12
  int zi = 1;
};
data_civila data_din_zile(long long zile);

// Seconds of a time from the start of day `zireper` (days from
// 1970-01-01): whole days x 86400 + h x 3600 + m x 60 + s. Keeping the
// reference near the table's own dates keeps the fraction precise.
double secunde_de_la_reper(long long zireper, long long an, int luna, long long zi, long long h,
                           long long m, double s);

// An instant given to 0.1 s: rounded to whole tenths first, then split, so
// that 59.96 s becomes the next minute and 23:59:59.96 the next day.
struct moment_precizat {
  data_civila data;
  int h = 0, m = 0;
  int zecimi = 0;  // tenths of a second in the minute, 0 to 599
};
// `secunde`: seconds from the start of day `zireper`, held within
// secunde_maxime_de_la_reper (NaN at its lower end): the callers date only
// instants within it, and no integer overflows on any other.
moment_precizat precizeaza(long long zireper, double secunde);

// Seconds from 1970-01-01 00:00 on the tables' scale (days x 86400, no leap
// seconds) of `secunde` from the start of day `zireper`, unrounded.
inline double secunde_din_1970(long long zireper, double secunde) {
  return static_cast<double>(zireper) * 86400.0 + secunde;
}

// `secunde` held within secunde_maxime_de_la_reper, NaN at its lower end.
double in_marginea_datarii(double secunde);

// "1999-08-11 09:41:26.0"
std::string text_calendaristic(const moment_precizat& p);
// "1999-08-11T09:41:26.0Z"
std::string text_iso(const moment_precizat& p);
// In the tables' own layout: "1999 Aug 11 9:41:26.0" (English month names).
std::string text_tabel(const moment_precizat& p);

// A duration (seconds, held as precizeaza holds them) rounded to 0.1 s:
// "2 h 47 min 18.5 s", "2 min 22.3 s", "8.0 s".
std::string text_durata(double secunde);
