// A mend that an editor may offer for a diagnostic, as a quick fix.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A mend of a diagnostic's line: the bytes from column from up to column to
// (from 1, to past the last) written as text; from 0 stands for the
// diagnostic's own field.
struct QuickFix {
  std::string title;  // what the editor shows, English, UTF-8
  std::string text;   // Windows-1252, as the description holds it
  int from = 0;
  int to = 0;
};

// The mend that writes text in place of field, which the reader took from
// column (from 1) of line; none when the field does not stand there as it
// was read (a field that runs on over a line end).
std::optional<QuickFix> field_rewrite(std::string_view line, int column, std::string_view field,
                                      std::string title, std::string text);
