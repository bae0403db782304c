#include "tools/view/source_lines.h"

#include <gtest/gtest.h>

namespace {

TEST(SourceLines, KeywordFieldsNameWhatTheLinePlaces) {
  struct Case {
    const char* keyword;
    bool places;
    LineRole role;
  };
  const Case cases[] = {
      {"segnale", true, LineRole::signal},
      {"Segnale", true, LineRole::signal},
      {"rallentamento", true, LineRole::slowdown},
      {"abbattimento", true, LineRole::abatement},
      {"indicatori_vmax", true, LineRole::speed_board},
      {"cartello_indicatore", true, LineRole::sign_board},
      {"stazione", true, LineRole::station},
      {"montagna", true, LineRole::mountain},
      {"pendenza", true, LineRole::gradient},
      {"curvad2", true, LineRole::curve},
      {"velocita", true, LineRole::speed_limit},
      {"aderenza", true, LineRole::adhesion},
      {"lunghezza percorso", false, LineRole::signal},
      {"ripetizione segnali 4 codici", false, LineRole::signal},
      {"- segnale", false, LineRole::signal},
  };
  for (const Case& c : cases) {
    LineRole role{};
    EXPECT_EQ(role_of(c.keyword, role), c.places) << c.keyword;
    if (c.places) {
      EXPECT_EQ(role, c.role) << c.keyword;
    }
  }
}

TEST(SourceLines, FindsEachPlacingLineWithItsPositionAndSecondValue) {
  const std::string text =
      "- a comment, segnale, 100\r\n"
      "[curve]\r\n"
      "curvas3,   9600,  600\r\n"
      "\r\n"
      "segnale,  3500,   1,   1, 0, 0\n"
      "montagna, 22000, 36000, 12\r"
      "lunghezza percorso, 128000\r\n";
  auto lines = source_lines(text, 1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].role, LineRole::curve);
  EXPECT_EQ(lines[0].line, 3);
  EXPECT_EQ(lines[0].position, 9600);
  EXPECT_EQ(lines[0].second, 600);
  EXPECT_EQ(lines[1].role, LineRole::signal);
  EXPECT_EQ(lines[1].line, 5);
  EXPECT_EQ(lines[1].position, 3500);
  EXPECT_EQ(lines[2].role, LineRole::mountain);
  EXPECT_EQ(lines[2].line, 6);
  EXPECT_EQ(lines[2].second, 36000);
  EXPECT_EQ(lines[2].file, 1);
}

TEST(SourceLines, APlacedThingIsTiedToTheLineOfItsCellOrTheNearest) {
  // Cells: 800 m -> 17, 3500 m -> 71; a slowdown at 37000 m (cell 741)
  // has its warning 1000 m before, in cell 721, and its end after.
  const std::vector<SourceLine> lines = {
      {LineRole::signal, 1, 10, 800, 0},
      {LineRole::signal, 1, 11, 3500, 0},
      {LineRole::slowdown, 1, 20, 37000, 0},
      {LineRole::slowdown, 1, 21, 98000, 0},
  };
  const PlacingLines placing(lines);
  EXPECT_EQ(placing.find(LineRole::signal, 17)->line, 10);
  EXPECT_EQ(placing.find(LineRole::signal, 71)->line, 11);
  EXPECT_EQ(placing.find(LineRole::slowdown, 721)->line, 20);
  EXPECT_EQ(placing.find(LineRole::slowdown, 761)->line, 20);
  EXPECT_EQ(placing.find(LineRole::slowdown, 1961)->line, 21);
  EXPECT_EQ(placing.find(LineRole::station, 17), nullptr);
}

TEST(SourceLines, OfLinesAsNearTheFirstWrittenPlacedIt) {
  // Cells: 1000 and 1020 m -> 21, 2000 and 2010 m -> 41, 0 m -> 1.
  const std::vector<SourceLine> lines = {
      {LineRole::signal, 1, 1, 1000, 0}, {LineRole::signal, 1, 2, 2000, 0},
      {LineRole::signal, 1, 3, 1020, 0}, {LineRole::signal, 1, 4, 0, 0},
      {LineRole::signal, 1, 5, 2010, 0},
  };
  const PlacingLines placing(lines);
  const struct {
    int64_t cell;
    int line;
  } cases[] = {
      {21, 1},   // two lines in the cell: the first written
      {31, 1},   // as near to cell 21 as to cell 41: the first written of all three
      {11, 1},   // as near to cell 1 as to cell 21: line 1 was written before line 4
      {35, 2},   // nearer to cell 41
      {50, 2},   // past the last cell: the first written there, not the last
      {100, 2},  // far past it
      {0, 4},    // before the first cell
  };
  for (const auto& c : cases) {
    const SourceLine* found = placing.find(LineRole::signal, c.cell);
    ASSERT_NE(found, nullptr) << c.cell;
    EXPECT_EQ(found->line, c.line) << "cell " << c.cell;
  }
}

}  // namespace
