// The header's place and Delta T, the P angle, local time, the picture's
// decimated curve and the file written whole or not at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "circumstante/discuri.h"
#include "ephemeris/efemerida.h"
#include "imagine/imagine.h"
#include "platforma/text_dos.h"
#include "scriere/fisier_temporar.h"
#include "scriere/ora_locala.h"
#include "scriere/raport_detaliat.h"

namespace {

// ---- The header ------------------------------------------------------------

struct caz_de_antet {
  const char* nume;
  int numar;
  const char* text;
  bool areloc;
  double lat, lon, h;
  bool aredeltat;
  double deltat;
};

const caz_de_antet cazuri_de_antet[] = {
    {"the generator's place line", 3,
     "Loc: latitudine 44.430000, longitudine 26.100000 (est pozitiv), inaltime 80.0 m (WGS84)", true, 44.43, 26.1,
     80.0, false, 0.0},
    {"south and west", 3,
     "Loc: latitudine -33.900000, longitudine -70.650000 (est pozitiv), inaltime -12.5 m (WGS84)", true, -33.9,
     -70.65, -12.5, false, 0.0},
    {"a place line with text after it", 3,
     "Loc: latitudine 44.430000, longitudine 26.100000 (est pozitiv), inaltime 80.0 m (WGS84) sau nu", false, 0, 0, 0,
     false, 0.0},
    {"a latitude beyond the pole", 3,
     "Loc: latitudine 94.000000, longitudine 26.100000 (est pozitiv), inaltime 80.0 m (WGS84)", false, 0, 0, 0, false,
     0.0},
    {"the same text on another line", 4,
     "Loc: latitudine 44.430000, longitudine 26.100000 (est pozitiv), inaltime 80.0 m (WGS84)", false, 0, 0, 0, false,
     0.0},
    {"a place given otherwise", 3, "Loc: fictiv", false, 0, 0, 0, false, 0.0},
    {"the generator's Delta T line", 9,
     "Delta T = TT - UTC: 63.689 s la inceput; valori IERS 1970-2024, altfel Espenak-Meeus 2006; UT1 = UTC", false,
     0, 0, 0, true, 63.689},
    {"Delta T on any line, a negative one", 5, "Delta T: -2.5 s", false, 0, 0, 0, true, -2.5},
    {"Delta T, the number after the first colon", 5, "Delta T (2030): 71 s", false, 0, 0, 0, true, 71.0},
    {"Delta T with no number", 9, "Delta T: necunoscut", false, 0, 0, 0, false, 0.0},
    {"a line that does not begin with Delta T", 9, "Valoarea Delta T: 63.689 s", false, 0, 0, 0, false, 0.0},
};

class antet : public testing::TestWithParam<caz_de_antet> {};

TEST_P(antet, citeste_linia) {
  const caz_de_antet& c = GetParam();
  antet_tabela a;
  citeste_linia_de_antet(c.numar, c.text, a);
  EXPECT_EQ(a.areloc, c.areloc);
  if (c.areloc) {
    EXPECT_DOUBLE_EQ(a.latitudine, c.lat);
    EXPECT_DOUBLE_EQ(a.longitudine, c.lon);
    EXPECT_DOUBLE_EQ(a.inaltime, c.h);
  }
  EXPECT_EQ(a.aredeltat, c.aredeltat);
  if (c.aredeltat) {
    EXPECT_DOUBLE_EQ(a.deltat, c.deltat);
  }
}

INSTANTIATE_TEST_SUITE_P(cazuri, antet, testing::ValuesIn(cazuri_de_antet),
                         [](const testing::TestParamInfo<caz_de_antet>& i) {
                           std::string s = i.param.nume;
                           for (char& x : s)
                             if (!std::isalnum(static_cast<unsigned char>(x))) x = '_';
                           return s;
                         });

std::string antet_generator(const std::string& linia3, const std::string& linia9) {
  std::string t;
  for (int i = 1; i <= 14; ++i) {
    t += i == 3 ? linia3 : i == 9 ? linia9 : "linia " + std::to_string(i);
    t += "\r\n";
  }
  return t;
}

// The kept header skips exactly as the plain one: the same first record,
// the same failures, whatever the length of a header line.
TEST(antet_pastrat, sare_ca_antetul_simplu) {
  const std::string lung(200000, 'x');
  const std::string inregistrare = "2030 Jun 01 08:00:00.0 30 00 00.0 100 00 00.0 1.0\r\n";
  const std::string cazuri[] = {
      antet_generator("Loc: latitudine 1.000000, longitudine 2.000000 (est pozitiv), inaltime 3.0 m (WGS84)",
                      "Delta T: 60 s") + inregistrare,
      antet_generator(lung, lung) + inregistrare,
      antet_generator("Loc", "Delta T: 1\r\r\r") + inregistrare,
      std::string("doar\r\ntrei\r\nlinii\r\n"),
      std::string("fara sfarsit de linie"),
  };
  for (const std::string& text : cazuri) {
    auto f1 = std::make_unique<flux_text>(), g1 = std::make_unique<flux_text>();
    auto f2 = std::make_unique<flux_text>(), g2 = std::make_unique<flux_text>();
    deschide_flux_din_memorie(*f1, text, "s");
    deschide_flux_din_memorie(*g1, text, "l");
    deschide_flux_din_memorie(*f2, text, "s");
    deschide_flux_din_memorie(*g2, text, "l");
    eroare_de_antet e1, e2;
    antet_tabela as, al;
    const bool simplu = deschide_fisierele_si_sare(*f1, *g1, e1);
    const bool pastrat = deschide_fisierele_si_sare(*f2, *g2, e2, as, al);
    EXPECT_EQ(simplu, pastrat) << text.substr(0, 40);
    EXPECT_EQ(e1.linii, e2.linii);
    EXPECT_EQ(f1->linie, f2->linie);
    EXPECT_EQ(priveste(*f1), priveste(*f2));
  }
  // What the first case's header told.
  const std::string text = cazuri[0];
  auto f = std::make_unique<flux_text>(), g = std::make_unique<flux_text>();
  deschide_flux_din_memorie(*f, text, "s");
  deschide_flux_din_memorie(*g, text, "l");
  eroare_de_antet e;
  antet_tabela as, al;
  ASSERT_TRUE(deschide_fisierele_si_sare(*f, *g, e, as, al));
  EXPECT_TRUE(as.areloc && al.areloc && as.aredeltat);
  EXPECT_DOUBLE_EQ(as.latitudine, 1.0);
  EXPECT_DOUBLE_EQ(al.inaltime, 3.0);
  EXPECT_DOUBLE_EQ(as.deltat, 60.0);
}

// ---- The P angle -----------------------------------------------------------

struct caz_p {
  const char* nume;
  double altitudine, azimut, latitudine, v, p;
};

// Worked by hand: on the meridian to the south the north point of the disk
// is its zenith point (P = V); to the north under the pole as well; between
// the pole and the zenith it is the disk's bottom (P = V - 180). At the
// pole the north point is the zenith point wherever the Sun stands. On the
// equator the pole lies on the northern horizon: to the left of an
// observer facing the rising Sun due east (north point at V = 90, P = V -
// 90), to the right facing west (V = 270).
const caz_p cazuri_p[] = {
    {"meridian, south", 40.0, 180.0, 45.0, 300.0, 300.0},
    {"meridian, north, below the pole", 10.0, 0.0, 45.0, 30.0, 30.0},
    {"meridian, north, above the pole", 70.0, 0.0, 45.0, 30.0, 210.0},
    {"at the pole", 20.0, 123.0, 90.0, 77.0, 77.0},
    {"equator, rising due east", 0.0, 90.0, 0.0, 100.0, 10.0},
    {"equator, setting due west", 0.0, 270.0, 0.0, 100.0, 190.0},
};

TEST(unghiul_p, cazuri_de_mana) {
  for (const caz_p& c : cazuri_p) {
    const double p = unghiul_p(vector_orizontal(90.0 - c.altitudine, c.azimut), c.v, c.latitudine);
    EXPECT_NEAR(p, c.p, 1e-9) << c.nume;
    EXPECT_GE(p, 0.0);
    EXPECT_LT(p, 360.0);
  }
}

TEST(unghiul_p, fara_latitudine_nu_se_da) {
  faza f;
  f.gasita = true;
  f.unghiv = 10.0;
  EXPECT_FALSE(unghiul_p_al_contactului(f, antet_tabela{}).has_value());
  antet_tabela a;
  a.areloc = true;
  a.latitudine = 45.0;
  f.altitudine = 40.0;
  f.azimut = 180.0;
  ASSERT_TRUE(unghiul_p_al_contactului(f, a).has_value());
  EXPECT_NEAR(*unghiul_p_al_contactului(f, a), 10.0, 1e-9);
}

// ---- Local time ------------------------------------------------------------

struct caz_fus {
  const char* zona;
  long long zi;      // days from 1970-01-01
  double secunde;    // UTC seconds of that day
  const char* iso;
  const char* abreviere;
};

constexpr long long zi_2024_03_31 = 19813;
constexpr long long zi_2024_10_27 = 20023;

const caz_fus cazuri_fus[] = {
    // Bucharest: daylight time from 01:00 UTC on the last Sunday of March.
    {"Europe/Bucharest", zi_2024_03_31, 3599.9, "2024-03-31T02:59:59.9+02:00", "EET"},
    {"Europe/Bucharest", zi_2024_03_31, 3600.0, "2024-03-31T04:00:00.0+03:00", "EEST"},
    // ... until 01:00 UTC on the last Sunday of October: 03:59:59.9 is
    // followed by 03:00:00.0.
    {"Europe/Bucharest", zi_2024_10_27, 3599.9, "2024-10-27T03:59:59.9+03:00", "EEST"},
    {"Europe/Bucharest", zi_2024_10_27, 3600.0, "2024-10-27T03:00:00.0+02:00", "EET"},
    // The instant is rounded to 0.1 s before the zone is looked up.
    {"Europe/Bucharest", zi_2024_03_31, 3599.96, "2024-03-31T04:00:00.0+03:00", "EEST"},
    // Half an hour and three quarters; the local date moves.
    {"Asia/Kolkata", zi_2024_03_31, 20 * 3600.0, "2024-04-01T01:30:00.0+05:30", "IST"},
    {"Asia/Kathmandu", zi_2024_03_31, 0.0, "2024-03-31T05:45:00.0+05:45", "+0545"},
    {"America/St_Johns", zi_2024_03_31, 1800.0, "2024-03-30T22:00:00.0-02:30", "NDT"},
    {"UTC", zi_2024_03_31, 86399.96, "2024-04-01T00:00:00.0+00:00", "UTC"},
};

TEST(ora_locala, fusuri) {
  for (const caz_fus& c : cazuri_fus) {
    std::string mesaj;
    const auto z = gaseste_fusul(c.zona, mesaj);
    ASSERT_TRUE(z.has_value()) << c.zona << ": " << mesaj;
    const ora_locala o = ora_in_fus(*z, c.zi, c.secunde);
    EXPECT_EQ(o.iso, c.iso) << c.zona << " " << c.secunde;
    EXPECT_EQ(o.abreviere, c.abreviere) << c.zona;
    EXPECT_EQ(o.decalaj, std::string(c.iso).substr(std::string(c.iso).size() - 6));
  }
}

TEST(ora_locala, fus_necunoscut) {
  std::string mesaj;
  EXPECT_FALSE(gaseste_fusul("Europe/Nicaieri", mesaj).has_value());
  EXPECT_EQ(mesaj, "fus orar necunoscut: 'Europe/Nicaieri' (se da un nume IANA, de exemplu Europe/Bucharest, sau local)");
}

// ---- The picture's curve and its format -----------------------------------

TEST(curba, ramane_marginita) {
  curba k;
  geometrie g;
  g.semidiapsoare = 16.0;
  g.semidiapluna = 16.5;
  const long long n = 100000;
  for (long long i = 0; i < n; ++i) {
    moment t;
    t.an = 2030;
    t.l1 = 'J', t.l2 = 'u', t.l3 = 'n';
    t.zi = 1;
    t.s = static_cast<double>(i);
    g.sep = std::fabs(static_cast<double>(i - n / 2)) * 0.01;
    adauga_la_curba(k, t, 40.0, g);
  }
  EXPECT_LE(k.puncte.size(), puncte_de_curba);
  EXPECT_GE(k.puncte.size(), puncte_de_curba / 2);
  // Evenly spaced, from the first record, the step a power of two.
  EXPECT_EQ(k.puncte.front().t, 0.0);
  for (std::size_t i = 1; i < k.puncte.size(); ++i)
    ASSERT_EQ(k.puncte[i].t - k.puncte[i - 1].t, static_cast<double>(k.pas)) << i;
  EXPECT_EQ(k.ultimul.t, static_cast<double>(n - 1));
  EXPECT_EQ(k.pas & (k.pas - 1), 0);
}

TEST(imagine, formatul_dupa_extensie) {
  EXPECT_EQ(formatul_dupa_extensie("a.png"), format_imagine::png);
  EXPECT_EQ(formatul_dupa_extensie("dir.x/A.SVG"), format_imagine::svg);
  EXPECT_EQ(formatul_dupa_extensie("a.b.Pdf"), format_imagine::pdf);
  EXPECT_FALSE(formatul_dupa_extensie("png").has_value());
  EXPECT_FALSE(formatul_dupa_extensie("dir.png/fisier").has_value());
  EXPECT_FALSE(formatul_dupa_extensie("a.jpeg").has_value());
}

// ---- Written whole or not at all --------------------------------------------

TEST(fisier_temporar, intreg_sau_deloc) {
  const std::filesystem::path dosar = std::filesystem::temp_directory_path() / "eclipsa_test_fisier_temporar";
  std::filesystem::remove_all(dosar);
  std::filesystem::create_directories(dosar);
  const std::string tinta = (dosar / "a.csv").string();
  {
    std::ofstream(tinta) << "vechi";
  }
  std::string mesaj;
  fisier_temporar f;
  ASSERT_TRUE(deschide_temporar(f, tinta, "seria", mesaj)) << mesaj;
  scrie_in_temporar(f, "nou\n", 4);
  // Until it is complete, the old file stands.
  EXPECT_EQ(std::filesystem::file_size(tinta), 5u);
  ASSERT_TRUE(incheie_temporar(f, "seria", mesaj)) << mesaj;
  EXPECT_EQ(std::filesystem::file_size(tinta), 4u);

  ASSERT_TRUE(deschide_temporar(f, tinta, "seria", mesaj));
  scrie_in_temporar(f, "jumatate", 8);
  abandoneaza_temporar(f);
  EXPECT_EQ(std::filesystem::file_size(tinta), 4u);
  std::size_t fisiere = 0;
  for ([[maybe_unused]] const auto& x : std::filesystem::directory_iterator(dosar)) ++fisiere;
  EXPECT_EQ(fisiere, 1u);
  std::filesystem::remove_all(dosar);
}

TEST(fisier_temporar, disc_plin) {
  // /dev/full takes the open but no write: the failure is told, nothing kept.
  fisier_temporar f;
  f.tinta = "/dev/full";
  f.temporar = "";
  f.fd = ::open("/dev/full", 1);
  ASSERT_GE(f.fd, 0);
  scrie_in_temporar(f, "x", 1);
  std::string mesaj;
  EXPECT_FALSE(incheie_temporar(f, "seria", mesaj));
  EXPECT_EQ(mesaj, "nu pot scrie seria /dev/full: nu mai este spatiu pe dispozitiv");
}

}  // namespace
