#include "timp.h"

#include "deltat.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace tabele {

namespace {

constexpr double jdepoca = 2440587.5;  // 1970-01-01 00:00 UTC

// Reads exactly `cifre` decimal digits at `pozitie`.
std::optional<int> citeste_cifre(std::string_view text, std::size_t pozitie, std::size_t cifre) {
    if (pozitie + cifre > text.size()) {
        return std::nullopt;
    }
    int valoare = 0;
    for (std::size_t i = pozitie; i < pozitie + cifre; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        valoare = valoare * 10 + (text[i] - '0');
    }
    return valoare;
}

// Ticks of an optional fraction ".d{1,4}" that ends the text at `pozitie`.
std::optional<std::int64_t> citeste_fractia(std::string_view text, std::size_t pozitie) {
    if (pozitie == text.size()) {
        return 0;
    }
    const std::size_t cifre = text.size() - pozitie - 1;
    if (text[pozitie] != '.' || cifre < 1 || cifre > 4) {
        return std::nullopt;
    }
    const auto valoare = citeste_cifre(text, pozitie + 1, cifre);
    if (!valoare) {
        return std::nullopt;
    }
    std::int64_t fractie = *valoare;
    for (std::size_t i = cifre; i < 4; ++i) {
        fractie *= 10;
    }
    return fractie;
}

std::int64_t imparte_in_jos(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::optional<std::int64_t> citeste_momentul(std::string_view text) {
    // AAAA-LL-ZZ HH:MM:SS[.ffff]
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto an = citeste_cifre(text, 0, 4);
    const auto luna = citeste_cifre(text, 5, 2);
    const auto zi = citeste_cifre(text, 8, 2);
    const auto ora = citeste_cifre(text, 11, 2);
    const auto minut = citeste_cifre(text, 14, 2);
    const auto secunda = citeste_cifre(text, 17, 2);
    const auto fractie = citeste_fractia(text, 19);
    if (!an || !luna || !zi || !ora || !minut || !secunda || !fractie) {
        return std::nullopt;
    }
    if (*an < anminim || *an > anmaxim || *ora > 23 || *minut > 59 || *secunda > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day data{std::chrono::year{*an}, std::chrono::month{static_cast<unsigned>(*luna)},
                                           std::chrono::day{static_cast<unsigned>(*zi)}};
    if (!data.ok()) {
        return std::nullopt;
    }
    const std::int64_t zile = std::chrono::sys_days{data}.time_since_epoch().count();
    const std::int64_t secunde = *ora * 3600 + *minut * 60 + *secunda;
    return zile * tickuripezi + secunde * tickuripesecunda + *fractie;
}

std::optional<std::int64_t> citeste_pasul(std::string_view text) {
    const std::size_t punct = text.find('.');
    const std::string_view intreg = text.substr(0, punct);
    if (intreg.empty() || intreg.size() > 9) {
        return std::nullopt;
    }
    const auto parteintreaga = citeste_cifre(intreg, 0, intreg.size());
    const auto fractie = punct == std::string_view::npos ? std::optional<std::int64_t>{0}
                                                          : citeste_fractia(text, punct);
    if (!parteintreaga || !fractie) {
        return std::nullopt;
    }
    const std::int64_t tickuri = *parteintreaga * tickuripesecunda + *fractie;
    if (tickuri <= 0) {
        return std::nullopt;
    }
    return tickuri;
}

moment_calendar calendar_din_tickuri(std::int64_t tickuri) {
    const std::int64_t zile = imparte_in_jos(tickuri, tickuripezi);
    const std::int64_t inzi = tickuri - zile * tickuripezi;
    const std::chrono::year_month_day data{std::chrono::sys_days{std::chrono::days{zile}}};
    const std::int64_t minute = inzi / (60 * tickuripesecunda);
    return {static_cast<int>(data.year()),
            static_cast<int>(static_cast<unsigned>(data.month())),
            static_cast<int>(static_cast<unsigned>(data.day())),
            static_cast<int>(minute / 60),
            static_cast<int>(minute % 60),
            inzi - minute * 60 * tickuripesecunda};
}

double jd_din_tickuri(std::int64_t tickuri) {
    const std::int64_t zile = imparte_in_jos(tickuri, tickuripezi);
    const std::int64_t inzi = tickuri - zile * tickuripezi;
    return (jdepoca + static_cast<double>(zile)) + static_cast<double>(inzi) / static_cast<double>(tickuripezi);
}

std::string scrie_momentul(std::int64_t tickuri) {
    const moment_calendar m = calendar_din_tickuri(tickuri);
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02lld.%04lld", m.an, m.luna, m.zi, m.ora,
                  m.minut, static_cast<long long>(m.tickurisecunda / tickuripesecunda),
                  static_cast<long long>(m.tickurisecunda % tickuripesecunda));
    return text.data();
}

std::string scrie_pasul(std::int64_t tickuri) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%lld.%04lld", static_cast<long long>(tickuri / tickuripesecunda),
                  static_cast<long long>(tickuri % tickuripesecunda));
    return text.data();
}

const char *nume_luna(int luna) {
    static constexpr std::array<const char *, 12> nume = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return nume[static_cast<std::size_t>(luna - 1)];
}

}  // namespace tabele
