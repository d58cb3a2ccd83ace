/*
 * Runs pairs of small Sun and Moon tables, built in memory, through the scan and checks the
 * minimum separation, the contact lines and the fault messages. inregistrare makes a record to
 * follow the header from antet. scaneaza does the scan alone and returns its figures, while
 * ruleaza takes the whole run and returns the text written and the message. Some tests use both,
 * so that the figure found and the line printed are checked together.
 */
#include <gtest/gtest.h>

#include <string>

#include "contacts/scanare.h"
#include "run/rulare.h"
#include "sprijin.h"

namespace {

// The run as the program makes it, on two tables in memory: what it wrote
// (LF line ends) and the message of a failure.
struct rulare {
  std::string iesire, mesaj;
};

// The stream names matter: the fault messages quote them, and the tests compare those messages in
// full.
rulare ruleaza(const std::string& soare, const std::string& luna) {
  auto f = flux_din(soare, "soare.dat");
  auto g = flux_din(luna, "luna.dat");
  rulare r;
  std::string captura;
  iesire_dos out = iesire_spre_text(captura);
  r.mesaj = ruleaza_pe_tabele(*f, *g, {}, out).mesaj;
  // Must come before captura is read, so that text still held in out is counted. It is done after
  // a fault too, which lets a test see the lines printed before the scan stopped.
  goleste(out);
  for (const char c : captura)
    if (c != '\r') r.iesire += c;
  return r;
}

// The scan alone, with a consumer that keeps nothing.
struct nimic {
  void la_contact(contact, const instant&) {}
  void la_instant(const instant&, const geometrie&) {}
};

// sari_antetele has to move both streams past their headers before parcurge_tabelele can read
// records. f and g stay alive until the scan has returned.
rezultat_scanare scaneaza(const std::string& soare, const std::string& luna) {
  auto f = flux_din(soare, "soare.dat");
  auto g = flux_din(luna, "luna.dat");
  tabele_dos t{.soare = *f, .luna = *g};
  const stare e = sari_antetele(t);
  // An ASSERT cannot be used here, since it needs a function that returns void.
  EXPECT_TRUE(e.reusita()) << e.mesaj;
  nimic n;
  return parcurge_tabelele(t, constantele_corpurilor, n);
}

// zenit and azimut each hold degrees, minutes and seconds as one text, pasted in unchecked; this
// lets a test write any angle as it would stand in the table.
std::string inregistrare(int secunda, const char* zenit, const char* azimut, const char* dist) {
  return "2024 Apr 8 10:0:" + std::to_string(secunda) + " " + zenit + " " + azimut + " " + dist +
         "\r\n";
}

TEST(Scanare, EqualMinimaKeepTheEarliest) {
  // With equal azimuths the separation is the difference in zenith distance: 30', 10' and 10'. The
  // last two records differ only in time, so their separations tie exactly, and second 1 must win
  // over second 2.
  const std::string soare = antet() + inregistrare(0, "40 0 0", "180 0 0", "1") +
                            inregistrare(1, "40 0 0", "180 0 0", "1") +
                            inregistrare(2, "40 0 0", "180 0 0", "1");
  const std::string luna = antet() + inregistrare(0, "40 30 0", "180 0 0", "0.0025") +
                           inregistrare(1, "40 10 0", "180 0 0", "0.0025") +
                           inregistrare(2, "40 10 0", "180 0 0", "0.0025");
  const rezultat_scanare r = scaneaza(soare, luna);
  EXPECT_EQ(r.mesaj, "");
  EXPECT_EQ(r.perechi, 3);
  EXPECT_NEAR(r.sepmin, 10.0, 1e-9);
  EXPECT_EQ(r.timpsepmin.s, 1.0);
  // The whole output is compared, so a contact line would fail the test as well.
  EXPECT_EQ(ruleaza(soare, luna).iesire, "Separatia minima : 2024 Apr 8 10:0: 1.0 \n");
}

TEST(Scanare, TheMoonRecordsTimeIsTheOneKept) {
  // The two records of an instant may differ in their seconds by 0.005 s
  // at most; the Moon record's time is the one kept.
  const std::string soare = antet() + inregistrare(7, "40 0 0", "180 0 0", "1");
  // The Sun stays at 7 s while the Moon moves to 7.005 s, right at the limit, so the pair is still
  // accepted and shows whose time is stored.
  std::string luna = antet() + inregistrare(7, "40 0 0", "180 0 0", "0.0025");
  luna.replace(luna.find("10:0:7"), 6, "10:0:7.005");
  EXPECT_EQ(scaneaza(soare, luna).timpsepmin.s, 7.005);
}

TEST(Scanare, SeparationsOfTenThousandArcminutesStillGiveTheMinimum) {
  // Opposite sides of the sky: every separation is near 180 degrees (10800').
  const std::string soare =
      antet() + inregistrare(0, "1 0 0", "0 0 0", "1") + inregistrare(1, "2 0 0", "0 0 0", "1");
  // The first pair is 179 - 1 = 178 degrees apart, or 10680'; the second lies on opposite
  // azimuths, 2 + 178 = 180 degrees, or 10800'. The minimum is thus the first pair, and a search
  // starting from 10000' would miss it.
  const std::string luna = antet() + inregistrare(0, "179 0 0", "0 0 0", "0.0025") +
                           inregistrare(1, "178 0 0", "180 0 0", "0.0025");
  const rezultat_scanare r = scaneaza(soare, luna);
  EXPECT_EQ(r.mesaj, "");
  EXPECT_GE(r.sepmin, 10000.0);
  EXPECT_EQ(ruleaza(soare, luna).iesire, "Separatia minima : 2024 Apr 8 10:0: 0.0 \n");
}

TEST(Scanare, StopsAtTheFirstFaultKeepingWhatWasPrinted) {
  struct caz {
    const char* nume;
    std::string soare, luna, mesaj;
  } cazuri[] = {
      {"no record in the Sun table", antet() + "\r\n \r\n",
       antet() + inregistrare(0, "1 0 0", "0 0 0", "1"),
       "soare.dat: nicio inregistrare dupa antet"},
      {"Moon table shorter",
       antet() + inregistrare(0, "1 0 0", "0 0 0", "1") + inregistrare(1, "1 0 0", "0 0 0", "1"),
       antet() + inregistrare(0, "1 0 0", "0 0 0", "0.0025"),
       "luna.dat: fisierul se termina inaintea fisierului soare.dat: inregistrarea de la linia 16 "
       "din "
       "soare.dat nu are pereche"},
      {"Moon table empty", antet() + inregistrare(0, "1 0 0", "0 0 0", "1"), antet(),
       "luna.dat: fisierul se termina inaintea fisierului soare.dat: inregistrarea de la linia 15 "
       "din "
       "soare.dat nu are pereche"},
      {"bad Sun line",
       antet() + inregistrare(0, "1 0 0", "0 0 0", "1") + "\r\n" + "2024 Apr 8 10:0:1 1 0\r\n",
       antet() + inregistrare(0, "1 0 0", "0 0 0", "0.0025") +
           inregistrare(1, "1 0 0", "0 0 0", "0.0025"),
       "soare.dat, linia 17, campul 13 (distanta zenitala (secunde)): lipseste"},
      {"bad Moon line", antet() + inregistrare(0, "1 0 0", "0 0 0", "1"),
       antet() + "2024 Apr 8 10:0:0 1 0 0 0 0 0 0\r\n",
       "luna.dat, linia 15, campul 17 (distanta): distanta trebuie sa fie mai mare decat 0: '0'"},
      {"Sun header short", "antet\r\n", antet(),
       "soare.dat: fisierul se termina in antet, dupa 1 din cele 14 linii"},
  };
  for (const caz& c : cazuri) {
    const rulare r = ruleaza(c.soare, c.luna);
    EXPECT_EQ(r.mesaj, c.mesaj) << c.nume;
    EXPECT_EQ(r.iesire, "") << c.nume;  // no minimum separation line after a fault
  }
}

TEST(Scanare, ContactLinesPrintedBeforeAFaultStay) {
  // The Moon moves 0.5' a record down through the Sun along a vertical; the
  // fifth Sun line is malformed.
  std::string soare = antet(), luna = antet();
  // The Sun stands still at 40 degrees, so the separations are 34', 33.5', 33', 32.5' and 32'. The
  // fourth is the first below 32.6', which gives the contact at second 3.
  const char* const zenit[] = {"40 34 0", "40 33 30", "40 33 0", "40 32 30", "40 32 0"};
  for (int i = 0; i < 5; ++i) {
    soare += inregistrare(i, "40 0 0", "180 0 0", "1.0");
    luna += inregistrare(i, zenit[i], "180 0 0", "0.0024");
  }
  // Sun 16.0' and Moon 16.6': first contact when the separation falls below 32.6'.
  soare.insert(soare.find("2024 Apr 8 10:0:4"), "x");
  const rulare r = ruleaza(soare, luna);
  EXPECT_EQ(r.mesaj,
            "soare.dat, linia 19, campul 1 (an): nu este un numar intreg fara semn: 'x2024'");
  EXPECT_EQ(r.iesire, "Primul contact exterior : 2024 Apr 8 10:0: 3.0 \n");
}

}  // namespace
