/*
 * Checks how text is read into reals and sixteen-bit integers, with strtod as the reference for
 * the reals. citeste_numar wraps a text in a stream and hands back the value beside the fault;
 * aceiasi_biti then compares bit patterns. Fixed cases aim at hard roundings, while generators
 * with fixed seeds cover long mantissas and extreme exponents, the same texts on every run. One
 * test sets the in-place line scan beside the stream scan, and the last puts a number across a
 * buffer refill.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "ephemeris/numere.h"
#include "sprijin.h"

namespace {

// The fault goes out through g, and the returned value counts only when g is niciuna.
double citeste_numar(const std::string& text, greseala& g) {
  auto f = flux_din(text);
  double v = -1.0;
  g = citeste_real(static_cast<flux_text&>(*f), v);
  return v;
}

// Comparing with == would take 0.0 and -0.0 for equal; comparing bytes catches a lost sign as well
// as an error in the last bit.
bool aceiasi_biti(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The exact fast path and the general conversion must both round
// correctly: every value must match strtod to the bit.
TEST(Numere, RealsAreCorrectlyRounded) {
  // Ties go to the even neighbour: 9007199254740993 lies midway between 9007199254740992 and
  // 9007199254740994 and must give the former. The last two entries differ in one final digit: the
  // first is an exact tie and rounds to 1, the second lies just above it and must round up to the
  // next double.
  const char* const cazuri[] = {
      "0.1",
      "0.2",
      "0.3",
      "1.03",
      "59.95",
      "59.96",
      "2.25",
      "0.002396511",
      "1.016700000",
      "9007199254740993",  // 2^53 + 1: a tie in binary
      "9007199254740992.5",
      "123456789012345678901234567890",
      "1.7976931348623157e308",
      "2.2250738585072011e-308",
      "4.9406564584124654e-324",
      "2.4703282292062328e-324",  // just above half the least denormal
      "0.000000000000000000000000000001",
      "1e22",
      "1e23",
      "8.589973e9",
      "3.14159265358979323846264338327950288",
      "-0.0",
      "-12.5",
      "+7e-3",
      "00000000000000001.5",
      "1.00000000000000011102230246251565404236316680908203125",  // 1 + 2^-53: tie to even
      "1.00000000000000011102230246251565404236316680908203126",
  };
  for (const char* c : cazuri) {
    greseala g;
    const double v = citeste_numar(c, g);
    ASSERT_EQ(g, greseala::niciuna) << c;
    EXPECT_TRUE(aceiasi_biti(v, std::strtod(c, nullptr))) << c;
  }
}

TEST(Numere, RandomDecimalsMatchStrtod) {
  std::mt19937_64 gen(42);
  for (int i = 0; i < 200000; ++i) {
    // Up to 5 digits before the point and 17 after it make 22 at most, on both sides of the 19 the
    // mantissa keeps. Exponents run from -30 to 29, so the value stays below 1e34 and no text here
    // may end in a fault.
    const int cifre_intregi = static_cast<int>(gen() % 6);
    const int zecimale = static_cast<int>(gen() % 18);
    std::string s;
    for (int k = 0; k < cifre_intregi; ++k) s += static_cast<char>('0' + gen() % 10);
    if (s.empty()) s = "0";
    if (zecimale > 0) {
      s += '.';
      for (int k = 0; k < zecimale; ++k) s += static_cast<char>('0' + gen() % 10);
    }
    if (gen() % 8 == 0) s += "e" + std::to_string(static_cast<int>(gen() % 60) - 30);
    greseala g;
    const double v = citeste_numar(s, g);
    ASSERT_EQ(g, greseala::niciuna) << s;
    ASSERT_TRUE(aceiasi_biti(v, std::strtod(s.c_str(), nullptr))) << s;
  }
}

// More than 19 significant digits, leading zeros, exponents far out: the
// mantissa keeps the first 19, and the value must still match strtod.
TEST(Numere, LongAndFarOutDecimalsMatchStrtod) {
  std::mt19937_64 gen(4242);
  for (int i = 0; i < 200000; ++i) {
    std::string s(gen() % 4, '0');
    const int cifre = 1 + static_cast<int>(gen() % 26);
    for (int k = 0; k < cifre; ++k) s += static_cast<char>('0' + gen() % 10);
    if (gen() % 4 == 0) s.append(gen() % 8, '0');  // trailing zeros, dropped digits that are 0
    // The position runs from 0 to s.size(), so the point may come first, as in .5, or last, as in
    // 5.
    if (gen() % 3 != 0) s.insert(gen() % (s.size() + 1), ".");
    // Exponents from -340 to 319 push some texts past the largest double and others down to
    // subnormals or zero.
    if (gen() % 2 == 0) s += "e" + std::to_string(static_cast<int>(gen() % 660) - 340);
    greseala g;
    const double v = citeste_numar(s, g);
    const double asteptat = std::strtod(s.c_str(), nullptr);
    // strtod answers overflow with infinity where the reader reports a fault, so there is no value
    // to compare. Underflow gives a finite result and goes on to the bit comparison.
    if (!std::isfinite(asteptat)) {
      ASSERT_EQ(g, greseala::nu_e_finit) << s;
      continue;
    }
    ASSERT_EQ(g, greseala::niciuna) << s;
    ASSERT_TRUE(aceiasi_biti(v, asteptat)) << s;
  }
}

// A mantissa and a power of ten written out, over the whole range of
// powers: strtod's value to the bit, or not finite where strtod overflows;
// ties in binary, the ends of the normal range and subnormals among them.
TEST(Numere, MantissaTimesAPowerOfTenIsCorrectlyRounded) {
  std::mt19937_64 gen(99);
  // A failed ASSERT leaves just this lambda, so the loops below carry on with the next text.
  const auto verifica = [](const std::string& text) {
    greseala g;
    const double v = citeste_numar(text, g);
    const double asteptat = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(asteptat)) {
      ASSERT_EQ(g, greseala::nu_e_finit) << text;
      return;
    }
    ASSERT_EQ(g, greseala::niciuna) << text;
    ASSERT_TRUE(aceiasi_biti(v, asteptat)) << text << ": " << v << " vs " << asteptat;
  };
  for (int i = 0; i < 400000; ++i) {
    // Shifting by 0 to 63 bits spreads w over short and long mantissas; unshifted, nearly all
    // would have 19 or 20 digits. The shift can leave 0, which max raises to 1.
    const std::uint64_t w = std::max<std::uint64_t>(gen() >> (gen() % 64), 1);
    const int q = -342 + static_cast<int>(gen() % 651);
    verifica(std::to_string(w) + "e" + std::to_string(q));
  }
  // Some values return at another scale: 90071992547409930e-1 is the tie 9007199254740993 again,
  // while 90071992547409925e-1 is 9007199254740992.5 and falls below it. 17976931348623157e292 is
  // the largest finite double; 17976931348623159e292 overflows.
  const char* const cazuri[] = {
      "9007199254740993e0",
      "9007199254740995e0",
      "90071992547409930e-1",
      "90071992547409925e-1",
      "9007199254740992e0",
      "1e0",
      "5e-1",
      "17976931348623157e292",
      "17976931348623159e292",
      "22250738585072014e-324",
      "22250738585072011e-324",
      "1e308",
      "1e-342",
      "10000000000000000000e-19",
      "1e-400",
      "-1e-400",
      "1e400",
      "-1e400",
  };
  for (const char* c : cazuri) verifica(c);
  // Below the least subnormal: a zero of the text's sign.
  greseala g;
  EXPECT_TRUE(aceiasi_biti(citeste_numar("-1e-400", g), -0.0));
  EXPECT_EQ(g, greseala::niciuna);
}

// The same scans over a whole line in place, the full reader's path for a
// line held whole in the buffer: the same values and the same faults.
TEST(Numere, ScansOverAWholeLineAgreeWithTheStream) {
  std::mt19937_64 gen(7);
  const char* const alese[] = {"-0.0",
                               "+7e-3",
                               "00000000000000000001.5",
                               "1234567890123456789.5",
                               "9007199254740993",
                               "0.00000000000000000000000001",
                               "1e",
                               ".",
                               "-",
                               "inf",
                               "12a",
                               "32767",
                               "32768",
                               "0000000000000000000042",
                               "3276",
                               "32769",
                               "+12",
                               "-5"};
  for (int i = 0; i < 100000; ++i) {
    std::string s;
    // The first rounds take the chosen texts in order, malformed ones included; the rest are
    // random.
    if (i < static_cast<int>(std::size(alese))) {
      s = alese[i];
    } else {
      const int cifre = 1 + static_cast<int>(gen() % 22);
      for (int k = 0; k < cifre; ++k) s += static_cast<char>('0' + gen() % 10);
      if (gen() % 2) s.insert(gen() % (s.size() + 1), ".");
      // The sign goes in after the point, so it is the first character even when the point was put
      // at position 0.
      if (gen() % 6 == 0) s.insert(0, gen() % 2 ? "-" : "+");
    }
    // The blanks in front must be skipped, and the 1 behind is a next field that neither scan may
    // run into.
    const std::string linie = " \t" + s + " 1\n";
    double din_linie = -1, din_flux = -1;
    std::int16_t intreg_linie = -1, intreg_flux = -1;
    // Each scan gets a cursor or stream of its own, because the place where it stops is compared
    // below. The cursors point into linie, which must stay unchanged while they are in use.
    cursor_de_linie c{linie.data()};
    const greseala gl = citeste_real(c, din_linie);
    cursor_de_linie ci{linie.data()};
    const greseala gil = citeste_intreg(ci, intreg_linie);
    auto f = flux_din(linie);
    const greseala gf = citeste_real(static_cast<flux_text&>(*f), din_flux);
    auto fi = flux_din(linie);
    const greseala gif = citeste_intreg(static_cast<flux_text&>(*fi), intreg_flux);
    ASSERT_EQ(gl, gf) << s;
    ASSERT_EQ(gil, gif) << s;
    // After a fault just the codes must agree; value and stopping place are compared on success
    // alone.
    if (gl == greseala::niciuna) {
      ASSERT_TRUE(aceiasi_biti(din_linie, din_flux)) << s;
      ASSERT_EQ(c.p - linie.data(), f->p - f->tampon) << s;
    }
    if (gil == greseala::niciuna) {
      ASSERT_EQ(intreg_linie, intreg_flux) << s;
      ASSERT_EQ(ci.p - linie.data(), fi->p - fi->tampon) << s;
    }
  }
}

// The limit is on the value, not the length: 42 behind forty zeros is read, 32768 is too large. 08
// is decimal 8, a sign is refused, and a line end stops the search, so the 5 in "\n5" is not
// found.
TEST(Numere, IntegersFitSixteenBits) {
  struct caz {
    const char* text;
    greseala g;
    int valoare;
  } cazuri[] = {
      {"0", greseala::niciuna, 0},
      {"32767", greseala::niciuna, 32767},
      {"000000000000000000000000000000000000000042", greseala::niciuna, 42},
      {"08", greseala::niciuna, 8},
      {"32768", greseala::prea_mare, 0},
      {"99999", greseala::prea_mare, 0},
      {"123456", greseala::prea_mare, 0},
      {"-1", greseala::nu_e_intreg, 0},
      {"+", greseala::nu_e_intreg, 0},
      {"x", greseala::nu_e_intreg, 0},
      {"", greseala::lipseste, 0},
      {"  \t", greseala::lipseste, 0},
      {"\n5", greseala::lipseste, 0},
  };
  for (const caz& c : cazuri) {
    auto f = flux_din(c.text);
    // No case expects -1, so a reader that reports success without storing a value fails the check
    // below.
    std::int16_t v = -1;
    EXPECT_EQ(citeste_intreg(static_cast<flux_text&>(*f), v), c.g) << c.text;
    if (c.g == greseala::niciuna) {
      EXPECT_EQ(v, c.valoare) << c.text;
    }
  }
}

// The blanks leave room for three characters, so 123 ends the first buffer and 4.5678 comes with
// the refill. A scan that stopped at the buffer's end would give 123.
TEST(Numere, ANumberSplitAcrossBufferRefillsReadsWhole) {
  // The number straddles the end of the first buffer.
  const std::string text = std::string(marime_tampon_intrare - 3, ' ') + "1234.5678\n";
  greseala g;
  EXPECT_EQ(citeste_numar(text, g), 1234.5678);
  EXPECT_EQ(g, greseala::niciuna);
}

}  // namespace
