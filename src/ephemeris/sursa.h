// The source of instants: the two tables read in step, one Sun record and
// one Moon record per instant, from just after their headers to the end of
// the Sun table.
#pragma once

#include <string>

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
};

// The two DOS tables, their headers already skipped.
struct tabele_dos {
  flux_text& soare;
  flux_text& luna;
  long long perechi = 0;  // instants read so far
  pozitie poz;            // the one record both reads fill in turn
  eroare_de_citire e;
};

// The next instant into `i`. `sfarsit`: the Sun table has ended (a normal
// end, unless it held no record at all). `gresita`: a record that cannot be
// read, or a Moon table that ends first; `mesaj` says which and why.
rezultat_citire citeste_instantul(tabele_dos& t, instant& i, std::string& mesaj);
