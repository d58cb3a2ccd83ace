#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "ephemeris/efemerida.h"
#include "ephemeris/linia_obisnuita.h"
#include "sprijin.h"

namespace {

// Equal to the last bit, the sign of zero included. (After a fault the
// end-of-file indicator depends on how far the text was read, and nothing
// looks at it.)
::testing::AssertionResult aceleasi(const citire& x, const citire& y) {
  const auto biti = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  const moment &s = x.p.timp, &t = y.p.timp;
  if (x.rezultat != y.rezultat ||
      (x.rezultat == rezultat_citire::citita && x.sfarsit_de_fisier != y.sfarsit_de_fisier) ||
      x.e.fel != y.e.fel || x.e.camp != y.e.camp || x.e.linie != y.e.linie || x.e.cod != y.e.cod)
    return ::testing::AssertionFailure()
           << "result " << static_cast<int>(x.rezultat) << " vs " << static_cast<int>(y.rezultat)
           << ", '" << descrie_eroarea_de_citire(x.e) << "' vs '" << descrie_eroarea_de_citire(y.e)
           << "', line " << x.e.linie << " vs " << y.e.linie;
  if (s.an != t.an || s.l1 != t.l1 || s.l2 != t.l2 || s.l3 != t.l3 || s.zi != t.zi || s.h != t.h ||
      s.m != t.m || biti(s.s) != biti(t.s) || x.p.c != y.p.c || x.p.zg != y.p.zg ||
      x.p.zm != y.p.zm || biti(x.p.zs) != biti(y.p.zs) || x.p.ag != y.p.ag || x.p.am != y.p.am ||
      biti(x.p.as) != biti(y.p.as) || biti(x.z) != biti(y.z) || biti(x.a) != biti(y.a) ||
      biti(x.dist) != biti(y.dist))
    return ::testing::AssertionFailure() << "the fields differ";
  return ::testing::AssertionSuccess();
}

// Lines of the shapes tables are made of: read in one pass, with the very
// values of the full reader (which reads a last line without its line end
// byte by byte), and the pass ends just after the line feed.
TEST(LiniaObisnuita, TakesTheUsualLayoutsInOnePass) {
  const std::string linii[] = {
      "2024 Apr 08 09:00:00.01   49 59 59.9992  199 01 15.4015  1.016700000001\r\n",
      "1999 Aug 11 09:30:23.0000   30 38 20.67540  156 48 04.64864  0.002457065018\r\n",
      "1999 Aug 11 11:05:50.0  35 58 12.5  151 08 41.25  0.002396511\n",
      "1999\tAug\t11\t11:05:50.0\t35\t58 \t12.5\t151\t08\t41.25\t0.002396511\t\n",
      "2022 Oc  25 1 2 3 1 2 3 4 5 6 1 \r\n",
      "32767 Aug 11 11h05m 50. 0 0 .5 359 59 59.9999999999999 9007199254740992\n",
      "1999Aug11 11:05:50 35 58 12 151 08 41 0.000000000000000001\n",
      // 17 significant digits, exponents: as a program prints a double in full
      "2024 Apr 08 09:00:00.00 50 00 1.3436424411240123e-05 199 01 15.400384743373694 "
      "1.0167000007765297\r\n",
      "2024 Apr 08 09:00:00.01 49 27 25.446427984140946 198 37 3.877336725947987E-1 "
      "0.0023995500011793854\r\n",
      "2024 Apr 08 9:0:0 49 27 2544.6427984140946e-2 198 37 0e5 2.3995500011793854e+0\n",
      // more than 19 digits; a tie in binary, rounded to even
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0.0023965110000000000001\n",
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 9007199254740993\n",
      // 20 digits, whose value modulo 2^64 is 1
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 1844674407370955.1617\n",
  };
  for (const std::string& linie : linii) {
    pozitie nou;
    double dist = 0;
    const char* capat =
        citeste_linia_obisnuita(linie.c_str(), linie.c_str() + linie.size(), nou, dist);
    ASSERT_EQ(capat, linie.c_str() + linie.size()) << linie;
    EXPECT_TRUE(aceleasi(citeste(linie), citeste(linie.substr(0, linie.find('\n'))))) << linie;
  }
}

// Lines the one pass must not take, since it would read them wrong: each is
// the full reader's, which reads them right or names the fault.
TEST(LiniaObisnuita, LeavesEveryOtherLineToTheFullReader) {
  const std::string linii[] = {
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 4\r1.25 0.002396511\n",  // CR inside a number
      "1999 Aug 11 11\r05:50.0 35 58 12.5 151 08 41.25 0.002396511\n",   // CR as a separator
      "1999 Aug 11 11:05:50.0 35\r58 12.5 151 08 41.25 0.002396511\n",   // CR joins two numbers
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0.002\r396511\r\n",
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25\n0.002396511\n",  // a field on the next line
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0.002396511 x\n",
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0\n",
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 -0.002396511\n",
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 2.396511e-99999\n",
      "1999 Aug 11 11:05:50.0 35 58 1e99999999999999999999 151 08 41.25 1\n",
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 2.396511e\n",
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0." + std::string(300, '0') + "2396511\n",
      "1999 Aug 11 11:05:+50.0 35 58 12.5 151 08 41.25 0.002396511\n",
      "001999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0.002396511\n",  // 6 digits
      "32768 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0.002396511\n",
      "1999 Aug 11 11:05:50.0 35\v58 12.5 151 08 41.25 0.002396511\n",
      "1999 A\x9bg 11 11:05:50.0 35 58 12.5 151 08 41.25 0.002396511\n",
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0.002396511",  // no line feed: the mark's
  };
  for (const std::string& linie : linii) {
    pozitie nou;
    double dist = 0;
    const char* capat =
        citeste_linia_obisnuita(linie.c_str(), linie.c_str() + linie.size(), nou, dist);
    EXPECT_TRUE(capat == nullptr || capat > linie.c_str() + linie.size()) << linie;
  }
}

// Lines changed at random in one to three places, read from a whole line
// (the one pass, or the full reader over the line) and byte by byte through
// the stream (the same line without its line end): always the same record or
// the same fault. Some stand across the end of the stream's buffer.
TEST(LiniaObisnuita, AgreesWithTheFullReaderOnLinesChangedAtRandom) {
  const std::string baze[] = {
      "2024 Apr 08 09:00:00.01   49 59 59.9992  199 01 15.4015  1.016700000001\r",
      "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0.002396511",
      "1999\tAug 11 1:2:3 1 2 3.25 4 5 6 7",
      "2024 Apr 08 09:00:00.01 49 27 25.446427984140946 198 37 0.3877336725947987 "
      "1.3436424411240123e-05",
  };
  const std::string alfabet = std::string("0123456789  .\t\r\v\n+-eE:Ax\x9b") + '\0';
  std::mt19937 aleator(20261222);
  int intr_o_trecere = 0, pe_larg = 0;
  for (int i = 0; i < 60000; ++i) {
    std::string linie = baze[i % std::size(baze)];
    for (int n = 1 + static_cast<int>(aleator() % 3); n > 0; --n) {
      const std::size_t unde = aleator() % (linie.size() + 1);
      const char c = alfabet[aleator() % alfabet.size()];
      switch (aleator() % 3) {
        case 0:
          if (unde < linie.size()) linie[unde] = c;
          break;
        case 1: linie.insert(unde, 1, c); break;
        default:
          if (unde < linie.size()) linie.erase(unde, 1);
          break;
      }
    }
    std::string inainte;
    if (i % 20 == 0)  // blank lines, so that the line ends past the buffer
      inainte.assign(marime_tampon_intrare - aleator() % (linie.size() + 2), '\n');
    pozitie nou;
    double dist = 0;
    const std::string intreaga = linie + "\n";
    if (citeste_linia_obisnuita(intreaga.c_str(), intreaga.c_str() + intreaga.size(), nou, dist) !=
        nullptr)
      ++intr_o_trecere;
    else
      ++pe_larg;
    ASSERT_TRUE(aceleasi(citeste(inainte + intreaga), citeste(inainte + linie)))
        << "line: '" << linie << "', after " << inainte.size() << " line feeds";
  }
  // Both ways were taken often: the comparison is not one of a reader with itself.
  EXPECT_GT(intr_o_trecere, 6000);
  EXPECT_GT(pe_larg, 6000);
}

}  // namespace
