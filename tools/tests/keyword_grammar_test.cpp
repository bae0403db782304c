// The VS Code extension's grammars are written from the keyword table: the
// files it holds are the generator's output, and their keyword pattern takes
// every spelling of the description's keywords (in any case where the reader
// takes any), and no field one letter away from one, nor a keyword of the
// other description.
#include "tools/grammar/keyword_grammar.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/files.h"

namespace {

// Whether the grammar's keyword pattern takes the whole field.
bool taken(Description description, const std::string& field) {
  for (const KeywordPattern& p : keyword_patterns(description)) {
    auto flags = std::regex::ECMAScript;
    if (p.any_case) flags |= std::regex::icase;
    if (std::regex_match(field, std::regex("\\s*(?:" + p.regex + ")\\s*", flags))) return true;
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
