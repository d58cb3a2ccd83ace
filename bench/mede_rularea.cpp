// mede_rularea RESULT CPUS COMMAND [ARG...]
//
// Runs COMMAND pinned to the cores CPUS (one, or a list such as "4,5" or
// "4-6"), with the standard streams it was given,
// and writes to the file RESULT one line: the wall time in seconds, the
// exit status (128 + the signal for a killed command), the command's peak
// resident memory in KiB, and its processor time (user + system) in
// seconds.
//
// The peak is the command's own: VmHWM of its memory after its exec, read
// at its exit stop (the command is traced, stopping only at its exec and
// its exit). The getrusage figure of a child (ru_maxrss) would also count
// whatever the forked process held before the exec. Where tracing is not
// allowed, ru_maxrss is written instead, and "rusage" follows the line.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double secunde_acum() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// VmHWM of process `pid`, in KiB; -1 if it cannot be read.
long memoria_maxima(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string linie;
  while (std::getline(f, linie))
    if (linie.rfind("VmHWM:", 0) == 0) return std::strtol(linie.c_str() + 6, nullptr, 10);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "folosire: mede_rularea REZULTAT CPU COMANDA [ARGUMENTE...]\n");
    return 2;
  }
  const char* rezultat = argv[1];
  cpu_set_t nuclee;
  CPU_ZERO(&nuclee);
  // A core, or cores as "a,b" and "a-b".
  for (const char* p = argv[2]; *p != '\0';) {
    char* capat = nullptr;
    const long primul = std::strtol(p, &capat, 10);
    long ultimul = primul;
    if (*capat == '-') ultimul = std::strtol(capat + 1, &capat, 10);
    if (capat == p || primul < 0 || ultimul < primul || ultimul >= CPU_SETSIZE ||
        (*capat != ',' && *capat != '\0')) {
      std::fprintf(stderr, "mede_rularea: not a core list: %s\n", argv[2]);
      return 2;
    }
    for (long c = primul; c <= ultimul; ++c) CPU_SET(static_cast<int>(c), &nuclee);
    p = *capat == ',' ? capat + 1 : capat;
  }
  if (sched_setaffinity(0, sizeof nuclee, &nuclee) != 0) {
    std::fprintf(stderr, "mede_rularea: core %s: %s\n", argv[2], std::strerror(errno));
    return 2;
  }

  int canal[2];  // tells the parent whether the exec failed
  if (pipe2(canal, O_CLOEXEC) != 0) return 2;
  const double inceput = secunde_acum();
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    close(canal[0]);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);  // if refused, the run goes on untraced
    execvp(argv[3], argv + 3);
    const int cod = errno;
    (void)!write(canal[1], &cod, sizeof cod);
    _exit(127);
  }
  close(canal[1]);

  long varf = -1;
  bool urmarit = false;
  int stare = 0;
  rusage resurse{};
  for (;;) {
    if (wait4(pid, &stare, 0, &resurse) < 0) {
      if (errno == EINTR) continue;
      return 2;
    }
    if (!WIFSTOPPED(stare)) break;
    const int semnal = WSTOPSIG(stare);
    const int eveniment = stare >> 16;
    int detrimis = 0;
    if (!urmarit && semnal == SIGTRAP) {  // the stop after the exec
      urmarit = ptrace(PTRACE_SETOPTIONS, pid, nullptr,
                       PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL) == 0;
    } else if (eveniment == PTRACE_EVENT_EXIT) {
      varf = memoria_maxima(pid);
    } else if (eveniment == 0) {
      detrimis = semnal;  // a signal for the command: let it through
    }
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(detrimis)));
  }
  const double durata = secunde_acum() - inceput;

  int codexec = 0;
  if (read(canal[0], &codexec, sizeof codexec) == static_cast<ssize_t>(sizeof codexec)) {
    std::fprintf(stderr, "mede_rularea: %s: %s\n", argv[3], std::strerror(codexec));
    return 2;
  }
  const int iesire = WIFEXITED(stare) ? WEXITSTATUS(stare) : 128 + WTERMSIG(stare);
  const bool dinrusage = varf < 0;
  if (dinrusage) varf = resurse.ru_maxrss;

  std::FILE* f = std::fopen(rezultat, "w");
  if (f == nullptr) {
    std::fprintf(stderr, "mede_rularea: %s: %s\n", rezultat, std::strerror(errno));
    return 2;
  }
  const auto in_secunde = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  const double procesor = in_secunde(resurse.ru_utime) + in_secunde(resurse.ru_stime);
  std::fprintf(f, "%.6f %d %ld %.6f%s\n", durata, iesire, varf, procesor,
               dinrusage ? " rusage" : "");
  return std::fclose(f) == 0 ? 0 : 2;
}
