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
