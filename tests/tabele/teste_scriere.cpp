// The pair's write under failure: every step of it failed, failed for good
// or stopped dead (as by SIGKILL), with and without an old pair, on a file
// system that exchanges and on one that cannot; the folder must hold the old
// pair or the new one, the next run must finish or clear what was left, and
// the syncs must come before the run says it succeeded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tabele/scriere.h"
#include "tabele/timp.h"

using namespace tabele;
namespace fs = std::filesystem;

namespace {

enum class greseala { niciuna, esec, esec_de_acum, oprire };

constexpr int codoprire = 42;  // the exit status of a run the seam stopped

// The seam: each call is a step, numbered and named. At step `pas` it fails
// the call with EIO (esec), fails it and every later one (esec_de_acum), or
// ends the process before the call, as SIGKILL would (oprire). With
// `faraschimb` every exchange fails with EINVAL, as on a file system that
// cannot exchange. It notes a temporary table written while others may read
// it.
struct operatii_de_proba : operatii_fisiere {
  greseala fel = greseala::niciuna;
  long pas = -1;
  bool faraschimb = false;
  std::vector<std::string> pasi;
  std::map<int, std::string> numele;  // the name each descriptor was opened by
  bool citibildealtii = false;

  bool greseste(std::string ce) {
    const long k = static_cast<long>(pasi.size());
    pasi.push_back(std::move(ce));
    if (fel == greseala::niciuna || k < pas) return false;
    if (fel == greseala::oprire) _exit(codoprire);
    if (fel == greseala::esec && k > pas) return false;
    errno = EIO;
    return true;
  }
  std::string numele_lui(int fd) {
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return "folder";
    const auto i = numele.find(fd);
    return i == numele.end() ? "?" : i->second;
  }
  int deschide(int dir, const char* nume, int fanioane, mode_t mod) override {
    if (greseste(std::string("deschide ") + nume)) return -1;
    const int fd = operatii_fisiere::deschide(dir, nume, fanioane, mod);
    if (fd >= 0) numele[fd] = nume;
    return fd;
  }
  ssize_t scrie(int fd, const char* date, std::size_t n) override {
    const std::string nume = numele_lui(fd);
    struct stat st {};
    if ((nume == soarelenou || nume == lunanoua) && fstat(fd, &st) == 0 &&
        (st.st_mode & 077) != 0) {
      citibildealtii = true;
    }
    if (greseste("scrie " + nume)) return -1;
    return operatii_fisiere::scrie(fd, date, n);
  }
  int schimba_drepturile(int fd, mode_t mod) override {
    if (greseste("drepturi " + numele_lui(fd))) return -1;
    return operatii_fisiere::schimba_drepturile(fd, mod);
  }
  int sincronizeaza(int fd) override {
    if (greseste("sincronizeaza " + numele_lui(fd))) return -1;
    return operatii_fisiere::sincronizeaza(fd);
  }
  int redenumeste(int dir, const char* din, const char* in) override {
    if (greseste(std::string("redenumeste ") + din + " " + in)) return -1;
    return operatii_fisiere::redenumeste(dir, din, in);
  }
  int schimba_intre_ele(int dir, const char* a, const char* b) override {
    if (greseste(std::string("schimba ") + a + " " + b)) return -1;
    if (faraschimb) {
      errno = EINVAL;
      return -1;
    }
    return operatii_fisiere::schimba_intre_ele(dir, a, b);
  }
  int sterge(int dir, const char* nume) override {
    if (greseste(std::string("sterge ") + nume)) return -1;
    return operatii_fisiere::sterge(dir, nume);
  }
};

std::string citeste(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void scrie_fisierul(const fs::path& p, const std::string& text, mode_t drepturi) {
  std::ofstream(p, std::ios::binary) << text;
  chmod(p.c_str(), drepturi);
}

mode_t drepturile(const fs::path& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::set<std::string> continutul(const fs::path& dir) {
  std::set<std::string> nume;
  for (const auto& e : fs::directory_iterator(dir)) nume.insert(e.path().filename());
  return nume;
}

fs::path folder_nou(const char* nume) {
  std::string sablon = (fs::temp_directory_path() / (std::string(nume) + "-XXXXXX")).string();
  EXPECT_NE(mkdtemp(sablon.data()), nullptr);
  return sablon;
}

// Three records of Bucharest, 1999.
cerere_tabele cererea(const fs::path& dir) {
  cerere_tabele c;
  c.obs = {44.43, 26.10, 80.0};
  c.start = citeste_momentul("1999-08-11 09:30:00").value_or(0);
  c.pas = tickuripesecunda;
  c.sfarsit = c.start + 2 * c.pas;
  c.dir = dir.string();
  return c;
}

const std::string soarevechi = "Soarele vechi\r\n";
const std::string lunaveche = "Luna veche\r\n";
constexpr mode_t drepturisoare = 0640, drepturiluna = 0604;

struct pereche_noua {
  std::string soare, luna;
};

// The new pair as a clean run writes it.
const pereche_noua& perechea_noua() {
  static const pereche_noua p = [] {
    const fs::path dir = folder_nou("tabele-pereche");
    EXPECT_FALSE(scrie_tabelele(cererea(dir)).esuata());
    pereche_noua r{citeste(dir / "soare.dat"), citeste(dir / "luna.dat")};
    fs::remove_all(dir);
    return r;
  }();
  return p;
}

// "soare <x>, luna <y>", each x, y one of veche, noua, lipsa, alta.
std::string starea(const fs::path& dir) {
  const auto fel = [&](const char* nume, const std::string& vechi, const std::string& nou) {
    if (!fs::exists(dir / nume)) return "lipsa";
    const std::string text = citeste(dir / nume);
    return text == vechi ? "veche" : text == nou ? "noua" : "alta";
  };
  return std::string("soare ") + fel("soare.dat", soarevechi, perechea_noua().soare) + ", luna " +
         fel("luna.dat", lunaveche, perechea_noua().luna);
}

struct proba {
  greseala fel;
  long pas;
  bool faraschimb;
  bool cuveche;  // an old pair in the folder
  fs::path dir;
  pid_t pid = -1;
  int cod = -1;  // 0 success, 1 an error reported, codoprire stopped
};

void pregateste(const proba& p) {
  fs::create_directories(p.dir);
  if (p.cuveche) {
    scrie_fisierul(p.dir / "soare.dat", soarevechi, drepturisoare);
    scrie_fisierul(p.dir / "luna.dat", lunaveche, drepturiluna);
  }
}

// Runs `f` in a child with the seam set for `p`; its exit status.
template <class F>
pid_t porneste(const proba& p, F f) {
  const pid_t pid = fork();
  if (pid == 0) {
    operatii_de_proba op;
    op.fel = p.fel;
    op.pas = p.pas;
    op.faraschimb = p.faraschimb;
    cerere_tabele c = cererea(p.dir);
    c.operatii = &op;
    _exit(f(c) ? 1 : 0);
  }
  return pid;
}

int asteapta(pid_t pid) {
  int stare = 0;
  if (waitpid(pid, &stare, 0) != pid || !WIFEXITED(stare)) return -1;
  return WEXITSTATUS(stare);
}

// The steps of a clean run.
std::vector<std::string> pasii(bool cuveche, bool faraschimb) {
  proba p{greseala::niciuna, -1, faraschimb, cuveche, folder_nou("tabele-pasi")};
  pregateste(p);
  operatii_de_proba op;
  op.faraschimb = faraschimb;
  cerere_tabele c = cererea(p.dir);
  c.operatii = &op;
  EXPECT_FALSE(scrie_tabelele(c).esuata());
  EXPECT_EQ(starea(p.dir), "soare noua, luna noua");
  fs::remove_all(p.dir);
  return op.pasi;
}

long indicele(const std::vector<std::string>& pasi, const std::string& pas) {
  const auto i = std::find(pasi.begin(), pasi.end(), pas);
  return i == pasi.end() ? -1 : static_cast<long>(i - pasi.begin());
}

// What the folder may hold while the journal is there or not.
bool starea_este_permisa(const std::string& s, bool jurnal, bool cuveche) {
  const std::string vechi = cuveche ? "veche" : "lipsa";
  if (s == "soare " + vechi + ", luna " + vechi || s == "soare noua, luna noua") return true;
  // Killed between the two swaps: soare.dat has gone first.
  return jurnal && s == "soare noua, luna " + vechi;
}

// After a run that failed or was stopped: the state allowed; a recovery
// stopped at each of its steps in turn, each leaving an allowed state; then
// a whole recovery, after which the folder holds exactly the pair and the
// lock, the new pair if the journal was there, with the old permissions.
void verifica_si_recupereaza(const proba& p, const std::string& caz) {
  const std::string dupa = starea(p.dir);
  const bool jurnal = fs::exists(p.dir / numelejurnalului);
  EXPECT_TRUE(starea_este_permisa(dupa, jurnal, p.cuveche))
      << caz << ": " << dupa << (jurnal ? " cu jurnal" : " fara jurnal");
  if (jurnal && p.fel == greseala::oprire) {
    for (long j = 0;; ++j) {
      proba r = p;
      r.fel = greseala::oprire;
      r.pas = j;
      const int cod = asteapta(
          porneste(r, [](const cerere_tabele& c) { return recupereaza_folderul(c).esuata(); }));
      if (cod != codoprire) {
        EXPECT_EQ(cod, 0) << caz << ", recuperarea oprita la pasul " << j;
        break;
      }
      const std::string s = starea(p.dir);
      EXPECT_TRUE(starea_este_permisa(s, fs::exists(p.dir / numelejurnalului), p.cuveche))
          << caz << ", recuperarea oprita la pasul " << j << ": " << s;
    }
  }
  cerere_tabele c = cererea(p.dir);
  const auto e = recupereaza_folderul(c);
  EXPECT_FALSE(e.esuata()) << caz << ": " << e.mesaj;
  const std::string s = starea(p.dir);
  const std::string asteptat = jurnal ? "soare noua, luna noua" : dupa;
  EXPECT_EQ(s, asteptat) << caz;
  std::set<std::string> nume = {numelelacatului};
  if (s != "soare lipsa, luna lipsa") nume.insert({"soare.dat", "luna.dat"});
  EXPECT_EQ(continutul(p.dir), nume) << caz;
  if (s == "soare noua, luna noua") {
    EXPECT_EQ(drepturile(p.dir / "soare.dat"), p.cuveche ? drepturisoare : 0644) << caz;
    EXPECT_EQ(drepturile(p.dir / "luna.dat"), p.cuveche ? drepturiluna : 0644) << caz;
  }
}

const char* numele_greselii(greseala g) {
  switch (g) {
    case greseala::esec: return "esec";
    case greseala::esec_de_acum: return "esec de acum";
    case greseala::oprire: return "oprire";
    case greseala::niciuna: break;
  }
  return "niciuna";
}

}  // namespace

// Each step of the write, for each fault, in a child of its own (in
// parallel: each run computes its ephemeris, some 25 ms).
TEST(Scriere, EveryFailedStepLeavesAPair) {
  const fs::path radacina = folder_nou("tabele-greseli");
  struct combinatie {
    bool cuveche, faraschimb;
    std::vector<greseala> fel;
  };
  const combinatie combinatii[] = {
      {true, false, {greseala::esec, greseala::esec_de_acum, greseala::oprire}},
      {true, true, {greseala::esec, greseala::oprire}},
      {false, false, {greseala::esec, greseala::oprire}},
  };
  std::vector<proba> probe;
  for (const combinatie& k : combinatii) {
    const std::vector<std::string> pasi = pasii(k.cuveche, k.faraschimb);
    // Before the journal every combination fails the same way: its steps
    // are tried in the first one alone.
    const long primul =
        k.cuveche && !k.faraschimb ? 0 : indicele(pasi, "deschide .eclipsa-tabele.jurnal.nou");
    ASSERT_GE(primul, 0);
    for (const greseala g : k.fel) {
      for (long pas = primul; pas < static_cast<long>(pasi.size()); ++pas) {
        const std::string nume = std::to_string(probe.size());
        probe.push_back({g, pas, k.faraschimb, k.cuveche, radacina / nume});
      }
    }
  }
  const std::size_t deodata = 16;
  for (std::size_t i = 0; i < probe.size(); i += deodata) {
    const std::size_t capat = std::min(probe.size(), i + deodata);
    for (std::size_t j = i; j < capat; ++j) {
      pregateste(probe[j]);
      probe[j].pid =
          porneste(probe[j], [](const cerere_tabele& c) { return scrie_tabelele(c).esuata(); });
    }
    for (std::size_t j = i; j < capat; ++j) probe[j].cod = asteapta(probe[j].pid);
  }
  for (const proba& p : probe) {
    const std::string caz = std::string(numele_greselii(p.fel)) + " la pasul " +
                            std::to_string(p.pas) + (p.cuveche ? ", cu pereche veche" : "") +
                            (p.faraschimb ? ", fara schimb" : "");
    EXPECT_EQ(p.cod, p.fel == greseala::oprire ? codoprire : 1) << caz;
    verifica_si_recupereaza(p, caz);
  }
  fs::remove_all(radacina);
}

// Stopped between the two swaps: the new soare.dat beside the old luna.dat
// with the journal, never the other way round; the next run finishes it.
TEST(Scriere, SoareDatSwappedBeforeLunaDat) {
  for (const bool faraschimb : {false, true}) {
    const std::vector<std::string> pasi = pasii(true, faraschimb);
    const std::string soare =
        faraschimb ? "redenumeste .soare.dat.nou soare.dat" : "schimba .soare.dat.nou soare.dat";
    const std::string luna = "schimba .luna.dat.nou luna.dat";
    const long dupasoare = indicele(pasi, soare) + 1;
    ASSERT_GT(dupasoare, 0) << soare;
    ASSERT_GE(indicele(pasi, luna), 0);
    proba p{greseala::oprire, dupasoare, faraschimb, true, folder_nou("tabele-ordine")};
    pregateste(p);
    EXPECT_EQ(
        asteapta(porneste(p, [](const cerere_tabele& c) { return scrie_tabelele(c).esuata(); })),
        codoprire);
    EXPECT_EQ(starea(p.dir), "soare noua, luna veche") << "pasul " << pasi[dupasoare];
    EXPECT_TRUE(fs::exists(p.dir / numelejurnalului));
    verifica_si_recupereaza(p, faraschimb ? "fara schimb" : "cu schimb");
    fs::remove_all(p.dir);
  }
}

// The files and the folder synced before they count: the tables and the
// journal before the journal takes its name, the folder before the first
// swap, after the last and last of all.
TEST(Scriere, SyncedBeforeItCounts) {
  const std::vector<std::string> pasi = pasii(true, false);
  const long jurnal =
      indicele(pasi, "redenumeste .eclipsa-tabele.jurnal.nou .eclipsa-tabele.jurnal");
  const long primul = indicele(pasi, "schimba .soare.dat.nou soare.dat");
  const long ultimul = indicele(pasi, "schimba .luna.dat.nou luna.dat");
  ASSERT_GE(jurnal, 0);
  ASSERT_GT(ultimul, primul);
  for (const char* f : {".soare.dat.nou", ".luna.dat.nou", ".eclipsa-tabele.jurnal.nou"}) {
    const long i = indicele(pasi, std::string("sincronizeaza ") + f);
    EXPECT_TRUE(i >= 0 && i < jurnal) << f;
  }
  const auto folder_sincronizat = [&](long de, long pana) {
    for (long i = de + 1; i < pana; ++i) {
      if (pasi[i] == "sincronizeaza folder") return true;
    }
    return false;
  };
  EXPECT_TRUE(folder_sincronizat(jurnal, primul)) << "intre jurnal si primul schimb";
  EXPECT_TRUE(folder_sincronizat(ultimul, indicele(pasi, "sterge .eclipsa-tabele.jurnal")))
      << "intre ultimul schimb si stergerea jurnalului";
  EXPECT_EQ(pasi.back(), "sincronizeaza folder");
}

// The tables private while written, the final ones with the old table's
// permission bits, or 0644 for a new one, whatever the umask (here none).
TEST(Scriere, PermissionsOfTheTables) {
  const fs::path dir = folder_nou("tabele-drepturi");
  scrie_fisierul(dir / "soare.dat", soarevechi, 0600);
  const mode_t masca = umask(0);
  operatii_de_proba op;
  cerere_tabele c = cererea(dir);
  c.operatii = &op;
  const auto e = scrie_tabelele(c);
  umask(masca);
  EXPECT_FALSE(e.esuata()) << e.mesaj;
  EXPECT_FALSE(op.citibildealtii);
  EXPECT_EQ(drepturile(dir / "soare.dat"), 0600u);
  EXPECT_EQ(drepturile(dir / "luna.dat"), 0644u);
  EXPECT_EQ(drepturile(dir / numelelacatului), 0644u);
  fs::remove_all(dir);
}
