// The source of instants: the two tables read in step, one Sun record and
// one Moon record per instant, from just after their headers to the end of
// the Sun table.
//
// The two records of an instant must belong together: the same time (to
// 0.005 s), each table's times in order (where the month name is one the
// program knows), the Sun's distance that of the Sun and the Moon's that of
// the Moon, and the headers, where both name a place, the same place. A
// pair that does not is an error, never an instant.
#pragma once

#include <cmath>
#include <string>
#include <utility>

#include "comun/calendar.h"
#include "comun/stare.h"
#include "comun/unghiuri.h"
#include "ephemeris/efemerida.h"
#include "platforma/text_dos.h"

// One instant: both records, read and converted.
struct instant {
  moment timp;             // the Moon record's time: the one every line prints
  clipa cand{};            // the same from the run's first day (comun/calendar.h)
  double zsoare = 0.0;     // the Sun's zenith distance (degrees)
  double asoare = 0.0;     //   azimuth, from north through east (degrees)
  double distsoare = 0.0;  //   distance from the observer (AU)
  double zluna = 0.0;      // the Moon's, likewise
  double aluna = 0.0;
  double distluna = 0.0;
  sinus_cosinus trigsoare{}, trigluna{};  // of zsoare and zluna, for the geometry
};

// The distances each table's body may have (AU): the real ranges of the
// Sun's and the Moon's distances from a place on the Earth, with room.
inline constexpr double distanta_minima_soare = 0.9, distanta_maxima_soare = 1.1;
inline constexpr double distanta_minima_luna = 0.0015, distanta_maxima_luna = 0.004;
// How far apart the seconds of the two records of one instant may be.
inline constexpr double abatere_maxima_secunde = 0.005;

// A table's times in order: its last record's, in seconds from the first
// record's day, while its month name is known.
struct ordine_de_timp {
  bool areanterior = false;
  long long zireper = 0;  // days from 1970-01-01 of the first dated record
  bool arereper = false;
  moment anterior{};  // the last record's time as read
  long long linieanterioara = 0;
  double secundeanterioare = 0.0;
  ziua_tinuta ziua{};  // the last record's day
  long long zile = 0;  // its day, from zireper
};

// A table's record as a source supplies it: what `citeste_pozitie` gave
// on one call (the result, the time, the converted angles, the distance,
// the line the record began at) and the stream's end-of-file indicator just
// after it. Two cache lines, aligned to them: the threaded source hands
// records from the reader's core to the scan's in whole line transfers.
struct alignas(64) inregistrare_citita {
  moment timp;
  double z = 0.0, a = 0.0, dist = 0.0;
  sinus_cosinus trig{};  // of z, when the record was read
  long long linie = 0;   // e.linie of the call: the line the record began at
  rezultat_citire rezultat = rezultat_citire::sfarsit;
  bool sfarsit_dupa = false;  // the stream's end-of-file indicator after this call
  bool neordonat = false;     // read, but its time does not follow the one before
};

static_assert(sizeof(inregistrare_citita) == 128);

// Whether record `t` of `f` at `linie` comes after the one before (where
// its month name is not known, it is not compared); false, with `mesaj`,
// when not.
bool in_ordine(ordine_de_timp& o, const moment& t, long long linie, const flux_text& f,
               std::string& mesaj);

// One record of `f` into `r`, through the reader's own `p` and `e` (the
// fault of a `gresita` record); with `ordine`, whether a record read comes
// after the one before (`in_ordine`, its message into `mesajordine`); with
// `cu_sinusuri`, the sines and cosines of its zenith distance.
[[gnu::always_inline]] inline void citeste_inregistrarea(flux_text& f, pozitie& p,
                                                         eroare_de_citire& e,
                                                         ordine_de_timp* ordine,
                                                         std::string& mesajordine, bool cu_sinusuri,
                                                         inregistrare_citita& r) {
  r.rezultat = citeste_pozitie(f, p, r.z, r.a, r.dist, e);
  r.timp = p.timp;
  if (cu_sinusuri && r.rezultat == rezultat_citire::citita) r.trig = sinus_si_cosinus(r.z);
  r.linie = e.linie;
  r.sfarsit_dupa = f.sfarsit_de_fisier;
  r.neordonat = ordine != nullptr && r.rezultat == rezultat_citire::citita &&
                !in_ordine(*ordine, r.timp, r.linie, f, mesajordine);
}

// A table read on the caller's thread, one record a call: a supplier of
// records to the pairing step (`imperecheaza`), as `citire_in_paralel` is.
// It leaves the sines and cosines to the pairing step: both together after
// the two reads are the faster on one core.
struct cititor_de_tabel {
  static constexpr bool da_sinusurile = false;
  flux_text& f;
  bool verifica_ordinea = false;  // the Sun's: whether each time follows the one before
  ordine_de_timp ordine{};
  pozitie p{};
  eroare_de_citire e{};
  std::string mesajordine{};
  inregistrare_citita r{};

  const inregistrare_citita& urmatoarea() {
    citeste_inregistrarea(f, p, e, verifica_ordinea ? &ordine : nullptr, mesajordine, false, r);
    return r;
  }
  const eroare_de_citire& eroarea() const { return e; }
  const std::string& mesajul_de_ordine() const { return mesajordine; }
  bool sfarsit_de_fisier() const { return f.sfarsit_de_fisier; }
  const flux_text& fisierul() const { return f; }
};

// The two DOS tables.
struct tabele_dos {
  flux_text& soare;
  flux_text& luna;
  long long perechi = 0;  // instants read so far
  reper_de_timp reper{};  // the instants' reference day
  bool datare = true;     // each instant's `cand` worked out (the plain lines need none)
  antet_citit antetsoare{}, antetluna{};
  cititor_de_tabel cititorsoare{soare, true};
  cititor_de_tabel cititorluna{luna};
};

// Skips both headers. The failure if a table ends inside its header, or the
// headers name two places, two time scales or two values of Delta T.
stare sari_antetele(tabele_dos& t);

// The messages of a record that cannot be read, of a Sun table with no
// record, of a Moon table that ends first (`liniesoare`: the line of the
// Sun record left without its pair); whether the records of instant `i`
// (the Sun's time `timpsoare`) belong together, the failure saying why when not.
std::string mesaj_de_inregistrare(const flux_text& f, const eroare_de_citire& e);
std::string mesaj_fara_inregistrari(const flux_text& soare);
std::string mesaj_fara_pereche(const flux_text& soare, const flux_text& luna, long long liniesoare);
stare pereche_potrivita_pe_larg(const flux_text& soare, const flux_text& luna,
                                const moment& timpsoare, const instant& i, long long liniesoare,
                                long long linieluna);
// What a pair must be: each distance its body's, the two times one.
inline bool e_distanta_de_soare(double d) {
  return d >= distanta_minima_soare && d <= distanta_maxima_soare;
}
inline bool e_distanta_de_luna(double d) {
  return d >= distanta_minima_luna && d <= distanta_maxima_luna;
}
inline bool acelasi_timp(const moment& a, const moment& b) {
  return a.an == b.an && a.l1 == b.l1 && a.l2 == b.l2 && a.l3 == b.l3 && a.zi == b.zi &&
         a.h == b.h && a.m == b.m && std::fabs(a.s - b.s) <= abatere_maxima_secunde + 1e-9;
}

// The instant's time from reference `r`, from its Moon record's: worked
// out once, as the pairing step completes the instant.
inline void completeaza_timpul(reper_de_timp& r, instant& i) {
  const moment& t = i.timp;
  i.cand = clipa_de_la_reper(r, t.an, t.l1, t.l2, t.l3, t.zi, t.h, t.m, t.s);
}

// The pairing step of both sources, the plain one and the threaded one
// (sursa_in_paralel.h): the next Sun record, then the Moon's, each from its
// table's supplier, into instant `i` or a message. The first fault met is
// the one told: the Sun record, its order, the Moon record (or the Moon
// table's end), then the pair. `Cititor` gives `urmatoarea()`, `eroarea()`,
// `mesajul_de_ordine()`, `sfarsit_de_fisier()` and `fisierul()`, as
// `cititor_de_tabel` does, and says whether its records bring their sines
// and cosines (`da_sinusurile`). `perechi`: the instants given so far;
// `reper`: their reference day; `datare`: whether `i.cand` is worked out.
template <class Cititor>
[[gnu::always_inline]] inline rezultat_citire imperecheaza(Cititor& soare, Cititor& luna,
                                                           long long& perechi, reper_de_timp& reper,
                                                           bool datare, instant& i,
                                                           std::string& mesaj) {
  // Only the Sun table's end governs: its end-of-file indicator is set by
  // the white-space skip after its last record.
  if (soare.sfarsit_de_fisier()) return rezultat_citire::sfarsit;
  const inregistrare_citita& s = soare.urmatoarea();
  switch (s.rezultat) {
    case rezultat_citire::citita: break;
    case rezultat_citire::sfarsit:
      if (perechi != 0) return rezultat_citire::sfarsit;
      mesaj = mesaj_fara_inregistrari(soare.fisierul());
      return rezultat_citire::gresita;
    case rezultat_citire::gresita:
      mesaj = mesaj_de_inregistrare(soare.fisierul(), soare.eroarea());
      return rezultat_citire::gresita;
  }
  if (s.neordonat) [[unlikely]] {
    mesaj = soare.mesajul_de_ordine();
    return rezultat_citire::gresita;
  }
  const inregistrare_citita& l = luna.urmatoarea();
  switch (l.rezultat) {
    case rezultat_citire::citita: break;
    case rezultat_citire::sfarsit:
      mesaj = mesaj_fara_pereche(soare.fisierul(), luna.fisierul(), s.linie);
      return rezultat_citire::gresita;
    case rezultat_citire::gresita:
      mesaj = mesaj_de_inregistrare(luna.fisierul(), luna.eroarea());
      return rezultat_citire::gresita;
  }
  i.timp = l.timp;  // the Moon record's, the one every line prints
  i.zsoare = s.z;
  i.asoare = s.a;
  i.distsoare = s.dist;
  i.zluna = l.z;
  i.aluna = l.a;
  i.distluna = l.dist;
  // The usual pair is decided here; any other the long way, which names
  // what is wrong.
  if (!(e_distanta_de_soare(i.distsoare) && e_distanta_de_luna(i.distluna) &&
        acelasi_timp(s.timp, i.timp))) [[unlikely]] {
    stare e =
        pereche_potrivita_pe_larg(soare.fisierul(), luna.fisierul(), s.timp, i, s.linie, l.linie);
    if (e.esuata()) {
      mesaj = std::move(e.mesaj);
      return rezultat_citire::gresita;
    }
  }
  if (datare) completeaza_timpul(reper, i);
  if constexpr (Cititor::da_sinusurile) {
    i.trigsoare = s.trig;
    i.trigluna = l.trig;
  } else {
    i.trigsoare = sinus_si_cosinus(i.zsoare);
    i.trigluna = sinus_si_cosinus(i.zluna);
  }
  ++perechi;
  return rezultat_citire::citita;
}

// The next instant into `i` (its sines and cosines too, which the scan
// takes for the geometry). `sfarsit`: the Sun table has ended (a normal
// end, unless it held no record at all). `gresita`: a record that cannot be
// read, a pair that does not belong together, or a Moon table that ends
// first; `mesaj` says which and why (a second line says what to do for a
// pair that does not belong together).
rezultat_citire citeste_instantul(tabele_dos& t, instant& i, std::string& mesaj);
