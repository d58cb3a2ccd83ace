/*
 * Feeds short texts to the record reader and checks what comes back. Each call of `citeste` opens
 * a fresh stream over the text and reads one record, so no case leaves state for the next; it
 * returns the result, the fields, the fault and the end-of-file flag together. Accepted layouts
 * are compared with the reading of `linie_buna`, broken ones with the expected field number, kind
 * of fault and quoted text. The last test builds faults by hand and checks the wording of the
 * messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ephemeris/efemerida.h"
#include "sprijin.h"

namespace {

// The reference record. The literals of the first test and the layouts of the accepting test spell
// these same numbers, so a change here has to be carried into both.
const char* const linie_buna = "1999 Aug 11 11:05:50.0  35 58 12.5  151 08 41.25  0.002396511\n";

TEST(Citire, ReadsEveryFieldOfARecord) {
  const citire c = citeste(linie_buna);
  ASSERT_EQ(c.rezultat, rezultat_citire::citita);
  EXPECT_EQ(c.p.timp.an, 1999);
  EXPECT_EQ(std::string({c.p.timp.l1, c.p.timp.l2, c.p.timp.l3}), "Aug");
  EXPECT_EQ(c.p.timp.zi, 11);
  EXPECT_EQ(c.p.timp.h, 11);
  EXPECT_EQ(c.p.timp.m, 5);
  EXPECT_EQ(c.p.timp.s, 50.0);
  EXPECT_EQ(c.p.zg, 35);
  EXPECT_EQ(c.p.zm, 58);
  EXPECT_EQ(c.p.zs, 12.5);
  EXPECT_EQ(c.p.ag, 151);
  EXPECT_EQ(c.p.am, 8);
  EXPECT_EQ(c.p.as, 41.25);
  EXPECT_EQ(c.dist, 0.002396511);
  // 60.0 and 3600.0 keep the division in floating point: 58 / 60 in integers would be 0. The
  // comparison is exact, so the reader has to arrive at the very same double.
  EXPECT_EQ(c.z, 35 + 58 / 60.0 + 12.5 / 3600.0);
  EXPECT_EQ(c.a, 151 + 8 / 60.0 + 41.25 / 3600.0);
  EXPECT_TRUE(c.sfarsit_de_fisier);  // the white-space skip after the record met the end
}

// 1 degree, 1 minute and 48 seconds give 1 + 0.016666... + 0.013333... = 1.03. The two fractions
// are rounded in binary, hence the tolerance instead of an exact comparison.
TEST(Citire, DegreesArcminutesArcsecondsBecomeDecimalDegrees) {
  const citire c = citeste("2000 Jan 1 0:0:0 1 1 48 0 0 0 1\n");
  ASSERT_EQ(c.rezultat, rezultat_citire::citita);
  EXPECT_NEAR(c.z, 1.03, 1e-15);
}

// Layouts the reader accepts: each reads the same fields as `linie_buna`
// but for what the case says.
TEST(Citire, AcceptsTheLayoutsOfTheFormat) {
  struct caz {
    const char* nume;
    // A `std::string`, since two cases are put together at run time. The one across a refill
    // places the record 30 bytes before the end of a buffer's length; its 58 characters therefore
    // run on past that point.
    std::string text;
  } cazuri[] = {
      {"tabs and runs of blanks",
       "1999\tAug \t 11\t\t11:05:50.0\t35\t58  12.5\t 151 08 41.25\t0.002396511\n"},
      {"blanks for colons", "1999 Aug 11 11 05 50.0 35 58 12.5 151 08 41.25 0.002396511\n"},
      {"any separator, blank after it",
       "1999 Aug 11 11h05m 50.0 35 58 12.5 151 08 41.25 0.002396511\n"},
      {"leading zeros", "01999 Aug 011 011:005:050.0 035 058 012.5 151 008 41.25 0.002396511\n"},
      {"no blanks around the month", "1999Aug11 11:05:50.0 35 58 12.5 151 08 41.25 0.002396511\n"},
      {"seconds without fraction", "1999 Aug 11 11:05:50 35 58 12.5 151 08 41.25 0.002396511\n"},
      {"exponents", "1999 Aug 11 11:05:5.0e1 35 58 1.25E1 151 08 4125e-2 2.396511e-3\n"},
      {"leading blank lines and blanks",
       "\n \n\t  1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0.002396511\n"},
      {"no line end", "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0.002396511"},
      {"trailing blanks and blank lines",
       "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0.002396511  \n\n \n"},
      {"plus signs", "+1999 Aug 11 11:05:+50.0 35 58 12.5 151 08 41.25 +0.002396511\n"},
      {"carriage returns anywhere",
       "19\r99 A\rug 11 11:05:5\r0.0 35 58 12.5 151 08 41.25 0.00239\r6511\r\n"},
      {"a line longer than the buffer", "1999 Aug 11" + std::string(200000, ' ') +
                                            "11:05:50.0 35 58 12.5 151 08 41.25 0.002396511\r\n"},
      {"a line across a refill",
       std::string(marime_tampon_intrare - 30, '\n') +
           "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0.002396511\n"},
  };
  // Read once and used for all the cases. The rewritten numbers must convert to equal doubles:
  // 5.0e1 to 50.0, 4125e-2 to 41.25, and 5\r0.0 to 50.0 because the carriage return is dropped
  // even inside a number.
  const citire bun = citeste(linie_buna);
  for (const caz& c : cazuri) {
    const citire r = citeste(c.text);
    // A failed `ASSERT` leaves the whole test, so the fields below are compared only for a record
    // that was read; the message tells which layout failed and why.
    ASSERT_EQ(r.rezultat, rezultat_citire::citita)
        << c.nume << ": " << descrie_eroarea_de_citire(r.e);
    EXPECT_EQ(r.p.timp.an, bun.p.timp.an) << c.nume;
    EXPECT_EQ(r.p.timp.zi, bun.p.timp.zi) << c.nume;
    EXPECT_EQ(r.p.timp.m, bun.p.timp.m) << c.nume;
    EXPECT_EQ(r.p.timp.s, bun.p.timp.s) << c.nume;
    EXPECT_EQ(r.z, bun.z) << c.nume;
    EXPECT_EQ(r.a, bun.a) << c.nume;
    EXPECT_EQ(r.dist, bun.dist) << c.nume;
    // Holds with trailing blank lines as well as with no line end at all: the skip after the
    // record runs through all that is left.
    EXPECT_TRUE(r.sfarsit_de_fisier) << c.nume;
  }
}

// Blanks after the year are skipped before the first letter, not between letters. "2022 Oc  25"
// thus gives 'O', 'c' and one blank as the month, and the second blank is skipped before the day.
// Bytes above 127 such as \xe9 are kept as they are.
TEST(Citire, MonthLettersAreTheThreeCharactersAfterTheYear) {
  struct caz {
    std::string text, luna;
  } cazuri[] = {
      {"2022 Oc  25 1:2:3 1 2 3 4 5 6 1\n", "Oc "},  // a blank as the third letter
      {"2022 a-b 25 1:2:3 1 2 3 4 5 6 1\n", "a-b"},
      {"2022 \xe9t\xe9 25 1:2:3 1 2 3 4 5 6 1\n", "\xe9t\xe9"},
  };
  for (const caz& c : cazuri) {
    const citire r = citeste(c.text);
    ASSERT_EQ(r.rezultat, rezultat_citire::citita) << c.luna;
    EXPECT_EQ(std::string({r.p.timp.l1, r.p.timp.l2, r.p.timp.l3}), c.luna);
  }
}

// Blank text and the DOS end-of-file character 0x1A both give `sfarsit`, even with a full record
// after the 0x1A. That literal is written in two pieces because a hex escape takes in all the hex
// digits that follow, here those of the year.
TEST(Citire, TheEndOfTheTextBeforeARecordIsNotAnError) {
  for (const std::string text : {"", "\n\n  \t\n",
                                 "\x1a"
                                 "1999 Aug 11 11:05:50.0 35 58 12.5 1 2 3 1\n"}) {
    EXPECT_EQ(citeste(text).rezultat, rezultat_citire::sfarsit);
  }
}

// Lines that do not match the layout: the field and the fault are named,
// and the text found there quoted (at most 20 bytes, unprintable ones as
// \xNN).
TEST(Citire, RejectsMalformedRecordsNamingTheField) {
  struct caz {
    std::string text;
    // Fields count from 1: the year, 2 to 4 the month letters, 5 the day, 6 to 10 the hour,
    // separator, minute, separator and seconds, 11 to 13 the zenith distance, 14 to 16 the
    // azimuth, 17 the distance. The number is that of the field where reading stopped, which can
    // come after the odd character: in "11 :05" the blank is taken as separator 7, so the colon is
    // met at field 8.
    int camp;
    // The kind depends on the value as well as on the shape: 1e999 overflows and is not finite,
    // while 1e-400 becomes 0 and is refused as a distance that is not positive.
    greseala fel;
    // Starts where the failing field starts, not at the word: "August" gives "ust", since "Aug"
    // has already gone into the month letters. Empty for a missing field and for a control
    // character in the month.
    std::string gasit;
  } cazuri[] = {
      {"1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25\n", 17, greseala::lipseste, ""},
      {"1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25", 17, greseala::lipseste, ""},
      {"1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41\x1a.25 0.0023\n", 17, greseala::lipseste, ""},
      {"1999 Aug\n", 5, greseala::lipseste, ""},
      {"1999 Au\n", 4, greseala::lipseste, ""},
      {"1999 Aug 11 11\n", 7, greseala::lipseste, ""},
      {"1999 Aug 11 11:\n", 8, greseala::lipseste, ""},
      {"1999 Aug 11 x1:05:50.0 35 58 12.5 151 08 41.25 0.0023\n", 6, greseala::nu_e_intreg,
       "x1:05:50.0"},
      {"1999 August 11 11:05:50.0 35 58 12.5 151 08 41.25 0.0023\n", 5, greseala::nu_e_intreg, "ust"},
      {"1999 Aug 11 11 :05:50.0 35 58 12.5 151 08 41.25 0.0023\n", 8, greseala::nu_e_intreg,
       ":05:50.0"},
      {"1999 Aug 11 11:05:5o.0 35 58 12.5 151 08 41.25 0.0023\n", 11, greseala::nu_e_intreg, "o.0"},
      {"1999 Aug 11 11:05:50.0 35 58 x 151 08 41.25 0.0023\n", 13, greseala::nu_e_real, "x"},
      {"1999 Aug 11 11:05:. 35 58 1 151 08 41.25 0.0023\n", 10, greseala::nu_e_real, "."},
      {"1999 Aug 11 11:05:50.0 35 58 1e 151 08 41.25 0.0023\n", 13, greseala::nu_e_real, "1e"},
      {"1999 Aug 11 11:05:50.0 -35 58 1 151 08 41.25 0.0023\n", 11, greseala::nu_e_intreg, "-35"},
      {"1999 A\tg 11 11:05:50.0 35 58 1 151 08 41.25 0.0023\n", 3, greseala::caracter_de_control, ""},
      {"1999 Au\x1b 11 11:05:50.0 35 58 1 151 08 41.25 0.0023\n", 4, greseala::caracter_de_control,
       ""},
      {"1999 \xc2\x9b"
       "A 11 11:05:50.0 35 58 1 151 08 41.25 0.0023\n",
       3, greseala::caracter_de_control, ""},
      {"1999 Aug 11 11:05:50.0 35 58 1 151 08 41.25 0.0023 UA\n", 17, greseala::text_in_plus, "UA"},
      {"1999 Aug 11 11:05:50.0 35 58 1 151 08 41.25 0.0023x\n", 17, greseala::text_in_plus, "x"},
      {"1999 Aug 11 11:05:50.0 35 58 1 151 08 41.25 0.0023 \x1b[2J\n", 17, greseala::text_in_plus,
       "\\x1B[2J"},
      {"32768 Aug 11 11:05:50.0 35 58 1 151 08 41.25 0.0023\n", 1, greseala::prea_mare, "32768"},
      {"1999 Aug 11 11:05:50.0 35 99999 1 151 08 41.25 0.0023\n", 12, greseala::prea_mare, "99999"},
      {"1999 Aug 11 11:05:50.0 35 58 1 1234567890123456789012345678901234567890 0 0 1\n", 14,
       greseala::prea_mare, "12345678901234567890..."},
      {"1999 Aug 11 11:05:50.0 35 58 1e999 151 08 41.25 0.0023\n", 13, greseala::nu_e_finit, "1e999"},
      {"1999 Aug 11 11:05:inf 35 58 1 151 08 41.25 0.0023\n", 10, greseala::nu_e_finit, "inf"},
      {"1999 Aug 11 11:05:50.0 35 58 1 151 08 -NaN 0.0023\n", 16, greseala::nu_e_finit, "-NaN"},
      {"1999 Aug 11 11:05:50.0 35 58 1 151 08 1 infinity\n", 17, greseala::nu_e_finit, "infinity"},
      {"1999 Aug 11 11:05:50.0 35 58 1 151 08 1 0\n", 17, greseala::distanta_nepozitiva, "0"},
      {"1999 Aug 11 11:05:50.0 35 58 1 151 08 1 -0.0023\n", 17, greseala::distanta_nepozitiva,
       "-0.0023"},
      {"1999 Aug 11 11:05:50.0 35 58 1 151 08 1 1e-400\n", 17, greseala::distanta_nepozitiva,
       "1e-400"},
      {std::string("1999 Aug 11 11:05:50.0 35 58 1 151 08 ") + '\0' + " 1\n", 16,
       greseala::nu_e_real, "\\x00"},
      {"1999 Aug 11 11:05:50.0 35 58 1." + std::string(300, '1') + " 151 08 1 1\n", 13,
       greseala::prea_lung, "1.111111111111111111..."},
      // A decimal comma is told at its own field, not at the next one.
      {"1999 Aug 11 11:05:50.0 35 58 12,5 151 08 41.25 0.0023\n", 13, greseala::virgula_zecimala,
       "12,5"},
      {"1999 Aug 11 11:05:50,25 35 58 12.5 151 08 41.25 0.0023\n", 10, greseala::virgula_zecimala,
       "50,25"},
      {"1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0,0023\n", 17, greseala::virgula_zecimala,
       "0,0023"},
  };
  for (const caz& c : cazuri) {
    // Through the line in place, and through the stream (a stray carriage
    // return sends a line there): the same fault, the same quote.
    for (const std::string& text : {c.text, c.text.substr(0, 1) + "\r" + c.text.substr(1)}) {
      const citire r = citeste("\n\n" + text);
      ASSERT_EQ(r.rezultat, rezultat_citire::gresita) << c.text;
      EXPECT_EQ(r.e.camp, c.camp) << c.text << " -> " << descrie_eroarea_de_citire(r.e);
      EXPECT_EQ(r.e.fel, c.fel) << c.text << " -> " << descrie_eroarea_de_citire(r.e);
      EXPECT_EQ(r.e.gasit, c.gasit) << c.text;
      // A field missing at the line end is still charged to this line, not to the one after it.
      EXPECT_EQ(r.e.linie, 3) << c.text;
    }
  }
}

// Shortens a good record after each of its first sixteen fields and expects the next field to be
// reported missing, whatever blanks or line end follow the cut.
TEST(Citire, ARecordCutAfterEachFieldNamesTheNextOne) {
  const std::string linie = "1999 Aug 11 11:05:50.0 35 58 12.5 151 08 41.25 0.002396511";
  // Where each field ends, and so where a cut leaves the next one missing.
  const std::size_t capete[] = {4, 6, 7, 8, 11, 14, 15, 17, 18, 22, 25, 28, 33, 37, 40, 46};
  // Cut i leaves i + 1 whole fields, so field i + 2 is the missing one: i = 0 keeps "1999" and
  // lacks field 2, i = 15 keeps all up to 41.25 and lacks field 17.
  for (std::size_t i = 0; i < std::size(capete); ++i) {
    for (const char* dupa : {"", "\n", "  \r\n"}) {
      const citire r = citeste(linie.substr(0, capete[i]) + dupa);
      ASSERT_EQ(r.rezultat, rezultat_citire::gresita) << capete[i];
      EXPECT_EQ(r.e.fel, greseala::lipseste) << capete[i];
      // Before a separator, a trailing blank is itself taken as the separator.
      int asteptat = static_cast<int>(i) + 2;
      // and blanks are month letters like any other.
      if ((asteptat == 7 || asteptat == 9) && dupa[0] == ' ') ++asteptat;
      // After "1999 A" the two blanks become letters two and three; after "1999 Au" one becomes
      // the third letter and the other is skipped. Either way the day, field 5, is missing. Field
      // 2 needs no such case, as blanks before the first letter are skipped.
      if ((asteptat == 3 || asteptat == 4) && dupa[0] == ' ') asteptat = 5;
      EXPECT_EQ(r.e.camp, asteptat) << linie.substr(0, capete[i]) << "|" << dupa;
    }
  }
}

// The braces fill the fault in the order of its members. The 20 in third place does not appear in
// the texts, and the code in fourth place appears only for the control character.
TEST(Citire, MessagesNameTheFieldAndTheFault) {
  EXPECT_EQ(descrie_eroarea_de_citire({greseala::lipseste, 6, 20, 0, ""}), "campul 6 (ora): lipseste");
  EXPECT_EQ(descrie_eroarea_de_citire({greseala::caracter_de_control, 3, 20, 9, ""}),
            "campul 3 (luna (litera 2)): caracter de control (codul 9) in numele lunii");
  // The character code 'U' is passed too, but this message shows the quoted text instead.
  EXPECT_EQ(descrie_eroarea_de_citire({greseala::text_in_plus, 17, 20, 'U', "UA"}),
            "campul 17 (distanta): text in plus la sfarsitul liniei: 'UA'");
  EXPECT_EQ(descrie_eroarea_de_citire({greseala::prea_mare, 12, 20, 0, "99999"}),
            "campul 12 (distanta zenitala (minute)): numarul depaseste 32767, cat incape in camp: "
            "'99999'");
  EXPECT_EQ(descrie_eroarea_de_citire({greseala::virgula_zecimala, 13, 20, 0, "12,5"}),
            "campul 13 (distanta zenitala (secunde)): nu este un numar real: '12,5' (separatorul "
            "zecimal este punctul)");
}

}  // namespace
