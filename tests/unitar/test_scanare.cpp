#include <gtest/gtest.h>

#include <string>

#include "contacts/raport.h"
#include "run/scanare.h"
#include "sprijin.h"

namespace {

const constante k{696260.0, 1737.3, 149597870.0};

struct scanare {
  rezultat_scanare r;
  std::string iesire;
};

scanare scaneaza(const std::string& soare, const std::string& luna) {
  auto f = flux_din(soare, "soare.dat");
  auto g = flux_din(luna, "luna.dat");
  eroare_de_antet e;
  EXPECT_TRUE(deschide_fisierele_si_sare(*f, *g, e));
  scanare s;
  iesire_dos out = iesire_spre_text(s.iesire);
  s.r = parcurge_tabelele(*f, *g, k, out);
  goleste(out);
  return s;
}

std::string inregistrare(int secunda, const char* zenit, const char* azimut, const char* dist) {
  return "2024 Apr 8 10:0:" + std::to_string(secunda) + " " + zenit + " " + azimut + " " + dist + "\r\n";
}

TEST(Scanare, EqualMinimaKeepTheEarliest) {
  const std::string soare = antet() + inregistrare(0, "40 0 0", "180 0 0", "1") +
                            inregistrare(1, "40 0 0", "180 0 0", "1") +
                            inregistrare(2, "40 0 0", "180 0 0", "1");
  const std::string luna = antet() + inregistrare(0, "40 30 0", "180 0 0", "0.0025") +
                           inregistrare(1, "40 10 0", "180 0 0", "0.0025") +
                           inregistrare(2, "40 10 0", "180 0 0", "0.0025");
  const scanare s = scaneaza(soare, luna);
  EXPECT_EQ(s.r.mesaj, "");
  EXPECT_EQ(s.r.perechi, 3);
  EXPECT_NEAR(s.r.sepmin, 10.0, 1e-9);
  EXPECT_EQ(s.r.timpsepmin.s, 1.0);
}

TEST(Scanare, TheMoonRecordsTimeIsTheOneKept) {
  const std::string soare = antet() + inregistrare(7, "40 0 0", "180 0 0", "1");
  const std::string luna = antet() + inregistrare(9, "40 0 0", "180 0 0", "0.0025");
  EXPECT_EQ(scaneaza(soare, luna).r.timpsepmin.s, 9.0);
}

TEST(Scanare, SeparationsOfTenThousandArcminutesStillGiveTheMinimum) {
  // Opposite sides of the sky: every separation is near 180 degrees (10800').
  const std::string soare = antet() + inregistrare(0, "1 0 0", "0 0 0", "1") +
                            inregistrare(1, "2 0 0", "0 0 0", "1");
  const std::string luna = antet() + inregistrare(0, "179 0 0", "0 0 0", "0.0025") +
                           inregistrare(1, "178 0 0", "180 0 0", "0.0025");
  const scanare s = scaneaza(soare, luna);
  EXPECT_EQ(s.r.mesaj, "");
  EXPECT_GE(s.r.sepmin, 10000.0);
  EXPECT_EQ(s.r.timpsepmin.s, 0.0);
  EXPECT_EQ(s.r.timpsepmin.l1, 'A');  // a real record's time, not an empty one
}

TEST(Scanare, StopsAtTheFirstFaultKeepingWhatWasPrinted) {
  struct caz {
    const char* nume;
    std::string soare, luna, mesaj;
    long long perechi;
  } cazuri[] = {
      {"no record in the Sun table", antet() + "\r\n \r\n", antet() + inregistrare(0, "1 0 0", "0 0 0", "1"),
       "soare.dat: nicio inregistrare dupa antet", 0},
      {"Moon table shorter",
       antet() + inregistrare(0, "1 0 0", "0 0 0", "1") + inregistrare(1, "1 0 0", "0 0 0", "1"),
       antet() + inregistrare(0, "1 0 0", "0 0 0", "1"),
       "luna.dat: fisierul se termina inaintea fisierului soare.dat: inregistrarea de la linia 16 din "
       "soare.dat nu are pereche",
       1},
      {"Moon table empty", antet() + inregistrare(0, "1 0 0", "0 0 0", "1"), antet(),
       "luna.dat: fisierul se termina inaintea fisierului soare.dat: inregistrarea de la linia 15 din "
       "soare.dat nu are pereche",
       0},
      {"bad Sun line", antet() + inregistrare(0, "1 0 0", "0 0 0", "1") + "\r\n" + "2024 Apr 8 10:0:1 1 0\r\n",
       antet() + inregistrare(0, "1 0 0", "0 0 0", "1") + inregistrare(1, "1 0 0", "0 0 0", "1"),
       "soare.dat, linia 17, campul 13 (distanta zenitala (secunde)): lipseste", 1},
      {"bad Moon line", antet() + inregistrare(0, "1 0 0", "0 0 0", "1"),
       antet() + "2024 Apr 8 10:0:0 1 0 0 0 0 0 0\r\n", "luna.dat, linia 15, campul 17 (distanta): distanta trebuie sa fie mai mare decat 0", 0},
  };
  for (const caz& c : cazuri) {
    const scanare s = scaneaza(c.soare, c.luna);
    EXPECT_EQ(s.r.mesaj, c.mesaj) << c.nume;
    EXPECT_EQ(s.r.perechi, c.perechi) << c.nume;
  }
}

TEST(Scanare, ContactLinesPrintedBeforeAFaultStay) {
  // The Moon moves 0.5' a record down through the Sun along a vertical; the
  // third Sun line is malformed.
  std::string soare = antet(), luna = antet();
  const char* const zenit[] = {"40 34 0", "40 33 30", "40 33 0", "40 32 30", "40 32 0"};
  for (int i = 0; i < 5; ++i) {
    soare += inregistrare(i, "40 0 0", "180 0 0", "1.0");
    luna += inregistrare(i, zenit[i], "180 0 0", "0.0024");
  }
  // Sun 16.0' and Moon 16.6': first contact when the separation falls below 32.6'.
  soare.insert(soare.find("2024 Apr 8 10:0:4"), "x");
  const scanare s = scaneaza(soare, luna);
  EXPECT_EQ(s.r.mesaj, "soare.dat, linia 19, campul 1 (an): nu este un numar intreg fara semn");
  EXPECT_EQ(s.iesire, "Primul contact exterior : 2024 Apr 8 10:0: 3.0 \r\n");
}

}  // namespace
