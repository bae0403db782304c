#include "tools/view/source_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Expected {
  LineRole role;
  int line;
  int64_t position;
  int64_t second;
};

void expect_lines(const std::vector<SourceLine>& found, int file,
                  const std::vector<Expected>& expected) {
  ASSERT_EQ(found.size(), expected.size());
  for (size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(found[i].role, expected[i].role);
    EXPECT_EQ(found[i].file, file);
    EXPECT_EQ(found[i].line, expected[i].line);
    EXPECT_EQ(found[i].position, expected[i].position);
    EXPECT_EQ(found[i].second, expected[i].second);
  }
}

// Every keyword that places something, in either description; the length,
// the repetition of signals, the make-up, comments and section headers place
// nothing.
TEST(SourceLines, EachKeywordThatPlacesSomethingIsFoundAtItsLine) {
  const std::string line =
      "- Linea di prova\r\n"
      "[generale]\r\n"
      "lunghezza percorso, 128000\r\n"
      "ripetizione segnali 4 codici, 3000, 120000\r\n"
      "[curve]\r\n"
      "curvas3,   9600,  600\r\n"
      "- pendenza 100\r\n"
      "Pendenza,  2500,    3\r\n"
      "montagna, 22000, 36000, 12\n"
      "indicatori_vmax, 1100, 60, 60, 60, 0, 60, 60, 60, 0\r"
      "cartello_indicatore, 3000, (ARVENA)\r\n";
  expect_lines(source_lines(line, 0), 0,
               {{LineRole::curve, 6, 9600, 600},
                {LineRole::gradient, 8, 2500, 3},
                {LineRole::mountain, 9, 22000, 36000},
                {LineRole::speed_board, 10, 1100, 60},
                {LineRole::sign_board, 11, 3000, 0}});
  const std::string train =
      "[generale]\r\n"
      "numero vetture, 5\r\n"
      "[vel_limite]\r\n"
      "velocita, 0, 140\r\n"
      "aderenza, 44000, 70\r\n"
      "segnale, 800, 2, 2, 1, 0, 0, 1, 2, 1, 0, 0\r\n"
      "rallentamento, 37000, 60, 1000, 1, 1, 0\r\n"
      "abbattimento, 60900, 90\r\n"
      "stazione, 6200, 12, 400, 1, 1, 0, 1, 0, 0, 3, 1, 0, 1, 7, 18, 0, ARVENA SAN ROCCO\r\n";
  expect_lines(source_lines(train, 1), 1,
               {{LineRole::speed_limit, 4, 0, 140},
                {LineRole::adhesion, 5, 44000, 70},
                {LineRole::signal, 6, 800, 2},
                {LineRole::slowdown, 7, 37000, 60},
                {LineRole::abatement, 8, 60900, 90},
                {LineRole::station, 9, 6200, 12}});
}

// The reader takes a keyword's values from the next lines when its line
// ends before them: they are that keyword's, at the keyword's line.
TEST(SourceLines, ValuesOnTheLinesAfterTheKeywordAreItsOwn) {
  const std::string line =
      "[generale]\r\n"
      "lunghezza percorso, 128000\r\n"
      "[curve]\r\n"
      "montagna, 22000\r\n"
      "36000, 12\r\n"
      "curvad2\r\n"
      "4200, 1500\r\n"
      "pendenza, 2500, 3\r\n";
  expect_lines(source_lines(line, 0), 0,
               {{LineRole::mountain, 4, 22000, 36000},
                {LineRole::curve, 6, 4200, 1500},
                {LineRole::gradient, 8, 2500, 3}});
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
