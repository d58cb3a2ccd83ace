// The contact detector: a contact is a change of sign of one of the three
// contact differences between the previous instant and this one.
#pragma once

#include "contacts/geometrie.h"
#include "ephemeris/efemerida.h"
#include "platforma/text_dos.h"

// Runs the six tests in their order and prints a line, with the time `t`
// of the current instant, for each crossing found. Signs are strict (0 is
// neither side), and a crossing counts only if the difference moved by
// less than one whole arcminute (the change truncated toward zero is 0):
// that rejects the jump from the starting value.
void verifica_contactele(const geometrie& acum, const geometrie& vechi, const moment& t,
                         iesire_dos& out);

// Whether any of the three differences has changed sign (strictly) since
// the previous instant: only then can a test find a crossing. Inline, for
// the scan asks it at every instant and it is seldom true.
inline bool s_a_schimbat_vreun_semn(const geometrie& acum, const geometrie& vechi) {
  const auto opuse = [](double v, double a) { return (v > 0.0 && a < 0.0) || (v < 0.0 && a > 0.0); };
  return opuse(vechi.difcontext, acum.difcontext) ||
         opuse(vechi.difcontintine, acum.difcontintine) ||
         opuse(vechi.difcontinttot, acum.difcontinttot);
}
