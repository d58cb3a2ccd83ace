// The reader of the DE405 table. What it expects, as casacore writes a table
// (and as the files of casacore-data-jpl-de405 are):
//
// table.dat, AipsIO big-endian: the magic 0xbebebebe and the length of the
// rest; object "Table" version 2 with the number of rows, the storage files'
// byte order (1: little-endian) and "PlainTable"; object "TableDesc"
// version 2: its name, version and comment, the keywords (a TableRecord:
// a RecordDesc of names and types, the record's kind, the values), the
// private keywords, then the columns: MJD (ScalarColumnDesc<double>) and x
// (ArrayColumnDesc<double>, one dimension), both stored by
// IncrementalStMan; x has the keywords Rows = 3, Columns = 13 and
// Description, the 39 numbers of JPL's layout (the first coefficient of
// each of the 13 series, then their coefficients per component, then their
// subintervals).
//
// table.f0, IncrementalStMan little-endian: a header (version 5, a
// big-endian flag of one byte, the bucket size, the number of buckets, ...)
// in the first 512 bytes, the buckets, then the index (object
// "ISMIndex": the first row of each bucket used and its number). A bucket
// starts with the offset of its own index, which gives for each column the
// rows it holds and where their values lie after the first 4 bytes: the
// MJD as a double, x as the offset of its array in table.f0i.
//
// table.f0i, the arrays little-endian: version 1 and the file's length, then
// at each offset a count of references, the number of dimensions (1), the
// length (1018) and the numbers.
#include "tabele/jpl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

#include "comun/limba.h"
#include "platforma/erori_sistem.h"
#include "platforma/nume_in_mesaj.h"

namespace tabele {

namespace {

constexpr std::size_t marimemaxima = std::size_t{64} << 20;  // the arrays' file is 9 MB
constexpr std::uint32_t magic = 0xbebebebe;
constexpr double jdlamjd = 2400000.5;
constexpr std::size_t antetism = 512;
constexpr int seriimaxime = 13;
constexpr int coeficientimaximi = 32;

// The bytes of a file read whole, or its name and why not.
stare citeste_fisierul(const std::string& cale, std::string& octeti) {
  std::FILE* f = std::fopen(cale.c_str(), "rb");
  if (f == nullptr) {
    return numele_in_mesaj(cale) + ": " + descrie_eroarea_de_sistem(errno);
  }
  octeti.clear();
  struct stat st {};
  if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::uint64_t>(st.st_size) <= marimemaxima) {
    octeti.reserve(static_cast<std::size_t>(st.st_size));
  }
  std::array<char, 1 << 16> bucata{};
  int cod = 0;
  for (;;) {
    errno = 0;
    const std::size_t n = std::fread(bucata.data(), 1, bucata.size(), f);
    octeti.append(bucata.data(), n);
    if (octeti.size() > marimemaxima) {
      cod = EFBIG;
      break;
    }
    if (n < bucata.size()) {
      cod = std::ferror(f) != 0 ? (errno != 0 ? errno : EIO) : 0;
      break;
    }
  }
  std::fclose(f);
  if (cod != 0) {
    return numele_in_mesaj(cale) + ": " + descrie_eroarea_de_sistem(cod);
  }
  return {};
}

// Numbers read from a file's bytes in its byte order; past the end it gives
// zeros and remembers it, so that a check after a read says so once.
struct cursor {
  const std::string& octeti;
  bool mare;  // big-endian
  std::size_t poz = 0;
  bool depasit = false;

  std::uint64_t intreg(std::size_t n) {
    if (depasit || n > octeti.size() - poz) {
      depasit = true;
      return 0;
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
      v = (v << 8) | static_cast<unsigned char>(octeti[poz + (mare ? i : n - 1 - i)]);
    }
    poz += n;
    return v;
  }
  std::uint8_t u8() { return static_cast<std::uint8_t>(intreg(1)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(intreg(4)); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::int64_t i64() { return static_cast<std::int64_t>(intreg(8)); }
  double f64() { return std::bit_cast<double>(intreg(8)); }
  std::string text() {
    const std::uint32_t n = u32();
    if (depasit || n > octeti.size() - poz) {
      depasit = true;
      return {};
    }
    std::string t = octeti.substr(poz, n);
    poz += n;
    return t;
  }
  void mergi_la(std::size_t p) {
    if (p > octeti.size()) {
      depasit = true;
    } else {
      poz = p;
    }
  }
};

std::string scurt(std::size_t n) { return std::to_string(n); }

stare sfarsit_neasteptat(const cursor& c) {
  return trf("se termina inainte de octetul %s (are %s)",
             {scurt(c.poz + 1), scurt(c.octeti.size())});
}

// An AipsIO object's start (its length, type and version), as expected.
stare asteapta_obiectul(cursor& c, const char* tip, std::uint32_t versiune) {
  c.u32();
  const std::string t = c.text();
  const std::uint32_t v = c.u32();
  if (c.depasit) {
    return sfarsit_neasteptat(c);
  }
  if (t != tip || v != versiune) {
    return trf(
        "la octetul %s se astepta %s versiunea %s, nu %s versiunea %s",
        {scurt(c.poz), tip, std::to_string(versiune), numele_in_mesaj(t), std::to_string(v)});
  }
  return {};
}

// The keyword types of casacore met here.
enum tip_casacore : std::int32_t { tpint = 5, tpdouble = 8, tpstring = 11, tparrayint = 18 };

struct cuvinte_cheie {
  std::map<std::string, double> reale;
  std::map<std::string, std::int32_t> intregi;
  std::map<std::string, std::string> texte;
  std::map<std::string, std::vector<std::int32_t>> tablouri;
};

// An IPosition: its numbers, at most `maxim`.
stare citeste_forma(cursor& c, std::vector<std::int64_t>& forma) {
  if (stare s = asteapta_obiectul(c, "IPosition", 1); s.esuata()) {
    return s;
  }
  const std::uint32_t n = c.u32();
  if (n > 8) {
    return trf("o forma de tablou are %s dimensiuni", {std::to_string(n)});
  }
  forma.clear();
  for (std::uint32_t i = 0; i < n; ++i) {
    forma.push_back(c.i32());
  }
  return c.depasit ? sfarsit_neasteptat(c) : stare{};
}

stare citeste_tabloul_de_intregi(cursor& c, std::vector<std::int32_t>& v) {
  if (stare s = asteapta_obiectul(c, "Array<Int>", 3); s.esuata()) {
    return s;
  }
  const std::uint32_t dimensiuni = c.u32();
  std::uint64_t produs = 1;
  for (std::uint32_t i = 0; i < dimensiuni && i < 8 && !c.depasit; ++i) {
    produs *= c.u32();
  }
  const std::uint32_t n = c.u32();
  if (dimensiuni > 8 || produs != n || n > 4096) {
    return trf("un tablou de intregi are forma gresita (%s elemente)", {std::to_string(n)});
  }
  v.resize(n);
  for (std::int32_t& x : v) {
    x = c.i32();
  }
  return c.depasit ? sfarsit_neasteptat(c) : stare{};
}

// A TableRecord of scalars, strings and integer arrays.
stare citeste_cuvintele(cursor& c, cuvinte_cheie& k) {
  if (stare s = asteapta_obiectul(c, "TableRecord", 1); s.esuata()) {
    return s;
  }
  if (stare s = asteapta_obiectul(c, "RecordDesc", 2); s.esuata()) {
    return s;
  }
  const std::int32_t n = c.i32();
  if (n < 0 || n > 1000) {
    return trf("o lista de cuvinte cheie are %s campuri", {std::to_string(n)});
  }
  std::vector<std::pair<std::string, std::int32_t>> campuri;
  for (std::int32_t i = 0; i < n && !c.depasit; ++i) {
    std::string nume = c.text();
    const std::int32_t tip = c.i32();
    if (tip == tparrayint) {
      std::vector<std::int64_t> forma;
      if (stare s = citeste_forma(c, forma); s.esuata()) {
        return s;
      }
    } else if (tip != tpint && tip != tpdouble && tip != tpstring) {
      return trf("cuvantul cheie %s are tipul %s, necunoscut",
                 {numele_in_mesaj(nume), std::to_string(tip)});
    }
    c.text();  // the comment
    campuri.emplace_back(std::move(nume), tip);
  }
  c.i32();  // the record's kind
  for (const auto& [nume, tip] : campuri) {
    switch (tip) {
      case tpint: k.intregi[nume] = c.i32(); break;
      case tpdouble: k.reale[nume] = c.f64(); break;
      case tpstring: k.texte[nume] = c.text(); break;
      default:
        if (stare s = citeste_tabloul_de_intregi(c, k.tablouri[nume]); s.esuata()) {
          return s;
        }
    }
  }
  return c.depasit ? sfarsit_neasteptat(c) : stare{};
}

struct coloana {
  std::string clasa, nume, stocare;
  std::int32_t tip = 0, dimensiuni = 0;
  cuvinte_cheie cuvinte;
};

stare citeste_coloana(cursor& c, coloana& col) {
  const std::uint32_t versiune = c.u32();
  col.clasa = c.text();
  const std::uint32_t versiunebaza = c.u32();
  if (versiune != 1 || versiunebaza != 1) {
    return trf("descrierea unei coloane are versiunea %s/%s, nu 1/1",
               {std::to_string(versiune), std::to_string(versiunebaza)});
  }
  col.nume = c.text();
  c.text();  // comment
  col.stocare = c.text();
  c.text();  // the storage's group
  col.tip = c.i32();
  c.i32();  // options
  col.dimensiuni = c.i32();
  if (col.dimensiuni != 0) {
    std::vector<std::int64_t> forma;
    if (stare s = citeste_forma(c, forma); s.esuata()) {
      return s;
    }
  }
  c.i32();  // the largest string length
  if (stare s = citeste_cuvintele(c, col.cuvinte); s.esuata()) {
    return s;
  }
  c.u32();  // the kind's own version, then its default value or fixed-shape flag
  if (col.dimensiuni == 0) {
    c.f64();
  } else {
    c.u8();
  }
  return c.depasit ? sfarsit_neasteptat(c) : stare{};
}

struct descriere {
  std::uint32_t randuri = 0;
  cuvinte_cheie cuvinte;
  std::vector<std::int32_t> asezare;  // JPL's 3 x 13 numbers, by rows
};

stare verifica_coloana(const coloana& col, const char* clasa, const char* nume,
                       std::int32_t dimensiuni) {
  if (col.clasa != clasa || col.nume != nume || col.tip != tpdouble ||
      col.dimensiuni != dimensiuni || col.stocare != "IncrementalStMan") {
    return trf("coloana %s este %s in %s; se astepta %s, %s in %s",
               {numele_in_mesaj(col.nume), numele_in_mesaj(col.clasa), numele_in_mesaj(col.stocare),
                nume, clasa, "IncrementalStMan"});
  }
  return {};
}

stare citeste_descrierea(const std::string& octeti, descriere& d) {
  cursor c{octeti, true};
  const std::uint32_t m = c.u32();
  const std::uint32_t lungime = c.u32();
  if (m != magic || static_cast<std::uint64_t>(lungime) + 4 != octeti.size()) {
    return m != magic ? std::string(tr("nu incepe ca un tabel casacore"))
                      : trf("are %s octeti, antetul spune %s",
                            {scurt(octeti.size()), scurt(static_cast<std::uint64_t>(lungime) + 4)});
  }
  if (c.text() != "Table" || c.u32() != 2) {
    return tr("nu este un tabel casacore de versiunea 2");
  }
  d.randuri = c.u32();
  if (c.u32() != 1) {
    return tr("fisierele de date nu sunt little-endian");
  }
  if (c.text() != "PlainTable") {
    // TRANSLATORS: %s is the kind of casacore table expected.
    return trf("nu este %s", {"PlainTable"});
  }
  if (stare s = asteapta_obiectul(c, "TableDesc", 2); s.esuata()) {
    return s;
  }
  c.text();  // the description's name, version and comment
  c.text();
  c.text();
  if (stare s = citeste_cuvintele(c, d.cuvinte); s.esuata()) {
    return s;
  }
  cuvinte_cheie ascunse;  // the private keywords
  if (stare s = citeste_cuvintele(c, ascunse); s.esuata()) {
    return s;
  }
  if (const std::uint32_t n = c.u32(); n != 2) {
    return trf("are %s coloane, nu 2 (MJD si x)", {std::to_string(n)});
  }
  coloana mjd, x;
  if (stare s = citeste_coloana(c, mjd); s.esuata()) {
    return s;
  }
  if (stare s = citeste_coloana(c, x); s.esuata()) {
    return s;
  }
  if (stare s = verifica_coloana(mjd, "ScalarColumnDesc<double  ", "MJD", 0); s.esuata()) {
    return s;
  }
  if (stare s = verifica_coloana(x, "ArrayColumnDesc<double  ", "x", 1); s.esuata()) {
    return s;
  }
  const auto& intregi = x.cuvinte.intregi;
  const auto asezare = x.cuvinte.tablouri.find("Description");
  if (!intregi.contains("Rows") || intregi.at("Rows") != 3 || !intregi.contains("Columns") ||
      intregi.at("Columns") != seriimaxime || asezare == x.cuvinte.tablouri.end() ||
      asezare->second.size() != 3 * seriimaxime) {
    return trf("coloana x nu are asezarea seriilor JPL (%s)", {"Rows 3, Columns 13, Description"});
  }
  d.asezare = asezare->second;
  return {};
}

// The 13 series of JPL's layout: 2 the Earth-Moon barycentre, 9 the Moon, 10 the Sun.
// `gresita` is the whole message, with %s for the three numbers.
stare serie_din_asezare(const std::vector<std::int32_t>& a, int index, const char* gresita,
                        serie_jpl& s) {
  s = {a[index], a[seriimaxime + index], a[2 * seriimaxime + index]};
  const long long ultimul = static_cast<long long>(s.inceput) - 1 +
                            3LL * s.coeficienti * static_cast<long long>(s.subintervale);
  if (s.inceput < 3 || s.coeficienti < 1 || s.coeficienti > coeficientimaximi ||
      s.subintervale < 1 || s.subintervale > 64 || ultimul > lungimeinregistrare) {
    return trf(gresita, {std::to_string(s.inceput), std::to_string(s.coeficienti),
                         std::to_string(s.subintervale)});
  }
  return {};
}

std::string cu_17_cifre(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

// `x` with `zecimale` decimals, as printf's %.Nf.
std::string cu_zecimale(double x, int zecimale) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", zecimale, x);
  return text;
}

stare din_cuvinte(const cuvinte_cheie& k, const char* nume, double minim, double maxim, double& v) {
  const auto i = k.reale.find(nume);
  if (i == k.reale.end()) {
    return trf("lipseste cuvantul cheie %s", {nume});
  }
  if (!(i->second >= minim && i->second <= maxim)) {
    return trf("cuvantul cheie %s este %s, nu intre %s si %s",
               {nume, cu_17_cifre(i->second), cu_17_cifre(minim), cu_17_cifre(maxim)});
  }
  v = i->second;
  return {};
}

// The rows of table.f0: each one's MJD and the offset of its array.
struct rand_ism {
  double mjd = 0.0;
  std::int64_t deplasare = 0;
};

stare citeste_randurile(const std::string& octeti, std::uint32_t randuri,
                        std::vector<rand_ism>& r) {
  cursor c{octeti, false};
  if (c.u32() != magic) {
    return trf("nu incepe ca un fisier %s", {"IncrementalStMan"});
  }
  c.u32();
  const std::string tip = c.text();
  const std::uint32_t versiune = c.u32();
  if (tip != "IncrementalStMan" || versiune != 5) {
    return trf("nu este %s de versiunea 5", {"IncrementalStMan"});
  }
  if (c.u8() != 0) {
    return tr("are datele big-endian");
  }
  const std::uint32_t marimecos = c.u32();
  const std::uint32_t cosuri = c.u32();
  if (c.depasit || marimecos < 64 || marimecos > (1u << 24) || cosuri == 0 || cosuri > (1u << 16)) {
    return trf("are un antet gresit (%s cosuri de %s octeti)",
               {std::to_string(cosuri), std::to_string(marimecos)});
  }
  // The index, after the buckets, to the end of the file.
  const std::size_t inceputindex = antetism + std::size_t{cosuri} * marimecos;
  c.mergi_la(inceputindex);
  const std::uint32_t mi = c.u32();
  const std::uint32_t lungimeindex = c.u32();
  if (c.depasit || mi != magic || inceputindex + std::size_t{lungimeindex} + 4 != octeti.size()) {
    return trf("are %s octeti; indexul de la octetul %s nu se termina la sfarsitul lui",
               {scurt(octeti.size()), scurt(inceputindex)});
  }
  if (c.text() != "ISMIndex" || c.u32() != 1) {
    return trf("nu are indexul %s la octetul %s", {"ISMIndex", scurt(inceputindex)});
  }
  const std::uint32_t folosite = c.u32();
  std::vector<std::uint32_t> primul, cos;
  for (std::vector<std::uint32_t>* bloc : {&primul, &cos}) {
    if (stare s = asteapta_obiectul(c, "Block", 1); s.esuata()) {
      return s;
    }
    const std::uint32_t n = c.u32();
    if (n > cosuri + 1) {
      return trf("indexul are un bloc de %s numere", {std::to_string(n)});
    }
    for (std::uint32_t i = 0; i < n; ++i) {
      bloc->push_back(c.u32());
    }
  }
  if (c.depasit || folosite == 0 || folosite > cosuri || primul.size() != folosite + 1 ||
      cos.size() != folosite || primul.front() != 0 || primul.back() != randuri) {
    return trf("indexul nu acopera randurile 0..%s", {std::to_string(randuri)});
  }
  r.assign(randuri, {});
  for (std::uint32_t i = 0; i < folosite; ++i) {
    if (cos[i] >= cosuri || primul[i + 1] <= primul[i]) {
      return tr("indexul are un cos gresit");
    }
    const std::size_t baza = antetism + std::size_t{cos[i]} * marimecos;
    const std::uint32_t n = primul[i + 1] - primul[i];
    c.mergi_la(baza);
    const std::uint32_t indexcos = c.u32();
    if (indexcos < 4 || indexcos >= marimecos) {
      return trf("cosul %s are indexul la %s", {std::to_string(cos[i]), std::to_string(indexcos)});
    }
    c.mergi_la(baza + indexcos);
    for (int col = 0; col < 2; ++col) {
      if (c.u32() != n) {
        return trf("cosul %s nu are o valoare pe fiecare rand", {std::to_string(cos[i])});
      }
      for (std::uint32_t k = 0; k < n; ++k) {
        if (c.u32() != k) {
          return trf("cosul %s nu are randurile la rand", {std::to_string(cos[i])});
        }
      }
      std::vector<std::uint32_t> unde(n);
      for (std::uint32_t& u : unde) {
        u = c.u32();
      }
      const std::size_t dupa = c.poz;
      for (std::uint32_t k = 0; k < n && !c.depasit; ++k) {
        if (std::size_t{unde[k]} + 12 > indexcos) {
          return trf("cosul %s are o valoare in afara lui", {std::to_string(cos[i])});
        }
        c.mergi_la(baza + 4 + unde[k]);
        rand_ism& x = r[primul[i] + k];
        if (col == 0) {
          x.mjd = c.f64();
        } else {
          x.deplasare = c.i64();
        }
      }
      c.mergi_la(dupa);
    }
  }
  return c.depasit ? sfarsit_neasteptat(c) : stare{};
}

// An open file, closed when done.
struct fisier_deschis {
  int fd = -1;
  fisier_deschis() = default;
  fisier_deschis(const fisier_deschis&) = delete;
  fisier_deschis& operator=(const fisier_deschis&) = delete;
  ~fisier_deschis() {
    if (fd >= 0) {
      ::close(fd);
    }
  }
};

// `n` bytes at `unde`, or why not.
stare citeste_la(int fd, void* tinta, std::size_t n, std::uint64_t unde, std::uint64_t marime) {
  auto* p = static_cast<char*>(tinta);
  while (n > 0) {
    const ssize_t k = ::pread(fd, p, n, static_cast<off_t>(unde));
    if (k < 0 && errno == EINTR) {
      continue;
    }
    if (k < 0) {
      return descrie_eroarea_de_sistem(errno);
    }
    if (k == 0) {
      return trf("se termina inainte de octetul %s (are %s)", {scurt(unde + 1), scurt(marime)});
    }
    p += k;
    n -= static_cast<std::size_t>(k);
    unde += static_cast<std::uint64_t>(k);
  }
  return {};
}

// The arrays of table.f0i, each 1018 numbers, in row order, read straight
// into their places (the file is 9 MB: one copy of it, not two).
stare citeste_tablourile(int fd, std::uint64_t marime, const std::vector<rand_ism>& r,
                         std::vector<double>& coef) {
  std::string antet(12, '\0');
  if (stare s = citeste_la(fd, antet.data(), antet.size(), 0, marime); s.esuata()) {
    return s;
  }
  cursor c{antet, false};
  const std::uint32_t versiune = c.u32();
  const std::int64_t lungime = c.i64();
  if (versiune != 1 || lungime < 0 || static_cast<std::uint64_t>(lungime) != marime) {
    return trf("are %s octeti, antetul spune %s", {scurt(marime), std::to_string(lungime)});
  }
  coef.assign(r.size() * lungimeinregistrare, 0.0);
  std::string numere(sizeof(double) * lungimeinregistrare, '\0');
  for (std::size_t k = 0; k < r.size(); ++k) {
    const auto unde = static_cast<std::uint64_t>(r[k].deplasare);
    if (r[k].deplasare < 12 || unde > marime) {
      return trf("randul %s are tabloul in afara fisierului", {scurt(k)});
    }
    std::string forma(12, '\0');
    if (stare s = citeste_la(fd, forma.data(), forma.size(), unde, marime); s.esuata()) {
      return trf("inregistrarea %s: %s", {scurt(k), s.mesaj});
    }
    cursor f{forma, false};
    f.u32();  // references
    const std::uint32_t dimensiuni = f.u32();
    const std::uint32_t n = f.u32();
    if (dimensiuni != 1 || n != lungimeinregistrare) {
      return trf("inregistrarea %s are %s numere in %s dimensiuni, nu 1018 intr-una",
                 {scurt(k), std::to_string(n), std::to_string(dimensiuni)});
    }
    double* inregistrare = coef.data() + k * lungimeinregistrare;
    const bool direct = std::endian::native == std::endian::little;
    if (stare s = citeste_la(fd, direct ? static_cast<void*>(inregistrare) : numere.data(),
                             numere.size(), unde + 12, marime);
        s.esuata()) {
      return trf("inregistrarea %s: %s", {scurt(k), s.mesaj});
    }
    if (!direct) {
      cursor x{numere, false};
      for (int i = 0; i < lungimeinregistrare; ++i) {
        inregistrare[i] = x.f64();
      }
    }
  }
  return {};
}

// JPL's published test values (testpo.405, the lines "405 <date> <jed> t c x
// value": body t relative to body c, coordinate x, in au and au/day): 3 the
// Earth, 10 the Moon, 11 the Sun, 13 the Earth-Moon barycentre.
struct valoare_publicata {
  const char* linie;
  double jd;
  int t, c, x;
  double valoare;
};

constexpr std::array<valoare_publicata, 3> verificari = {{
    {"405  1975.04.01 2442503.5 10  3  2", 2442503.5, 10, 3, 2, -0.0022349905904},
    {"405  2005.08.01 2453583.5 11  3  4", 2453583.5, 11, 3, 4, -0.0131381198296},
    {"405  2009.01.01 2454832.5  3 13  2", 2454832.5, 3, 13, 2, 0.0000153857519},
}};
constexpr double tolerantaverificare = 1e-12;  // au, au/day: the values have 13 decimals

pozitie_viteza scade(const pozitie_viteza& a, const pozitie_viteza& b) {
  pozitie_viteza r;
  for (int i = 0; i < 3; ++i) {
    r.p[i] = a.p[i] - b.p[i];
    r.v[i] = a.v[i] - b.v[i];
  }
  return r;
}

// Body t relative to body c of testpo.405, in km and km/day.
pozitie_viteza relativ(const date_jpl& d, int t, int c, double jd) {
  const pozitie_viteza luna = starea_jpl(d, corp_jpl::luna, jd, 0.0);
  const pozitie_viteza pamant = pamantul_jpl(d, jd, 0.0);
  const auto corp = [&](int n) -> pozitie_viteza {
    switch (n) {
      case 3: return pamant;
      case 10: {
        pozitie_viteza m = luna;
        for (int i = 0; i < 3; ++i) {
          m.p[i] += pamant.p[i];
          m.v[i] += pamant.v[i];
        }
        return m;
      }
      case 11: return starea_jpl(d, corp_jpl::soare, jd, 0.0);
      default: return starea_jpl(d, corp_jpl::baricentrul, jd, 0.0);
    }
  };
  return scade(corp(t), corp(c));
}

}  // namespace

pozitie_viteza starea_jpl(const date_jpl& d, corp_jpl c, double jd1, double jd2) {
  const serie_jpl& s = c == corp_jpl::luna    ? d.luna
                       : c == corp_jpl::soare ? d.soare
                                              : d.baricentrul;
  const double zile = (jd1 - d.jdinceput) + jd2;
  const double ultima = static_cast<double>(d.inregistrari - 1);
  const double k = std::clamp(std::floor(zile / d.zile), 0.0, ultima);
  const double inregistrare = zile - k * d.zile;
  const double lungime = d.zile / s.subintervale;
  const double j = std::clamp(std::floor(inregistrare / lungime), 0.0, s.subintervale - 1.0);
  const double x = 2.0 * (inregistrare - j * lungime) / lungime - 1.0;
  const double* a = d.coeficienti.data() + static_cast<std::size_t>(k) * lungimeinregistrare +
                    static_cast<std::size_t>(s.inceput - 3) +
                    static_cast<std::size_t>(j) * 3 * static_cast<std::size_t>(s.coeficienti);
  std::array<double, coeficientimaximi> t{}, dt{};
  t[0] = 1.0;
  t[1] = x;
  dt[1] = 1.0;
  for (int i = 2; i < s.coeficienti; ++i) {
    t[i] = 2.0 * x * t[i - 1] - t[i - 2];
    dt[i] = 2.0 * t[i - 1] + 2.0 * x * dt[i - 1] - dt[i - 2];
  }
  pozitie_viteza r;
  const double scara = 2.0 / lungime;
  for (int comp = 0; comp < 3; ++comp) {
    double p = 0.0, v = 0.0;
    for (int i = s.coeficienti - 1; i >= 0; --i) {
      p += a[comp * s.coeficienti + i] * t[i];
      v += a[comp * s.coeficienti + i] * dt[i];
    }
    r.p[comp] = p;
    r.v[comp] = v * scara;
  }
  return r;
}

pozitie_viteza pamantul_jpl(const date_jpl& d, double jd1, double jd2) {
  pozitie_viteza b = starea_jpl(d, corp_jpl::baricentrul, jd1, jd2);
  const pozitie_viteza l = starea_jpl(d, corp_jpl::luna, jd1, jd2);
  const double f = 1.0 / (1.0 + d.emrat);
  for (int i = 0; i < 3; ++i) {
    b.p[i] -= l.p[i] * f;
    b.v[i] -= l.v[i] * f;
  }
  return b;
}

namespace {

// The reading itself; the message names the file and what is wrong with it.
stare citeste_datele(const std::string& folder, date_jpl& d, bool& lipsa) {
  std::string dat, f0;
  lipsa = true;
  for (const auto& [nume, octeti] : {std::pair{"table.dat", &dat}, std::pair{"table.f0", &f0}}) {
    if (stare s = citeste_fisierul(folder + "/" + nume, *octeti); s.esuata()) {
      return s;
    }
  }
  const std::string calef0i = folder + "/table.f0i";
  fisier_deschis f0i;
  f0i.fd = ::open(calef0i.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (f0i.fd < 0 || ::fstat(f0i.fd, &st) != 0) {
    return numele_in_mesaj(calef0i) + ": " + descrie_eroarea_de_sistem(errno);
  }
  if (!S_ISREG(st.st_mode)) {
    return numele_in_mesaj(calef0i) + ": " + tr("nu este un fisier obisnuit");
  }
  lipsa = false;
  const auto in = [&folder](const char* nume, const stare& s) {
    return stare(numele_in_mesaj(folder + "/" + nume) + ": " + s.mesaj);
  };
  descriere desc;
  if (stare s = citeste_descrierea(dat, desc); s.esuata()) {
    return in("table.dat", s);
  }
  double denum = 0.0, pas = 0.0;
  for (stare s : {din_cuvinte(desc.cuvinte, "DENUM", 405.0, 405.0, denum),
                  din_cuvinte(desc.cuvinte, "dMJD", 32.0, 32.0, pas),
                  din_cuvinte(desc.cuvinte, "AU", 1.495e8, 1.497e8, d.au),
                  din_cuvinte(desc.cuvinte, "EMRAT", 81.2, 81.4, d.emrat)}) {
    if (s.esuata()) {
      return in("table.dat", s);
    }
  }
  if (stare s =
          serie_din_asezare(desc.asezare, 2,
                            de_tradus("seria baricentrului Pamant-Luna are asezarea %s %s %s, care "
                                      "nu incape in 1018 numere"),
                            d.baricentrul);
      s.esuata()) {
    return in("table.dat", s);
  }
  if (stare s = serie_din_asezare(
          desc.asezare, 9,
          de_tradus("seria Lunii are asezarea %s %s %s, care nu incape in 1018 numere"), d.luna);
      s.esuata()) {
    return in("table.dat", s);
  }
  if (stare s = serie_din_asezare(
          desc.asezare, 10,
          de_tradus("seria Soarelui are asezarea %s %s %s, care nu incape in 1018 numere"),
          d.soare);
      s.esuata()) {
    return in("table.dat", s);
  }
  std::vector<rand_ism> randuri;
  if (desc.randuri == 0 || desc.randuri > 100000) {
    return in("table.dat", trf("are %s randuri", {std::to_string(desc.randuri)}));
  }
  if (stare s = citeste_randurile(f0, desc.randuri, randuri); s.esuata()) {
    return in("table.f0", s);
  }
  for (std::size_t k = 1; k < randuri.size(); ++k) {
    if (randuri[k].mjd != randuri[0].mjd + static_cast<double>(k) * pas) {
      return in("table.f0", trf("randul %s incepe la MJD %s, nu la %s (sfarsitul celui dinainte)",
                                {scurt(k), cu_zecimale(randuri[k].mjd, 6),
                                 cu_zecimale(randuri[k - 1].mjd + pas, 6)}));
    }
  }
  d.jdinceput = randuri[0].mjd + jdlamjd;
  d.zile = pas;
  d.inregistrari = randuri.size();
  const double jdsfarsit = d.jdinceput + static_cast<double>(d.inregistrari) * pas;
  if (!(d.jdinceput <= jdprimuljpl && jdsfarsit >= jdsfarsitjpl)) {
    return in("table.f0", trf("acopera JD %s - %s (TDB), nu toti anii 1960-2059 (JD %s - %s)",
                              {cu_zecimale(d.jdinceput, 1), cu_zecimale(jdsfarsit, 1),
                               cu_zecimale(jdprimuljpl, 1), cu_zecimale(jdsfarsitjpl, 1)}));
  }
  if (stare s = citeste_tablourile(f0i.fd, static_cast<std::uint64_t>(st.st_size), randuri,
                                   d.coeficienti);
      s.esuata()) {
    return in("table.f0i", s);
  }
  for (const valoare_publicata& v : verificari) {
    const pozitie_viteza r = relativ(d, v.t, v.c, v.jd);
    const double calculat = (v.x <= 3 ? r.p[v.x - 1] : r.v[v.x - 4]) / d.au;
    if (!(std::fabs(calculat - v.valoare) <= tolerantaverificare)) {
      return stare(numele_in_mesaj(folder) + ": " +
                   trf("da %s in loc de %s, valoarea publicata de JPL (testpo.405: \"%s\")",
                       {cu_zecimale(calculat, 13), cu_zecimale(v.valoare, 13), v.linie}));
    }
  }
  return {};
}

}  // namespace

rezultat<date_jpl> citeste_jpl(const std::string& folder) {
  date_jpl d;
  bool lipsa = false;
  if (stare s = citeste_datele(folder, d, lipsa); s.esuata()) {
    if (lipsa) {
      return stare(trf("nu pot citi efemerida JPL DE405: %s", {s.mesaj}) + "\n" +
                   tr("Instalati pachetul casacore-data-jpl-de405, dati folderul ei cu --jpl "
                      "FOLDER sau alegeti seriile libnova cu --efemeride elp."));
    }
    return stare(trf("efemerida JPL DE405 nu este cea asteptata: %s", {s.mesaj}) + "\n" +
                 tr("Reinstalati pachetul casacore-data-jpl-de405 sau dati alt folder cu --jpl "
                    "FOLDER; cu --efemeride elp pozitiile vin din seriile libnova."));
  }
  return d;
}

bool cere_jpl(const alegere_efemeride& a, double de, double pana) {
  return !a.elp && pana >= jdprimuljpl && de < jdsfarsitjpl;
}

stare pregateste_jpl(const alegere_efemeride& a, double de, double pana,
                     std::optional<date_jpl>& date) {
  if (date.has_value() || !cere_jpl(a, de, pana)) {
    return {};
  }
  rezultat<date_jpl> r = citeste_jpl(a.folderjpl);
  if (!r.reusit()) {
    return r.eroare;
  }
  date = std::move(*r.valoare);
  return {};
}

}  // namespace tabele
