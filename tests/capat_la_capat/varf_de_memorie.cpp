// Runs a command and writes its peak resident memory (KB) and its wait
// status to a file. The peak that wait4 reports includes the memory of the
// process the command was forked from, so the fork is made from this small
// program rather than from the test's Python.
//
// usage: varf_de_memorie RESULT_FILE SECONDS COMMAND [ARG...]
// The command is killed after SECONDS; its status then tells of SIGKILL.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: varf_de_memorie RESULT_FILE SECONDS COMMAND [ARG...]\n");
    return 2;
  }
  const pid_t pid = ::fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    ::execv(argv[3], argv + 3);
    ::_exit(127);
  }
  const auto limita = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
  int stare = 0;
  rusage folosire{};
  while (::wait4(pid, &stare, WNOHANG, &folosire) != pid) {
    if (std::chrono::steady_clock::now() > limita) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &stare, 0, &folosire);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::FILE* f = std::fopen(argv[1], "w");
  if (f == nullptr) return 2;
  std::fprintf(f, "%ld %d\n", folosire.ru_maxrss, stare);
  return std::fclose(f) == 0 ? 0 : 2;
}
