// How a step that can fail answers, in both programs: `stare`, success or
// the message saying what failed (and, on a second line, what to do); or
// `rezultat<T>`, a value or that failure. Both are [[nodiscard]], so that no
// failure goes unseen. (The readers' per-record status, rezultat_citire with
// its message, and the refinement's `motiv` are the two hot or enumerated
// cases that keep their own enums.)
#pragma once

#include <optional>
#include <string>
#include <utility>

struct [[nodiscard]] stare {
  std::string mesaj;              // empty: it went well
  bool alutilizatorului = false;  // the command line's mistake (status 2), not the system's

  stare() = default;
  // A message is a failure: `return "nu pot ...";` says so.
  stare(std::string m) : mesaj(std::move(m)) {}  // NOLINT(google-explicit-constructor)
  stare(const char* m) : mesaj(m) {}             // NOLINT(google-explicit-constructor)

  bool reusita() const noexcept { return mesaj.empty(); }
  bool esuata() const noexcept { return !mesaj.empty(); }
};

template <class T>
struct [[nodiscard]] rezultat {
  std::optional<T> valoare;  // none: see `eroare`
  stare eroare;

  rezultat(T v) : valoare(std::move(v)) {}     // NOLINT(google-explicit-constructor)
  rezultat(stare e) : eroare(std::move(e)) {}  // NOLINT(google-explicit-constructor)

  bool reusit() const noexcept { return valoare.has_value(); }
};
