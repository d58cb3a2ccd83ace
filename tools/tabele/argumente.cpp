/*
 * Turns the command line of eclipsa-tabele into one linie_de_comanda: an action with its filled
 * optiuni, or an error with its message. citeste_argumentele first has getopt_long gather the raw
 * option texts into one array, where a null entry means "not given", and then picks a reader by
 * which entries are set. A reader refuses the options that do not go with its action, converts the
 * texts it needs and stops at the first failure. Failures travel up as a stare carrying its
 * message, an empty one meaning success. limba_ceruta scans the same arguments on its own, and
 * both scans restart getopt's global state before they begin.
 */
#include "tabele/argumente.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "comun/calendar.h"
#include "comun/limba.h"
#include "comun/nume_apropiate.h"
#include "platforma/nume_in_mesaj.h"
#include "tabele/harta.h"
#include "tabele/limite_locului.h"
#include "tabele/linia_tarmului.h"
#include "tabele/timp.h"

namespace tabele {

namespace {

// Codes that index both numeoptiuni and a texte array, so they run from 0 without gaps and
// numaroptiuni stays last as the size. A new option needs a code here, its name at the same
// position in numeoptiuni and a row in optiunile_lungi.
enum cod_optiune : int {
  optlat,
  optlon,
  optinaltime,
  optstart,
  optsfarsit,
  optpas,
  optdir,
  optdeltat,
  optdut1,
  optcauta,
  optpanala,
  optjson,
  optfaraasteptare,
  opteclipsa,
  optlocuri,
  optefemeride,
  optjpl,
  optelemente,
  optmagnitudineminima,
  optdoarcentrale,
  optorizont,
  optdetaliat,
  opttraseu,
  opttraseugeojson,
  optharta,
  optgshhg,
  numaroptiuni,
};

// --limba: chosen before any text is written (limba_ceruta), the last one given.
constexpr int optlimba = 3000;

// In the order of cod_optiune. The size comes from numaroptiuni, so a code added without a name
// still compiles and leaves a null pointer at the end, which the list of string_views in
// optiune_necunoscuta cannot be built from.
constexpr std::array<const char*, numaroptiuni> numeoptiuni = {"--lat",
                                                               "--lon",
                                                               "--inaltime",
                                                               "--start",
                                                               "--sfarsit",
                                                               "--pas",
                                                               "--dir",
                                                               "--deltat",
                                                               "--dut1",
                                                               "--cauta",
                                                               "--pana-la",
                                                               "--json",
                                                               "--fara-asteptare",
                                                               "--eclipsa",
                                                               "--locuri",
                                                               "--efemeride",
                                                               "--jpl",
                                                               "--elemente",
                                                               "--magnitudine-minima",
                                                               "--doar-centrale",
                                                               "--orizont",
                                                               "--detaliat",
                                                               "--traseu",
                                                               "--traseu-geojson",
                                                               "--harta",
                                                               "--gshhg"};

// The text of each option given; "" for one without a value.
using texte = std::array<const char*, numaroptiuni>;

// "lipseste optiunea --X" for the first of the two options not given.
stare lipseste_una(const texte& t, cod_optiune a, cod_optiune b) {
  // Tried in the order passed, so when both are missing the message names `a` alone.
  for (const cod_optiune o : {a, b}) {
    if (t[o] == nullptr) {
      return trf("lipseste optiunea %s", {numeoptiuni[o]});
    }
  }
  // An empty stare is success; callers ask esuata() and hand a failure on unchanged.
  return {};
}

// Pairs a message with the error action and default options, so a caller gets no half-read values
// along with an error.
linie_de_comanda eroare(std::string mesaj) { return {actiune::eroare, {}, std::move(mesaj)}; }

// The whole text must be one finite number. A null or empty text gives nullopt, as does trailing
// text, so "12abc" and "12 " are refused, while the forms strtod itself takes, such as "1e3" or
// leading spaces, pass.
std::optional<double> citeste_numarul(const char* text) {
  if (text == nullptr || *text == '\0') {
    return std::nullopt;
  }
  // strtod sets errno on a range error but does not clear it on success; a value left by an
  // earlier call would make a good number look bad.
  errno = 0;
  char* sfarsit = nullptr;
  const double valoare = std::strtod(text, &sfarsit);
  // Three different failures: "1e999" sets errno, "12abc" leaves `sfarsit` on the 'a' (and "abc"
  // leaves it at the very start), while "inf" and "nan" parse without complaint and are stopped
  // only by isfinite.
  if (errno != 0 || *sfarsit != '\0' || !std::isfinite(valoare)) {
    return std::nullopt;
  }
  return valoare;
}

// The hint for a number written with a decimal comma ("42,34"), when the
// point makes it one; "" otherwise. `aratat` is the text as the user gave it.
std::string sfat_pentru_virgula(const char* arg, const char* aratat) {
  // Works on a copy, with every comma made a point and the result tried as a number. "42,34"
  // becomes "42.34" and earns the hint; "1,234,5" becomes "1.234.5", which is still no number, so
  // nothing is suggested.
  std::string cu_punct = arg;
  if (cu_punct.find(',') == std::string::npos) {
    return {};
  }
  for (char& c : cu_punct) {
    c = c == ',' ? '.' : c;
  }
  // Without this test the hint would also be offered for texts that the point does not repair.
  if (!citeste_numarul(cu_punct.c_str())) {
    return {};
  }
  // The suggestion is built from what the user typed, not from the part tested: for "3,70W" the
  // number tested is "3.70" but the hint shows "3.70W", which can be given as it stands.
  std::string sugerat = aratat;
  for (char& c : sugerat) {
    c = c == ',' ? '.' : c;
  }
  return "\n" + trf("folositi punctul zecimal: %s", {sugerat});
}

// `arg` as a number from `minim` to `maxim`, into `v`; otherwise why not:
// "<nume> nu este un numar: ..." or "<nume> trebuie sa fie <interval>: ...",
// quoting `aratat` (the text given, when `arg` is a part of it).
stare numar_in_interval(const char* arg, const char* nume, double minim, double maxim,
                        const char* interval, double& v, const char* aratat = nullptr) {
  // Without a separate text to quote, the argument itself is quoted.
  aratat = aratat != nullptr ? aratat : arg;
  const auto x = citeste_numarul(arg);
  if (!x) {
    return trf("%s nu este un numar: %s", {tr(nume), aratat}) + sfat_pentru_virgula(arg, aratat);
  }
  // Both ends are allowed. NaN would slip through these comparisons, but citeste_numarul has
  // already refused it.
  if (*x < minim || *x > maxim) {
    return trf("%s trebuie sa fie %s: %s", {tr(nume), tr(interval), aratat});
  }
  // Written only on success, so a refused text leaves the caller's default in place.
  v = *x;
  return {};
}

// Takes the name, the bounds and the words for the interval from one limita, so that the check and
// its message agree.
stare numar_in_limita(const char* arg, const limita& l, double& v) {
  return numar_in_interval(arg, l.nume, l.minim, l.maxim, l.interval, v);
}

// --lat or --lon, signed or with the hemisphere's letter after it
// ("42.34N", "3.70W" = -3.70; either case). `litere` is "NS" or "EW", the
// positive one first; the other axis's letters, or a sign with a letter,
// are errors.
stare citeste_coordonata(const char* arg, const limita& l, std::string_view litere, double& v) {
  // "3.70w" goes through as follows: the last character becomes 'W', it belongs to "EW", the
  // number left is "3.70", x is 3.7, and since 'W' is litere[1] the result is -3.7. A lone "N"
  // leaves an empty number, which is refused as not being one.
  std::string numar = arg;
  // back() on an empty string is undefined, hence the separate case. The cast to unsigned char is
  // needed because toupper is undefined for negative values, which a byte of non-ASCII text can
  // have where char is signed.
  const char ultima =
      numar.empty() ? '\0'
                    : static_cast<char>(std::toupper(static_cast<unsigned char>(numar.back())));
  // No hemisphere letter at the end: a plain signed number, read by the ordinary path with its own
  // errors.
  if (ultima == '\0' || std::string_view("NSEW").find(ultima) == std::string_view::npos) {
    return numar_in_limita(arg, l, v);
  }
  // The letter is a hemisphere's, but of the other axis, as in --lat 42E. The second line of the
  // message says which option takes which letters.
  if (litere.find(ultima) == std::string_view::npos) {
    return trf("%s se da cu %s sau %s, nu cu %s: %s",
               {tr(l.nume), litere.substr(0, 1), litere.substr(1, 1), std::string(1, ultima),
                arg}) +
           "\n" +
           (litere == "NS" ? tr("la --lat se dau N sau S; E si W sunt pentru --lon")
                           : tr("la --lon se dau E sau W; N si S sunt pentru --lat"));
  }
  numar.pop_back();
  // Refused because two signs have no clear meaning: "-3.70W" could be read as 3.70 west or as
  // 3.70 east.
  if (!numar.empty() && (numar.front() == '-' || numar.front() == '+')) {
    return trf("%s are si semn, si litera %s: %s", {tr(l.nume), std::string(1, ultima), arg}) +
           "\n" +
           trf("dati fie numarul cu semn, fie numarul fara semn urmat de %s sau %s",
               {litere.substr(0, 1), litere.substr(1, 1)});
  }
  // The bounds are tested on the number before the letter's sign is applied, which fits a range
  // symmetric about 0, as the help text gives for both axes. Passing `arg` last makes an error
  // quote "200W" and not just "200".
  double x = 0.0;
  if (stare m = numar_in_interval(numar.c_str(), l.nume, l.minim, l.maxim, l.interval, x, arg);
      m.esuata()) {
    return m;
  }
  v = ultima == litere[1] ? 0.0 - x : x;  // 0S is 0, not -0
  return {};
}

// The long options for getopt_long, used by both scans so that they split the arguments alike.
// Codes are shifted by 1000 to stay clear of the character values getopt returns ('h', 'j', ':' or
// '?'): --lon comes back as 1001 and is unshifted to 1. --json and --detaliat return their short
// letters, so both spellings take one path. The row of zeros ends the table, as getopt_long
// requires.
const option* optiunile_lungi() {
  static const option lungi[] = {
      {"lat", required_argument, nullptr, 1000 + optlat},
      {"lon", required_argument, nullptr, 1000 + optlon},
      {"inaltime", required_argument, nullptr, 1000 + optinaltime},
      {"start", required_argument, nullptr, 1000 + optstart},
      {"sfarsit", required_argument, nullptr, 1000 + optsfarsit},
      {"pas", required_argument, nullptr, 1000 + optpas},
      {"dir", required_argument, nullptr, 1000 + optdir},
      {"deltat", required_argument, nullptr, 1000 + optdeltat},
      {"dut1", required_argument, nullptr, 1000 + optdut1},
      {"cauta", required_argument, nullptr, 1000 + optcauta},
      {"pana-la", required_argument, nullptr, 1000 + optpanala},
      {"json", no_argument, nullptr, 'j'},
      {"detaliat", no_argument, nullptr, 'd'},
      {"fara-asteptare", no_argument, nullptr, 1000 + optfaraasteptare},
      {"eclipsa", required_argument, nullptr, 1000 + opteclipsa},
      {"locuri", required_argument, nullptr, 1000 + optlocuri},
      {"elemente", required_argument, nullptr, 1000 + optelemente},
      {"magnitudine-minima", required_argument, nullptr, 1000 + optmagnitudineminima},
      {"doar-centrale", no_argument, nullptr, 1000 + optdoarcentrale},
      {"orizont", required_argument, nullptr, 1000 + optorizont},
      {"traseu", no_argument, nullptr, 1000 + opttraseu},
      {"traseu-geojson", required_argument, nullptr, 1000 + opttraseugeojson},
      {"harta", required_argument, nullptr, 1000 + optharta},
      {"gshhg", required_argument, nullptr, 1000 + optgshhg},
      {"efemeride", required_argument, nullptr, 1000 + optefemeride},
      {"jpl", required_argument, nullptr, 1000 + optjpl},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {"limba", required_argument, nullptr, optlimba},
      {nullptr, 0, nullptr, 0},
  };
  return lungi;
}

// The error for a long option not taken: an abbreviation of several
// options names them; another, the nearest name when there is one near.
linie_de_comanda optiune_necunoscuta(std::string_view arg) {
  // Only the name is compared, so "--lta=42" is looked up as "--lta"; without an '=' the whole
  // argument is kept.
  const std::string_view nume = arg.substr(0, arg.find('='));
  std::vector<std::string_view> toate(numeoptiuni.begin(), numeoptiuni.end());
  // These three have no cod_optiune, so numeoptiuni lacks them and they are added by hand.
  toate.insert(toate.end(), {"--help", "--version", "--limba"});
  std::string potrivite;
  // A bare "--", left for example from "--=x", is the beginning of every name and would list them
  // all as candidates.
  if (nume.size() > 2) {
    for (const std::string_view o : care_incep_cu(nume, toate)) {
      potrivite += std::string(potrivite.empty() ? "" : ", ") + std::string(o);
    }
  }
  // The names are joined with ", ", so a comma means at least two of them matched. A single match
  // or none goes on to the suggestion by likeness.
  if (potrivite.find(',') != std::string::npos) {
    return eroare(trf("optiunea %s este ambigua: poate fi %s", {nume, potrivite}) + "\n" +
                  tr("Scrieti numele intreg al optiunii (eclipsa-tabele --help le da pe toate)."));
  }
  const std::vector<std::string_view> aproape = numele_apropiate(nume, toate);
  std::string mesaj = trf("optiune necunoscuta: %s", {nume});
  // The suggestion is optional; when no name is near, the message stays with the unknown option
  // alone.
  if (!aproape.empty()) {
    mesaj += "\n" + trf("Poate ati vrut %s? Optiunile, cu exemple: eclipsa-tabele --help",
                        {aproape.front()});
  }
  return eroare(mesaj);
}

// The getopt loop: every option's text into `t`, or the error, or help or
// version at once.
std::optional<linie_de_comanda> aduna_optiunile(int argc, char** argv, texte& t) {
  optind = 0;  // restart the scan (GNU)
  opterr = 0;  // the messages below replace getopt's
  for (;;) {
    // The leading ':' makes getopt_long return ':' for a missing value and keep '?' for the other
    // errors, which is how the two messages below are told apart. GNU getopt also moves plain
    // arguments behind the options, so options after them are still read.
    const int c = getopt_long(argc, argv, ":hVjd", optiunile_lungi(), nullptr);
    if (c == -1) {
      break;
    }
    // Already used by limba_ceruta. It is skipped before the duplicate check, so --limba may be
    // repeated, and before the subtraction below, which would turn 3000 into the meaningless code
    // 2000.
    if (c == optlimba) {
      continue;
    }
    // Returned on the spot: what follows -h is not examined, while an error standing before it is
    // reported instead.
    if (c == 'h' || c == 'V') {
      return linie_de_comanda{c == 'h' ? actiune::ajutor : actiune::versiune, {}, {}};
    }
    if (c == ':') {
      // A value can be missing only when the option is the last argument, and getopt has then
      // stepped past it, so argv[optind - 1] is the option as typed.
      return eroare(trf("optiunea %s cere o valoare", {argv[optind - 1]}));
    }
    // Back to an index into `t`. An error's '?' is 63 and becomes -937, so the range test below
    // catches it without a case of its own.
    const int cod = c == 'j' ? optjson : c == 'd' ? optdetaliat : c - 1000;
    if (cod < 0 || cod >= numaroptiuni) {
      // optopt is the option's own code for a long one given a value it
      // does not take, the letter for an unknown short one.
      const std::string_view arg = argv[optind - 1];
      // "--json=x" arrives here with optopt set to 'j' and an argument that begins with "--"; the
      // text after '=' is cut off for the message.
      if (optopt != 0 && arg.starts_with("--")) {
        return eroare(trf("optiunea %s nu primeste o valoare", {arg.substr(0, arg.find('='))}));
      }
      // For a short option the letter comes from optopt, because in a group such as -jx the
      // argument holds good letters too. An unknown or ambiguous long option leaves optopt at 0
      // and gets the search for similar names.
      return optopt != 0 ? eroare(trf("optiune necunoscuta: %s",
                                      {std::string("-") + static_cast<char>(optopt)}))
                         : optiune_necunoscuta(argv[optind - 1]);
    }
    // -j and --json share one entry, so giving both counts as twice.
    if (t[cod] != nullptr) {
      return eroare(trf("optiunea %s este data de doua ori", {numeoptiuni[cod]}));
    }
    // The texts point into argv and are not copied. An option without a value gets "", which is
    // non-null and so reads as given; "--dir=" gives the same "", which is why readers of folders
    // and files test for an empty text themselves.
    t[cod] = optarg != nullptr ? optarg : "";
  }
  // Whatever remains after the options is a plain argument, and this program takes none; the first
  // is named.
  if (optind < argc) {
    return eroare(trf("argument neasteptat: %s", {argv[optind]}));
  }
  // Nothing to report: the caller goes on with the texts in `t`.
  return std::nullopt;
}

// Needs both --lat and --lon; with --inaltime alone the error names --lat. The height is optional
// and obs.inaltime keeps its default without it. On failure `obs` may be partly filled, so callers
// drop it with the error.
stare citeste_locul(const texte& t, observator& obs) {
  if (stare m = lipseste_una(t, optlat, optlon); m.esuata()) {
    return m;
  }
  if (stare m = citeste_coordonata(t[optlat], limitalatitudinii, "NS", obs.lat); m.esuata()) {
    return m;
  }
  if (stare m = citeste_coordonata(t[optlon], limitalongitudinii, "EW", obs.lon); m.esuata()) {
    return m;
  }
  if (t[optinaltime] != nullptr) {
    return numar_in_limita(t[optinaltime], limitainaltimii, obs.inaltime);
  }
  return {};
}

// Reads either a fixed TT - UT or a DUT1, not both. With neither option `s` keeps its defaults.
stare citeste_scara(const texte& t, scara_de_timp& s) {
  if (t[optdeltat] != nullptr && t[optdut1] != nullptr) {
    return tr("--deltat si --dut1 nu merg impreuna: cu --deltat momentele sunt UT1");
  }
  if (t[optdeltat] != nullptr) {
    const auto dt = citeste_numarul(t[optdeltat]);
    // The empty optional is tested first, since *dt may not be read without a value. Exactly
    // 100000 and -100000 are accepted.
    if (!dt || std::fabs(*dt) > 100000.0) {
      return trf("Delta T trebuie sa fie un numar de secunde intre -100000 si 100000: %s",
                 {t[optdeltat]});
    }
    // The flag records that a value was given, so --deltat 0 stays distinct from no --deltat at
    // all.
    s.deltatfix = true;
    s.deltat = *dt;
  }
  if (t[optdut1] != nullptr) {
    // numar_in_interval calls tr on the name and the interval itself, so the words are passed
    // through de_tradus and not tr.
    return numar_in_interval(t[optdut1], "DUT1", -dut1maxim, dut1maxim,
                             de_tradus("un numar de secunde intre -0.9 si 0.9"), s.dut1);
  }
  return {};
}

// Sets the defaults first, a step of one second counted in ticks and the current folder, then
// replaces them with what was given. It must run before citeste_intervalul, whose size check
// depends on the step.
stare citeste_pasul_si_folderul(const texte& t, cerere_tabele& c) {
  c.pas = tickuripesecunda;
  c.dir = ".";
  if (t[optpas] != nullptr) {
    const auto pas = citeste_pasul(t[optpas]);
    if (!pas) {
      return trf(
          "pasul trebuie sa fie un numar de secunde mai mare ca 0, cu cel mult 4 "
          "zecimale: %s",
          {t[optpas]});
    }
    c.pas = *pas;
  }
  if (t[optdir] != nullptr) {
    // An empty folder is refused and not taken as the default ".", so a --dir with an empty value
    // does not write somewhere the user did not name.
    if (*t[optdir] == '\0') {
      return tr("folderul dat cu --dir este gol");
    }
    c.dir = t[optdir];
  }
  return {};
}

// --efemeride has to be read before --jpl, because a folder for the JPL table is refused once
// `a.elp` is set, whatever the order on the command line.
stare citeste_efemeridele(const texte& t, alegere_efemeride& a) {
  if (t[optefemeride] != nullptr) {
    const std::string_view v = t[optefemeride];
    if (v != "jpl" && v != "elp") {
      return trf("efemeridele trebuie sa fie jpl sau elp: %s", {t[optefemeride]});
    }
    // Only two words get past the test above, so anything that is not "elp" is "jpl".
    a.elp = v == "elp";
  }
  if (t[optjpl] != nullptr) {
    if (a.elp) {
      return tr("--jpl merge doar cu efemeridele JPL, nu cu --efemeride elp");
    }
    if (*t[optjpl] == '\0') {
      return tr("folderul dat cu --jpl este gol");
    }
    a.folderjpl = t[optjpl];
  }
  return {};
}

// Starts with its own space because callers add it straight after a message. The years come from
// anminim and anmaxim, so the text follows the limits.
std::string formatul_datei() {
  return trf(" (se asteapta \"AAAA-LL-ZZ HH:MM[:SS[.ssss]]\", UTC, anii %s-%s)",
             {std::to_string(anminim), std::to_string(anmaxim)});
}

// When `text` begins with a date of the right form whose day its month does
// not have (2026-02-30), the words that say so; "" otherwise.
std::string ziua_inexistenta(const char* text) {
  // Explains a refused date such as 2026-02-30: the year 2026, month 2 and day 30 are read by
  // position, February 2026 has 28 days, and 30 exceeds that. Only the first ten characters
  // matter, so a time after the date does no harm. It is called once a date has already been
  // refused, to add the reason when this is it.
  const std::string_view t = text != nullptr ? text : "";
  // Reads `n` digits from position `de`, or gives -1 at a character that is not a digit or past
  // the end, so a text that is too short needs no check before the call.
  const auto cifre = [&t](std::size_t de, std::size_t n) {
    int v = 0;
    for (std::size_t i = de; i < de + n; ++i) {
      if (i >= t.size() || t[i] < '0' || t[i] > '9') {
        return -1;
      }
      v = v * 10 + (t[i] - '0');
    }
    return v;
  };
  const int an = cifre(0, 4), luna = cifre(5, 2), zi = cifre(8, 2);
  // The length is tested before t[4] and t[7] are read. The -1 of a failed month or day is caught
  // by the tests against 1.
  if (t.size() < 10 || t[4] != '-' || t[7] != '-' || an < 0 || luna < 1 || luna > 12 || zi < 1) {
    return {};
  }
  // The month's length is the distance from its first day to the first of the next month, so leap
  // years are left to zile_din_data. December takes January of the following year: for 2026-12 it
  // is 2027-01-01 less 2026-12-01, 31 days.
  const long long zile = zile_din_data(luna == 12 ? an + 1 : an, luna == 12 ? 1 : luna + 1, 1) -
                         zile_din_data(an, luna, 1);
  // The day exists, so the date was refused for another reason and nothing is added here.
  if (zi <= zile) {
    return {};
  }
  return trf("; ziua nu exista: luna %s a anului %s are %s de zile",
             {t.substr(5, 2), t.substr(0, 4), std::to_string(zile)});
}

// Counts the records from the start, the end and the step, so all three must already be in `c`. A
// table of exactly inregistrarimaxime passes. The message also works out a step that would fit, so
// the user need not guess one.
stare verifica_marimea(const cerere_tabele& c) {
  if (numar_de_inregistrari(c) > inregistrarimaxime) {
    return trf("tabelul ar avea %s de inregistrari, peste limita de %s",
               {std::to_string(numar_de_inregistrari(c)), std::to_string(inregistrarimaxime)}) +
           "\n" +
           trf("Cu --pas %s sau mai mare ar incapea; sau scurtati intervalul dintre --start si "
               "--sfarsit.",
               {pasul_care_incape(c, inregistrarimaxime)});
  }
  return {};
}

// --start and --sfarsit of a table written for a span.
stare citeste_intervalul(const texte& t, cerere_tabele& c) {
  // Both ends are required here, unlike with --cauta, where each is optional.
  if (stare m = lipseste_una(t, optstart, optsfarsit); m.esuata()) {
    return m;
  }
  const auto start = citeste_momentul(t[optstart]);
  if (!start) {
    // Three parts are joined: the text refused, the day missing from its month if that is the
    // cause, and the format expected.
    return trf("data de inceput nu este valida: %s", {t[optstart]}) +
           ziua_inexistenta(t[optstart]) + formatul_datei();
  }
  const auto sfarsit = citeste_momentul(t[optsfarsit]);
  if (!sfarsit) {
    return trf("data de sfarsit nu este valida: %s", {t[optsfarsit]}) +
           ziua_inexistenta(t[optsfarsit]) + formatul_datei();
  }
  // Equal ends are allowed and give a table of a single moment.
  if (*sfarsit < *start) {
    return trf("sfarsitul (%s) este inaintea inceputului (%s)", {t[optsfarsit], t[optstart]});
  }
  c.start = *start;
  c.sfarsit = *sfarsit;
  // Relies on c.pas having been set by citeste_pasul_si_folderul; citeste_argumentele calls that
  // one first.
  return verifica_marimea(c);
}

// --start or --sfarsit with --cauta: an instant or a time of day.
stare citeste_capatul(const char* text, const char* nume, std::optional<capat>& c) {
  // Not given is no error: the optional stays empty.
  if (text == nullptr) {
    return {};
  }
  // The flag in capat keeps the two kinds apart: true for a time of day, such as 09:30, and false
  // for a full moment with its date.
  if (const auto ora = citeste_ora(text)) {
    c = capat{*ora, true};
  } else if (const auto moment = citeste_momentul(text)) {
    c = capat{*moment, false};
  } else {
    return trf("%s nu este valid: %s (se asteapta o ora \"HH:MM[:SS[.ssss]]\" sau un moment%s)",
               {tr(nume), text, formatul_datei()});
  }
  return {};
}

// --orizont: the horizon of sunrise, sunset and what is seen.
stare citeste_orizontul(const texte& t, optiuni& o) {
  if (t[optorizont] == nullptr) {
    return {};
  }
  const std::string_view v = t[optorizont];
  if (v != "aparent" && v != "geometric") {
    return trf("orizontul trebuie sa fie aparent sau geometric: %s", {t[optorizont]}) + "\n" +
           tr("dati --orizont aparent (implicit, cu refractia) sau --orizont geometric (fara "
              "atmosfera)");
  }
  // Any other word was refused above, so what is not "geometric" is "aparent".
  o.orizont = v == "geometric" ? regula_orizont::geometric : regula_orizont::aparent;
  return {};
}

// --magnitudine-minima and --doar-centrale: which of the eclipses seen count.
stare citeste_filtrele(const texte& t, optiuni& o) {
  // An option without a value is stored as "", so being non-null is the whole test.
  o.doarcentrale = t[optdoarcentrale] != nullptr;
  if (t[optmagnitudineminima] == nullptr) {
    return {};
  }
  const auto m = citeste_numarul(t[optmagnitudineminima]);
  // 0 and 1.2 are both accepted. These bounds are also written out in the message and in the help
  // text, and have to change together.
  if (!m || *m < 0.0 || *m > 1.2) {
    return trf("--magnitudine-minima trebuie sa fie un numar intre 0 si 1.2: %s",
               {t[optmagnitudineminima]});
  }
  o.magnitudineminima = *m;
  return {};
}

// Reads the options of a search, for one place, for the places of a file or for the whole Earth.
// t[optcauta] must be non-null, which citeste_argumentele sees to before any call. The start is
// read first because the end is compared with it.
stare citeste_cautarea(const texte& t, optiuni& o) {
  const auto de = citeste_data(t[optcauta]);
  if (!de) {
    return trf("data de la --cauta nu este valida: %s", {t[optcauta]}) +
           ziua_inexistenta(t[optcauta]) +
           trf(" (se asteapta \"AAAA-LL-ZZ\" sau un moment, anii %s-%s)",
               {std::to_string(anminim), std::to_string(anmaxim)});
  }
  o.cautade = *de;
  if (stare m = citeste_orizontul(t, o); m.esuata()) {
    return m;
  }
  if (stare m = citeste_filtrele(t, o); m.esuata()) {
    return m;
  }
  if (t[optpanala] != nullptr) {
    o.panala = citeste_data(t[optpanala]);
    // Ten characters mean a date without a time. 2027-08-02 gives its first tick, and adding a day
    // less one tick reaches the last tick of that day, without touching August 3.
    if (o.panala && std::string_view(t[optpanala]).size() == 10) {
      *o.panala += tickuripezi - 1;  // a date alone: to the end of that day
    }
    // Compared after the end was stretched, so --cauta "2027-08-02 10:00" with --pana-la
    // 2027-08-02 is a valid search of the rest of that day.
    if (!o.panala || *o.panala < o.cautade) {
      return trf("data de la --pana-la nu este valida sau este inaintea celei de la --cauta: %s",
                 {t[optpanala]});
    }
  }
  // In a search these two choose the part of the day written to the tables, and without --dir no
  // table is written for them to act on.
  if ((t[optstart] != nullptr || t[optsfarsit] != nullptr) && t[optdir] == nullptr) {
    return tr("--start si --sfarsit cu --cauta aleg partea din zi a tabelelor scrise cu --dir");
  }
  if (stare m = citeste_capatul(t[optstart], de_tradus("inceputul"), o.start); m.esuata()) {
    return m;
  }
  return citeste_capatul(t[optsfarsit], de_tradus("sfarsitul"), o.sfarsit);
}

// The name of the first of `optiunile` given, or nullptr.
const char* prima_data(const texte& t, std::initializer_list<cod_optiune> optiunile) {
  // The order of the list decides which option the message names when several are wrong, not their
  // order on the command line.
  for (const cod_optiune c : optiunile) {
    if (t[c] != nullptr) {
      return numeoptiuni[c];
    }
  }
  // nullptr lets callers write the call inside an if: no forbidden option given, no error.
  return nullptr;
}

// The day of --eclipsa into o.ziuaeclipsei.
stare citeste_ziua_eclipsei(const texte& t, optiuni& o) {
  // citeste_data also takes a date followed by a time, as --cauta allows, so the length of ten is
  // what holds --eclipsa to a bare day.
  const auto zi = citeste_data(t[opteclipsa]);
  if (!zi || std::string_view(t[opteclipsa]).size() != 10) {
    return trf("data de la --eclipsa nu este valida: %s", {t[opteclipsa]}) +
           ziua_inexistenta(t[opteclipsa]) +
           trf(" (se asteapta \"AAAA-LL-ZZ\", anii %s-%s)",
               {std::to_string(anminim), std::to_string(anmaxim)});
  }
  o.ziuaeclipsei = *zi;
  return {};
}

// The time scale's and the ephemerides' options, which every action takes.
stare citeste_scara_si_efemeridele(const texte& t, optiuni& o) {
  // The results go into o.tabele even for actions that write no tables; its scale and ephemeris
  // fields serve them all.
  if (stare m = citeste_scara(t, o.tabele.scara); m.esuata()) {
    return m;
  }
  return citeste_efemeridele(t, o.tabele.efemeride);
}

// --eclipsa DATA --locuri FISIER, with -j and the time scale's options.
linie_de_comanda citeste_locurile_cerute(const texte& t) {
  // Also reached with just one of the two options, so that the message can say which is missing.
  if (t[opteclipsa] == nullptr || t[optlocuri] == nullptr) {
    return eroare(t[opteclipsa] == nullptr ? tr("--locuri merge doar cu --eclipsa DATA")
                                           : tr("--eclipsa cere --locuri FISIER (sau - pentru "
                                                "intrarea standard)"));
  }
  // --orizont is left out of this list because it is read below. --elemente, --harta, --gshhg and
  // the path options need no mention: citeste_argumentele has dealt with them before this call.
  if (const char* alta = prima_data(
          t, {optlat, optlon, optinaltime, optstart, optsfarsit, optpas, optdir, optcauta,
              optpanala, optfaraasteptare, optmagnitudineminima, optdoarcentrale, optdetaliat})) {
    return eroare(
        trf("%s nu merge cu --eclipsa: locurile sunt in fisierul dat cu --locuri", {alta}));
  }
  optiuni o;
  if (stare m = citeste_ziua_eclipsei(t, o); m.esuata()) {
    return eroare(std::move(m.mesaj));
  }
  // A "-" is not empty and passes through as the name that stands for standard input.
  if (*t[optlocuri] == '\0') {
    return eroare(tr("fisierul dat cu --locuri este gol"));
  }
  o.fisierlocuri = t[optlocuri];
  o.json = t[optjson] != nullptr;
  if (stare m = citeste_scara_si_efemeridele(t, o); m.esuata()) {
    return eroare(m.mesaj);
  }
  if (stare m = citeste_orizontul(t, o); m.esuata()) {
    return eroare(m.mesaj);
  }
  return {actiune::locuri, o, {}};
}

// --cauta DATA [--pana-la DATA] --locuri FISIER: the search for every place
// of the file, with -j, the time scale's and the ephemerides' options.
linie_de_comanda citeste_cautarea_locurilor(const texte& t) {
  // The place comes from the file, so the options that describe one place or the tables written
  // for it are refused.
  if (const char* alta = prima_data(t, {optlat, optlon, optinaltime, optstart, optsfarsit, optpas,
                                        optdir, optfaraasteptare})) {
    return eroare(
        trf("%s nu merge cu --cauta si --locuri: locurile sunt in fisier, iar tabelele "
            "se scriu pentru un singur loc",
            {alta}));
  }
  optiuni o;
  o.cauta = true;
  o.json = t[optjson] != nullptr;
  o.detaliat = t[optdetaliat] != nullptr;
  if (*t[optlocuri] == '\0') {
    return eroare(tr("fisierul dat cu --locuri este gol"));
  }
  o.fisierlocuri = t[optlocuri];
  if (stare m = citeste_scara_si_efemeridele(t, o); m.esuata()) {
    return eroare(m.mesaj);
  }
  // --start, --sfarsit and --dir were refused above, so here citeste_cautarea reads only the
  // dates, the horizon and the filters. t[optcauta] is set: --locuri without it was sent to
  // citeste_locurile_cerute.
  if (stare m = citeste_cautarea(t, o); m.esuata()) {
    return eroare(m.mesaj);
  }
  return {actiune::cauta, o, {}};
}

// --elemente DATA: the day alone, with the time scale's and the ephemeris's
// options and -j.
linie_de_comanda citeste_elementele(const texte& t) {
  // --harta, --traseu and --traseu-geojson are missing from this list because citeste_argumentele
  // refuses them with --elemente before calling.
  if (const char* alta =
          prima_data(t, {optlat, optlon, optinaltime, optstart, optsfarsit, optpas, optdir,
                         optcauta, optpanala, optfaraasteptare, opteclipsa, optlocuri,
                         optmagnitudineminima, optdoarcentrale, optorizont, optdetaliat})) {
    return eroare(trf("--elemente nu merge cu %s", {alta}));
  }
  const auto zi = citeste_data(t[optelemente]);
  // As with --eclipsa, a date followed by a time is refused by its length.
  if (!zi || std::string_view(t[optelemente]).size() != 10) {
    return eroare(trf("data de la --elemente nu este valida: %s", {t[optelemente]}) +
                  ziua_inexistenta(t[optelemente]) +
                  trf(" (se asteapta ziua maximului eclipsei, \"AAAA-LL-ZZ\", anii %s-%s)",
                      {std::to_string(anminim), std::to_string(anmaxim)}));
  }
  optiuni o;
  o.ziuaelementelor = *zi;
  o.json = t[optjson] != nullptr;
  if (stare m = citeste_scara_si_efemeridele(t, o); m.esuata()) {
    return eroare(m.mesaj);
  }
  return {actiune::elemente, o, {}};
}

// --eclipsa DATA with --traseu and/or --traseu-geojson FISIER: the path
// of that day's eclipse, with -j (the table), a place (the GeoJSON's), the
// time scale's and the ephemeris's options.
linie_de_comanda citeste_traseul(const texte& t) {
  // The option named in the messages; with both given it is --traseu.
  const char* cerut = t[opttraseu] != nullptr ? "--traseu" : "--traseu-geojson";
  if (t[opteclipsa] == nullptr) {
    return eroare(
        trf("%s cere --eclipsa DATA, ziua maximului eclipsei", {cerut}) + "\n" +
        trf("De exemplu: %s", {std::string("eclipsa-tabele --eclipsa 2024-04-08 ") + cerut +
                               (t[opttraseu] != nullptr ? "" : " traseu.geojson")}));
  }
  if (const char* alta = prima_data(
          t, {optstart, optsfarsit, optpas, optdir, optcauta, optpanala, optfaraasteptare,
              optlocuri, optmagnitudineminima, optdoarcentrale, optorizont})) {
    return eroare(trf("%s nu merge cu %s", {alta, cerut}));
  }
  optiuni o;
  if (stare m = citeste_ziua_eclipsei(t, o); m.esuata()) {
    return eroare(std::move(m.mesaj));
  }
  o.traseu = t[opttraseu] != nullptr;
  o.json = t[optjson] != nullptr;
  // -j changes the format of the table that --traseu prints, so it has no meaning when only the
  // GeoJSON file is asked for.
  if (o.json && !o.traseu) {
    return eroare(tr("--json merge cu --traseu (tabelul); GeoJSON-ul este deja JSON"));
  }
  if (t[opttraseugeojson] != nullptr) {
    // Refusing an empty name here lets the empty() test below mean simply that --traseu-geojson
    // was not given.
    if (*t[opttraseugeojson] == '\0') {
      return eroare(tr("fisierul dat cu --traseu-geojson este gol"));
    }
    o.fisiergeojson = t[opttraseugeojson];
  }
  const bool loc = t[optlat] != nullptr || t[optlon] != nullptr || t[optinaltime] != nullptr;
  // The place is only marked in the GeoJSON file, so without that file it would be dropped in
  // silence. The message names the first one given of --lat, --lon and --inaltime.
  if (loc && o.fisiergeojson.empty()) {
    return eroare(trf("%s nu merge cu --traseu singur", {t[optlat] != nullptr   ? "--lat"
                                                         : t[optlon] != nullptr ? "--lon"
                                                                                : "--inaltime"}) +
                  "\n" + tr("Locul se marcheaza in --traseu-geojson FISIER."));
  }
  if (loc) {
    // Any one of the three options leads here, and citeste_locul then insists on both coordinates.
    if (stare m = citeste_locul(t, o.tabele.obs); m.esuata()) {
      return eroare(m.mesaj);
    }
    o.culoc = true;
  }
  if (stare m = citeste_scara_si_efemeridele(t, o); m.esuata()) {
    return eroare(m.mesaj);
  }
  return {actiune::traseu, o, {}};
}

// --eclipsa DATA --harta FISIER [--lat --lon]: the map of that day's
// eclipse, the place marked, with the time scale's and the ephemeris's
// options and --gshhg (the horizon is the default one: --orizont is refused).
linie_de_comanda citeste_harta(const texte& t) {
  if (t[opteclipsa] == nullptr) {
    return eroare(trf("%s cere --eclipsa DATA, ziua maximului eclipsei", {"--harta"}) + "\n" +
                  trf("De exemplu: %s", {"eclipsa-tabele --eclipsa 2026-08-12 --harta harta.png"}));
  }
  // -j and -d are refused here too, since the result is a picture and not a list.
  if (const char* alta =
          prima_data(t, {optstart, optsfarsit, optpas, optdir, optcauta, optpanala,
                         optfaraasteptare, optlocuri, optmagnitudineminima, optdoarcentrale,
                         optjson, opttraseu, opttraseugeojson, optorizont, optdetaliat})) {
    return eroare(trf("%s nu merge cu %s", {alta, "--harta"}));
  }
  optiuni o;
  if (stare m = citeste_ziua_eclipsei(t, o); m.esuata()) {
    return eroare(std::move(m.mesaj));
  }
  o.fisierharta = t[optharta];
  // The format is chosen by the file's extension alone, so a name without a known one is refused
  // now, before any eclipse is computed.
  if (!formatul_hartii(o.fisierharta)) {
    return eroare(trf("harta se scrie ca PNG, SVG sau PDF, dupa extensia fisierului: %s",
                      {numele_in_mesaj(o.fisierharta)}) +
                  "\n" + tr("Dati un nume terminat in .png, .svg sau .pdf."));
  }
  // The default folder is set first and replaced only by a non-empty --gshhg.
  o.dosargshhg = dosar_gshhg_implicit;
  if (t[optgshhg] != nullptr) {
    if (*t[optgshhg] == '\0') {
      return eroare(tr("folderul dat cu --gshhg este gol"));
    }
    o.dosargshhg = t[optgshhg];
  }
  // The place is optional, but once one part of it is given citeste_locul demands both
  // coordinates. o.culoc tells a given place from the default values in obs.
  if (t[optlat] != nullptr || t[optlon] != nullptr || t[optinaltime] != nullptr) {
    if (stare m = citeste_locul(t, o.tabele.obs); m.esuata()) {
      return eroare(m.mesaj);
    }
    o.culoc = true;
  }
  if (stare m = citeste_scara_si_efemeridele(t, o); m.esuata()) {
    return eroare(m.mesaj);
  }
  return {actiune::harta, o, {}};
}

}  // namespace

// Chooses the action. The order of the tests matters: conflicts that hold for several actions come
// first, then --harta, --elemente and the path, then the day of an eclipse, then the places of a
// file, and last the search or the tables for a span. Each branch can count on the earlier ones
// having taken their options away.
linie_de_comanda citeste_argumentele(int argc, char** argv) {
  // The braces set every entry to null, which is what "not given" means to all the readers.
  texte t{};
  // A value here is final: an error, the help or the version. Only nullopt goes on.
  if (auto gata = aduna_optiunile(argc, argv, t)) {
    return *gata;
  }
  if (t[optdetaliat] != nullptr && t[optjson] != nullptr) {
    return eroare(std::string(tr("-d si -j nu merg impreuna")) + "\n" +
                  tr("Alegeti unul: -d da detaliile in text, -j toate campurile in JSON."));
  }
  if (t[optgshhg] != nullptr && t[optharta] == nullptr) {
    return eroare(tr("--gshhg merge doar cu --harta"));
  }
  // With --elemente also present the choice is left to the next block, which names the conflict.
  if (t[optharta] != nullptr && t[optelemente] == nullptr) {
    return citeste_harta(t);
  }
  if (t[optelemente] != nullptr) {
    if (t[optharta] != nullptr) {
      return eroare(trf("--elemente nu merge cu %s", {"--harta"}));
    }
    if (t[opttraseu] != nullptr || t[opttraseugeojson] != nullptr) {
      return eroare(trf("--elemente nu merge cu %s",
                        {t[opttraseu] != nullptr ? "--traseu" : "--traseu-geojson"}));
    }
    return citeste_elementele(t);
  }
  if (t[opttraseu] != nullptr || t[opttraseugeojson] != nullptr) {
    return citeste_traseul(t);
  }
  // --eclipsa DATA with a place: the search of that day, whose maximum at
  // the place falls on it.
  const bool eclipsaloc = t[opteclipsa] != nullptr && t[optlocuri] == nullptr &&
                          (t[optlat] != nullptr || t[optlon] != nullptr);
  // A height alone does not make a place: --eclipsa with only --inaltime goes to
  // citeste_locurile_cerute and is refused there.
  if (eclipsaloc) {
    if (t[optcauta] != nullptr || t[optpanala] != nullptr) {
      return eroare(trf("%s nu merge cu --eclipsa DATA: eclipsa este cea cu maximul in ziua data",
                        {t[optcauta] != nullptr ? "--cauta" : "--pana-la"}));
    }
    // Filled only for the check and then dropped. Reading the day here makes an error speak of
    // --eclipsa, and refuses a time after the date, which --cauta would accept.
    optiuni verificata;
    if (stare m = citeste_ziua_eclipsei(t, verificata); m.esuata()) {
      return eroare(std::move(m.mesaj));
    }
    // The day becomes both ends of a search. With --eclipsa 2027-08-02 the search starts at the
    // first tick of that day, and citeste_cautarea stretches the same text to its last tick.
    // `eclipsaloc` keeps the fact that --eclipsa was asked for, which goes into o.eclipsazilei.
    t[optcauta] = t[optpanala] = t[opteclipsa];
    t[opteclipsa] = nullptr;
  } else if (t[opteclipsa] != nullptr || (t[optlocuri] != nullptr && t[optcauta] == nullptr)) {
    // Covers --eclipsa without a place, --eclipsa with --locuri, and --locuri with neither
    // --eclipsa nor --cauta; the function words the error for the incomplete ones.
    return citeste_locurile_cerute(t);
  }
  // --locuri can get this far only together with --cauta.
  if (t[optlocuri] != nullptr) {
    return citeste_cautarea_locurilor(t);
  }
  optiuni o;
  // Without a search what remains is writing tables for a span, which takes neither option. If
  // both were given, the message is about --json.
  if (t[optcauta] == nullptr && (t[optpanala] != nullptr || t[optjson] != nullptr)) {
    return eroare(t[optjson] != nullptr
                      ? tr("--json merge doar cu --cauta, --eclipsa sau --elemente")
                      : tr("--pana-la merge doar cu --cauta"));
  }
  if (t[optcauta] == nullptr && t[optdetaliat] != nullptr) {
    return eroare(tr("--detaliat merge doar cu listele: --cauta, sau --eclipsa DATA cu un loc"));
  }
  o.cauta = t[optcauta] != nullptr;
  o.json = t[optjson] != nullptr;
  o.detaliat = t[optdetaliat] != nullptr;
  // Kept apart from the folder itself, which becomes "." when --dir is absent and so could not
  // show whether one was given.
  o.dirdat = t[optdir] != nullptr;
  o.tabele.faraasteptare = t[optfaraasteptare] != nullptr;
  if (o.tabele.faraasteptare && o.cauta && !o.dirdat) {
    return eroare(
        tr("--fara-asteptare cu --cauta merge doar cu --dir: fara el nu se scriu tabele"));
  }
  // A search without any part of a place covers the whole Earth. A single part, even --inaltime,
  // makes it a search for one place, and citeste_locul then asks for what is missing.
  o.global = o.cauta && t[optlat] == nullptr && t[optlon] == nullptr && t[optinaltime] == nullptr;
  o.eclipsazilei = eclipsaloc;
  if (o.global && t[optdir] != nullptr) {
    return eroare(tr("--dir cu --cauta cere un loc: --lat si --lon"));
  }
  // The filters judge an eclipse by what is seen from one place, so they are refused both for the
  // whole Earth and for tables over a span.
  if ((o.global || !o.cauta) &&
      (t[optmagnitudineminima] != nullptr || t[optdoarcentrale] != nullptr)) {
    return eroare(
        trf("%s merge doar cu --cauta sau --eclipsa si un loc",
            {t[optmagnitudineminima] != nullptr ? "--magnitudine-minima" : "--doar-centrale"}));
  }
  if ((o.global || !o.cauta) && t[optorizont] != nullptr) {
    return eroare(
        std::string(tr("--orizont merge doar cu --cauta sau --eclipsa si un loc (sau --locuri)")) +
        "\n" +
        (o.global ? tr("Eclipsele de pe tot Pamantul nu depind de orizont; dati si --lat si --lon "
                       "pentru cele vazute dintr-un loc.")
                  : tr("Tabelele nu depind de orizont: il alege eclipsa --orizont cand le "
                       "citeste.")));
  }
  // A search over the whole Earth has no observer, so the place is skipped and obs keeps its
  // defaults.
  if (stare m = o.global ? stare{} : citeste_locul(t, o.tabele.obs); m.esuata()) {
    return eroare(m.mesaj);
  }
  if (stare m = citeste_scara(t, o.tabele.scara); m.esuata()) {
    return eroare(m.mesaj);
  }
  // Before the span below, whose record count is computed from this step.
  if (stare m = citeste_pasul_si_folderul(t, o.tabele); m.esuata()) {
    return eroare(m.mesaj);
  }
  if (stare m = citeste_efemeridele(t, o.tabele.efemeride); m.esuata()) {
    return eroare(m.mesaj);
  }
  // The same --start and --sfarsit mean different things in the two branches: optional times of
  // day or moments for a search, two required moments for a span.
  if (stare m = o.cauta ? citeste_cautarea(t, o) : citeste_intervalul(t, o.tabele); m.esuata()) {
    return eroare(m.mesaj);
  }
  return {o.cauta ? actiune::cauta : actiune::genereaza, o, {}};
}

// Gives the last --limba, or nullptr if there is none; the text points into argv. Errors are
// passed over in silence, since aduna_optiunile meets them again and reports them in the language
// chosen here. Unlike that scan, this one does not stop at -h, so "--help --limba X" still finds
// its language.
const char* limba_ceruta(int argc, char** argv) {
  const char* limba = nullptr;
  optind = 0;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, ":hVjd", optiunile_lungi(), nullptr)) != -1;) {
    if (c == optlimba) {
      limba = optarg;
    }
  }
  return limba;
}

// One literal, joined from its lines, goes to tr, so each line needs its own \n. Limits and
// defaults are written out by hand, among them the years 1600-2500, the 1.2 of
// --magnitudine-minima, the 0.9 of --dut1 and the 10000000 records, so a change to a check or a
// constant has to be repeated here.
std::string textul_de_ajutor() {
  return tr(
      "Utilizare: eclipsa-tabele --lat GRADE --lon GRADE --start DATA --sfarsit DATA "
      "[optiuni]\n"
      "       eclipsa-tabele [--lat GRADE --lon GRADE] --cauta DATA [--pana-la DATA] [-d|-j]\n"
      "                      [--dir FOLDER [--start ORA --sfarsit ORA] [--pas SECUNDE]]\n"
      "       eclipsa-tabele --lat GRADE --lon GRADE --eclipsa DATA [-d|-j] [--dir FOLDER ...]\n"
      "       eclipsa-tabele --cauta DATA [--pana-la DATA] --locuri FISIER [-d|-j]\n"
      "       eclipsa-tabele --eclipsa DATA --locuri FISIER [-j]\n"
      "       eclipsa-tabele --elemente DATA [--deltat SECUNDE | --dut1 SECUNDE] [-j]\n"
      "       eclipsa-tabele --eclipsa DATA --traseu [-j] [--traseu-geojson FISIER\n"
      "                      [--lat GRADE --lon GRADE]]\n"
      "       eclipsa-tabele --eclipsa DATA --harta FISIER.png|svg|pdf\n"
      "                      [--lat GRADE --lon GRADE] [--gshhg FOLDER]\n"
      "\n"
      "Scrie in folderul dat tabelele soare.dat si luna.dat pentru programul eclipsa:\n"
      "pozitiile aparente topocentrice (fara refractie) ale Soarelui si Lunii, cate\n"
      "o inregistrare pe moment: data, ora UTC, distanta zenitala si azimutul (de la\n"
      "nord spre est) in grade, minute si secunde de arc, distanta in UA.\n"
      "Efemeride: JPL DE405 in anii 1960-2059 (TT), in afara lor libnova (VSOP87 si\n"
      "ELP 2000-82B); reduceri: ERFA.\n"
      "Cu --cauta gaseste eclipsele de Soare vizibile din loc. Cu --eclipsa si --locuri\n"
      "da circumstantele locale ale unei eclipse, din elementele ei besseliene, in\n"
      "fiecare loc dintr-un fisier; cu --elemente da elementele besseliene ale unei\n"
      "eclipse.\n"
      "\n"
      "Optiuni:\n"
      "  --lat GRADE        latitudinea geodetica, -90 .. 90 (nord pozitiv), sau fara\n"
      "                     semn cu N sau S dupa ea (42.34N, 33.87S); punct zecimal\n"
      "  --lon GRADE        longitudinea, -180 .. 180 (est pozitiv, vest negativ), sau\n"
      "                     fara semn cu E sau W dupa ea (3.70W = -3.70)\n"
      "  --inaltime METRI   inaltimea deasupra elipsoidului WGS84, -1000 .. 20000\n"
      "                     (implicit 0)\n"
      "  --start DATA       primul moment, UTC: \"AAAA-LL-ZZ HH:MM[:SS[.ssss]]\"\n"
      "                     (sau cu T in loc de spatiu, cu Z la sfarsit), anii 1600-2500\n"
      "  --sfarsit DATA     ultimul moment, UTC, acelasi format; nu inaintea startului;\n"
      "                     tabelul se opreste la ultimul pas care nu il depaseste\n"
      "  --pas SECUNDE      pasul, mai mare ca 0, cu cel mult 4 zecimale (implicit 1)\n"
      "  --dir FOLDER       unde se scriu soare.dat si luna.dat (implicit .);\n"
      "                     folderul se creeaza daca lipseste\n"
      "  --fara-asteptare   daca alt eclipsa-tabele scrie chiar atunci in acelasi folder,\n"
      "                     iese cu eroare in loc sa astepte sa termine\n"
      "  --dut1 SECUNDE     UT1 - UTC, -0.9 .. 0.9 (implicit 0)\n"
      "  --deltat SECUNDE   foloseste acest TT - UT; momentele sunt atunci UT1\n"
      "  --efemeride jpl|elp\n"
      "                     jpl (implicit): JPL DE405 pentru momentele din anii\n"
      "                     1960-2059 (TT), seriile libnova in afara lor; elp: seriile\n"
      "                     libnova (VSOP87, ELP 2000-82B) peste tot\n"
      "  --jpl FOLDER       folderul tabelului DE405 (table.dat, table.f0, table.f0i;\n"
      "                     implicit /usr/share/casacore/data/ephemerides/DE405, din\n"
      "                     pachetul casacore-data-jpl-de405); se citeste doar cand\n"
      "                     un moment cade in anii lui\n"
      "  --cauta DATA       prima eclipsa vizibila din loc la DATA (AAAA-LL-ZZ) sau dupa;\n"
      "                     cu --dir, tabelele ei, de la C1 - 10 min la C4 + 10 min\n"
      "                     (sau orele date cu --start si --sfarsit)\n"
      "  --pana-la DATA     cu --cauta: toate eclipsele vizibile cu maximul pana la\n"
      "                     DATA inclusiv (o data singura: toata ziua); fara --lat si\n"
      "                     --lon, toate eclipsele de pe Pamant\n"
      "  --magnitudine-minima X\n"
      "                     cu --cauta sau --eclipsa: doar eclipsele cu magnitudinea\n"
      "                     fazei maxime vazute de cel putin X (0 .. 1.2; implicit 0):\n"
      "                     a maximului, sau la rasarit sau apus cand maximul este sub\n"
      "                     orizont\n"
      "  --doar-centrale    cu --cauta sau --eclipsa: doar eclipsele inelare, totale sau\n"
      "                     inelare-totale a caror faza centrala se vede din loc\n"
      "  --orizont aparent|geometric\n"
      "                     cu --cauta, --eclipsa sau --locuri: rasaritul, apusul si ce\n"
      "                     se vede: aparent (implicit), marginea de sus a Soarelui pe\n"
      "                     orizont, cu refractia de 34' acolo; geometric, centrul\n"
      "                     Soarelui la inaltimea 0, fara atmosfera; tabelele scrise\n"
      "                     sunt aceleasi\n"
      "  --eclipsa DATA     eclipsa de Soare cu maximul in ziua DATA (AAAA-LL-ZZ): cu un\n"
      "                     loc, cea vazuta de acolo (cu --dir, tabelele ei; daca nu e\n"
      "                     niciuna, eroare cu zilele cele mai apropiate); cu --locuri,\n"
      "                     in fiecare loc din fisier\n"
      "  --locuri FISIER    locurile, in CSV: cate un rand nume,lat,lon,inaltime (grade,\n"
      "                     grade, metri; un prim rand \"nume,lat,lon,inaltime\", liniile\n"
      "                     goale si cele cu # la inceput sunt sarite); - este intrarea\n"
      "                     standard. Iese un rand CSV pe loc: felul eclipsei, daca se\n"
      "                     vede, C1, C2, maximul, C3, C4 (la 0.1 s), magnitudinea,\n"
      "                     acoperirea, inaltimea si azimutul Soarelui la maxim,\n"
      "                     unghiurile P si V ale contactelor, durata fazei centrale,\n"
      "                     daca C1 si C4 sunt cu Soarele sub orizont. Cu --cauta:\n"
      "                     eclipsele vizibile din fiecare loc, cate un grup pe loc\n"

      "  --elemente DATA    elementele besseliene ale eclipsei de Soare cu maximul in\n"
      "                     ziua DATA (AAAA-LL-ZZ): x, y, d, mu, l1, l2 ca polinoame\n"
      "                     de gradul 3 in orele TT de la t0, tan f1, tan f2, cu\n"
      "                     k1 = 0.2724880 si k2 = 0.2722810; mu este unghiul orar\n"
      "                     al efemeridelor (cel Greenwich, cu TT - UT1 al scarii,\n"
      "                     este dat alaturi)\n"
      "  --traseu           cu --eclipsa: traseul fazei centrale, cate un rand pe minut\n"
      "                     (CSV; JSON cu -j): momentul, latitudinea si longitudinea\n"
      "                     liniei centrale, ale limitei nordice si ale celei sudice,\n"
      "                     durata (s) si latimea (km) pe linia centrala, inaltimea\n"
      "                     Soarelui acolo\n"
      "  --traseu-geojson FISIER\n"
      "                     cu --eclipsa: toate curbele hartii eclipsei in GeoJSON\n"
      "                     (limitele si linia centrala, limitele penumbrei, curbele de\n"
      "                     magnitudine 0.2 .. 0.8, cele de rasarit si apus, orele din\n"
      "                     10 in 10 minute, maximul; cu --lat si --lon, si locul)\n"
      "  --harta FISIER     cu --eclipsa DATA: harta eclipsei, PNG, SVG sau PDF dupa\n"
      "                     extensie: proiectie ortografica centrata pe maximul eclipsei,\n"
      "                     tarmurile si granitele, limitele fazei centrale si linia\n"
      "                     centrala cu orele la 10 minute, limitele penumbrei, curbele\n"
      "                     de magnitudine 0.2 .. 0.8, curbele de rasarit si apus; cu\n"
      "                     --lat si --lon, locul si circumstantele lui in legenda\n"
      "  --gshhg FOLDER     cu --harta: folderul tarmurilor GSHHG (binned_GSHHS_l.nc,\n"
      "                     binned_border_l.nc; implicit /usr/share/gmt-gshhg, din\n"
      "                     pachetul gmt-gshhg-low)\n"
      "  -j, --json         cu --cauta, --eclipsa sau --elemente: rezultatul in JSON\n"
      "  -d, --detaliat     cu --cauta (sau --eclipsa cu un loc): in locul randului,\n"
      "                     detaliile fiecarei eclipse (contactele, maximul, rasaritul\n"
      "                     si apusul la 0.1 s, inaltimea, azimutul, duratele), nu -j\n"
      "  -h, --help         afiseaza acest text si iese\n"
      "  -V, --version      afiseaza versiunea si iese\n"
      "\n"
      "Scara de timp: UTC in anii 1972-2034 (secundele intercalate din ERFA), altfel UT\n"
      "cu TT - UT din modelul pe termen lung.\n"
      "Lista cautarii: un rand pe eclipsa, sub un antet cu scara (UTC sau UT). Dupa o\n"
      "ora, * inseamna Soarele sub orizont, -1/+1 ziua dinainte/de dupa data; durata\n"
      "dupa tip e a fazei centrale (C3 - C2). Magnitudinea, acoperirea si inaltimea\n"
      "sunt ale fazei celei mai mari vazute: r/a dupa inaltime cand aceea e la\n"
      "rasarit/apus, maximul fiind sub orizont.\n"
      "Un tabel are cel mult 10000000 de inregistrari. Cele doua tabele apar impreuna\n"
      "sau deloc: se scriu intai sub nume temporare, ascunse, apoi iau locul celor vechi;\n"
      "o inlocuire oprita la jumatate o termina urmatoarea rulare in acelasi folder.\n"
      "Doua rulari in acelasi folder se asteapta una pe alta (prin fisierul\n"
      ".eclipsa-tabele.lacat, care ramane in folder).\n"
      "\n"
      "Exemple:\n"
      "  eclipsa-tabele --lat 44.43 --lon 26.10 --inaltime 80 \\\n"
      "      --start \"1999-08-11 09:30:00\" --sfarsit \"1999-08-11 12:40:00\" --pas 1 --dir .\n"
      "  eclipsa-tabele --lat 25.69 --lon 32.64 --cauta 2027-01-01 --dir luxor\n"
      "  eclipsa-tabele --eclipsa 2027-08-02 --locuri locuri.csv\n"
      "  eclipsa-tabele --eclipsa 2026-08-12 --harta harta.png --lat 44.43 --lon 26.10\n"
      "\n"
      "Tabelele scrise se citesc cu eclipsa (eclipsa --help): eclipsa FOLDER, sau\n"
      "eclipsa FOLDER/soare.dat FOLDER/luna.dat.\n"
      "\n"
      "Cod de iesire: 0 reusita, 1 o eroare la rulare (efemerida DE405 lipsa sau\n"
      "stricata, fisier de locuri gresit, folder care nu poate fi scris, disc plin,\n"
      "iesire care nu poate fi scrisa), 2 o linie de comanda gresita (optiune\n"
      "necunoscuta, valoare lipsa sau gresita, optiuni care nu merg impreuna).\n");
}

}  // namespace tabele
