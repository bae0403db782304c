// The VS Code extension's grammars are written from the keyword table: the
// files it holds are the generator's output, and their keyword pattern takes
// every spelling of the description's keywords (in any case where the reader
// takes any), and no field one letter away from one, nor a keyword of the
// other description.
#include "tools/grammar/keyword_grammar.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "tests/support/files.h"

namespace {

// Whether a pattern of the grammar takes the whole field, blanks around it
// allowed. The patterns are literal characters, escaped ones ("\\.") and
// runs of blanks ("\\s+"), which this reads as a regular expression would.
bool matches(const KeywordPattern& p, std::string_view field) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  auto same = [&](char a, char b) {
    return p.any_case ? std::tolower(static_cast<unsigned char>(a)) ==
                            std::tolower(static_cast<unsigned char>(b))
                      : a == b;
  };
  size_t at = 0;
  while (at < field.size() && blank(field[at])) ++at;
  for (size_t i = 0; i < p.regex.size(); ++i) {
    if (p.regex.compare(i, 3, "\\s+") == 0) {
      if (at >= field.size() || !blank(field[at])) return false;
      while (at < field.size() && blank(field[at])) ++at;
      i += 2;
      continue;
    }
    if (p.regex[i] == '\\') ++i;
    if (at >= field.size() || !same(field[at], p.regex[i])) return false;
    ++at;
  }
  while (at < field.size() && blank(field[at])) ++at;
  return at == field.size();
}

bool taken(Description description, const std::string& field) {
  for (const KeywordPattern& p : keyword_patterns(description)) {
    if (matches(p, field)) return true;
  }
  return false;
}

TEST(KeywordGrammar, TheExtensionHoldsTheGrammarsWrittenFromTheTable) {
  for (Description d : {Description::line, Description::train}) {
    EXPECT_EQ(read_file(std::string(SYNTAXES_PATH) + "/" + grammar_file_name(d)),
              keyword_grammar(d))
        << grammar_file_name(d)
        << ": run build/linux/tools/keyword_grammar editors/vscode/syntaxes";
  }
}

TEST(KeywordGrammar, EverySpellingIsAKeywordAndNothingNearOne) {
  for (const KeywordEntry& entry : keyword_table()) {
    const Description other =
        entry.description == Description::line ? Description::train : Description::line;
    for (std::string_view spelling : entry.spellings) {
      const std::string written(spelling);
      EXPECT_TRUE(taken(entry.description, written)) << written;
      EXPECT_TRUE(taken(entry.description, "  " + written + " ")) << written;
      if (entry.letter_case == LetterCase::any) {
        std::string upper = written;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(taken(entry.description, upper)) << upper;
      }
      // Each letter made an "x" ("curvxd2"), unless that is a keyword too.
      for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] == ' ' || written[i] == 'x') continue;
        std::string near = written;
        near[i] = 'x';
        EXPECT_FALSE(taken(entry.description, near)) << near;
      }
      bool shared = false;
      for (const KeywordEntry& e : keyword_table()) {
        if (e.description != other) continue;
        for (std::string_view s : e.spellings) shared = shared || s == spelling;
      }
      if (!shared) {
        EXPECT_FALSE(taken(other, written)) << written;
      }
    }
  }
}

}  // namespace
