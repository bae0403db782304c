#include "tools/description/slips.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "tools/description/near_keyword.h"
#include "tools/system/source_text.h"

namespace {

TEST(Slips, OneCharacterOrOneSwapApartLetterCaseAside) {
  struct Case {
    std::string a, b;
    bool one_character;
    char extra;
    bool one_swap;
  };
  for (const Case& c : {
           Case{"pendenze", "pendenza", true, 0, false},   // one changed
           Case{"velocit", "velocita", true, 'a', false},  // one left out
           Case{"segnale_", "segnale", true, '_', false},  // one added
           Case{"Curvxd1", "curvad1", true, 0, false},     // case aside
           Case{"pendneza", "pendenza", false, 0, true},   // neighbours swapped
           Case{"pendenza", "pendenza", false, 0, false},  // the same
           Case{"PENDENZA", "pendenza", false, 0, false},  // only the case
           Case{"pnedenaz", "pendenza", false, 0, false},  // two swaps
           Case{"segnlea", "segnale", false, 0, false},    // not neighbours
           Case{"abbattimento", "abattimento", true, 'b', false},
           Case{"", "a", true, 'a', false},
       }) {
    SCOPED_TRACE(c.a + " / " + c.b);
    char extra = 'x';
    EXPECT_EQ(one_character_apart(c.a, c.b, extra), c.one_character);
    if (c.one_character) {
      EXPECT_EQ(extra, c.extra);
    }
    EXPECT_EQ(one_swap_apart(c.a, c.b), c.one_swap);
    EXPECT_EQ(one_swap_apart(c.b, c.a), c.one_swap) << "both ways";
  }
}

TEST(Slips, AFieldOneSlipFromAKeywordNamesTheKeywordsOfItsDescription) {
  using Near = std::vector<std::string_view>;
  struct Case {
    Description description;
    const char* field;
    Near near;
  };
  const Case cases[] = {
      {Description::line, "curvxd1", {"curvad1"}},
      {Description::line, "pendneza", {"pendenza"}},
      {Description::line, "lunghezza percoso", {"lunghezza percorso"}},
      {Description::train, "segnlae", {"segnale"}},
      {Description::train, "velocit", {"velocita"}},
      // Blanks for the underscore, or the blank left out: the same letters.
      {Description::line, "indicatori v max", {"indicatori_vmax"}},
      {Description::line, "Indicatori VMax", {"indicatori_vmax"}},
      {Description::line, "indicatorivmax", {"indicatori_vmax"}},
      // As near to a curve to the right as to one to the left: both.
      {Description::line, "curvaz2", {"curvad2", "curvas2"}},
      // A train's keyword is no suggestion in a line description, nor one
      // that is further away.
      {Description::line, "segnlae", {}},
      {Description::line, "limite di marcia", {}},
      // The keyword itself is no mend of itself (a line the reader did not
      // take as that keyword's, inside a section that does not know it).
      {Description::line, "cartello_indicatore", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(near_keywords(c.description, c.field), c.near) << c.field;
  }
}

// The header that begins a description's reading, written one slip away: its
// line; a comment or another header is none.
TEST(Slips, AHeaderOneSlipFromGeneraleIsFoundAtItsLine) {
  const std::pair<std::string_view, int> cases[] = {
      {"- Valle\r\n[ generale ]\r\nlunghezza percorso, 5000\r\n", 2},
      {"[generali]\r\n", 1},
      {"[Generael]\r\n", 1},
      {"[generale\r\n", 1},
      {"  generale]\r\n", 1},
      // No bracket: a comment's word, not a header.
      {"- generale\r\n", 0},
      {"[curve]\r\n[dati generali]\r\n", 0},
      // Two bytes a character: the encoding's error says it.
      {std::string_view("[\0g\0e\0n\0e\0r\0a\0l\0e\0]\0", 20), 0},
  };
  for (const auto& [text, row] : cases) {
    EXPECT_EQ(near_general_header(SourceText(text)), row) << text.substr(0, text.find('\r'));
  }
}

}  // namespace
