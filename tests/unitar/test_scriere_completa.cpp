/*
 * Drives scrie_complet_prin with a scripted writer to check that it goes on after short or
 * interrupted writes and returns 0, or the error code of the write that failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platforma/scriere_completa.h"

namespace {

// A stand-in for write(2) that plays a script: each step takes at most
// `cat` bytes, or fails with `cod`.
struct pas {
  long cat;
  int cod;
};

struct scriitor {
  std::vector<pas> pasi;
  std::size_t urmatorul = 0;
  std::string primit;
  ssize_t operator()(const char* date, std::size_t n) {
    // Once the script runs out, a step takes up to 1 << 20 bytes, enough to finish these texts.
    const pas p = urmatorul < pasi.size() ? pasi[urmatorul++] : pas{1 << 20, 0};
    if (p.cod != 0) {
      errno = p.cod;
      return -1;
    }
    const std::size_t k = std::min(n, static_cast<std::size_t>(p.cat));
    primit.append(date, k);
    return static_cast<ssize_t>(k);
  }
};

}  // namespace

TEST(ScriereCompleta, WritesOnAfterShortWritesAndInterruptions) {
  const std::string text = "1999 Aug 11 9:41:26.0\r\n";
  scriitor s;
  // The script takes 3 + 5 + 1 = 9 of the 23 bytes.
  s.pasi = {{3, 0}, {0, EINTR}, {5, 0}, {0, EINTR}, {0, EINTR}, {1, 0}};
  EXPECT_EQ(scrie_complet_prin(s, text.data(), text.size()), 0);
  EXPECT_EQ(s.primit, text);
}

TEST(ScriereCompleta, TellsTheWriteThatFailed) {
  struct caz {
    std::vector<pas> pasi;
    int cod;
    std::string primit;
  };
  const caz cazuri[] = {
      {{{4, 0}, {0, EIO}}, EIO, "abcd"},
      {{{0, ENOSPC}}, ENOSPC, ""},
      {{{2, 0}, {0, EINTR}, {0, 0}}, ENOSPC, "ab"},  // a write that takes nothing
  };
  for (const caz& c : cazuri) {
    scriitor s;
    s.pasi = c.pasi;
    // s is read afterwards, so the function must use this very object, not a copy.
    EXPECT_EQ(scrie_complet_prin(s, "abcdefgh", 8), c.cod) << c.primit;
    EXPECT_EQ(s.primit, c.primit);
  }
}
