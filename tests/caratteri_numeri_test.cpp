#include <gtest/gtest.h>

#include "model/caratteri.h"
#include "model/numeri.h"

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

TEST(Numeri, CellaDiUnaPosizioneArrotondaAlPari) {
  struct Caso {
    int64_t p;
    int64_t cella;
  } casi[] = {{0, 1},   {24, 1},    {25, 2},    {50, 2},    {75, 2},
              {125, 4}, {2025, 42}, {2075, 42}, {2100, 43}, {2125, 44}};
  for (auto c : casi) EXPECT_EQ(cella_di(c.p), c.cella) << "position " << c.p;
}
