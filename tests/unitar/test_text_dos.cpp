#include <gtest/gtest.h>

#include <string>

#include "flux_de_test.h"
#include "platforma/text_dos.h"

namespace {

std::string tot_textul(flux_text& f) {
  std::string s;
  for (int c; (c = priveste(f)) != -1; ++f.p) s += static_cast<char>(c);
  return s;
}

TEST(TextDos, DropsCarriageReturnsAndStopsAtCtrlZ) {
  struct caz {
    std::string intrare, iesire;
  } cazuri[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"1\r2\r\r3", "123"},  // dropped wherever it stands
      {"ab\x1a"
       "cd\r\n",
       "ab"},  // Ctrl-Z ends the text
      {"\x1a", ""},
      {std::string("x\0y", 3), std::string("x\0y", 3)},  // NUL is an ordinary byte
  };
  for (const caz& c : cazuri) {
    auto f = flux_din(c.intrare);
    EXPECT_EQ(tot_textul(*f), c.iesire) << c.intrare;
    EXPECT_TRUE(f->sfarsit_de_fisier);
  }
}

TEST(TextDos, CarriageReturnsAcrossBufferRefills) {
  // CR LF pairs straddling every refill boundary, Ctrl-Z well past the first buffer.
  std::string in, out;
  for (int i = 0; in.size() < 3 * marime_tampon_intrare; ++i) {
    const std::string linie =
        std::string(static_cast<std::size_t>(i % 97), 'x') + std::to_string(i);
    in += linie + "\r\n";
    out += linie + "\n";
  }
  in +=
      "\x1a"
      "ignored\r\n";
  auto f = flux_din(in);
  EXPECT_EQ(tot_textul(*f), out);
}

TEST(TextDos, SkipsLinesOfAnyLengthAndCountsThem) {
  const std::string lunga(5 * marime_tampon_intrare + 3, 'h');
  const std::string text = lunga + "\r\nscurta\n" + lunga;
  auto f = flux_din(text);
  EXPECT_TRUE(sari_linia(*f));
  EXPECT_TRUE(sari_linia(*f));
  EXPECT_EQ(f->linie, 3);
  EXPECT_FALSE(sari_linia(*f));  // the last line has no line feed: the skip ends there
  EXPECT_TRUE(f->sfarsit_de_fisier);
}

TEST(TextDos, OutputTurnsEachLineFeedIntoCrLf) {
  std::string captura;
  iesire_dos out = iesire_spre_text(captura);
  scrie(out, "\n\nab\n");
  std::string mare(10000, '\n');
  scrie(out, mare);
  EXPECT_TRUE(goleste(out));
  std::string asteptat = "\r\n\r\nab\r\n";
  for (int i = 0; i < 10000; ++i) asteptat += "\r\n";
  EXPECT_EQ(captura, asteptat);
}

TEST(TextDos, OutputFailureIsKept) {
  iesire_dos out = iesire_spre_descriptor(-1);  // a descriptor that cannot be written
  scrie(out, "x\n");
  EXPECT_FALSE(goleste(out));
  EXPECT_NE(out.eroare, 0);
}

}  // namespace
