#include "run/rulare.h"

#include <memory>

#include "circumstante/circumstante.h"
#include "contacts/scanare.h"
#include "ephemeris/sursa.h"
#include "ephemeris/sursa_in_paralel.h"
#include "imagine/imagine.h"
#include "platforma/erori_sistem.h"
#include "scriere/linii.h"
#include "scriere/raport_detaliat.h"
#include "scriere/serie.h"

namespace {

// What the scan hands over goes to the standard lines as it comes, and to
// the refinement when it is asked for.
struct consumator_de_rulare {
  iesire_dos* linii = nullptr;
  circumstante* detalii = nullptr;
  serie* curs = nullptr;    // the CSV series, streamed
  curba* grafic = nullptr;  // the picture's decimated curve

  void la_contact(contact c, const instant& i) {
    if (linii != nullptr) scrie_linia_de_raport(*linii, eticheta_contactului(c), i.timp);
  }
  void la_instant(const instant& i, const geometrie& g) {
    if (detalii != nullptr)
      adauga_instantul(*detalii, i.timp, i.zsoare, i.asoare, i.zluna, i.aluna, g);
    if (curs != nullptr) [[unlikely]]
      adauga_la_serie(*curs, i.timp, i.zsoare, i.asoare, i.zluna, i.aluna, g);
    if (grafic != nullptr) [[unlikely]]
      adauga_la_curba(*grafic, i.timp, i.zsoare, i.asoare, i.zluna, i.aluna, g);
  }
};

std::string mesaj_de_deschidere(const char* nume, int cod) {
  return std::string("nu pot deschide fisierul ") + nume + ": " + descrie_eroarea_de_sistem(cod) +
         "\nFara argumente se citesc soare.dat si luna.dat din folderul curent; altfel dati caile: "
         "eclipsa SOARE LUNA.";
}

}  // namespace

std::string ruleaza_pe_tabele(flux_text& f, flux_text& g, const optiuni_de_rulare& o,
                              iesire_dos& out, const optiuni_in_plus& x) {
  tabele_dos tabele{.soare = f, .luna = g};
  if (std::string mesaj; !sari_antetele(tabele, mesaj)) return mesaj;
  const despre_tabele despre{.soare = x.soare,
                             .luna = x.luna,
                             .antet = antetul_tabelelor(tabele.antetsoare, tabele.antetluna),
                             .fus = x.fus};

  // The refinement, the series and the curve run only when asked for: the
  // plain scan stays as it is.
  const bool cuimagine = !x.imagine.empty();
  const auto detalii =
      o.detaliat || o.json || cuimagine ? std::make_unique<circumstante>() : nullptr;
  const auto curs = !x.serie.empty() ? std::make_unique<serie>() : nullptr;
  const auto grafic = cuimagine ? std::make_unique<curba>() : nullptr;
  if (curs != nullptr) {
    if (std::string mesaj; !incepe_seria(*curs, x.serie, x.passerie, mesaj)) return mesaj;
  }
  consumator_de_rulare consumator{o.culiniile ? &out : nullptr, detalii.get(), curs.get(),
                                  grafic.get()};
  rezultat_scanare r;
  // Each table on a thread of its own where the cores and the files allow;
  // both sources give the same instants. The threads end with the block.
  if (const auto in_paralel = in_paralel_merita(f, g) ? porneste_in_paralel(f, g) : nullptr) {
    r = parcurge_tabelele(*in_paralel, constantele_corpurilor, consumator);
  } else {
    r = parcurge_tabelele(tabele, constantele_corpurilor, consumator);
  }
  if (!r.mesaj.empty()) {
    if (curs != nullptr) abandoneaza_seria(*curs);
    return r.mesaj;
  }

  if (o.culiniile) scrie_linia_de_raport(out, eticheta_separatiei_minime, r.timpsepmin);
  std::string mesaj;
  if (curs != nullptr && !incheie_seria(*curs, mesaj)) return mesaj;
  if (detalii != nullptr) {
    const rezultat_circumstante c = incheie_circumstantele(*detalii);
    if (o.detaliat) scrie_raportul_detaliat(out, c, despre);
    if (o.json) scrie(out, circumstantele_in_json(c, despre));
    if (cuimagine && !scrie_imaginea(x.imagine, *formatul_dupa_extensie(x.imagine), c, *detalii,
                                     *grafic, despre, mesaj))
      return mesaj;
  }
  return "";
}

std::string ruleaza_pe_fisiere(const char* soare, const char* luna, const optiuni_de_rulare& o,
                               iesire_dos& out, const optiuni_in_plus& x) {
  // The streams hold large buffers: on the heap, not the stack.
  const auto f = std::make_unique<flux_text>();
  const auto g = std::make_unique<flux_text>();
  if (const int cod = deschide_flux(*f, soare); cod != 0) return mesaj_de_deschidere(soare, cod);
  if (const int cod = deschide_flux(*g, luna); cod != 0) {
    inchide_flux(*f);
    return mesaj_de_deschidere(luna, cod);
  }
  optiuni_in_plus cucai = x;
  cucai.soare = soare;
  cucai.luna = luna;
  std::string mesaj = ruleaza_pe_tabele(*f, *g, o, out, cucai);
  inchide_flux(*f);
  inchide_flux(*g);
  return mesaj;
}
