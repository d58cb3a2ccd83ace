// Calendar and time: the month letters of a record turned into a calendar
// month, a civil date as a day count and back, a time as seconds on a
// continuous scale, and an instant on that scale as a civil date and time
// with every carry done.
//
// Dates are proleptic Gregorian; the scale counts 86400 s a day (no leap
// seconds): the tables' own time scale.
#pragma once

#include <cstdint>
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

// Seconds of a time from the start of a reference day, its own day `zile`
// days after that one: zile x 86400 + h x 3600 + m x 60 summed as
// integers, the seconds field added last, so that the sum is rounded once.
// Keeping the reference near the table's own dates keeps the fraction
// precise.
inline double secunde_de_la_reper(long long zile, long long h, long long m, double s) {
  return static_cast<double>(zile * 86400 + h * 3600 + m * 60) + s;
}

// The day of a record's date (year, month letters, day of the month), kept
// from one record to the next: a table changes day seldom.
struct ziua_tinuta {
  int an = -1, zi = -1;
  char l1 = 0, l2 = 0, l3 = 0;  // no record has a control character among its letters
  bool lunacunoscuta = false;
  long long zile = 0;  // days from 1970-01-01; for a month not known, as if in January
};
inline bool alta_zi(const ziua_tinuta& z, int an, char l1, char l2, char l3, int zi) {
  return an != z.an || zi != z.zi || l1 != z.l1 || l2 != z.l2 || l3 != z.l3;
}
void schimba_ziua(ziua_tinuta& z, int an, char l1, char l2, char l3, int zi);

// A record's time on the run's scale: `secunde` from the start of day `zi`
// (days from 1970-01-01), the first record's day for every record of a
// run, so that the instants compare and subtract as plain seconds. Where
// the month name is not known the days count as if in January, which keeps
// the spacing of the records of that month, and the instant has no date.
struct clipa {
  std::int32_t zi = 0;  // a record's year is a 16-bit field: its days fit
  bool datata = true;   // the month name is known
  double secunde = 0.0;
};

// The reference of a run's times: the first record's day; and the last
// record's day, from it.
struct reper_de_timp {
  ziua_tinuta ziua;
  bool arereper = false;
  std::int32_t zireper = 0;
  long long zile = 0;  // ziua.zile - zireper
};
void schimba_ziua(reper_de_timp& r, int an, char l1, char l2, char l3, int zi);
// The time of a record (its fields as read) on reference `r`; the first
// call sets the reference day.
inline clipa clipa_de_la_reper(reper_de_timp& r, int an, char l1, char l2, char l3, int zi, int h,
                               int m, double secunde) {
  if (alta_zi(r.ziua, an, l1, l2, l3, zi)) [[unlikely]]
    schimba_ziua(r, an, l1, l2, l3, zi);
  return {r.zireper, r.ziua.lunacunoscuta, secunde_de_la_reper(r.zile, h, m, secunde)};
}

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
