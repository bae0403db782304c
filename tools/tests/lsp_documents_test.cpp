// The documents of the language server edited as a change message edits
// them: many edits in one message are applied in their order, each against
// the text the ones before it left, and must give the text that applying
// them one at a time by offset_of gives, whatever their order and the line
// ends and characters they stand among.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "tools/lsp/documents.h"

namespace {

using nlohmann::json;

struct Edit {
  TextPosition start;
  TextPosition end;
  std::string text;
};

json change_of(const std::vector<Edit>& edits) {
  json changes = json::array();
  for (const auto& e : edits) {
    changes.push_back({{"range",
                        {{"start", {{"line", e.start.line}, {"character", e.start.character}}},
                         {"end", {{"line", e.end.line}, {"character", e.end.character}}}}},
                       {"text", e.text}});
  }
  return changes;
}

// The edits applied one at a time, each position found from the start of
// the text.
std::string one_at_a_time(std::string text, const std::vector<Edit>& edits) {
  for (const auto& e : edits) {
    size_t start = offset_of(text, e.start);
    size_t end = offset_of(text, e.end);
    if (end < start) std::swap(start, end);
    text.replace(start, end - start, e.text);
  }
  return text;
}

std::string in_one_message(const std::string& text, const std::vector<Edit>& edits) {
  Documents documents;
  documents.open("file:///d/A_linea.txt", text, 1);
  documents.change("file:///d/A_linea.txt", change_of(edits), 2);
  return documents.find("file:///d/A_linea.txt")->text;
}

TEST(LspDocuments, EditsAmongLineEndsAndWideCharactersLandWhereOffsetOfPutsThem) {
  // LF, CR LF and a lone CR end lines; "é" is two bytes, "€" three, the
  // emoji four bytes and two UTF-16 units.
  const std::string text = "ab\ncd\r\nE\xC3\xA9\xE2\x82\xAC\rF\xF0\x9F\x98\x80G\r\n\rlast";
  struct Case {
    const char* what;
    std::vector<Edit> edits;
  };
  const std::vector<Case> cases = {
      {"an insertion on each line, from the end",
       {{{5, 1}, {5, 1}, "*"},
        {{4, 0}, {4, 0}, "*"},
        {{3, 3}, {3, 3}, "*"},
        {{2, 2}, {2, 2}, "*"},
        {{1, 2}, {1, 2}, "*"},
        {{0, 0}, {0, 0}, "*"}}},
      {"an insertion on each line, from the start",
       {{{0, 0}, {0, 0}, "*"},
        {{1, 1}, {1, 1}, "*"},
        {{2, 3}, {2, 3}, "*"},
        {{3, 4}, {3, 4}, "*"},
        {{5, 2}, {5, 2}, "*"}}},
      {"columns past a line's end and lines past the text's",
       {{{0, 99}, {0, 99}, "+"}, {{99, 0}, {99, 5}, "!"}}},
      {"a column inside the emoji's pair", {{{3, 2}, {3, 2}, "|"}}},
      {"an edit that joins a CR with an LF, then one on the line after",
       {{{2, 3}, {3, 0}, "\r"}, {{3, 0}, {3, 0}, "\n"}, {{3, 1}, {3, 1}, "x"}}},
      {"an edit taking away a line end, then one behind it",
       {{{0, 2}, {1, 0}, ""}, {{0, 1}, {0, 3}, "Z"}}},
      {"a range written end first", {{{1, 2}, {0, 1}, "-"}}},
      {"new lines inserted and edited in the same message",
       {{{0, 1}, {0, 1}, "1\n2\r3\r\n"}, {{2, 0}, {2, 1}, "three"}, {{3, 1}, {3, 1}, "."}}},
      {"a CR at the text's end, then a position after it",
       {{{6, 4}, {6, 4}, "\r"}, {{7, 0}, {7, 0}, "end"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(in_one_message(text, c.edits), one_at_a_time(text, c.edits)) << c.what;
  }
}

TEST(LspDocuments, ManyEditsInAnyOrderGiveTheTextOfOneAtATime) {
  std::mt19937 random(33);
  const std::vector<std::string> pieces = {
      "a", "b ", ",", "\n", "\r\n", "\r", "\xC3\xA0", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  std::string text;
  for (int n = 0; n < 3000; ++n) text += pieces[random() % pieces.size()];
  std::vector<Edit> edits;
  for (int n = 0; n < 2000; ++n) {
    const TextPosition start{static_cast<int>(random() % 700), static_cast<int>(random() % 6)};
    TextPosition end = start;
    if (random() % 2 == 0) end.character += static_cast<int>(random() % 3);
    if (random() % 8 == 0) end.line += 1;
    edits.push_back({start, end, pieces[random() % pieces.size()]});
  }
  EXPECT_EQ(in_one_message(text, edits), one_at_a_time(text, edits));
}

// An editor's Replace All on the description of a long line: 20,000 edits
// in one message, from the text's end as one editor sends them and from its
// start as another does, each costing its own length, not the text's. The
// time is held to that of one edit of the same text, taken in the same run:
// a bound in seconds would fail on a loaded machine, and an edit that costs
// the text's length makes the 20,000 take about 20,000 times one edit
// (0.85 ms each on this text before the line index was kept).
TEST(LspDocuments, TwentyThousandEditsInOneMessageTakeLittleTime) {
  std::string text;
  for (int n = 0; n < 22000; ++n) text += "curvad2, " + std::to_string(1200 + n * 45) + ", 300\r\n";
  auto best_time = [&](const std::vector<Edit>& edits, std::string& edited) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      const auto start = std::chrono::steady_clock::now();
      edited = in_one_message(text, edits);
      best = std::min(
          best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  };
  std::string edited;
  const double one_edit = best_time({{{19999, 0}, {19999, 7}, "curvas2"}}, edited);
  for (bool from_the_end : {true, false}) {
    std::vector<Edit> edits;
    for (int n = 0; n < 20000; ++n) {
      const int line = from_the_end ? 19999 - n : n;
      edits.push_back({{line, 0}, {line, 7}, "curvas2"});
    }
    const double seconds = best_time(edits, edited);
    std::fprintf(stderr, "20,000 edits from the %s: %.3f s, %.0f times one edit (%.4f s)\n",
                 from_the_end ? "end" : "start", seconds, seconds / one_edit, one_edit);
    EXPECT_LT(seconds, 500 * one_edit);
    EXPECT_EQ(edited.find("curvad2"), edited.find("curvad2, " + std::to_string(1200 + 20000 * 45)));
  }
}

}  // namespace
