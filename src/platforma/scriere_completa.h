// Bytes written whole to a descriptor: the one loop the program's outputs
// and the table generator's files share.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

// Writes the `n` bytes through `scrie(date, n)`, which keeps write(2)'s
// contract (the generator's files go through a stand-in that tests can make
// fail): again after EINTR, on from where a short write stopped. 0, or the
// errno of the write that failed; ENOSPC for one that took no byte.
template <class F>
int scrie_complet_prin(F&& scrie, const char* date, std::size_t n) {
  while (n > 0) {
    const ssize_t k = scrie(date, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (k == 0) return ENOSPC;
    date += k;
    n -= static_cast<std::size_t>(k);
  }
  return 0;
}

// The same through write(2) on `fd`.
inline int scrie_complet(int fd, const char* date, std::size_t n) {
  return scrie_complet_prin([fd](const char* p, std::size_t k) { return ::write(fd, p, k); }, date,
                            n);
}
