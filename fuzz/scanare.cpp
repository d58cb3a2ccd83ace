// Fuzz target: the whole run after the introductory screen, on two tables
// carved out of one input.
//
// The input up to its first byte 0xFF is the Sun table, the rest the Moon
// table; without a 0xFF both tables are the whole input (the Moon then
// stands on the Sun, and the geometry and the detector see real work).
// The run is the one of the program: header skip, scan, and the minimum
// separation line when the scan went through. What it printed is then held
// to the report's layout.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "comun.h"
#include "circumstante/circumstante.h"
#include "contacts/geometrie.h"
#include "contacts/raport.h"
#include "ephemeris/efemerida.h"
#include "platforma/text_dos.h"
#include "run/raport_detaliat.h"
#include "run/scanare.h"

namespace {

constexpr std::string_view etichete[] = {
    "Primul contact exterior : ",
    "Primul contact interior eclipsa inelara : ",
    "Al doilea contact interior eclipsa inelara : ",
    "Primul contact interior eclipsa totala : ",
    "Al doilea contact interior eclipsa totala : ",
    "Al doilea contact exterior : ",
    "Separatia minima : ",
};
constexpr std::string_view eticheta_minima = etichete[6];

bool cifre(std::string_view& s, std::size_t minim = 1) {
  std::size_t n = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
  s.remove_prefix(n);
  return n >= minim;
}

bool incepe_cu(std::string_view& s, std::string_view prefix) {
  if (!s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// "2024 Apr 8 11:6: 2.0 ": integers without leading zeros, three month
// characters (none a control code), the seconds "%4.1f".
bool e_moment(std::string_view s) {
  if (!cifre(s) || !incepe_cu(s, " ") || s.size() < 4) return false;
  for (int i = 0; i < 3; ++i)
    if (e_control(static_cast<unsigned char>(s[static_cast<std::size_t>(i)]))) return false;
  s.remove_prefix(3);
  if (!incepe_cu(s, " ") || !cifre(s) || !incepe_cu(s, " ") || !cifre(s) || !incepe_cu(s, ":") ||
      !cifre(s) || !incepe_cu(s, ":"))
    return false;
  std::size_t blancuri = 0;
  while (blancuri < s.size() && s[blancuri] == ' ') ++blancuri;
  s.remove_prefix(blancuri);
  const std::size_t inceput = s.size();
  incepe_cu(s, "-");
  if (!cifre(s) || !incepe_cu(s, ".") || !cifre(s) || inceput - s.size() + blancuri < 4) return false;
  return s == " ";
}

// Every line: a label, a time, " \r\n". The minimum separation line only
// last, and only after a whole scan.
void verifica_raportul(const std::string& iesire, bool reusita) {
  std::string_view rest = iesire;
  bool minima = false;
  while (!rest.empty()) {
    const std::size_t lf = rest.find("\r\n");
    cere(lf != std::string_view::npos, "every report line ends in CR LF", std::string(rest));
    std::string_view linie = rest.substr(0, lf);
    rest.remove_prefix(lf + 2);
    cere(!minima, "the minimum separation line is the last", std::string(linie));
    bool cunoscuta = false;
    for (const std::string_view eticheta : etichete) {
      if (incepe_cu(linie, eticheta)) {
        cunoscuta = true;
        minima = eticheta == eticheta_minima;
        break;
      }
    }
    cere(cunoscuta, "every report line begins with a label", std::string(linie));
    cere(e_moment(linie), "a label is followed by a time in the report's layout", std::string(linie));
  }
  cere(minima == reusita, reusita ? "a whole scan ends with the minimum separation"
                                  : "a failed scan prints no minimum separation");
}

struct rulare {
  std::string iesire, mesaj;
};

// What the program does after its introductory screen, on two tables;
// with `cudetalii`, the refined circumstances too, as text and as JSON.
rulare ruleaza(std::string_view soare, std::string_view luna, bool cudetalii) {
  const constante k{.razasoare = 696260.0, .razaluna = 1737.3, .UA = 149597870.0};
  flux_text f, g;  // on the stack, left uninitialised: cheaper than zeroing
  deschide_flux_din_memorie(f, soare, "soare.dat");
  deschide_flux_din_memorie(g, luna, "luna.dat");
  rulare r;
  iesire_dos out = iesire_spre_text(r.iesire);
  if (eroare_de_antet e; !deschide_fisierele_si_sare(f, g, e)) {
    r.mesaj = mesaj_de_antet(e);
  } else {
    circumstante detalii;
    const rezultat_scanare s = parcurge_tabelele(f, g, k, out, cudetalii ? &detalii : nullptr);
    r.mesaj = s.mesaj;
    if (cudetalii && s.mesaj.empty()) {
      const rezultat_circumstante c = incheie_circumstantele(detalii);
      std::string text;
      iesire_dos raport = iesire_spre_text(text);
      scrie_raportul_detaliat(raport, c);
      cere(goleste(raport) && !text.empty(), "the detailed report is written");
      const std::string json = circumstantele_in_json(c);
      cere(nlohmann::json::accept(json), "the JSON object parses", json);
    }
    if (s.mesaj.empty()) {
      cere(s.perechi >= 1, "a whole scan read at least one instant");
      cere(std::isfinite(s.sepmin) && s.sepmin >= 0.0 && s.sepmin <= 180.0 * 60.0,
           "the minimum separation is an angle of 0 to 180 degrees", std::to_string(s.sepmin));
      scrie_linia_de_raport(out, "Separatia minima : ", s.timpsepmin);
    }
  }
  cere(goleste(out), "the report's sink takes everything");
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
  const std::string_view intrare(reinterpret_cast<const char*>(date), marime);
  const std::size_t taietura = intrare.find('\xFF');
  const std::string soare = desfa_repetarile(intrare.substr(0, taietura));
  const std::string luna =
      taietura == std::string_view::npos ? soare : desfa_repetarile(intrare.substr(taietura + 1));

  const rulare r = ruleaza(soare, luna, true);
  if (!r.mesaj.empty())
    cere(r.mesaj.starts_with("soare.dat") || r.mesaj.starts_with("luna.dat"),
         "a failure names its table", r.mesaj);
  verifica_raportul(r.iesire, r.mesaj.empty());

  // Without the refinement and without carriage returns: the same lines.
  const rulare simplu = ruleaza(fara_cr(soare), fara_cr(luna), false);
  cere(simplu.iesire == r.iesire && simplu.mesaj == r.mesaj,
       "the same run with the carriage returns removed",
       r.iesire + r.mesaj + "\nrewritten:\n" + simplu.iesire + simplu.mesaj);
  return 0;
}
