#include "scriere/raport_detaliat.h"

#include <cstdio>

#include "comun/calendar.h"
#include "scriere/motive.h"

namespace {

std::string cu_zecimale(double x, int zecimale) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", zecimale, x);
  return text;
}

// The instant as a date, or why it cannot be one.
std::string momentul_sau_motivul(const rezultat_circumstante& r, double t) {
  if (r.date != motiv::niciunul) return "momentul nu poate fi dat: " + descrie_motivul(r, r.date);
  return text_calendaristic(precizeaza(r.zireper, t));
}

void scrie_soarele(iesire_dos& out, const faza& f, bool cuunghiv) {
  std::string linie = "  Soarele: inaltimea " + cu_zecimale(f.altitudine, 1) + " grade, azimutul " +
                      cu_zecimale(f.azimut, 1) + " grade";
  if (cuunghiv) linie += "; unghiul V " + cu_zecimale(f.unghiv, 1) + " grade";
  scrie(out, linie + "\n");
  if (f.altitudine < 0.0) scrie(out, "  Soarele este sub orizont: faza nu este vizibila\n");
}

void scrie_contactul(iesire_dos& out, const rezultat_circumstante& r, std::size_t i) {
  const faza& f = r.contacte[i];
  if (!f.aplicabila) return;
  const std::string nume = std::string(numele_contactului(i)) + " (" + codul_contactului(i) + "): ";
  if (!f.gasita) {
    scrie(out, nume + descrie_motivul(r, f.absenta) + "\n");
    return;
  }
  scrie(out, nume + momentul_sau_motivul(r, f.t) + "\n");
  scrie_soarele(out, f, true);
}

const char* numele_fazei_centrale(tip_eclipsa t) {
  switch (t) {
    case tip_eclipsa::totala: return "Durata totalitatii: ";
    case tip_eclipsa::inelara: return "Durata fazei inelare: ";
    default: return "Durata fazei centrale: ";
  }
}

}  // namespace

void scrie_raportul_detaliat(iesire_dos& out, const rezultat_circumstante& r) {
  scrie(out, "\nCircumstante precizate\n");
  if (r.general != motiv::niciunul) {
    scrie(out, "Circumstantele nu pot fi precizate: " + descrie_motivul(r, r.general) + "\n");
    return;
  }
  scrie(out, std::string("Tipul eclipsei: ") + numele_tipului(r.tip) + "\n");
  scrie(out,
        "Momentele sunt in scara de timp a tabelelor; unghiurile in grade, unghiul V\n"
        "de la punctul zenital al discului Soarelui, in sens invers acelor de ceasornic.\n\n");
  scrie_contactul(out, r, 0);
  scrie_contactul(out, r, 1);
  const bool eclipsa = r.tip != tip_eclipsa::niciuna;
  const std::string nume = eclipsa ? "Faza maxima: " : "Separatia minima a centrelor: ";
  scrie(out, nume +
                 (r.maxim.gasita ? momentul_sau_motivul(r, r.maxim.t)
                                 : descrie_motivul(r, r.maxim.absenta)) +
                 "\n");
  scrie_soarele(out, r.maxim, false);
  scrie(out, "  Magnitudinea: " + cu_zecimale(r.magnitudine, 4) + "\n");
  scrie(out, "  Acoperirea: " + cu_zecimale(r.acoperire, 4) + " (" +
                 cu_zecimale(100.0 * r.acoperire, 2) + "% din aria discului)\n");
  scrie(out, "  Separatia centrelor: " + cu_zecimale(r.sepmax, 3) + " minute de arc\n");
  scrie_contactul(out, r, 2);
  scrie_contactul(out, r, 3);
  if (eclipsa) {
    scrie(out, "\n");
    scrie(out, "Durata eclipsei: " +
                   (r.durata ? text_durata(*r.durata)
                             : std::string("nu poate fi data, un contact lipseste")) +
                   "\n");
    if (r.contacte[1].aplicabila)
      scrie(out, numele_fazei_centrale(r.tip) +
                     (r.duratacentrala ? text_durata(*r.duratacentrala)
                                       : std::string("nu poate fi data, un contact lipseste")) +
                     "\n");
  }
  if (!r.orizont.empty()) scrie(out, "\n");
  for (const trecere_orizont& o : r.orizont) {
    std::string linie = std::string(o.rasarit ? "Rasaritul" : "Apusul") +
                        " Soarelui: " + momentul_sau_motivul(r, o.t) + ", " + numele_fazei(o.faza);
    if (o.magnitudine > 0.0) linie += ", magnitudinea " + cu_zecimale(o.magnitudine, 4);
    scrie(out, linie + "\n");
  }
}
