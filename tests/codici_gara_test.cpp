// The competition codes, from the train and route names in records 86 and 85.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/form1.h"
#include "tests/test_scenario.h"

namespace {

// The two codes for a train and route name.
std::pair<int16_t, int32_t> codici(const std::string& treno, const std::string& percorso) {
  TestScenario s;
  s.form.tabella_stazioni[86].nome = treno;
  s.form.tabella_stazioni[85].nome = percorso;
  return {s.form.codice_gara_og(), s.form.codice_gara_st()};
}

TEST(CodiciGara, IValoriDelPacchettoDiEsempio) {
  // "ir2255verona_bol": the plain sum and the sum weighted by position.
  EXPECT_EQ(codici("IR2255", "Verona_Bologna"), std::make_pair(int16_t{1488}, int32_t{13410}));
}

TEST(CodiciGara, NomiCortiSonoCompletatiDalRiempitivo) {
  // "ab" then the first 14 letters of riempitivo: "abqwertyuiopasdf".
  EXPECT_EQ(codici("a", "b"), std::make_pair(int16_t{1738}, int32_t{14748}));
}

TEST(CodiciGara, LeMaiuscoleNonContano) {
  EXPECT_EQ(codici("IR2255", "VERONA_BOLOGNA"), codici("ir2255", "verona_bologna"));
  // Windows-1252 letters with their lower-case pairs.
  EXPECT_EQ(codici("\xC0\xC9\x8A\x9F", "\xDE"), codici("\xE0\xE9\x9A\xFF", "\xFE"));
  // The multiplication and division signs are not a case pair.
  EXPECT_NE(codici("\xD7", "x"), codici("\xF7", "x"));
}

TEST(CodiciGara, ContaSoloIlTestoUnito) {
  EXPECT_EQ(codici("A", "BCD"), codici("AB", "CD"));
  EXPECT_EQ(codici("", "IR2255Verona_Bologna"), codici("IR2255", "Verona_Bologna"));
}

TEST(CodiciGara, OltreISediciCaratteriNullaConta) {
  EXPECT_EQ(codici("abcdefgh", "ijklmnop"), codici("abcdefgh", "ijklmnopQRSTUVWXYZ"));
  EXPECT_NE(codici("abcdefgh", "ijklmno"), codici("abcdefgh", "ijklmnoz"))
      << "the 16th character counts";
}

TEST(CodiciGara, UnoScambioCambiaSoloIlCodicePesato) {
  auto [og, st] = codici("IR2255", "Verona_Bologna");
  auto [og_scambio, st_scambio] = codici("RI2255", "Verona_Bologna");
  EXPECT_EQ(og, og_scambio);
  EXPECT_NE(st, st_scambio);
}

TEST(CodiciGara, ICodiciLascianoIlModelloComEraTranneIlCampo) {
  TestScenario s;
  s.form.tabella_stazioni[86].nome = "IR2255";
  s.form.tabella_stazioni[85].nome = "Verona_Bologna";
  s.form.campo = "ultimo campo";
  const int32_t st = s.form.codice_gara_st();
  const int16_t og = s.form.codice_gara_og();
  EXPECT_EQ(s.form.codice_gara_st(), st);
  EXPECT_EQ(s.form.codice_gara_og(), og);
  EXPECT_EQ(s.form.campo, "ir2255verona_bologna" + std::string(riempitivo))
      << "the text of the codes is built in campo";
  EXPECT_EQ(s.form.tabella_stazioni[86].nome, "IR2255");
  EXPECT_EQ(s.form.tabella_stazioni[85].nome, "Verona_Bologna");
}

}  // namespace
