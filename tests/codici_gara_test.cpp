// The competition codes, from the train and route names in records 86 and 85.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/form1.h"
#include "tests/test_scenario.h"

namespace {

// The two codes for a train and route name.
std::pair<int16_t, int32_t> codes(const std::string& train, const std::string& route) {
  TestScenario s;
  s.form.tabella_stazioni[86].nome = train;
  s.form.tabella_stazioni[85].nome = route;
  return {s.form.codice_gara_og(), s.form.codice_gara_st()};
}

TEST(CodiciGara, SamplePackageGivesItsKnownCodes) {
  // "ir2255verona_bol": the plain sum and the sum weighted by position.
  EXPECT_EQ(codes("IR2255", "Verona_Bologna"), std::make_pair(int16_t{1488}, int32_t{13410}));
}

TEST(CodiciGara, ShortNamesAreCompletedByThePadding) {
  // "ab" then the first 14 letters of riempitivo: "abqwertyuiopasdf".
  EXPECT_EQ(codes("a", "b"), std::make_pair(int16_t{1738}, int32_t{14748}));
}

TEST(CodiciGara, LetterCaseDoesNotCount) {
  EXPECT_EQ(codes("IR2255", "VERONA_BOLOGNA"), codes("ir2255", "verona_bologna"));
  // Windows-1252 letters with their lower-case pairs.
  EXPECT_EQ(codes("\xC0\xC9\x8A\x9F", "\xDE"), codes("\xE0\xE9\x9A\xFF", "\xFE"));
  // The multiplication and division signs are not a case pair.
  EXPECT_NE(codes("\xD7", "x"), codes("\xF7", "x"));
}

TEST(CodiciGara, OnlyTheJoinedTextCounts) {
  EXPECT_EQ(codes("A", "BCD"), codes("AB", "CD"));
  EXPECT_EQ(codes("", "IR2255Verona_Bologna"), codes("IR2255", "Verona_Bologna"));
}

TEST(CodiciGara, NothingBeyondSixteenCharactersCounts) {
  EXPECT_EQ(codes("abcdefgh", "ijklmnop"), codes("abcdefgh", "ijklmnopQRSTUVWXYZ"));
  EXPECT_NE(codes("abcdefgh", "ijklmno"), codes("abcdefgh", "ijklmnoz"))
      << "the 16th character counts";
}

TEST(CodiciGara, ASwapChangesOnlyTheWeightedCode) {
  auto [og, st] = codes("IR2255", "Verona_Bologna");
  auto [og_swapped, st_swapped] = codes("RI2255", "Verona_Bologna");
  EXPECT_EQ(og, og_swapped);
  EXPECT_NE(st, st_swapped);
}

TEST(CodiciGara, CodesLeaveTheModelAsItWasExceptTheFieldText) {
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
