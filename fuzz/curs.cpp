// Fuzz target: the course of the eclipse on two tables carved out of one
// input, as the scan target carves them, and a step for the series.
//
// The input up to its first byte 0xFF is the Sun table, the rest up to a
// second 0xFF the Moon table, and what follows that the series' step in
// seconds as --pas-serie takes it (1 when absent or not a step); without
// a 0xFF both tables are the whole input.
//
// - The threaded source (ephemeris/sursa_in_paralel.h) against the plain
//   one: the same instants to the bit, the same contacts, the same end and
//   the same first message.
// - The CSV series, one row per record and at the step, written by the
//   program's own run into a private folder: a failed run leaves no file;
//   a whole one leaves the header and rows that parse, one per instant, or
//   at the step over the records' span.
// - The picture's layout (schita_imaginii, without the drawing module):
//   its vectors bounded whatever the tables, the curve in the order of
//   time, every number finite.
// Local time (--fus-orar) is left out: it needs the zone module and the
// system's zone data, loaded from beside the installed program.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "circumstante/circumstante.h"
#include "comun.h"
#include "comun/calendar.h"
#include "contacts/scanare.h"
#include "ephemeris/sursa.h"
#include "ephemeris/sursa_in_paralel.h"
#include "imagine/imagine.h"
#include "platforma/text_dos.h"
#include "run/rulare.h"
#include "scriere/motive.h"
#include "scriere/serie.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own under $TMPDIR (or /tmp), made on first
// use and removed at exit.
struct folder_privat {
  fs::path cale;
  folder_privat() {
    const char* tmp = std::getenv("TMPDIR");
    std::string sablon =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/eclipsa-fuzz-curs-XXXXXX";
    if (::mkdtemp(sablon.data()) == nullptr) incalcare("a private folder can be made", sablon);
    cale = sablon;
  }
  ~folder_privat() {
    std::error_code e;
    fs::remove_all(cale, e);
  }
};

const fs::path& folderul() {
  static const folder_privat f;
  return f.cale;
}

// Everything the scan hands on, as bits; and, for the plain source, the
// refinement and the curve as the run keeps them for the picture.
struct jurnal {
  std::vector<std::uint64_t> valori;
  circumstante* detalii = nullptr;
  curba* grafic = nullptr;
  void la_contact(contact c, const instant& i) {
    valori.push_back(0xC0000000u + static_cast<unsigned>(c));
    valori.push_back(std::bit_cast<std::uint64_t>(i.timp.s));
  }
  void la_instant(const instant& i, const geometrie& g) {
    const moment& t = i.timp;
    valori.push_back(static_cast<std::uint64_t>(static_cast<std::uint16_t>(t.an)) << 48 |
                     static_cast<std::uint64_t>(static_cast<std::uint16_t>(t.zi)) << 32 |
                     static_cast<std::uint64_t>(static_cast<std::uint16_t>(t.h)) << 16 |
                     static_cast<std::uint16_t>(t.m));
    valori.push_back(static_cast<std::uint64_t>(static_cast<unsigned char>(t.l1)) << 16 |
                     static_cast<std::uint64_t>(static_cast<unsigned char>(t.l2)) << 8 |
                     static_cast<unsigned char>(t.l3));
    for (const double v : {t.s, i.cand.secunde, i.zsoare, i.asoare, i.distsoare, i.zluna, i.aluna,
                           i.distluna, g.sep, g.semidiapsoare, g.semidiapluna})
      valori.push_back(std::bit_cast<std::uint64_t>(v));
    valori.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(i.cand.zi)) << 1 |
                     (i.cand.datata ? 1u : 0u));
    if (detalii == nullptr) return;
    adauga_instantul(*detalii, i, g);
    adauga_la_curba(*grafic, i, g);
    // Each instant's time from the first record's day, worked out here as
    // the series and the refinement count it (an unknown month as
    // January): the source's own, to the bit. And the first record neither
    // the series nor the picture can describe.
    const std::optional<int> luna = luna_din_litere(t.l1, t.l2, t.l3);
    const long long zile = zile_din_data(t.an, luna.value_or(1), t.zi) - detalii->zireper;
    timpi.push_back(secunde_de_la_reper(zile, t.h, t.m, t.s));
    cere(std::bit_cast<std::uint64_t>(i.cand.secunde) ==
                 std::bit_cast<std::uint64_t>(timpi.back()) &&
             i.cand.zi == detalii->zireper && i.cand.datata == luna.has_value(),
         "the source's time of an instant is its record's from the first record's day");
    if (const motiv m = motivul_de_refuz(timpi.back(), i.zsoare, i.asoare, i.zluna, i.aluna);
        m != motiv::niciunul && refuzata == 0) {
      refuz = m;
      refuzata = static_cast<long long>(timpi.size());
    }
  }
  std::vector<double> timpi;
  motiv refuz = motiv::niciunul;
  long long refuzata = 0;  // 1 for the first record
};

std::unique_ptr<flux_text> flux(std::string_view text, const char* nume) {
  auto f = std::make_unique<flux_text>();
  deschide_flux_din_memorie(*f, text, nume);
  return f;
}

struct scanarea_simpla {
  bool antete = false;  // both headers read
  std::string mesaj;
  rezultat_scanare r;
  jurnal j;
  std::unique_ptr<circumstante> detalii = std::make_unique<circumstante>();
  curba grafic;
  despre_tabele despre;
};

// The plain source, as the run reads tables that are not files.
scanarea_simpla scaneaza_simplu(std::string_view soare, std::string_view luna) {
  scanarea_simpla s;
  const auto f = flux(soare, "soare.dat");
  const auto g = flux(luna, "luna.dat");
  tabele_dos t{.soare = *f, .luna = *g};
  if (stare e = sari_antetele(t); e.esuata()) {
    s.mesaj = std::move(e.mesaj);
    return s;
  }
  s.antete = true;
  s.despre.antet = antetul_tabelelor(t.antetsoare, t.antetluna);
  s.j.detalii = s.detalii.get();
  s.j.grafic = &s.grafic;
  s.r = parcurge_tabelele(t, constantele_corpurilor, s.j);
  s.mesaj = s.r.mesaj;
  return s;
}

// The threaded source on the same text: what the plain one gave.
void compara_cu_firele(std::string_view soare, std::string_view luna, const scanarea_simpla& s) {
  const auto f = flux(soare, "soare.dat");
  const auto g = flux(luna, "luna.dat");
  tabele_dos antete{.soare = *f, .luna = *g};
  const stare e = sari_antetele(antete);
  cere(e.reusita(), "the headers read again as before", e.mesaj);
  jurnal j;
  rezultat_scanare r;
  {
    const auto in_paralel = porneste_in_paralel(*f, *g);
    cere(in_paralel != nullptr, "the reader threads start");
    r = parcurge_tabelele(*in_paralel, constantele_corpurilor, j);
  }
  cere(r.mesaj == s.r.mesaj, "the threaded source stops with the plain one's message",
       "plain: " + s.r.mesaj + "\nthreaded: " + r.mesaj);
  cere(r.perechi == s.r.perechi, "the threaded source gives as many instants",
       std::to_string(s.r.perechi) + " and " + std::to_string(r.perechi));
  cere(std::bit_cast<std::uint64_t>(r.sepmin) == std::bit_cast<std::uint64_t>(s.r.sepmin),
       "the threaded source gives the same minimum separation");
  cere(j.valori == s.j.valori, "the threaded source gives the same instants, bit for bit");
}

// ---- The series.

bool numar(std::string_view camp, double& x) {
  const std::string text(camp);
  char* sfarsit = nullptr;
  x = std::strtod(text.c_str(), &sfarsit);
  return !text.empty() && sfarsit == text.c_str() + text.size() && std::isfinite(x);
}

bool cifre_exact(std::string_view& s, std::size_t n) {
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  s.remove_prefix(n);
  return true;
}

bool litera(std::string_view& s, char c) {
  if (s.empty() || s[0] != c) return false;
  s.remove_prefix(1);
  return true;
}

// "1999-08-11T09:41:27.000Z" (the year of four digits or more, or a minus
// and three), or nothing where a month name is not known.
bool e_moment_iso(std::string_view s) {
  if (s.empty()) return true;
  if (!(litera(s, '-') ? cifre_exact(s, 3) : cifre_exact(s, 4))) return false;
  while (!s.empty() && s[0] >= '0' && s[0] <= '9') s.remove_prefix(1);
  return litera(s, '-') && cifre_exact(s, 2) && litera(s, '-') && cifre_exact(s, 2) &&
         litera(s, 'T') && cifre_exact(s, 2) && litera(s, ':') && cifre_exact(s, 2) &&
         litera(s, ':') && cifre_exact(s, 2) && litera(s, '.') && cifre_exact(s, 3) && s == "Z";
}

// The rows of a series file: the header, then nine fields a row, the
// time in both forms or in neither (no dates), the seven other numbers
// finite. Returns each row's moment_s, NaN where there is none.
std::vector<double> citeste_seria(const std::string& text) {
  cere(text.starts_with(capul_seriei), "a series begins with its header", text.substr(0, 200));
  std::vector<double> momente;
  std::string_view rest = std::string_view(text).substr(std::string_view(capul_seriei).size());
  while (!rest.empty()) {
    const std::size_t lf = rest.find('\n');
    cere(lf != std::string_view::npos, "every row of a series ends in LF", std::string(rest));
    const std::string_view rand = rest.substr(0, lf);
    rest.remove_prefix(lf + 1);
    std::vector<std::string_view> campuri;
    for (std::string_view r = rand;;) {
      const std::size_t v = r.find(',');
      campuri.push_back(r.substr(0, v));
      if (v == std::string_view::npos) break;
      r.remove_prefix(v + 1);
    }
    cere(campuri.size() == 9, "a row of a series has nine fields", std::string(rand));
    cere(e_moment_iso(campuri[0]), "a row's UTC time is ISO 8601 or empty", std::string(rand));
    cere(campuri[0].empty() == campuri[1].empty(), "a row has its time in both forms or neither",
         std::string(rand));
    double valori[9];
    valori[1] = NAN;
    for (std::size_t k = campuri[1].empty() ? 2 : 1; k < 9; ++k)
      cere(numar(campuri[k], valori[k]), "a row's numbers parse and are finite", std::string(rand));
    cere(valori[2] >= 0.0 && valori[3] > 0.0 && valori[4] > 0.0,
         "a row's separation is not negative, its semidiameters positive", std::string(rand));
    momente.push_back(valori[1]);
  }
  return momente;
}

std::string citeste_fisierul(const fs::path& cale) {
  std::ifstream f(cale, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The folder holds the series' file after a whole run, nothing otherwise:
// no temporary name is left behind.
void verifica_folderul(const fs::path& fisier, bool exista) {
  std::size_t intrari = 0;
  for (const auto& intrare : fs::directory_iterator(folderul())) {
    cere(intrare.path() == fisier, "nothing but the series is left in its folder",
         intrare.path().string());
    ++intrari;
  }
  cere(intrari == (exista ? 1u : 0u),
       exista ? "a whole run leaves its series" : "a failed run leaves no series");
}

// The program's run with the series at `pas` (0: one row per record),
// nothing else written. Returns its message; the file's text in `text`.
std::string ruleaza_seria(std::string_view soare, std::string_view luna, double pas,
                          std::string& text) {
  const fs::path cale = folderul() / "seria.csv";
  const auto f = flux(soare, "soare.dat");
  const auto g = flux(luna, "luna.dat");
  std::string iesire;
  iesire_dos out = iesire_spre_text(iesire);
  const std::string mesaj =
      ruleaza_pe_tabele(*f, *g, {.culiniile = false, .detaliat = false, .json = false}, out,
                        {.imagine = "",
                         .serie = cale.string(),
                         .passerie = pas,
                         .fus = {},
                         .soare = "",
                         .luna = ""})
          .mesaj;
  cere(goleste(out), "the output's sink takes everything");
  cere(iesire.empty(), "a run with the series alone writes nothing on standard output", iesire);
  verifica_folderul(cale, mesaj.empty());
  text = mesaj.empty() ? citeste_fisierul(cale) : std::string();
  std::error_code e;
  fs::remove(cale, e);
  return mesaj;
}

// The step the input names after its second 0xFF, as --pas-serie takes
// it (at least 0.001 s), or 1 s (a few rows in a window of records a
// second or a minute apart).
double pasul_cerut(std::string_view text) {
  double pas = 0.0;
  return numar(text, pas) && pas >= 0.001 ? pas : 1.0;
}

// Rows kept to a few thousand, so that an input runs in milliseconds: the
// step is widened where the records' span would give more.
constexpr double randuri_maxime = 4096.0;

// The message of a series refused at record k for `m`.
std::string refuzul(motiv m, long long k) {
  const std::string motivul = descrie_motivul_inregistrarii(m, k);
  return m == motiv::moment_necrescator
             ? "seria nu poate fi interpolata: " + motivul
             : "seria nu poate fi scrisa: " + motivul + "\n" + sfatul_motivului(m);
}

void verifica_seriile(std::string_view soare, std::string_view luna, double pascerut,
                      const scanarea_simpla& s) {
  // Without a step: the scan's own end, or, after a whole scan, a refusal
  // at the first record the series cannot describe.
  std::string text;
  const std::string mesaj = ruleaza_seria(soare, luna, 0.0, text);
  const std::vector<double>& timpi = s.j.timpi;
  const bool refuzata = s.mesaj.empty() && s.j.refuzata != 0;
  cere(mesaj == (refuzata ? refuzul(s.j.refuz, s.j.refuzata) : s.mesaj),
       "the series' run fails as the scan does, or at the first record it cannot describe",
       "scan: " + s.mesaj + "\nrun: " + mesaj);
  if (!s.mesaj.empty()) return;
  const double reper = static_cast<double>(s.detalii->zireper) * 86400.0;
  if (!refuzata) {
    const std::vector<double> momente = citeste_seria(text);
    cere(static_cast<long long>(momente.size()) == s.r.perechi,
         "a series without a step has one row per instant",
         std::to_string(momente.size()) + " rows, " + std::to_string(s.r.perechi) + " instants");
    for (std::size_t k = 0; k < momente.size(); ++k)
      cere(std::isnan(momente[k]) || std::fabs(momente[k] - (reper + timpi[k])) <=
                                         0.001 + 1e-12 * std::fabs(reper + timpi[k]),
           "a row's moment_s is its record's time", std::to_string(momente[k]));
  }
  if (timpi.empty()) return;

  // At a step: refused at the first record it cannot describe or that is
  // not after the one before, whichever comes first.
  std::size_t n = timpi.size();
  motiv m = motiv::niciunul;
  for (std::size_t k = 0; k < timpi.size() && m == motiv::niciunul; ++k) {
    if (s.j.refuzata == static_cast<long long>(k) + 1)
      m = s.j.refuz;
    else if (k > 0 && !(timpi[k] > timpi[k - 1]))
      m = motiv::moment_necrescator;
    if (m != motiv::niciunul) n = k + 1;
  }
  const double a = timpi.front(), b = timpi.back();
  const double pas = std::fmax(pascerut, (b - a) / randuri_maxime);
  const std::string mesajpas = ruleaza_seria(soare, luna, pas, text);
  if (m != motiv::niciunul) {
    cere(mesajpas == refuzul(m, static_cast<long long>(n)),
         "a series at a step is refused at the first record it cannot take", mesajpas);
    return;
  }
  cere(mesajpas.empty(), "a series at a step fails only for its records", mesajpas);
  const std::vector<double> randuri = citeste_seria(text);
  // The rows at every k x pas seconds from the first record's day from the
  // first record's time to the last's, that one included (to 1e-7 s, and a
  // step a hair below the first record may go either way), and no others.
  const double zgomot = 1e-13 * (1.0 + std::fabs(a) + std::fabs(b));
  const auto pasi_intre = [pas](double de_la, double pana_la) {
    return std::floor(pana_la / pas) - std::ceil(de_la / pas) + 1.0;
  };
  const double minim = pasi_intre(a - zgomot, b + 1e-7 - zgomot);
  const double maxim = pasi_intre(a - 1e-7 - zgomot, b + 1e-7 + zgomot);
  const double numar_de_randuri = static_cast<double>(randuri.size());
  cere(numar_de_randuri >= minim && numar_de_randuri <= std::fmax(maxim, 0.0),
       "a series at a step has a row at every step in the records' span",
       std::to_string(randuri.size()) + " rows at " + std::to_string(pas) + " s over " +
           std::to_string(a) + " to " + std::to_string(b) + " s");
  // Each row where it belongs, to its moment_s's 1 ms.
  const double toleranta = 0.002 + 1e-12 * (std::fabs(reper) + std::fabs(a) + std::fabs(b));
  for (std::size_t k = 0; k < randuri.size(); ++k) {
    if (std::isnan(randuri[k])) continue;  // no dates
    const double t = randuri[k] - reper, x = t / pas;
    cere(std::fabs(x - std::round(x)) * pas <= toleranta,
         "a row of a series at a step lies on a step", std::to_string(randuri[k]));
    cere(t >= a - toleranta && t <= b + toleranta,
         "a row of a series at a step lies within the records' span", std::to_string(randuri[k]));
    if (k > 0 && !std::isnan(randuri[k - 1]))
      cere(std::fabs(randuri[k] - randuri[k - 1] - pas) <= 2.0 * toleranta,
           "the rows of a series at a step are one step apart",
           std::to_string(randuri[k - 1]) + " then " + std::to_string(randuri[k]));
  }
}

// ---- The picture's layout.

// Four contacts, the maximum and two sunrises or sunsets; the curve's
// points and the refined events put into it (the last record, C1, C4, the
// maximum); the hour marks, at most imagine.h's marcaje_maxime.
constexpr std::size_t panouri_maxime = 7;
constexpr std::size_t puncte_maxime = puncte_de_curba + 4;

void verifica_schita(const scanarea_simpla& s) {
  const rezultat_circumstante r = incheie_circumstantele(*s.detalii);
  const schita x = schita_imaginii(r, s.grafic, s.despre);
  cere(!x.titlu.empty() && !x.loc.empty() && !x.timp.empty(), "the layout has its title lines");
  cere(x.panouri.size() <= panouri_maxime, "the layout has at most seven panels",
       std::to_string(x.panouri.size()));
  for (const panou_schita& p : x.panouri) {
    cere(std::isfinite(p.sep) && std::isfinite(p.sluna) && std::isfinite(p.directie) &&
             std::isfinite(p.altitudine) && std::isfinite(p.unghiv),
         "a panel's numbers are finite", p.titlu);
    cere(p.ssoare > 0.0 && std::isfinite(p.ssoare), "a panel's Sun has a size", p.titlu);
    cere(p.linii.size() <= 6, "a panel has a few lines", p.titlu);
  }
  cere(x.puncte.size() <= puncte_maxime, "the layout's curve is bounded",
       std::to_string(x.puncte.size()));
  for (std::size_t k = 0; k < x.puncte.size(); ++k) {
    const punct_de_curba& p = x.puncte[k];
    cere(std::isfinite(p.t) && std::isfinite(p.acoperire) && std::isfinite(p.magnitudine) &&
             std::isfinite(p.altitudine),
         "the curve's numbers are finite", std::to_string(k));
    cere(k == 0 || x.puncte[k - 1].t <= p.t, "the curve is in the order of time",
         std::to_string(k));
  }
  cere(x.contacte.size() <= 4, "the layout marks at most four contacts");
  cere(x.marcaje.size() <= static_cast<std::size_t>(marcaje_maxime),
       "the layout has at most marcaje_maxime hour marks",
       std::to_string(x.marcaje.size()) + " marks over " +
           (x.puncte.empty() ? std::string("no curve")
                             : std::to_string(x.puncte.back().t - x.puncte.front().t) + " s"));
  for (std::size_t k = 0; k < x.marcaje.size(); ++k) {
    const marcaj_de_timp& m = x.marcaje[k];
    cere(m.t >= x.puncte.front().t - 1e-6 && m.t <= x.puncte.back().t + 1e-6,
         "an hour mark lies on the curve's span", m.utc);
    cere(k == 0 || x.marcaje[k - 1].t < m.t, "the hour marks go forward", m.utc);
    cere(m.local.empty(), "no local hour without a zone", m.local);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
  const std::string_view intrare(reinterpret_cast<const char*>(date), marime);
  const std::size_t taietura = intrare.find('\xFF');
  const std::string_view dupa =
      taietura == std::string_view::npos ? std::string_view() : intrare.substr(taietura + 1);
  const std::size_t a_doua = dupa.find('\xFF');
  const std::string soare = desfa_repetarile(intrare.substr(0, taietura));
  const std::string luna =
      taietura == std::string_view::npos ? soare : desfa_repetarile(dupa.substr(0, a_doua));
  const double pas =
      pasul_cerut(a_doua == std::string_view::npos ? std::string_view() : dupa.substr(a_doua + 1));

  const scanarea_simpla s = scaneaza_simplu(soare, luna);
  if (s.antete) compara_cu_firele(soare, luna, s);
  verifica_seriile(soare, luna, pas, s);
  // The picture is drawn when the curve took every record.
  if (s.antete && s.mesaj.empty() && s.grafic.refuz == motiv::niciunul) verifica_schita(s);
  return 0;
}
