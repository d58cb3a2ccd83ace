#include "platforma/consola.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

#include "platforma/scriere_completa.h"

namespace {

constexpr char cod_stergere[] = "\x1b[H\x1b[2J";
constexpr int cod_esc = 27;
// Bytes of one key's escape sequence arrive together; a lone Esc is
// followed by silence for longer than this.
constexpr int asteptare_secventa_ms = 50;

// The clearing is cosmetic: a failure costs nothing.
void scrie_tot(int fd, const char* p, std::size_t n) { (void)scrie_complet(fd, p, n); }

bool sosesc_octeti(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    const int r = ::poll(&p, 1, ms);
    if (r < 0 && errno == EINTR) continue;
    return r > 0 && (p.revents & POLLIN) != 0;
  }
}

tasta citeste_un_octet(int fd) {
  unsigned char c = 0;
  for (;;) {
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1) return tasta::alta;  // end of input, or none at all
    return c == cod_esc ? tasta::esc : tasta::alta;
  }
}

// Reads what one key sends: the first burst of bytes and, after an Esc,
// whatever follows at once (the rest of an escape sequence).
tasta citeste_tasta_de_terminal(int fd) {
  unsigned char buf[64];
  ssize_t n;
  do n = ::read(fd, buf, sizeof buf);
  while (n < 0 && errno == EINTR);
  if (n <= 0) return tasta::alta;  // hang-up
  if (buf[0] != cod_esc) return tasta::alta;
  std::size_t total = static_cast<std::size_t>(n);
  // Bounded, so that a held-down key cannot keep the run here.
  for (int runde = 0; runde < 64 && sosesc_octeti(fd, asteptare_secventa_ms); ++runde) {
    const ssize_t k = ::read(fd, buf, sizeof buf);
    if (k <= 0) break;
    total += static_cast<std::size_t>(k);
  }
  return total == 1 ? tasta::esc : tasta::alta;
}

// A suspend (Ctrl-Z) while the key is awaited: the terminal as it was, then
// the stop itself, by the signal sent again with only it let through so that
// its default action runs; once the process is continued, key mode again.
void opreste_procesul(int fd, const termios& vechi, const termios& tasta_unica) {
  ::tcsetattr(fd, TCSANOW, &vechi);
  sigset_t suspendare;
  sigemptyset(&suspendare);
  sigaddset(&suspendare, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &suspendare, nullptr);
  ::raise(SIGTSTP);  // returns once continued, or at once in an orphaned process group
  ::sigprocmask(SIG_BLOCK, &suspendare, nullptr);
  ::tcsetattr(fd, TCSANOW, &tasta_unica);
}

}  // namespace

void sterge_ecranul(iesire_dos& out) {
  if (out.fd >= 0 && ::isatty(out.fd) == 1) {
    goleste(out);
    scrie_tot(out.fd, cod_stergere, sizeof cod_stergere - 1);
    return;
  }
  const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return;  // no terminal: nothing to clear
  scrie_tot(tty, cod_stergere, sizeof cod_stergere - 1);
  ::close(tty);
}

tasta citeste_o_tasta(int fd) {
  termios vechi{};
  if (::isatty(fd) != 1 || ::tcgetattr(fd, &vechi) != 0) return citeste_un_octet(fd);

  // The signals that end a run are held back while the terminal is in
  // key mode and taken through a descriptor, so that the settings are
  // put back before the signal does its default work. So are a suspend and
  // the continuing after any stop: a shell puts its own settings back on
  // the terminal when a job stops, and key mode must be set again. Blocking
  // the continue signal does not keep the process stopped; it only leaves
  // the signal pending for the descriptor. No handler, so no shared state.
  sigset_t semnale, anterioare;
  sigemptyset(&semnale);
  for (const int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT}) sigaddset(&semnale, s);
  ::sigprocmask(SIG_BLOCK, &semnale, &anterioare);
  const int sfd = ::signalfd(-1, &semnale, SFD_CLOEXEC);

  termios tasta_unica = vechi;
  tasta_unica.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  tasta_unica.c_cc[VMIN] = 1;
  tasta_unica.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &tasta_unica);

  int semnal = 0;
  tasta rezultat = tasta::alta;
  pollfd asteptate[2] = {{fd, POLLIN, 0}, {sfd, POLLIN, 0}};
  for (;;) {
    const int r = ::poll(asteptate, sfd >= 0 ? 2 : 1, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (sfd >= 0 && (asteptate[1].revents & POLLIN) != 0) {
      signalfd_siginfo info{};
      if (::read(sfd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        const int primit = static_cast<int>(info.ssi_signo);
        if (primit == SIGTSTP) {
          opreste_procesul(fd, vechi, tasta_unica);
          continue;
        }
        if (primit == SIGCONT) {
          ::tcsetattr(fd, TCSANOW, &tasta_unica);
          continue;
        }
        semnal = primit;
        break;
      }
    }
    if (asteptate[0].revents != 0) {
      rezultat = citeste_tasta_de_terminal(fd);
      break;
    }
  }

  ::tcsetattr(fd, TCSANOW, &vechi);
  if (sfd >= 0) ::close(sfd);
  if (semnal != 0) {
    // Settings are back: let the signal end the process as it would have.
    ::signal(semnal, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &anterioare, nullptr);
    ::raise(semnal);
    ::_exit(128 + semnal);
  }
  ::sigprocmask(SIG_SETMASK, &anterioare, nullptr);
  return rezultat;
}
