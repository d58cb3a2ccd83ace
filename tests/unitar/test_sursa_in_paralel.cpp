// The threaded source against the plain one: on the same tables the scan
// must see the same instants to the bit, the same contacts, the same end and
// the same message. The tables are sized around the batch and the ring
// (citire_in_paralel.h), so that the readers wait on a full ring, the batches
// wrap around it, and a fault or an end falls on either side of a batch
// boundary.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "contacts/scanare.h"
#include "ephemeris/sursa_in_paralel.h"
#include "sprijin.h"

namespace {

constexpr int lot = static_cast<int>(citire_in_paralel::marime_lot);
constexpr int inel = lot * static_cast<int>(citire_in_paralel::loturi);

// Everything the scan hands on, as bits.
struct jurnal {
  std::vector<std::uint64_t> valori;
  int contacte = 0;
  void la_contact(contact c, const instant& i) {
    ++contacte;
    valori.push_back(0xC0000000u + static_cast<unsigned>(c));
    valori.push_back(std::bit_cast<std::uint64_t>(i.timp.s));
  }
  void la_instant(const instant& i, const geometrie& g) {
    const moment& t = i.timp;
    valori.push_back(static_cast<std::uint64_t>(t.an) << 48 |
                     static_cast<std::uint64_t>(t.zi) << 32 |
                     static_cast<std::uint64_t>(t.h) << 16 | static_cast<std::uint64_t>(t.m));
    valori.push_back(static_cast<std::uint64_t>(static_cast<unsigned char>(t.l1)) << 16 |
                     static_cast<std::uint64_t>(static_cast<unsigned char>(t.l2)) << 8 |
                     static_cast<unsigned char>(t.l3));
    for (const double v : {t.s, i.cand.secunde, i.zsoare, i.asoare, i.distsoare, i.zluna, i.aluna,
                           i.distluna, g.sep})
      valori.push_back(std::bit_cast<std::uint64_t>(v));
    valori.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(i.cand.zi)) << 1 |
                     (i.cand.datata ? 1u : 0u));
  }
};

struct rezultat_scanat {
  rezultat_scanare r;
  jurnal j;
};

template <class Sursa>
rezultat_scanat scaneaza(Sursa& s) {
  rezultat_scanat x;
  x.r = parcurge_tabelele(s, constantele_corpurilor, x.j);
  return x;
}

// Record `i` of a body: the Moon's zenith distance sweeps smoothly from
// 39 10' to 39 50' across the Sun's (39 30', the arcseconds varied), so that
// the contacts of the total phase fall inside a table of some size.
std::string inregistrare(int i, int total, bool luna) {
  const double arcsec =
      luna ? 600.0 + 2400.0 * i / (total > 1 ? total - 1 : 1) : 1800.0 + (i * 7 % 600) / 10.0;
  const int minute = static_cast<int>(arcsec / 60.0);
  char linie[160];
  std::snprintf(linie, sizeof linie,
                "2024 Apr %2d %02d:%02d:%05.2f  %3d %02d %07.4f  180 %02d %07.4f  %s\r\n",
                8 + i / 86400, i / 3600 % 24, i / 60 % 60, (i % 60) + 0.25, 39, minute,
                arcsec - 60.0 * minute, i % 60, (i * 13 % 600) / 10.0,
                luna ? "0.002400000000" : "1.016700000000");
  return linie;
}

std::string tabel(int inregistrari, int total, bool luna) {
  std::string t = antet();
  for (int i = 0; i < inregistrari; ++i) t += inregistrare(i, total, luna);
  return t;
}

// Replaces record `k` of `t` (0 = the first after the header) with `linie`.
std::string cu_inregistrarea(std::string t, int k, const std::string& linie) {
  std::size_t p = 0;
  for (int i = 0; i < 14 + k; ++i) p = t.find('\n', p) + 1;
  const std::size_t q = t.find('\n', p) + 1;
  return t.replace(p, q - p, linie);
}

struct caz {
  const char* nume;
  std::string soare, luna;
  bool cumesaj;  // the scan stops with a message
};

std::vector<caz> cazurile() {
  const std::string rea = "2024 Apr  8 10:00:00.00  39 30 00.0000  180 00 00.0000  x\r\n";
  std::vector<caz> c;
  for (const int n : {1, lot - 1, lot, lot + 1, inel, inel + 1, 3 * inel + 17})
    c.push_back({"whole tables", tabel(n, n, false), tabel(n, n, true), false});
  const int n = 2 * inel + 100;
  for (const int k : {0, lot - 1, lot, inel + 5, n - 1}) {
    c.push_back({"a bad Sun record", cu_inregistrarea(tabel(n, n, false), k, rea),
                 tabel(n, n, true), true});
    c.push_back({"a bad Moon record", tabel(n, n, false),
                 cu_inregistrarea(tabel(n, n, true), k, rea), true});
  }
  // Pairs that do not belong together, on either side of a batch boundary.
  for (const int k : {lot - 1, lot}) {
    c.push_back({"a Sun time before the one above it",
                 cu_inregistrarea(tabel(n, n, false), k, inregistrare(k - 3, n, false)),
                 tabel(n, n, true), true});
    c.push_back({"two times in one pair", tabel(n, n, false),
                 cu_inregistrarea(tabel(n, n, true), k, inregistrare(k + 1, n, true)), true});
    c.push_back({"a Moon record in the Sun table",
                 cu_inregistrarea(tabel(n, n, false), k, inregistrare(k, n, true)),
                 tabel(n, n, true), true});
  }
  // A 6-digit degrees field: the one-pass reading declines it.
  std::string lunga = inregistrare(lot, n, false);
  lunga.replace(lunga.find("  180 "), 6, "  000180 ");
  c.push_back({"a long field read the long way", cu_inregistrarea(tabel(n, n, false), lot, lunga),
               tabel(n, n, true), false});
  for (const int m : {0, 1, lot, n - 1})
    c.push_back({"a Moon table that ends first", tabel(n, n, false), tabel(m, n, true), true});
  // The message names the Sun record's line, not where the Moon table ended.
  c.push_back({"a Moon table that ends in blank lines", tabel(n, n, false),
               tabel(lot, n, true) + "\r\n\r\n\r\n", true});
  // Its extra records, a bad one among them, are read ahead but never reported;
  // the Moon's reader is still waiting on a full ring when the scan ends.
  c.push_back({"a longer Moon table", tabel(n, n, false),
               cu_inregistrarea(tabel(n + inel * 3, n, true), n + 2, rea), false});
  c.push_back({"a Sun table with no record", antet(), tabel(5, 5, true), true});
  c.push_back({"a Sun table of blank lines", antet() + "\r\n  \r\n\r\n", tabel(5, 5, true), true});
  c.push_back({"both without records", antet(), antet(), true});
  c.push_back(
      {"blank lines between and after", tabel(3, 3, false) + "\r\n\r\n",
       cu_inregistrarea(tabel(3, 3, true), 1, "\r\n" + inregistrare(1, 3, true)) + "\r\n \r\n",
       false});
  std::string fara_lf = tabel(lot + 1, lot + 1, false);
  fara_lf.resize(fara_lf.size() - 2);
  c.push_back({"a last line without its line end", fara_lf, tabel(lot + 1, lot + 1, true), false});
  return c;
}

// Both sources on one pair: the same messages, instants and contacts.
// Returns the plain source's message.
std::string compara_sursele(const std::string& soare, const std::string& luna) {
  auto f1 = flux_din(soare, "soare.dat");
  auto g1 = flux_din(luna, "luna.dat");
  auto f2 = flux_din(soare, "soare.dat");
  auto g2 = flux_din(luna, "luna.dat");
  tabele_dos simplu{.soare = *f1, .luna = *g1};
  tabele_dos antete{.soare = *f2, .luna = *g2};
  stare e = sari_antetele(simplu);
  if (e.reusita()) e = sari_antetele(antete);
  if (e.esuata()) {
    ADD_FAILURE() << "a header: " << e.mesaj;
    return e.mesaj;
  }
  const rezultat_scanat a = scaneaza(simplu);
  rezultat_scanat b;
  {
    const auto in_paralel = porneste_in_paralel(*f2, *g2);
    if (in_paralel == nullptr) {
      ADD_FAILURE() << "no threads";
      return "";
    }
    b = scaneaza(*in_paralel);
  }
  EXPECT_EQ(b.r.mesaj, a.r.mesaj);
  EXPECT_EQ(b.r.perechi, a.r.perechi);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(b.r.sepmin), std::bit_cast<std::uint64_t>(a.r.sepmin));
  EXPECT_EQ(b.j.valori, a.j.valori);
  return a.r.mesaj;
}

TEST(SursaInParalel, GivesWhatThePlainSourceGives) {
  for (const caz& c : cazurile()) {
    SCOPED_TRACE(c.nume);
    compara_sursele(c.soare, c.luna);
  }
}

// Two faults at one instant, one in each table: whichever the plain source
// meets first is the one reported (the Sun record, then its order, then the
// Moon record, then the pair), and the threaded source must report the same.
enum class schimbare {
  niciuna,
  inapoi,       // the time of three records before
  acelasi,      // the time of the record before
  camp_gresit,  // a letter in the minutes
  alt_corp,     // the other body's record: its distance
  se_termina,   // the table ends just before this record
};

enum class raportat {
  nimic,
  ordine_soare,
  camp_soare,
  corp_soare,
  inversate,
  camp_luna,
  fara_pereche
};

struct doua_greseli {
  const char* nume;
  schimbare soare, luna;
  bool ultima;  // the changed records are their tables' last, the Sun's without its line end
  raportat asteptat;
};

constexpr doua_greseli greseli_la_un_instant[] = {
    {"a Sun time back where the Moon table ends", schimbare::inapoi, schimbare::se_termina, false,
     raportat::ordine_soare},
    {"a Sun time repeated where the Moon table ends", schimbare::acelasi, schimbare::se_termina,
     true, raportat::ordine_soare},
    {"a bad Sun field where the Moon table ends", schimbare::camp_gresit, schimbare::se_termina,
     false, raportat::camp_soare},
    {"a bad Sun field, the last, where the Moon table ends", schimbare::camp_gresit,
     schimbare::se_termina, true, raportat::camp_soare},
    {"a Moon distance in the Sun table where the Moon table ends", schimbare::alt_corp,
     schimbare::se_termina, false, raportat::fara_pereche},
    {"both tables end", schimbare::se_termina, schimbare::se_termina, false, raportat::nimic},
    {"the Sun table ends where the Moon has a bad field", schimbare::se_termina,
     schimbare::camp_gresit, false, raportat::nimic},
    {"a bad field in both", schimbare::camp_gresit, schimbare::camp_gresit, false,
     raportat::camp_soare},
    {"a bad field in both, their last records", schimbare::camp_gresit, schimbare::camp_gresit,
     true, raportat::camp_soare},
    {"a Sun time back where the Moon has a bad field", schimbare::inapoi, schimbare::camp_gresit,
     false, raportat::ordine_soare},
    {"a Sun time back where the Moon's time differs", schimbare::inapoi, schimbare::inapoi, false,
     raportat::ordine_soare},
    {"a Sun time back where the Moon table holds the Sun", schimbare::inapoi, schimbare::alt_corp,
     true, raportat::ordine_soare},
    {"a Moon distance in the Sun table where the Moon has a bad field", schimbare::alt_corp,
     schimbare::camp_gresit, false, raportat::camp_luna},
    {"the other body in both", schimbare::alt_corp, schimbare::alt_corp, false,
     raportat::inversate},
    {"a Moon distance in the Sun table where the Moon's time differs", schimbare::alt_corp,
     schimbare::inapoi, false, raportat::corp_soare},
};

// A table of `n` records with record `k` changed as `c` says.
std::string cu_schimbarea(int n, int k, bool luna, schimbare c, bool ultima) {
  const int pana = c == schimbare::se_termina ? k : ultima ? k + 1 : n;
  std::string t = tabel(pana, n, luna);
  std::string linie;
  switch (c) {
    case schimbare::niciuna:
    case schimbare::se_termina: return t;
    case schimbare::inapoi: linie = inregistrare(k - 3, n, luna); break;
    case schimbare::acelasi: linie = inregistrare(k - 1, n, luna); break;
    case schimbare::camp_gresit:
      linie = inregistrare(k, n, luna);
      linie.replace(linie.find(':'), 1, ":x");
      break;
    case schimbare::alt_corp: linie = inregistrare(k, n, !luna); break;
  }
  t = cu_inregistrarea(t, k, linie);
  if (ultima && !luna) t.resize(t.size() - 2);
  return t;
}

// The start of the message each fault gives at record `k`.
std::string inceputul_mesajului(raportat r, int k) {
  const std::string linie = std::to_string(14 + k + 1);
  switch (r) {
    case raportat::nimic: return "";
    case raportat::ordine_soare: return "soare.dat, linia " + linie + ": momentul ";
    case raportat::camp_soare: return "soare.dat, linia " + linie + ", ";
    case raportat::corp_soare: return "soare.dat, linia " + linie + ": distanta ";
    case raportat::inversate:
      return "soare.dat si luna.dat par inversate: soare.dat, linia " + linie + " ";
    case raportat::camp_luna: return "luna.dat, linia " + linie + ", ";
    case raportat::fara_pereche:
      return "luna.dat: fisierul se termina inaintea fisierului soare.dat: inregistrarea de la "
             "linia " +
             linie + " ";
  }
  return "?";
}

TEST(SursaInParalel, TwoFaultsAtOneInstantGiveThePlainSourcesFirst) {
  const int n = inel + 100;
  // On either side of a batch boundary, and of the ring's wrap.
  for (const int k : {3, lot - 1, lot, lot + 1, inel - 1, inel}) {
    for (const doua_greseli& c : greseli_la_un_instant) {
      SCOPED_TRACE(std::string(c.nume) + " at record " + std::to_string(k));
      const std::string mesaj = compara_sursele(cu_schimbarea(n, k, false, c.soare, c.ultima),
                                                cu_schimbarea(n, k, true, c.luna, c.ultima));
      const std::string inceput = inceputul_mesajului(c.asteptat, k);
      if (inceput.empty()) {
        EXPECT_EQ(mesaj, "");
      } else {
        EXPECT_TRUE(mesaj.starts_with(inceput)) << mesaj;
      }
    }
  }
}

// Random pairs: a length each, and a few lines changed anywhere into what
// the readers meet in bad tables.
TEST(SursaInParalel, GivesWhatThePlainSourceGivesOnRandomChanges) {
  std::mt19937 aleator(20261224);
  const auto intre = [&](int a, int b) {
    return std::uniform_int_distribution<int>(a, b)(aleator);
  };
  int cumesaj = 0;
  for (int runda = 0; runda < 40; ++runda) {
    const int n = intre(1, 2 * inel);
    const int m = intre(0, 3) == 0 ? intre(0, 2 * inel) : n;
    std::string tabele[2] = {tabel(n, n, false), tabel(m, n, true)};
    const int schimbari = intre(0, 3);
    for (int k = 0; k < schimbari; ++k) {
      const int t = intre(0, 1);
      const int linii = t == 0 ? n : m;
      if (linii == 0) continue;
      const int unde = intre(0, linii - 1);
      std::string linie = inregistrare(unde, n, t == 1);
      switch (intre(0, 6)) {
        case 0: linie = "\r\n" + linie; break;                               // a blank line before
        case 1: linie.replace(linie.find("  180 "), 6, "  000180 "); break;  // the long way
        case 2: linie.replace(linie.size() - 4, 1, "x"); break;              // a bad distance
        case 3: linie = inregistrare(unde + 2, n, t == 1); break;            // another time
        case 4: linie = inregistrare(unde, n, t == 0); break;                // the other body
        case 5: linie.insert(7, "\r"); break;                                // a stray CR
        case 6: linie = inregistrare(unde > 3 ? unde - 3 : 0, n, t == 1); break;  // back in time
      }
      tabele[t] = cu_inregistrarea(tabele[t], unde, linie);
    }
    if (std::string& t = tabele[intre(0, 1)]; intre(0, 4) == 0 && t.size() > antet().size())
      t.resize(t.size() - 2);  // a last line without its line end
    SCOPED_TRACE("round " + std::to_string(runda));
    cumesaj += !compara_sursele(tabele[0], tabele[1]).empty();
  }
  // Both ends are reached: whole scans and scans stopped by a change.
  EXPECT_GT(cumesaj, 5);
  EXPECT_LT(cumesaj, 35);
}

// Each case does what it is there for: a fault or an end reported where one
// is meant, and the contacts met on the whole tables.
TEST(SursaInParalel, TheCasesReachWhatTheyTest) {
  for (const caz& c : cazurile()) {
    SCOPED_TRACE(c.nume);
    auto f = flux_din(c.soare, "soare.dat");
    auto g = flux_din(c.luna, "luna.dat");
    tabele_dos simplu{.soare = *f, .luna = *g};
    ASSERT_TRUE(sari_antetele(simplu).reusita());
    const rezultat_scanat a = scaneaza(simplu);
    EXPECT_EQ(!a.r.mesaj.empty(), c.cumesaj) << a.r.mesaj;
    if (std::string(c.nume) == "whole tables" && a.r.perechi > lot) {
      EXPECT_GT(a.j.contacte, 0);
    }
  }
}

TEST(SursaInParalel, NotForStreamsThatAreNotFiles) {
  auto f = flux_din(tabel(2, 2, false));
  auto g = flux_din(tabel(2, 2, true));
  EXPECT_FALSE(in_paralel_merita(*f, *g));
}

}  // namespace
