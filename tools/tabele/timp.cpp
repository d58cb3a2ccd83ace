#include "tabele/timp.h"

#include <array>
#include <cstdio>

#include "comun/calendar.h"

namespace tabele {

namespace {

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

// Days from 1970-01-01 of "AAAA-LL-ZZ", a real date of the years allowed.
std::optional<std::int64_t> citeste_ziua(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  const auto an = citeste_cifre(text, 0, 4);
  const auto luna = citeste_cifre(text, 5, 2);
  const auto zi = citeste_cifre(text, 8, 2);
  if (!an || !luna || !zi || *an < anminim || *an > anmaxim || *luna < 1 || *luna > 12 || *zi < 1) {
    return std::nullopt;
  }
  const long long zile = zile_din_data(*an, *luna, *zi);
  const data_civila d = data_din_zile(zile);
  if (d.luna != *luna || d.zi != *zi) {
    return std::nullopt;  // past the month's end
  }
  return zile;
}

}  // namespace

std::optional<std::int64_t> citeste_ora(std::string_view text) {
  if (text.size() < 5 || text[2] != ':') {
    return std::nullopt;
  }
  const auto ora = citeste_cifre(text, 0, 2);
  const auto minut = citeste_cifre(text, 3, 2);
  std::optional<int> secunda = 0;
  std::optional<std::int64_t> fractie = 0;
  if (text.size() > 5) {
    if (text[5] != ':') {
      return std::nullopt;
    }
    secunda = citeste_cifre(text, 6, 2);
    fractie = citeste_fractia(text, 8);
  }
  if (!ora || !minut || !secunda || !fractie || *ora > 23 || *minut > 59 || *secunda > 59) {
    return std::nullopt;
  }
  return (*ora * 3600 + *minut * 60 + *secunda) * tickuripesecunda + *fractie;
}

std::optional<std::int64_t> citeste_momentul(std::string_view text) {
  if (text.size() < 16 || (text[10] != ' ' && text[10] != 'T')) {
    return std::nullopt;
  }
  if (text.back() == 'Z') {
    text.remove_suffix(1);
  }
  const auto zile = citeste_ziua(text.substr(0, 10));
  const auto ora = citeste_ora(text.substr(11));
  if (!zile || !ora) {
    return std::nullopt;
  }
  return *zile * tickuripezi + *ora;
}

std::optional<std::int64_t> citeste_data(std::string_view text) {
  if (text.size() == 10) {
    const auto zile = citeste_ziua(text);
    return zile ? std::optional<std::int64_t>(*zile * tickuripezi) : std::nullopt;
  }
  return citeste_momentul(text);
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
  const std::int64_t zile = cat_inferior(tickuri, tickuripezi);
  const std::int64_t inzi = tickuri - zile * tickuripezi;
  const data_civila data = data_din_zile(zile);
  const std::int64_t minute = inzi / (60 * tickuripesecunda);
  return {static_cast<int>(data.an),
          data.luna,
          data.zi,
          static_cast<int>(minute / 60),
          static_cast<int>(minute % 60),
          inzi - minute * 60 * tickuripesecunda};
}

std::string scrie_momentul(std::int64_t tickuri) {
  const moment_calendar m = calendar_din_tickuri(tickuri);
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02lld.%04lld", m.an, m.luna,
                m.zi, m.ora, m.minut, static_cast<long long>(m.tickurisecunda / tickuripesecunda),
                static_cast<long long>(m.tickurisecunda % tickuripesecunda));
  return text.data();
}

std::string scrie_pasul(std::int64_t tickuri) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%lld.%04lld",
                static_cast<long long>(tickuri / tickuripesecunda),
                static_cast<long long>(tickuri % tickuripesecunda));
  return text.data();
}

}  // namespace tabele
