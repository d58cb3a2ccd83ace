// Microbenchmarks of the scan's pieces: the record reader on one line, one
// geometry step, and the whole scan of a table pair held in memory (no
// system calls), so their costs per instant can be set beside the
// program's own run in `bench/run`.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contacts/geometrie.h"
#include "ephemeris/efemerida.h"
#include "platforma/text_dos.h"
#include "run/rulare.h"
#include "tabel_sintetic.h"

namespace {

constexpr std::string_view linie_tipica =
    "2024 Apr 08 10:40:02.00   50 00 00.0000  199 01 15.4003  0.002400000000\r\n";

constexpr constante constantele = constantele_corpurilor;

// A fresh stream over `text` (the stream is large: kept off the stack).
std::unique_ptr<flux_text> flux_peste(std::string_view text, const char* nume) {
  auto f = std::make_unique<flux_text>();
  deschide_flux_din_memorie(*f, text, nume);
  return f;
}

// One record per iteration, from a block of many copies of one line; the
// stream is opened again, outside the timing, when the block runs out.
void citirea_unei_inregistrari(benchmark::State& state) {
  std::string bloc;
  for (int i = 0; i < (1 << 16); ++i) bloc += linie_tipica;
  auto f = flux_peste(bloc, "luna.dat");
  pozitie poz;
  double z = 0, a = 0, dist = 0;
  eroare_de_citire e;
  for (auto _ : state) {
    const rezultat_citire r = citeste_pozitie(*f, poz, z, a, dist, e);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(poz);
    benchmark::DoNotOptimize(z);
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(dist);
    if (r != rezultat_citire::citita) {
      state.SkipWithError("the record was not read");
      break;
    }
    if (f->sfarsit_de_fisier) {
      state.PauseTiming();
      f = flux_peste(bloc, "luna.dat");
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(linie_tipica.size()));
}
BENCHMARK(citirea_unei_inregistrari);

// One geometry step per iteration, on the positions of consecutive
// instants across the eclipse (a new input each time, so nothing can be
// hoisted out of the loop).
void un_pas_de_geometrie(benchmark::State& state) {
  constexpr std::size_t numar = 4096;
  std::vector<pozitii_sintetice> intrari;
  for (std::size_t i = 0; i < numar; ++i)
    intrari.push_back(pozitiile_la(200.0 + 8800.0 * static_cast<double>(i) / numar));
  geometrie g;
  std::size_t i = 0;
  for (auto _ : state) {
    const pozitii_sintetice& p = intrari[i];
    i = (i + 1) % numar;
    calculeaza_geometria(constantele, p.zsoare, p.asoare, p.distsoare, p.zluna, p.aluna, p.distluna,
                         g);
    benchmark::DoNotOptimize(g);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(un_pas_de_geometrie);

// The whole run (both readers, the geometry, the contact detector, the
// closest approach, the standard lines) over a synthetic table pair in
// memory, 0.01 s step: the program's own run function, with no system calls.
void parcurgerea_tabelelor_din_memorie(benchmark::State& state) {
  const auto inregistrari = static_cast<std::int64_t>(state.range(0));
  const tabele_in_memorie t = construieste_tabelele(inregistrari, 1);
  std::string raport;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = flux_peste(t.soare, "soare.dat");
    auto g = flux_peste(t.luna, "luna.dat");
    raport.clear();
    iesire_dos out = iesire_spre_text(raport);
    state.ResumeTiming();
    const std::string mesaj = ruleaza_pe_tabele(*f, *g, {}, out).mesaj;
    goleste(out);
    if (!mesaj.empty() || raport.find("Separatia minima") == std::string::npos) {
      state.SkipWithError("the run stopped early");
      break;
    }
    benchmark::DoNotOptimize(raport);
  }
  state.SetItemsProcessed(state.iterations() * inregistrari);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(t.soare.size() + t.luna.size()));
}
BENCHMARK(parcurgerea_tabelelor_din_memorie)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
