// A table read ahead on a thread of its own.
//
// A reader thread calls `citeste_inregistrarea` on its stream over and over and
// hands the records over in batches through a ring of a few batches: the
// memory is fixed whatever the table. The thread waits while the ring is
// full, until three quarters of it are free again, so that it sleeps and is
// woken seldom. The consumer takes the records one by one, in order, each
// as `citeste_inregistrarea` (sursa.h) made it, with the fault of a
// `gresita` record: the very records the plain source's `cititor_de_tabel`
// gives, for the same pairing step.
//
// The thread stops after the first record that is not `citita` (the end of
// the text or a fault), or, for `pana_la_sfarsitul_fisierului`, as soon
// as the end-of-file indicator is set after a record, as the scan's loop
// over the Sun table does. With `verifica_ordinea` it also asks
// `in_ordine` (sursa.h) of each record read, as the source does of the
// Sun's, and stops after the first whose time does not follow. While it runs the stream belongs to
// it: the consumer may read only `nume` (which nothing writes). The destructor stops the thread and
// waits for it; the stream is then quiescent.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "ephemeris/efemerida.h"
#include "ephemeris/sursa.h"
#include "platforma/text_dos.h"

class citire_in_paralel {
 public:
  static constexpr bool da_sinusurile = true;     // computed on the reader's core
  static constexpr std::size_t marime_lot = 512;  // records per batch
  static constexpr std::size_t loturi = 8;        // batches in the ring
  static constexpr std::size_t marime_bloc = 64;  // records written locally, then copied

  // Makes the thread for `f`, positioned after its header; it reads nothing
  // before `porneste`, so a reader that cannot be paired can be dropped
  // with the stream untouched. Throws std::system_error if no thread can
  // be made.
  citire_in_paralel(flux_text& f, bool pana_la_sfarsitul_fisierului, bool verifica_ordinea);
  void porneste();
  ~citire_in_paralel();
  citire_in_paralel(const citire_in_paralel&) = delete;
  citire_in_paralel& operator=(const citire_in_paralel&) = delete;

  // The next record, waiting for it if need be. Valid until the next call.
  // Past the last record the thread gave (a record that is not `citita`,
  // or, for `pana_la_sfarsitul_fisierului`, one with `sfarsit_dupa`, or
  // the indicator already set at the start) it gives `sfarsit`.
  const inregistrare_citita& urmatoarea() {
    if (citite_din_lot == in_lotul_curent) [[unlikely]]
      return ia_lotul_urmator();
    return curent[citite_din_lot++];
  }
  // The fault of the last record given, when it was `gresita`; the
  // message of `in_ordine` when it was `neordonat`.
  const eroare_de_citire& eroarea() const { return eroare; }
  const std::string& mesajul_de_ordine() const { return mesajordine; }
  // The stream's end-of-file indicator as the call that gave the last
  // record left it; before the first, as the header skip left it; past the
  // last, set.
  bool sfarsit_de_fisier() const {
    return citite_din_lot != 0 ? curent[citite_din_lot - 1].sfarsit_dupa : sfarsit_fara_lot;
  }
  // The stream, for its name only.
  const flux_text& fisierul() const { return fisier; }

 private:
  struct lot {
    std::size_t n = 0;
    eroare_de_citire e;  // of the last record
    std::string mesajordine;
    inregistrare_citita v[marime_lot];
  };

  void citeste(flux_text& f, bool pana_la_sfarsitul_fisierului, bool verifica_ordinea);
  const inregistrare_citita& ia_lotul_urmator();

  // Consumer side, touched by the consumer only.
  const inregistrare_citita* curent = nullptr;  // the records of the batch being read
  bool am_lot = false;                          // it is slot `golite` % loturi
  std::size_t citite_din_lot = 0, in_lotul_curent = 0;
  inregistrare_citita dupa_sfarsit;  // what is given past the last record
  const flux_text& fisier;
  bool sfarsit_fara_lot;  // sfarsit_de_fisier() while no record of a batch was given
  eroare_de_citire eroare;
  std::string mesajordine;

  // Shared, under `m`: batches filled and batches given back, both counted
  // from the start; slot i % loturi holds batch i. The reader owns the slot
  // of batch `umplute` while umplute - golite < loturi; the consumer owns
  // that of batch `golite` while golite < umplute.
  std::mutex m;
  std::condition_variable cv;
  std::size_t umplute = 0, golite = 0;
  bool pornit = false;    // the reader may begin
  bool oprit = false;     // the consumer is done: the reader must stop
  bool terminat = false;  // the reader has handed over its last batch
  bool asteapta_cititorul = false, asteapta_consumatorul = false;
  lot inel[loturi];
  inregistrare_citita bloc[marime_bloc];  // the reader's

  std::thread fir;  // last: started once everything above is built
};
