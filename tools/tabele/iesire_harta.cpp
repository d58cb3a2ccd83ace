#include "tabele/harta.h"

#include "comun/limba.h"
#include "imagine/imagine.h"
#include "platforma/modul.h"
#include "platforma/nume_in_mesaj.h"
#include "scriere/fisier_temporar.h"

namespace tabele {

std::optional<format_harta> formatul_hartii(const std::string& cale) {
  switch (formatul_dupa_extensie(cale).value_or(static_cast<format_imagine>(-1))) {
    case format_imagine::png: return format_harta::png;
    case format_imagine::svg: return format_harta::svg;
    case format_imagine::pdf: return format_harta::pdf;
  }
  return std::nullopt;
}

rezultat<functia_hartii> incarca_harta() {
  const locul_modulului loc{"eclipsa_harta.so", ECLIPSA_MODUL_HARTA_DIN_BIN, ECLIPSA_MODUL_HARTA};
  const rezultat<void*> f = functia_din_modul(loc, numele_functiei_hartii);
  if (f.reusit()) return reinterpret_cast<functia_hartii>(*f.valoare);
  return stare(trf("nu pot incarca modulul hartii eclipsa_harta.so: %s", {f.eroare.mesaj}) + "\n" +
               tr(sfat_modul));
}

stare scrie_harta(functia_hartii deseneaza, const std::string& cale, const std::string& gshhg,
                  const std::function<stare(harta_eclipsei&)>& pregateste) {
  const std::optional<format_harta> format = formatul_hartii(cale);
  if (!format) return trf("harta se scrie ca .png, .svg sau .pdf: %s", {numele_in_mesaj(cale)});
  fisier_temporar f;
  if (stare e = deschide_temporar(f, cale, de_tradus("harta")); e.esuata()) return e;
  harta_eclipsei h;
  if (stare e = pregateste(h); e.esuata()) {
    abandoneaza_temporar(f);
    return e;
  }
  std::string mesaj;
  const int cod = deseneaza(&h, gshhg.c_str(), static_cast<int>(*format),
                            scrie_in_temporar_pentru_modul, &f, &mesaj);
  if (cod == 2) {
    abandoneaza_temporar(f);
    return mesaj;
  }
  if (cod != 0 && f.eroare == 0) {
    abandoneaza_temporar(f);
    return trf("nu pot desena harta %s: %s", {numele_in_mesaj(cale), mesaj});
  }
  return incheie_temporar(f, de_tradus("harta"));
}

}  // namespace tabele
