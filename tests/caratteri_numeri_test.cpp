#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "model/caratteri.h"
#include "model/numeri.h"
#include "model/utf8.h"

TEST(Caratteri, ConfrontaSenzaMaiuscoleInWindows1252) {
  EXPECT_TRUE(contiene("LUNGHEZZA percorso", "lunghezza"));
  EXPECT_TRUE(contiene("\xC0", "\xE0"));
  EXPECT_FALSE(contiene("\xD7", "\xF7"));
  EXPECT_TRUE(contiene("\x8A", "\x9A"));
  EXPECT_FALSE(contiene_esatto("Tre progressiva", "tre"));
}

TEST(Caratteri, CoppieDiMaiuscoleEMinuscole) {
  struct Caso {
    unsigned char maiuscola, minuscola;
  } casi[] = {{'A', 'a'},   {'Z', 'z'},   {0xC0, 0xE0}, {0xDE, 0xFE},
              {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
  for (const Caso& c : casi) {
    const std::string grande(1, static_cast<char>(c.maiuscola));
    const std::string piccola(1, static_cast<char>(c.minuscola));
    SCOPED_TRACE(static_cast<int>(c.maiuscola));
    EXPECT_TRUE(contiene(grande, piccola));
    EXPECT_TRUE(contiene(piccola, grande));
    EXPECT_EQ(in_minuscolo(grande), piccola);
    EXPECT_EQ(in_minuscolo(piccola), piccola);
  }
  // Characters without a pair, the lower-case letters among them, stay.
  EXPECT_EQ(in_minuscolo("\xD7\xF7\x9A\xFF\x80\x8D\x9D"), "\xD7\xF7\x9A\xFF\x80\x8D\x9D");
}

TEST(Caratteri, TrovaLaParolaInOgniPuntoDelCampo) {
  struct Caso {
    const char* campo;
    const char* parola;
    bool senza_maiuscole;
    bool esatto;
  } casi[] = {
      {"sfSFONDO uno", "sfondo", true, false},          // a false start just before
      {"ripetizione segnali", "SEGNALI", true, false},  // at the very end
      {"curvad", "curvads", false, false},              // longer than the field
      {"pendenz", "pendenza", false, false},            // cut short by the field's end
      {"montagnA", "montagna", true, false},            // differs in the last letter only
      {"", "", true, true},                             // an empty word is everywhere
      {"abc", "", true, true},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(contiene(c.campo, c.parola), c.senza_maiuscole) << c.campo << " / " << c.parola;
    EXPECT_EQ(contiene_esatto(c.campo, c.parola), c.esatto) << c.campo << " / " << c.parola;
  }
}

TEST(Caratteri, SameNameIgnoresTheCaseOfAsciiLettersOnly) {
  struct Caso {
    std::string_view a, b;
    bool stesso;
  } casi[] = {
      {"Linea_T1-.txt", "LINEA_t1-.TXT", true},
      {"az", "AZ", true},
      {"", "", true},
      {"abc", "abcd", false},  // one is the other's start
      {"ab", "ac", false},
      {"@[`{", "`{@[", false},  // 0x40/0x60 and 0x5B/0x7B differ by 32, not letters
      {"\xC9", "\xE9", false},  // the accented letters keep their case
      {"\x8A", "\x9A", false},  // and so do those of the 0x80 block
      {std::string_view("a\0b", 3), std::string_view("A\0B", 3), true},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(stesso_nome(c.a, c.b), c.stesso) << c.a << " / " << c.b;
    EXPECT_EQ(stesso_nome(c.b, c.a), c.stesso) << c.b << " / " << c.a;
  }
}

// UTF-8 sequences worked out by hand from the code page's chart.
TEST(Caratteri, Utf8OfWindows1252Text) {
  struct Caso {
    std::string_view testo, utf8;
  } casi[] = {
      {"Az~\x7F", "Az~\x7F"},
      {std::string_view("\0", 1), std::string_view("\0", 1)},
      {"\x80", "\xE2\x82\xAC"},  // euro sign, U+20AC
      {"\x83", "\xC6\x92"},      // U+0192
      {"\x8A", "\xC5\xA0"},      // S with caron, U+0160
      {"\x92", "\xE2\x80\x99"},  // right single quotation mark, U+2019
      {"\x98", "\xCB\x9C"},      // small tilde, U+02DC
      {"\x99", "\xE2\x84\xA2"},  // trade mark sign, U+2122
      {"\x9F", "\xC5\xB8"},      // Y with diaeresis, U+0178
      // The five bytes without a character: the C1 controls of their value.
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"\xA0\xE9\xFF", "\xC2\xA0\xC3\xA9\xC3\xBF"},
      {"Citt\xE0 \x80 5", "Citt\xC3\xA0 \xE2\x82\xAC 5"},
  };
  for (const Caso& c : casi) EXPECT_EQ(in_utf8(c.testo), c.utf8) << c.testo;
}

TEST(Numeri, CellaDiUnaPosizioneArrotondaAlPari) {
  struct Caso {
    int64_t p;
    int64_t cella;
  } casi[] = {{0, 1},   {24, 1},    {25, 2},    {50, 2},    {75, 2},
              {125, 4}, {2025, 42}, {2075, 42}, {2100, 43}, {2125, 44}};
  for (auto c : casi) EXPECT_EQ(cella_di(c.p), c.cella) << "position " << c.p;
}

// The whole number nearest, a half to the even neighbour, as the maths
// library's nearbyint in the default rounding mode gives it; only the sign of
// a zero result may differ.
TEST(Numeri, AlInteroVicinoComeNearbyint) {
  const double due_alla_52 = 4503599627370496.0;
  std::vector<double> valori = {0.0,
                                -0.0,
                                0.5,
                                1.5,
                                2.5,
                                -0.5,
                                -1.5,
                                -2.5,
                                0.49999999999999994,
                                -0.49999999999999994,
                                2.4999999999999996,
                                1e15 + 0.5,
                                1e15 + 1.5,
                                due_alla_52 - 0.5,
                                due_alla_52 - 1.5,
                                -(due_alla_52 - 0.5),
                                due_alla_52,
                                due_alla_52 + 1,
                                2 * due_alla_52 + 2,
                                -2 * due_alla_52,
                                1e300,
                                -1e300,
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                2147483647.5,
                                -2147483648.5,
                                12.5,
                                13.5};
  // And a spread of values of every size, from a fixed sequence.
  uint64_t stato = 0x9e3779b97f4a7c15u;
  for (int i = 0; i < 200000; ++i) {
    stato = stato * 6364136223846793005u + 1442695040888963407u;
    const double frazione = static_cast<double>(stato >> 11) / 9007199254740992.0;
    const double scala = std::ldexp(1.0, static_cast<int>((stato >> 3) % 64) - 8);
    valori.push_back((stato & 1 ? -1 : 1) * frazione * scala);
    valori.push_back(std::floor(valori.back()) + 0.5);  // an exact half
  }
  for (double v : valori) {
    const double atteso = std::nearbyint(v);
    const double r = al_intero_vicino(v);
    EXPECT_TRUE(r == atteso || (std::isnan(r) && std::isnan(atteso))) << std::hexfloat << v;
  }
  EXPECT_TRUE(std::isnan(al_intero_vicino(std::numeric_limits<double>::quiet_NaN())));
}
