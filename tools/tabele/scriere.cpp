// How the pair is replaced.
//
// A table alone, or one table of a run beside one of another, reads as a
// pair and gives wrong contacts without a word, so the folder must hold the
// old pair or the new one. Two renames cannot be one, so the pair is first
// committed in a journal that a later run can finish:
//
//  0. One writer in a folder at a time: an flock on .eclipsa-tabele.lacat,
//     kept there for good (removed, a run waiting on the old file and one
//     that made a new one would each hold "the" lock).
//  1. Under the lock, what a killed run left is settled first: its journal
//     present, it had committed, and its swaps are finished (each table
//     found by the inode the journal names, so this can itself be stopped
//     and run again); no journal, its temporary files are removed.
//  2. A soare.dat or luna.dat that is there and not a regular file is
//     refused before anything is written.
//  3. Both tables written in full under .soare.dat.nou and .luna.dat.nou,
//     0600 while written (a leftover is nobody else's to read), then given
//     the old table's permission bits (0644 for a new one) and synced.
//  4. The journal: the device and inode of the two new files, written under
//     a temporary name, synced, renamed, the folder synced. From here the new
//     pair is the pair.
//  5. Each new table exchanged with its old one (renameat2 RENAME_EXCHANGE,
//     so the old one lives on under the temporary name; a plain rename where
//     there is no old one or the file system cannot exchange), soare.dat
//     first; the folder synced.
//  6. The journal removed, then the temporary files (the old tables now),
//     the folder synced; only then is the run a success.
//
// A swap that fails is undone by exchanging back and the journal removed,
// so the old pair stays; only if that too fails (or an old table went by a
// plain rename) does the journal stay, and the next run puts the new pair.
//
// soare.dat goes first because it is first everywhere: the table written
// first, the first line of the journal, the first argument of
// `eclipsa SOARE LUNA`. The one mixture a killed run can leave is then a
// known one, the new soare.dat beside the old luna.dat with the journal
// present, which the next run finishes and the tests check for by name;
// never the old soare.dat beside a new luna.dat.
#include "tabele/scriere.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "comun/limba.h"
#include "platforma/erori_sistem.h"
#include "platforma/nume_in_mesaj.h"
#include "platforma/scriere_completa.h"
#include "tabele/formatare.h"
#include "tabele/progres.h"

namespace tabele {

int operatii_fisiere::deschide(int dir, const char* nume, int fanioane, mode_t mod) {
  return ::openat(dir, nume, fanioane, mod);
}
ssize_t operatii_fisiere::scrie(int fd, const char* date, std::size_t n) {
  return ::write(fd, date, n);
}
int operatii_fisiere::schimba_drepturile(int fd, mode_t mod) { return ::fchmod(fd, mod); }
int operatii_fisiere::sincronizeaza(int fd) { return ::fsync(fd); }
int operatii_fisiere::redenumeste(int dir, const char* din, const char* in) {
  return ::renameat(dir, din, dir, in);
}
int operatii_fisiere::schimba_intre_ele(int dir, const char* a, const char* b) {
  return ::renameat2(dir, a, dir, b, RENAME_EXCHANGE);
}
int operatii_fisiere::sterge(int dir, const char* nume) { return ::unlinkat(dir, nume, 0); }

namespace {

constexpr std::size_t marimetampon = std::size_t{1} << 20;

// A descriptor closed when it goes out of scope.
struct descriptor {
  int fd = -1;
  descriptor() = default;
  explicit descriptor(int f) : fd(f) {}
  descriptor(const descriptor&) = delete;
  descriptor& operator=(const descriptor&) = delete;
  ~descriptor() { inchide(); }
  int inchide() {
    const int r = fd >= 0 ? ::close(fd) : 0;
    fd = -1;
    return r;
  }
};

std::string eroare(int cod) { return descrie_eroarea_de_sistem(cod); }

constexpr std::array<int, 3> semnaledeoprire = {SIGINT, SIGTERM, SIGHUP};

// SIGINT, SIGTERM and SIGHUP while the pair is written: held (blocked) and
// looked for (sigpending) at the progress points and before the swap, not
// caught. A handler could not remove the temporary files without their
// names in a global, nor could it be kept out of the swap; held, a signal
// that comes during the swap waits until the swap and its clean-up are done.
// Only the signals left to their default action (the end of the process)
// and not blocked already are held: an ignored SIGHUP (nohup) stays so.
struct semnale_tinute {
  sigset_t tinute{};
  sigset_t vechi{};
  semnale_tinute() {
    sigemptyset(&tinute);
    sigprocmask(SIG_SETMASK, nullptr, &vechi);
    for (const int s : semnaledeoprire) {
      struct sigaction a {};
      if (sigaction(s, nullptr, &a) == 0 && (a.sa_flags & SA_SIGINFO) == 0 &&
          a.sa_handler == SIG_DFL && sigismember(&vechi, s) == 0) {
        sigaddset(&tinute, s);
      }
    }
    sigprocmask(SIG_BLOCK, &tinute, nullptr);
  }
  semnale_tinute(const semnale_tinute&) = delete;
  semnale_tinute& operator=(const semnale_tinute&) = delete;
  ~semnale_tinute() { sigprocmask(SIG_SETMASK, &vechi, nullptr); }

  // A held signal that has come, or 0.
  int sosit() const {
    sigset_t venite;
    if (sigpending(&venite) != 0) {
      return 0;
    }
    for (const int s : semnaledeoprire) {
      if (sigismember(&tinute, s) == 1 && sigismember(&venite, s) == 1) {
        return s;
      }
    }
    return 0;
  }

  // Lets the signal come: with its default action it ends the process.
  std::string lasa_sa_vina(int s) const {
    sigprocmask(SIG_SETMASK, &vechi, nullptr);
    std::raise(s);
    return trf("oprit de semnalul %s", {std::to_string(s)});
  }
};

// The folder being written, locked.
struct folder {
  const cerere_tabele& c;
  operatii_fisiere& op;
  descriptor dir;
  descriptor lacat;
};

enum class schimb {
  niciunul,
  schimbat,  // exchanged: the old table under the temporary name
  mutat,     // renamed where there was no table
  inlocuit,  // renamed over the old table (no exchange): it cannot come back
};

// One table being written under its temporary name.
struct tabel_nou {
  const char* nume;      // soare.dat, luna.dat
  const char* temporar;  // its name until the swap
  std::string cale;      // dir/nume, as the messages name it
  descriptor fd{};
  std::string tampon{};
  int eroare = 0;  // errno of the first failed write
  bool arevechi = false;
  mode_t drepturi = 0644;
  dev_t dispozitiv = 0;
  ino_t inod = 0;
  schimb facut = schimb::niciunul;
};

// What to do when the folder of --dir cannot be had.
// The hints, each after a line end, in the chosen language (comun/limba.h).
std::string sfat_folder_de_citit() {
  return std::string("\n") + tr("Dati cu --dir un folder in care se poate scrie, sau unul nou.");
}
// Before the exchange: the tables there, if any, are as they were.
std::string sfat_neatinse_de_citit() {
  return std::string("\n") + tr("Tabelele din folder au ramas cum erau; rulati din nou, sau "
                                "alegeti alt folder cu --dir.");
}

stare pregateste_folderul(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    return trf("nu pot crea folderul %s: %s", {dir, descrie_eroarea_de_sistem(ec.value())}) +
           sfat_folder_de_citit();
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    return trf("nu pot scrie in %s: nu este folder", {dir}) + sfat_folder_de_citit();
  }
  return {};
}

// Opens the lock file (made if missing, readable by all, so that any user
// writing in a shared folder can lock it) and locks it, waiting for another
// writer unless told not to.
stare ia_lacatul(folder& f) {
  const std::string& dir = f.c.dir;
  constexpr int fanioane = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  f.lacat.fd = ::openat(f.dir.fd, numelelacatului, fanioane | O_CREAT | O_EXCL, 0644);
  if (f.lacat.fd >= 0) {
    ::fchmod(f.lacat.fd, 0644);  // whatever the umask
  } else if (errno == EEXIST) {
    f.lacat.fd = ::openat(f.dir.fd, numelelacatului, fanioane);
  }
  if (f.lacat.fd < 0) {
    return trf("nu pot scrie in folderul %s: %s", {dir, eroare(errno)}) + sfat_folder_de_citit();
  }
  const std::string cale = numele_in_mesaj(dir + "/" + numelelacatului);
  struct stat st {};
  if (::fstat(f.lacat.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    return trf("lacatul %s nu este un fisier obisnuit", {cale}) + "\n" +
           tr("Stergeti-l si rulati din nou.");
  }
  if (::flock(f.lacat.fd, LOCK_EX | LOCK_NB) == 0) {
    return {};
  }
  if (errno != EWOULDBLOCK) {
    return trf("nu pot incuia %s: %s", {cale, eroare(errno)}) + sfat_neatinse_de_citit();
  }
  if (f.c.faraasteptare) {
    return trf("alt eclipsa-tabele scrie acum tabelele in %s", {numele_in_mesaj(dir)}) + "\n" +
           tr("Rulati din nou dupa ce termina, sau fara --fara-asteptare ca sa astepte.");
  }
  std::fprintf(
      stderr, "eclipsa-tabele: %s\n",
      trf("astept sa termine alt eclipsa-tabele care scrie in %s", {numele_in_mesaj(dir)}).c_str());
  while (::flock(f.lacat.fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      return trf("nu pot incuia %s: %s", {cale, eroare(errno)}) + sfat_neatinse_de_citit();
    }
  }
  return {};
}

// lstat of a name in the folder; false when it is not there (or cannot be
// looked at).
bool exista(const folder& f, const char* nume, struct stat& st) {
  return ::fstatat(f.dir.fd, nume, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Puts `temporar` in the place of `nume`. 0, or the errno.
int pune_in_loc(folder& f, const char* temporar, const char* nume, bool arevechi, schimb& facut) {
  bool faravechi = !arevechi;
  if (arevechi) {
    if (f.op.schimba_intre_ele(f.dir.fd, temporar, nume) == 0) {
      facut = schimb::schimbat;
      return 0;
    }
    // EINVAL (ENOSYS before Linux 3.15): the file system cannot exchange.
    // ENOENT: the old table went meanwhile, or the new one is not there (the
    // rename below tells).
    if (errno != EINVAL && errno != ENOSYS && errno != ENOENT) {
      return errno;
    }
    faravechi = errno == ENOENT;
  }
  if (f.op.redenumeste(f.dir.fd, temporar, nume) != 0) {
    return errno;
  }
  facut = faravechi ? schimb::mutat : schimb::inlocuit;
  return 0;
}

// Undoes pune_in_loc. 0, or the errno; -1 for a table that replaced its
// old one by a plain rename.
int pune_inapoi(folder& f, const tabel_nou& t) {
  switch (t.facut) {
    case schimb::niciunul: return 0;
    case schimb::schimbat:
      return f.op.schimba_intre_ele(f.dir.fd, t.temporar, t.nume) == 0 ? 0 : errno;
    case schimb::mutat: return f.op.redenumeste(f.dir.fd, t.nume, t.temporar) == 0 ? 0 : errno;
    case schimb::inlocuit: return -1;
  }
  return -1;
}

// Removes the temporary files a run can leave, those that are there.
stare sterge_resturile(folder& f) {
  for (const char* nume : {soarelenou, lunanoua, jurnalulnou}) {
    struct stat st {};
    if (exista(f, nume, st) && f.op.sterge(f.dir.fd, nume) != 0) {
      const int cod = errno;
      return trf("nu pot sterge %s, lasat de un eclipsa-tabele oprit: %s",
                 {numele_in_mesaj(f.c.dir + "/" + nume), eroare(cod)}) +
             "\n" + tr("Stergeti-l si rulati din nou.");
    }
  }
  return {};
}

struct identitate {
  std::uintmax_t dispozitiv = 0;
  std::uintmax_t inod = 0;
};

std::string textul_jurnalului(const tabel_nou& soare, const tabel_nou& luna) {
  char text[160];
  std::snprintf(
      text, sizeof text, "soare.dat %ju %ju\nluna.dat %ju %ju\n",
      static_cast<std::uintmax_t>(soare.dispozitiv), static_cast<std::uintmax_t>(soare.inod),
      static_cast<std::uintmax_t>(luna.dispozitiv), static_cast<std::uintmax_t>(luna.inod));
  return text;
}

bool citeste_jurnalul(int fd, std::array<identitate, 2>& id) {
  char text[256];
  std::size_t n = 0;
  for (;;) {
    const ssize_t k = ::read(fd, text + n, sizeof text - 1 - n);
    if (k < 0 && errno == EINTR) {
      continue;
    }
    if (k <= 0) {
      if (k < 0) {
        return false;
      }
      break;
    }
    n += static_cast<std::size_t>(k);
    if (n == sizeof text - 1) {
      return false;  // far longer than any journal
    }
  }
  text[n] = '\0';
  int folosit = -1;
  return std::sscanf(text, "soare.dat %ju %ju\nluna.dat %ju %ju\n%n", &id[0].dispozitiv,
                     &id[0].inod, &id[1].dispozitiv, &id[1].inod, &folosit) == 4 &&
         folosit == static_cast<int>(n);
}

// A killed run's journal: its swaps finished, the journal and the old
// tables removed.
stare termina_schimbul(folder& f, int jurnal) {
  const std::string dir = numele_in_mesaj(f.c.dir);
  const std::string cale = numele_in_mesaj(f.c.dir + "/" + numelejurnalului);
  std::array<identitate, 2> id;
  const auto nepotrivit = [&] {
    return trf("jurnalul %s, lasat de un eclipsa-tabele oprit, nu se potriveste cu tabelele "
               "din %s",
               {cale, dir}) +
           "\n" +
           tr("Tabelele nu au fost atinse; verificati soare.dat si luna.dat, apoi stergeti "
              "jurnalul.");
  };
  if (!citeste_jurnalul(jurnal, id)) {
    return nepotrivit();
  }
  // `ce`: what failed, a whole line in the chosen language.
  const auto esec = [](const std::string& ce) {
    return ce + "\n" +
           tr("Rulati din nou dupa ce indreptati cauza; pana atunci tabelele pot fi din "
              "rulari diferite.");
  };
  const auto esec_la_folder = [&](int cod) {
    return esec(
        trf("nu pot termina inlocuirea tabelelor inceputa in %s de un eclipsa-tabele "
            "oprit: sincronizarea folderului: %s",
            {dir, eroare(cod)}));
  };
  const std::array<std::pair<const char*, const char*>, 2> nume = {
      std::pair{"soare.dat", soarelenou}, std::pair{"luna.dat", lunanoua}};
  for (std::size_t i = 0; i < nume.size(); ++i) {
    const auto este_nou = [&](const struct stat& st) {
      return st.st_dev == id[i].dispozitiv && st.st_ino == id[i].inod;
    };
    struct stat st {};
    const bool arevechi = exista(f, nume[i].first, st);
    if (arevechi && este_nou(st)) {
      continue;  // swapped before the run was killed
    }
    if (!exista(f, nume[i].second, st) || !este_nou(st)) {
      return nepotrivit();
    }
    schimb facut = schimb::niciunul;
    if (const int cod = pune_in_loc(f, nume[i].second, nume[i].first, arevechi, facut)) {
      return esec(
          trf("nu pot termina inlocuirea tabelelor inceputa in %s de un eclipsa-tabele "
              "oprit: %s: %s",
              {dir, nume[i].first, eroare(cod)}));
    }
  }
  if (f.op.sincronizeaza(f.dir.fd) != 0) {
    return esec_la_folder(errno);
  }
  if (f.op.sterge(f.dir.fd, numelejurnalului) != 0) {
    return esec(
        trf("nu pot termina inlocuirea tabelelor inceputa in %s de un eclipsa-tabele "
            "oprit: stergerea jurnalului: %s",
            {dir, eroare(errno)}));
  }
  if (stare e = sterge_resturile(f); e.esuata()) {
    return e;
  }
  if (f.op.sincronizeaza(f.dir.fd) != 0) {
    return esec_la_folder(errno);
  }
  return {};
}

stare recupereaza(folder& f) {
  descriptor jurnal(
      f.op.deschide(f.dir.fd, numelejurnalului, O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0));
  if (jurnal.fd >= 0) {
    return termina_schimbul(f, jurnal.fd);
  }
  if (errno != ENOENT) {
    const int cod = errno;
    return trf("nu pot citi %s: %s",
               {numele_in_mesaj(f.c.dir + "/" + numelejurnalului), eroare(cod)}) +
           sfat_neatinse_de_citit();
  }
  return sterge_resturile(f);
}

// Opens the folder and takes its lock.
stare deschide_folderul(folder& f) {
  f.dir.fd = ::open(f.c.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (f.dir.fd < 0) {
    return trf("nu pot scrie in folderul %s: %s", {f.c.dir, eroare(errno)}) +
           sfat_folder_de_citit();
  }
  return ia_lacatul(f);
}

// The old tables: their permission bits, or a refusal of one that is not a
// regular file.
stare verifica_tintele(folder& f, tabel_nou& soare, tabel_nou& luna) {
  for (tabel_nou* t : {&soare, &luna}) {
    struct stat st {};
    if (!exista(f, t->nume, st)) {
      if (errno == ENOENT) {
        continue;
      }
      return trf("nu pot citi %s: %s", {numele_in_mesaj(t->cale), eroare(errno)}) +
             sfat_neatinse_de_citit();
    }
    if (S_ISREG(st.st_mode)) {
      t->arevechi = true;
      t->drepturi = st.st_mode & 0777;
      continue;
    }
    const char* refuz =
        S_ISDIR(st.st_mode) ? de_tradus("nu pot inlocui %s: este un folder, nu un tabel")
        : S_ISLNK(st.st_mode)
            ? de_tradus("nu pot inlocui %s: este o legatura simbolica, nu un tabel")
        : S_ISFIFO(st.st_mode) ? de_tradus("nu pot inlocui %s: este un FIFO, nu un tabel")
        : S_ISSOCK(st.st_mode) ? de_tradus("nu pot inlocui %s: este un socket, nu un tabel")
                               : de_tradus("nu pot inlocui %s: este un dispozitiv, nu un tabel");
    return trf(refuz, {numele_in_mesaj(t->cale)}) + "\n" +
           tr("Tabelele vechi nu au fost atinse; mutati-l de acolo sau alegeti alt folder cu "
              "--dir.");
  }
  return {};
}

stare deschide_temporar(folder& f, tabel_nou& t) {
  t.fd.fd = f.op.deschide(f.dir.fd, t.temporar,
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (t.fd.fd < 0) {
    return trf("nu pot scrie in folderul %s: %s", {f.c.dir, eroare(errno)}) +
           sfat_folder_de_citit();
  }
  t.tampon.reserve(marimetampon);
  return {};
}

// False with errno set, as the other calls of a write fail.
bool scrie_tot(operatii_fisiere& op, int fd, const char* date, std::size_t n) {
  const int cod = scrie_complet_prin(
      [&op, fd](const char* p, std::size_t k) { return op.scrie(fd, p, k); }, date, n);
  if (cod != 0) {
    errno = cod;
  }
  return cod == 0;
}

void goleste(operatii_fisiere& op, tabel_nou& t) {
  if (t.eroare == 0 && !scrie_tot(op, t.fd.fd, t.tampon.data(), t.tampon.size())) {
    t.eroare = errno;
  }
  t.tampon.clear();
}

void scrie_text(operatii_fisiere& op, tabel_nou& t, const std::string& text) {
  if (t.eroare != 0) {
    return;
  }
  t.tampon += text;
  if (t.tampon.size() >= marimetampon) {
    goleste(op, t);
  }
}

std::string eroare_de_scriere(const tabel_nou& t, int cod) {
  return trf("eroare la scrierea fisierului %s: %s", {t.cale, eroare(cod)}) + "\n" +
         tr("Tabelele din folder au ramas cum erau; faceti loc pe disc, sau alegeti alt folder "
            "cu --dir.");
}

void scrie_antetele(const cerere_tabele& c, operatii_fisiere& op, tabel_nou& soare,
                    tabel_nou& luna) {
  const std::int64_t n = numar_de_inregistrari(c);
  memorie_scara memorie;
  descriere_tabel d{"Soare", c.obs, c.start, c.start + (n - 1) * c.pas,
                    c.pas,   n,     c.scara, calculeaza_momentele(c.scara, c.start, memorie)};
  const auto [de, pana] = tt_al_tabelului(c);
  d.efemeride = numele_efemeridelor(c.jpl, de, pana);
  for (tabel_nou* t : {&soare, &luna}) {
    for (const auto& linie : scrie_antetul(d)) {
      scrie_text(op, *t, linie);
    }
    d.corp = "Luna";
  }
}

// The records, until a write fails (its errno in the table's `eroare`) or
// a held signal comes. The signal, or 0.
int scrie_inregistrarile(const cerere_tabele& c, operatii_fisiere& op, tabel_nou& soare,
                         tabel_nou& luna, const semnale_tinute& semnale) {
  const std::int64_t n = numar_de_inregistrari(c);
  const loc l = pregateste_locul(c.obs);
  efemerida e;
  e.jpl = c.jpl;
  memorie_scara memorie;
  progres pr = porneste_progresul();
  int semnal = 0;
  for (std::int64_t k = 0; k < n && soare.eroare == 0 && luna.eroare == 0; ++k) {
    if ((k & 4095) == 0) {
      if ((semnal = semnale.sosit()) != 0) {
        break;
      }
      arata_progresul(pr, trf("%s din %s inregistrari", {std::to_string(k), std::to_string(n)}), k,
                      n);
    }
    const std::int64_t t = c.start + k * c.pas;
    const pozitii p = calculeaza_pozitiile(l, calculeaza_momentele(c.scara, t, memorie), e);
    scrie_text(op, soare, scrie_inregistrarea(t, p.soare));
    scrie_text(op, luna, scrie_inregistrarea(t, p.luna));
  }
  incheie_progresul(pr);
  return semnal;
}

// The rest of the buffer written, the final permission bits set, the file
// synced and closed, its identity taken. 0, or the errno.
int incheie_tabelul(operatii_fisiere& op, tabel_nou& t) {
  goleste(op, t);
  if (t.eroare != 0) {
    return t.eroare;
  }
  struct stat st {};
  if (op.schimba_drepturile(t.fd.fd, t.drepturi) != 0 || op.sincronizeaza(t.fd.fd) != 0 ||
      ::fstat(t.fd.fd, &st) != 0 || t.fd.inchide() != 0) {
    return errno;
  }
  t.dispozitiv = st.st_dev;
  t.inod = st.st_ino;
  return 0;
}

void sterge_temporarele(folder& f, tabel_nou& soare, tabel_nou& luna) {
  for (tabel_nou* t : {&soare, &luna}) {
    t->fd.inchide();
    f.op.sterge(f.dir.fd, t->temporar);
  }
}

// Step 4: the journal in place and synced. `pastreaza` is set when it is
// there and could not be removed after a failure: the temporary files must
// then stay for the next run.
stare publica_jurnalul(folder& f, const tabel_nou& soare, const tabel_nou& luna, bool& pastreaza) {
  const std::string text = textul_jurnalului(soare, luna);
  const int d = f.dir.fd;
  descriptor j(
      f.op.deschide(d, jurnalulnou, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  const bool scris = j.fd >= 0 && scrie_tot(f.op, j.fd, text.data(), text.size()) &&
                     f.op.sincronizeaza(j.fd) == 0 && j.inchide() == 0;
  const bool mutat = scris && f.op.redenumeste(d, jurnalulnou, numelejurnalului) == 0;
  if (mutat && f.op.sincronizeaza(d) == 0) {
    return {};
  }
  const int cod = errno;
  const std::string mesaj = trf("nu pot scrie jurnalul %s: %s",
                                {numele_in_mesaj(f.c.dir + "/" + numelejurnalului), eroare(cod)});
  if (!mutat) {
    if (j.fd >= 0 || scris) {
      f.op.sterge(d, jurnalulnou);
    }
    return mesaj + "\n" + tr("Tabelele vechi nu au fost atinse.");
  }
  if (f.op.sterge(d, numelejurnalului) == 0) {
    return mesaj + "\n" + tr("Tabelele vechi nu au fost atinse.");
  }
  pastreaza = true;
  return mesaj + "\n" +
         tr("Urmatoarea rulare in acelasi folder pune tabelele noi in locul celor vechi.");
}

// Step 5, undone on failure as far as it can be.
stare schimba_perechea(folder& f, tabel_nou& soare, tabel_nou& luna) {
  const std::array<tabel_nou*, 2> pereche = {&soare, &luna};
  for (std::size_t i = 0; i < pereche.size(); ++i) {
    tabel_nou& t = *pereche[i];
    const int cod = pune_in_loc(f, t.temporar, t.nume, t.arevechi, t.facut);
    if (cod == 0) {
      continue;
    }
    const std::string cale = numele_in_mesaj(t.cale);
    int inapoi = 0;
    for (std::size_t j = i; j-- > 0;) {
      if (const int r = pune_inapoi(f, *pereche[j]); r != 0 && inapoi == 0) {
        inapoi = r;
      }
    }
    if (inapoi == 0 && f.op.sincronizeaza(f.dir.fd) != 0) {
      inapoi = errno;
    }
    if (inapoi == 0 && f.op.sterge(f.dir.fd, numelejurnalului) != 0) {
      inapoi = errno;
    }
    if (inapoi == 0) {
      sterge_temporarele(f, soare, luna);
      f.op.sincronizeaza(f.dir.fd);
      return trf("nu pot pune tabelul nou in locul lui %s: %s", {cale, eroare(cod)}) + "\n" +
             trf("Tabelele vechi au ramas intregi; verificati cine detine %s si drepturile "
                 "asupra folderului.",
                 {cale});
    }
    // Why the old pair could not come back, said as the system's errors are.
    const std::string motiv =
        inapoi < 0 ? tr("sistemul de fisiere nu poate schimba doua fisiere intre ele")
                   : eroare(inapoi);
    return trf("nu pot pune tabelul nou in locul lui %s: %s; nici tabelele vechi nu le-am putut "
               "pune inapoi: %s",
               {cale, eroare(cod), motiv}) +
           "\n" +
           tr("Rulati din nou eclipsa-tabele cu acelasi --dir: termina intai inlocuirea "
              "inceputa.");
  }
  return {};
}

// Step 6.
stare curata(folder& f, const tabel_nou& soare, const tabel_nou& luna) {
  // `format`: the whole line, with the folder and the system's error.
  const auto esec = [&](const char* format, int cod) {
    return trf(format, {numele_in_mesaj(f.c.dir), eroare(cod)}) + "\n" +
           tr("Urmatoarea rulare in acelasi folder termina ce a ramas.");
  };
  const char* lasincronizare =
      de_tradus("tabelele noi sunt in %s, dar nu pot sincroniza folderul: %s");
  if (f.op.sincronizeaza(f.dir.fd) != 0) {
    return esec(lasincronizare, errno);
  }
  if (f.op.sterge(f.dir.fd, numelejurnalului) != 0) {
    return esec(de_tradus("tabelele noi sunt in %s, dar nu pot sterge jurnalul: %s"), errno);
  }
  for (const tabel_nou* t : {&soare, &luna}) {
    if (t->facut == schimb::schimbat && f.op.sterge(f.dir.fd, t->temporar) != 0) {
      return esec(de_tradus("tabelele noi sunt in %s, dar nu pot sterge tabelul vechi: %s"), errno);
    }
  }
  if (f.op.sincronizeaza(f.dir.fd) != 0) {
    return esec(lasincronizare, errno);
  }
  return {};
}

// Steps 2 to 6, under the lock, the signals held.
stare inlocuieste_perechea(folder& f, const semnale_tinute& semnale) {
  const cerere_tabele& c = f.c;
  tabel_nou soare{"soare.dat", soarelenou, c.dir + "/soare.dat"};
  tabel_nou luna{"luna.dat", lunanoua, c.dir + "/luna.dat"};
  if (stare e = verifica_tintele(f, soare, luna); e.esuata()) {
    return e;
  }
  auto renunta = [&](std::string mesaj) {
    sterge_temporarele(f, soare, luna);
    return stare(std::move(mesaj));
  };
  if (stare e = deschide_temporar(f, soare); e.esuata()) {
    return e;
  }
  if (stare e = deschide_temporar(f, luna); e.esuata()) {
    return renunta(e.mesaj);
  }
  scrie_antetele(c, f.op, soare, luna);
  int semnal = scrie_inregistrarile(c, f.op, soare, luna, semnale);
  for (tabel_nou* t : {&soare, &luna}) {
    if (semnal != 0) {
      break;
    }
    if (const int cod = incheie_tabelul(f.op, *t)) {
      return renunta(eroare_de_scriere(*t, cod));
    }
  }
  if (semnal != 0 || (semnal = semnale.sosit()) != 0) {
    sterge_temporarele(f, soare, luna);
    return semnale.lasa_sa_vina(semnal);
  }
  bool pastreaza = false;
  if (stare e = publica_jurnalul(f, soare, luna, pastreaza); e.esuata()) {
    return pastreaza ? e : renunta(e.mesaj);
  }
  if (stare e = schimba_perechea(f, soare, luna); e.esuata()) {
    return e;
  }
  return curata(f, soare, luna);
}

}  // namespace

std::int64_t numar_de_inregistrari(const cerere_tabele& c) {
  return (c.sfarsit - c.start) / c.pas + 1;
}

std::string pasul_care_incape(const cerere_tabele& c, std::int64_t maxim) {
  // (sfarsit - start) / pas + 1 <= maxim: pas >= (sfarsit - start) / (maxim - 1), in ticks.
  const std::int64_t interval = c.sfarsit - c.start;
  const std::int64_t pas = maxim > 1 ? (interval + maxim - 2) / (maxim - 1) : interval + 1;
  char text[48];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(pas) / tickuripesecunda);
  std::string t = text;
  while (t.back() == '0') {
    t.pop_back();
  }
  if (t.back() == '.') {
    t.pop_back();
  }
  return t;
}

void anunta_marimea(const cerere_tabele& c) {
  const std::int64_t n = numar_de_inregistrari(c);
  if (n <= inregistrarimari) {
    return;
  }
  // A record is some 78 bytes in each table; the generator writes about
  // 200000 records a second (bench/tabele: 4 to 5 us a record).
  char mb[32], secunde[32];
  std::snprintf(mb, sizeof mb, "%.0f", 2.0 * 78.0 * static_cast<double>(n) / 1e6);
  std::snprintf(secunde, sizeof secunde, "%.0f", static_cast<double>(n) / 200000.0);
  std::fprintf(stderr, "eclipsa-tabele: %s\n",
               trf("%s in fiecare tabel, aproximativ %s MB in total si %s s de lucru",
                   {text_inregistrari_de_citit(n), mb, secunde})
                   .c_str());
}

std::pair<double, double> tt_al_tabelului(const cerere_tabele& c) {
  memorie_scara m;
  const momente a = calculeaza_momentele(c.scara, c.start, m);
  const momente b =
      calculeaza_momentele(c.scara, c.start + (numar_de_inregistrari(c) - 1) * c.pas, m);
  return {a.tt1 + a.tt2 - intarziereamaxima, b.tt1 + b.tt2};
}

stare scrie_tabelele(const cerere_tabele& cerere) {
  cerere_tabele c = cerere;
  std::optional<date_jpl> citite;
  if (c.jpl == nullptr) {
    const auto [de, pana] = tt_al_tabelului(c);
    if (stare e = pregateste_jpl(c.efemeride, de, pana, citite); e.esuata()) {
      return e;
    }
    c.jpl = citite ? &*citite : nullptr;
  } else if (c.efemeride.elp) {
    c.jpl = nullptr;
  }
  if (stare e = pregateste_folderul(c.dir); e.esuata()) {
    return e;
  }
  operatii_fisiere sistem;
  folder f{c, c.operatii != nullptr ? *c.operatii : sistem, {}, {}};
  if (stare e = deschide_folderul(f); e.esuata()) {
    return e;
  }
  // Waiting for the lock the signals are left alone: nothing to clean yet.
  const semnale_tinute semnale;
  if (stare e = recupereaza(f); e.esuata()) {
    return e;
  }
  return inlocuieste_perechea(f, semnale);
}

stare recupereaza_folderul(const cerere_tabele& c) {
  operatii_fisiere sistem;
  folder f{c, c.operatii != nullptr ? *c.operatii : sistem, {}, {}};
  if (stare e = deschide_folderul(f); e.esuata()) {
    return e;
  }
  const semnale_tinute semnale;
  return recupereaza(f);
}

}  // namespace tabele
