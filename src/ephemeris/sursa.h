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

#include "comun/unghiuri.h"
#include "ephemeris/efemerida.h"
#include "platforma/text_dos.h"

// One instant: both records, read and converted.
struct instant {
  moment timp;             // the Moon record's time: the one every line prints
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
  // The date of the last record, cached: a table changes day seldom.
  std::int16_t an = -1, zi = -1;
  char l1 = 0, l2 = 0, l3 = 0;
  bool lunacunoscuta = false;
  long long zile = 0;  // its day, from zireper
};

// The two DOS tables.
struct tabele_dos {
  flux_text& soare;
  flux_text& luna;
  long long perechi = 0;  // instants read so far
  pozitie poz{};          // the one record both reads fill in turn
  eroare_de_citire e{};
  antet_citit antetsoare{}, antetluna{};
  ordine_de_timp ordinesoare{};
};

// Skips both headers. False, with `mesaj`, if a table ends inside its
// header, or the headers name two different places.
bool sari_antetele(tabele_dos& t, std::string& mesaj);

// The pieces of a source shared by both (this one and the threaded one,
// sursa_in_paralel.h), so that they give the same instants and the same
// messages: the messages of a record that cannot be read, of a Sun table
// with no record, of a Moon table that ends first (`liniesoare`: the line of
// the Sun record left without its pair); whether Sun record `t` at `linie`
// comes after the one before (where its month name is not known, it is not
// compared); whether the records of instant `i` (the Sun's time
// `timpsoare`) belong together. False, with `mesaj`, when not.
std::string mesaj_de_inregistrare(const flux_text& f, const eroare_de_citire& e);
std::string mesaj_fara_inregistrari(const flux_text& soare);
std::string mesaj_fara_pereche(const flux_text& soare, const flux_text& luna, long long liniesoare);
bool in_ordine(ordine_de_timp& o, const moment& t, long long linie, const flux_text& f,
               std::string& mesaj);
bool pereche_potrivita_pe_larg(const flux_text& soare, const flux_text& luna,
                               const moment& timpsoare, const instant& i, long long liniesoare,
                               long long linieluna, std::string& mesaj);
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
// Inline, for it runs at every instant: the usual pair is decided here, any
// other the long way, which names what is wrong.
inline bool pereche_potrivita(const flux_text& soare, const flux_text& luna,
                              const moment& timpsoare, const instant& i, long long liniesoare,
                              long long linieluna, std::string& mesaj) {
  if (e_distanta_de_soare(i.distsoare) && e_distanta_de_luna(i.distluna) &&
      acelasi_timp(timpsoare, i.timp)) [[likely]]
    return true;
  return pereche_potrivita_pe_larg(soare, luna, timpsoare, i, liniesoare, linieluna, mesaj);
}

// The next instant into `i` (its sines and cosines too, which the scan
// takes for the geometry). `sfarsit`: the Sun table has ended (a normal
// end, unless it held no record at all). `gresita`: a record that cannot be
// read, a pair that does not belong together, or a Moon table that ends
// first; `mesaj` says which and why (a second line says what to do for a
// pair that does not belong together).
rezultat_citire citeste_instantul(tabele_dos& t, instant& i, std::string& mesaj);
