// Fuzz target: the record reader on arbitrary bytes.
//
// The input is read as records from its first byte, and as a whole table
// (the 14-line header skip, then records). Either way the reader must end,
// every record it returns must be whole and sane, and every fault must name
// a line and a field.
//
// The reader takes a line through one of two paths (in place in the buffer,
// or through the refills for a long line, the last line without its line
// feed, or stray carriage returns), and a carriage return is dropped
// wherever it stands. So the same text read with its carriage returns
// removed, with one before every line feed, or with a line feed added at
// its end must give the same records and the same fault, bit for bit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "comun.h"
#include "ephemeris/efemerida.h"
#include "platforma/text_dos.h"

namespace {

void adauga(std::string& s, const char* format, auto... valori) {
  char buf[128];
  std::snprintf(buf, sizeof buf, format, valori...);
  s += buf;
}

// Reads records until the text ends or one is faulty, checking each; the
// records and the way the reading ended, written out exactly (the reals in
// hexadecimal) for the comparisons. Each record read takes at least one
// line, so the loop is bounded by the lines of the text.
std::string citeste_tot(flux_text& f, long long linii_in_text) {
  std::string rezumat;
  pozitie p;
  double z = 0, a = 0, dist = 0;
  eroare_de_citire e;
  long long linie_anterioara = 0;
  for (long long citite = 0;; ++citite) {
    cere(citite <= linii_in_text, "more records than lines");
    const rezultat_citire r = citeste_pozitie(f, p, z, a, dist, e);
    cere(e.linie > linie_anterioara, "each record begins on a later line",
         std::to_string(e.linie) + " after " + std::to_string(linie_anterioara));
    linie_anterioara = e.linie;
    if (r == rezultat_citire::gresita) {
      verifica_eroarea(e, linii_in_text);
      adauga(rezumat, "gresita linia %lld: %s (cod %d)\n", e.linie,
             descrie_eroarea_de_citire(e).c_str(), e.cod);
      return rezumat;
    }
    if (r == rezultat_citire::sfarsit) {
      cere(f.sfarsit_de_fisier, "the end of the text sets the end-of-file indicator");
      return rezumat + "sfarsit\n";
    }
    verifica_inregistrarea(p, z, a, dist);
    const moment& t = p.timp;
    adauga(rezumat,
           "linia %lld: %d %02x%02x%02x %d %d%02x%d %a | %d %d %a | %d %d %a | %a | %a %a\n",
           e.linie, t.an, t.l1 & 0xFF, t.l2 & 0xFF, t.l3 & 0xFF, t.zi, t.h, p.c & 0xFF, t.m, t.s,
           p.zg, p.zm, p.zs, p.ag, p.am, p.as, dist, z, a);
    if (f.sfarsit_de_fisier) return rezumat + "sfarsit\n";  // as the scan does
  }
}

std::string citeste_inregistrarile(std::string_view text) {
  flux_text f;  // on the stack, left uninitialised: cheaper than zeroing 64 KiB
  deschide_flux_din_memorie(f, text, "soare.dat");
  return citeste_tot(f, numara_liniile(text));
}

std::string citeste_tabelul(std::string_view text) {
  flux_text f, g;
  deschide_flux_din_memorie(f, text, "soare.dat");
  deschide_flux_din_memorie(g, text, "luna.dat");
  eroare_de_antet e;
  antet_citit af, ag;
  if (!deschide_fisierele_si_sare(f, g, af, ag, e)) {
    // Both copies are the same text: the first one is the one that ends.
    cere(e.fisier == &f, "the short header is named in the Sun table");
    cere(e.linii >= 0 && e.linii < linii_de_antet, "a short header has 0 to 13 lines",
         std::to_string(e.linii));
    cere(e.cod == 0, "memory is never a read error");
    return "antet de " + std::to_string(e.linii) + " linii\n";
  }
  cere(f.linie == linii_de_antet + 1, "after the header the next line is the 15th");
  return citeste_tot(f, numara_liniile(text));
}

std::string cu_cr_lf(std::string_view text) { return inlocuieste(text, '\n', "\r\n"); }

void compara(const std::string& asteptat, const std::string& obtinut, const char* cum) {
  cere(asteptat == obtinut, cum, "as given:\n" + asteptat + "rewritten:\n" + obtinut);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
  const std::string text = desfa_repetarile({reinterpret_cast<const char*>(date), marime});
  const std::string simplu = fara_cr(text);

  const std::string inregistrari = citeste_inregistrarile(text);
  compara(inregistrari, citeste_inregistrarile(simplu), "records: carriage returns removed");
  compara(inregistrari, citeste_inregistrarile(cu_cr_lf(simplu)), "records: CR before every LF");
  compara(inregistrari, citeste_inregistrarile(simplu + "\n"), "records: a line feed at the end");

  const std::string tabel = citeste_tabelul(text);
  compara(tabel, citeste_tabelul(simplu), "table: carriage returns removed");
  compara(tabel, citeste_tabelul(cu_cr_lf(simplu)), "table: CR before every LF");
  return 0;
}
