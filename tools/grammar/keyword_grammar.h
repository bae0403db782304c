// The TextMate grammars of the VS Code extension (editors/vscode/syntaxes),
// written from the keyword table: a line's first field is coloured as a
// keyword only when it is written as one of the table's keywords of that
// description, and numbers are coloured with or without a point ("12.5",
// "4.200"), as an author writes them, right or not.
#pragma once

#include <string>
#include <vector>

#include "tools/description/keyword_table.h"

// One alternative of the keyword pattern: a spelling of the table as a
// regular expression (its blanks as runs of blanks), and whether the reader
// takes it in any case of the letters.
struct KeywordPattern {
  std::string regex;
  bool any_case = false;
};

// The spellings of the description's keywords, each once, the longest first.
std::vector<KeywordPattern> keyword_patterns(Description description);

// The grammar's JSON text, as the extension holds it.
std::string keyword_grammar(Description description);

// The file name of the description's grammar in editors/vscode/syntaxes.
std::string grammar_file_name(Description description);
