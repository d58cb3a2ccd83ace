// The contact detector: a contact is a change of sign of one of the three
// contact differences between the previous instant and this one.
// Why two detectors: this one gives the standard lines, to the record and with their one-arcminute
// guard; the refinement (circumstante.h) places each contact between records, from the first one.
#pragma once

#include <cstdint>

#include "contacts/geometrie.h"

// The six contacts, in the order the detector tests them.
enum class contact : std::uint8_t {
  primul_exterior,             // C1: difcontext from above 0 to below 0
  al_doilea_exterior,          // C4: difcontext from below 0 to above 0
  primul_interior_inelara,     // C2 of an annular phase: difcontintine from below to above 0
  al_doilea_interior_inelara,  // C3 of an annular phase: difcontintine from above to below 0
  primul_interior_totala,      // C2 of a total phase: difcontinttot from below to above 0
  al_doilea_interior_totala,   // C3 of a total phase: difcontinttot from above to below 0
};
inline constexpr int contacte_posibile = 6;

// Runs the six tests in their order and puts each contact crossed between
// `vechi` and `acum` into `gasite` (room for contacte_posibile); returns
// how many. Signs are strict (0 is neither side), and a crossing counts
// only if the difference moved by less than one whole arcminute (the
// change truncated toward zero is 0): that rejects the jump from the
// starting value.
int verifica_contactele(const geometrie& acum, const geometrie& vechi, contact* gasite);

// Whether any of the three differences has changed sign (strictly) since
// the previous instant: only then can a test find a crossing. Inline, for
// the scan asks it at every instant and it is seldom true.
inline bool s_a_schimbat_vreun_semn(const geometrie& acum, const geometrie& vechi) {
  const auto opuse = [](double v, double a) {
    return (v > 0.0 && a < 0.0) || (v < 0.0 && a > 0.0);
  };
  return opuse(vechi.difcontext, acum.difcontext) ||
         opuse(vechi.difcontintine, acum.difcontintine) ||
         opuse(vechi.difcontinttot, acum.difcontinttot);
}
