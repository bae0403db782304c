// A mend that an editor may offer for a diagnostic, as a quick fix.
#pragma once

#include <string>

// A mend of a diagnostic's line: the bytes from column from up to column to
// (from 1, to past the last) written as text; from 0 stands for the
// diagnostic's own field.
struct QuickFix {
  std::string title;  // what the editor shows, English, UTF-8
  std::string text;   // Windows-1252, as the description holds it
  int from = 0;
  int to = 0;
};
