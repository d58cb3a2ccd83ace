// DOS text files on a POSIX system.
//
// Input: a carriage return is dropped wherever it stands and a Ctrl-Z
// (0x1A) ends the file, so the readers above this layer see plain text
// with line feeds. The stream reads through a fixed buffer: its memory
// does not grow with the file. The Ctrl-Z is applied as the buffer is
// filled; the carriage returns are skipped as the text is read.
//
// Output: every line feed goes out as a carriage return and a line feed.
// Write failures are remembered (errno) instead of being lost.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t marime_tampon_intrare = 1 << 16;
// Bytes past the end of the valid bytes: a line feed, then zeros, so that a
// scan that stops at a line feed needs no bounds check and a search may
// read 16 bytes at a time up to the end.
constexpr std::size_t marime_umplutura = 16;

struct flux_text {
  int fd = -1;                    // source descriptor, or -1 for `memorie`
  const char* memorie = nullptr;  // in-memory source (tests, fuzzing)
  std::size_t rest_memorie = 0;
  const char* nume = "";           // file name, for messages
  char* p = nullptr;               // next byte to read in `tampon`
  char* sf = nullptr;              // end of the valid bytes in `tampon`; *sf is '\n'
  bool sursa_epuizata = false;     // no byte will come any more
  bool sfarsit_de_fisier = false;  // a read has met the end of the text
  int eroare = 0;                  // errno of a failed read, 0 if none
  long long linie = 1;             // line of the next byte (line feeds seen + 1)
  char tampon[marime_tampon_intrare + marime_umplutura];

  flux_text() = default;
  flux_text(const flux_text&) = delete;
  flux_text& operator=(const flux_text&) = delete;
};

// Opens `cale` for reading as DOS text. Returns 0, or the errno that
// explains the failure (a directory gives EISDIR).
int deschide_flux(flux_text& f, const char* cale);
// Reads the DOS text from memory instead of a file; `text` must outlive `f`.
void deschide_flux_din_memorie(flux_text& f, std::string_view text, const char* nume);
void inchide_flux(flux_text& f);

// Refills the buffer once it is used up; false when the text has ended
// (end of file, Ctrl-Z or a read error, see `eroare`).
bool reumple(flux_text& f);

// The next byte without consuming it, or -1 at the end of the text, which
// also sets the end-of-file indicator. Carriage returns are passed over:
// they stay in the buffer, and whoever reads it directly must drop them.
inline int priveste(flux_text& f) {
  for (;;) {
    if (f.p == f.sf && !reumple(f)) {
      f.sfarsit_de_fisier = true;
      return -1;
    }
    if (*f.p != '\r') return static_cast<unsigned char>(*f.p);
    ++f.p;
  }
}

// Skips to just past the next line feed. False if the text ends first.
bool sari_linia(flux_text& f);
// The same, keeping the line's first `maxim` bytes (carriage returns
// dropped, the line feed not kept) in `text`.
bool sari_linia_pastrand(flux_text& f, std::string& text, std::size_t maxim);

// The first line feed or carriage return from `f.p` on, reading on into the
// buffer (keeping the bytes from `f.p` on) as needed; a carriage return
// comes with the byte after it in the buffer, unless the text ends there.
// nullptr if the line is longer than the buffer or the text ends first.
const char* cauta_sfarsitul_liniei(flux_text& f);

struct iesire_dos {
  int fd = -1;                     // destination descriptor, or -1 for `captura`
  std::string* captura = nullptr;  // in-memory destination (tests)
  bool imediat = false;            // write through at every call (a terminal)
  int eroare = 0;                  // errno of the first failed write
  std::size_t n = 0;
  char tampon[4096];
};

iesire_dos iesire_spre_descriptor(int fd);
iesire_dos iesire_spre_text(std::string& captura);
// Writes `text`, each line feed as CR LF.
void scrie(iesire_dos& out, std::string_view text);
// Writes out what is buffered. False if this or an earlier write failed.
bool goleste(iesire_dos& out);
