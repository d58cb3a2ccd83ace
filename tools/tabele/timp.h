// Instants of a table: whole ticks of 1e-4 s of UTC, counted from
// 1970-01-01 00:00:00 in the proleptic Gregorian calendar, so that
// start + k * step is exact and the printed seconds never drift.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabele {

inline constexpr std::int64_t tickuripesecunda = 10000;
inline constexpr std::int64_t tickuripezi = 86400 * tickuripesecunda;

struct moment_calendar {
    int an;
    int luna;  // 1..12
    int zi;
    int ora;
    int minut;
    std::int64_t tickurisecunda;  // ticks into the minute, 0 .. 60 * tickuripesecunda - 1
};

// "AAAA-LL-ZZ HH:MM:SS" with up to four decimals of seconds ('T' may stand
// for the blank); years anminim..anmaxim, no leap second.
std::optional<std::int64_t> citeste_momentul(std::string_view text);

// A positive decimal number of seconds with at most four decimals.
std::optional<std::int64_t> citeste_pasul(std::string_view text);

moment_calendar calendar_din_tickuri(std::int64_t tickuri);

// Julian day of the instant.
double jd_din_tickuri(std::int64_t tickuri);

// "AAAA-LL-ZZ HH:MM:SS.ssss", for the header.
std::string scrie_momentul(std::int64_t tickuri);

// "S.ssss", for the header.
std::string scrie_pasul(std::int64_t tickuri);

// English three-letter name of month 1..12.
const char *nume_luna(int luna);

}  // namespace tabele
