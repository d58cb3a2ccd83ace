// Shared by the fuzz targets: turning a fuzzer input into table text, and
// the checks of what the program promises whatever it is given.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ephemeris/efemerida.h"

// A fuzzer input is kept short, but the reader's buffer is 64 KiB: lines
// that cross a refill, or outgrow the buffer, need more. The byte 0xFE,
// then a count byte n and a byte c, stands for (n + 1) x 512 copies of c
// (up to 128 KiB), so a short input can still describe a long line. The
// text stops growing at 256 KiB: past that the bytes are taken as they are.
constexpr char octet_de_repetare = '\xFE';
constexpr std::size_t unitate_de_repetare = 512;
constexpr std::size_t marime_maxima_desfacuta = std::size_t{1} << 18;

inline std::string desfa_repetarile(std::string_view intrare) {
  std::string text;
  for (;;) {
    const std::size_t i = intrare.find(octet_de_repetare);
    if (i == std::string_view::npos || i + 2 >= intrare.size() ||
        text.size() + i > marime_maxima_desfacuta) {
      text.append(intrare);
      return text;
    }
    text.append(intrare.substr(0, i));
    const std::size_t ori = (static_cast<unsigned char>(intrare[i + 1]) + 1u) * unitate_de_repetare;
    text.append(ori, intrare[i + 2]);
    intrare.remove_prefix(i + 3);
  }
}

[[noreturn]] inline void incalcare(const char* ce, const std::string& detaliu = "") {
  std::fprintf(stderr, "invariant broken: %s\n%s\n", ce, detaliu.c_str());
  std::abort();
}

inline void cere(bool conditie, const char* ce, const std::string& detaliu = "") {
  if (!conditie) incalcare(ce, detaliu);
}

inline bool e_control(unsigned char c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// A record read in full: every value came from the text, the angles are
// finite, the distance above 0, the month letters printable.
inline void verifica_inregistrarea(const pozitie& p, double z, double a, double dist) {
  cere(std::isfinite(z) && std::isfinite(a), "angles of a record read are finite");
  cere(std::isfinite(dist) && dist > 0.0, "distance of a record read is finite and above 0");
  cere(std::isfinite(p.timp.s) && std::isfinite(p.zs) && std::isfinite(p.as),
       "reals of a record read are finite");
  for (const std::int16_t v : {p.timp.an, p.timp.zi, p.timp.h, p.timp.m, p.zg, p.zm, p.ag, p.am})
    cere(v >= 0, "integers of a record read are 0 to 32767");
  for (const char c : {p.timp.l1, p.timp.l2, p.timp.l3})
    cere(!e_control(static_cast<unsigned char>(c)), "month letters are not control characters");
}

// A failed read names a line of the text and one of the 17 fields (or none,
// for a read error) and describes itself.
inline void verifica_eroarea(const eroare_de_citire& e, long long linii_in_text) {
  cere(e.fel != greseala::niciuna, "a failed read has a fault");
  cere(e.camp >= 1 && e.camp <= 17, "a faulty record names a field 1 to 17",
       std::to_string(e.camp));
  cere(e.linie >= 1 && e.linie <= linii_in_text, "a faulty record names a line of the text",
       std::to_string(e.linie));
  cere(!descrie_eroarea_de_citire(e).empty(), "a fault is described");
}

inline long long numara_liniile(std::string_view text) {
  long long n = 1;
  for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1))
    ++n;
  return n;
}

// `text` with every `c` replaced by `cu`, copied in whole runs (find is a
// memchr): a byte loop in instrumented code would cost the fuzzer more than
// the reader it calls.
inline std::string inlocuieste(std::string_view text, char c, std::string_view cu) {
  std::string r;
  r.reserve(text.size());
  for (std::size_t i = text.find(c); i != std::string_view::npos; i = text.find(c)) {
    r.append(text.substr(0, i));
    r.append(cu);
    text.remove_prefix(i + 1);
  }
  r.append(text);
  return r;
}

// What the reader sees of `text`: up to its Ctrl-Z, without carriage returns.
inline std::string fara_cr(std::string_view text) {
  return inlocuieste(text.substr(0, text.find('\x1A')), '\r', "");
}
