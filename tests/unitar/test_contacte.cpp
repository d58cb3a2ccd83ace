/*
 * Checks the contact detector and the report lines without any ephemeris. `detecteaza` plays
 * invented differences through the detector, one instant after another, and returns the report as
 * one string, which is compared whole, so a missing, extra or misplaced line fails. The detector
 * compares each instant with the one before, so the order of a sequence is part of the case. The
 * second test checks the layout of the time by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "contacts/contacte.h"
#include "scriere/linii.h"

namespace {

// The differences of one instant: exterior contact, annular interior, total interior. The exterior
// one falls below 0 at the first contact, while the interior ones rise above 0 at theirs.
struct trei {
  double ext, ine, tot;
};

// Runs the detector over a sequence of differences, from the starting
// values, and returns what it printed (LF line ends, the seconds field
// counting the instants).
std::string detecteaza(const std::vector<trei>& sir) {
  std::string captura;
  iesire_dos out = iesire_spre_text(captura);
  geometrie vechi, acum;
  // Makes the first instant harmless: from 10000 to 0.5 or to -3 the change is far over 1, so no
  // contact is found there.
  acum.difcontext = acum.difcontintine = acum.difcontinttot = 10000.0;
  moment t{2024, 'A', 'p', 'r', 8, 10, 0, 0.0};
  for (const trei& x : sir) {
    // Must come before the new values are stored, or both sides of the comparison would be the
    // same instant.
    vechi = acum;
    acum.difcontext = x.ext;
    acum.difcontintine = x.ine;
    acum.difcontinttot = x.tot;
    // Several contacts can fall in one instant: the "table order" case finds three, printed with
    // the same time.
    contact gasite[contacte_posibile];
    const int n = verifica_contactele(acum, vechi, gasite);
    for (int i = 0; i < n; ++i) scrie_linia_de_raport(out, eticheta_contactului(gasite[i]), t);
    // After the printing, so the first entry has second 0.0 and a crossing seen at the second
    // entry prints 1.0.
    t.s += 1.0;
  }
  // Has to precede the reading of `captura`: text still held in `out` would be absent from the
  // result.
  goleste(out);
  std::string fara_cr;
  for (char c : captura)
    if (c != '\r') fara_cr += c;
  return fara_cr;
}

TEST(Contacte, TheSixCrossingsAndTheirLines) {
  struct caz {
    const char* nume;
    std::vector<trei> sir;
    // Empty where no line may appear. Touching 0 is no crossing: neither 0.3 to 0.0 nor 0.0 to
    // -0.3 goes from one sign to the other.
    std::string asteptat;
  } cazuri[] = {
      {"exterior in and out",
       {{0.5, -9, -9}, {-0.2, -9, -9}, {-0.1, -9, -9}, {0.3, -9, -9}},
       "Primul contact exterior : 2024 Apr 8 10:0: 1.0 \n"
       "Al doilea contact exterior : 2024 Apr 8 10:0: 3.0 \n"},
      {"annular",
       {{-5, -0.4, -9}, {-5, 0.1, -9}, {-5, -0.1, -9}},
       "Primul contact interior eclipsa inelara : 2024 Apr 8 10:0: 1.0 \n"
       "Al doilea contact interior eclipsa inelara : 2024 Apr 8 10:0: 2.0 \n"},
      {"total",
       {{-5, -9, -0.4}, {-5, -9, 0.1}, {-5, -9, -0.1}},
       "Primul contact interior eclipsa totala : 2024 Apr 8 10:0: 1.0 \n"
       "Al doilea contact interior eclipsa totala : 2024 Apr 8 10:0: 2.0 \n"},
      {"one instant, table order",
       {{0.2, -0.2, -0.2}, {-0.2, 0.2, 0.2}},
       "Primul contact exterior : 2024 Apr 8 10:0: 1.0 \n"
       "Primul contact interior eclipsa inelara : 2024 Apr 8 10:0: 1.0 \n"
       "Primul contact interior eclipsa totala : 2024 Apr 8 10:0: 1.0 \n"},
      {"starting inside: the jump from 10000 is rejected", {{-3, -9, -9}, {-2.5, -9, -9}}, ""},
      {"through exactly 0: no line",
       {{0.3, -9, -9}, {0.0, -9, -9}, {-0.3, -9, -9}, {0.0, -9, -9}, {0.3, -9, -9}},
       ""},
      {"a change of exactly 1.0 is rejected", {{0.5, -9, -9}, {-0.5, -9, -9}}, ""},
      {"a change of 0.99 passes",
       {{0.5, -9, -9}, {-0.49, -9, -9}},
       "Primul contact exterior : 2024 Apr 8 10:0: 1.0 \n"},
      {"a change over 1 is rejected", {{0.7, -9, -9}, {-0.6, -9, -9}}, ""},
      // The guard is |trunc(change)| < 1, i.e. |change| < 1, both ways, up
      // to the last bit below 1.
      {"a rise of exactly 1.0 is rejected", {{-0.5, -9, -9}, {0.5, -9, -9}}, ""},
      {"a rise just under 1 passes",
       {{-0.25, -9, -9}, {std::nextafter(0.75, 0.0), -9, -9}},
       "Al doilea contact exterior : 2024 Apr 8 10:0: 1.0 \n"},
      {"a fall just under 1 passes",
       {{0.25, -9, -9}, {std::nextafter(-0.75, 0.0), -9, -9}},
       "Primul contact exterior : 2024 Apr 8 10:0: 1.0 \n"},
      {"a frozen difference prints nothing", {{-5, 0.5, -9}, {-5, 0.5, -9}, {-5, 0.5, -9}}, ""},
      {"found again when it flips back",
       {{0.1, -9, -9}, {-0.1, -9, -9}, {0.1, -9, -9}, {-0.1, -9, -9}},
       "Primul contact exterior : 2024 Apr 8 10:0: 1.0 \n"
       "Al doilea contact exterior : 2024 Apr 8 10:0: 2.0 \n"
       "Primul contact exterior : 2024 Apr 8 10:0: 3.0 \n"},
  };
  for (const caz& c : cazuri) EXPECT_EQ(detecteaza(c.sir), c.asteptat) << c.nume;
}

// Seconds take one decimal and at least four places, so 2.0 gets a blank in front and 123.5 simply
// runs wider; the other numbers are not padded.
TEST(Raport, TimestampLayout) {
  struct caz {
    moment t;
    // Includes the blank before the line feed. Rounding follows the double actually stored, which
    // is why 0.35 goes down and 0.45 up.
    const char* text;
  } cazuri[] = {
      {{1999, 'A', 'u', 'g', 11, 10, 45, 2.0}, "1999 Aug 11 10:45: 2.0 \n"},
      {{1999, 'A', 'u', 'g', 1, 0, 0, 0.0}, "1999 Aug 1 0:0: 0.0 \n"},
      {{2005, 'O', 'c', 't', 3, 8, 5, 59.96}, "2005 Oct 3 8:5:60.0 \n"},  // no carry
      {{2005, 'O', 'c', 't', 3, 8, 5, 59.94}, "2005 Oct 3 8:5:59.9 \n"},
      {{2005, 'O', 'c', ' ', 3, 8, 5, 0.25}, "2005 Oc  3 8:5: 0.2 \n"},  // exact tie: to even
      {{2005, 'O', 'c', 't', 3, 8, 5, 0.35}, "2005 Oct 3 8:5: 0.3 \n"},  // 0.34999...: down
      {{2005, 'O', 'c', 't', 3, 8, 5, 0.45}, "2005 Oct 3 8:5: 0.5 \n"},  // 0.45000...1: up
      {{2005, 'O', 'c', 't', 3, 8, 5, 9.95}, "2005 Oct 3 8:5: 9.9 \n"},  // 9.949999...
      {{2005, 'O', 'c', 't', 3, 8, 5, 123.456}, "2005 Oct 3 8:5:123.5 \n"},
      {{2005, 'O', 'c', 't', 3, 8, 5, -0.04}, "2005 Oct 3 8:5:-0.0 \n"},
      {{32767, 'x', 'y', 'z', 32767, 32767, 32767, 1e20},
       "32767 xyz 32767 32767:32767:100000000000000000000.0 \n"},
  };
  for (const caz& c : cazuri) EXPECT_EQ(formateaza_momentul(c.t), c.text);
}

}  // namespace
