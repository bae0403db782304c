// A description's text seen as lines, for showing where a field stands.
// Lines end as the field reader ends them: CR LF, a lone LF or a lone CR.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where line n (from 1) of a text starts and where it ends, before its line
// end; lines end as the field reader ends them. A text that ends with a line
// end has no empty line after it.
struct LineSpan {
  size_t start = 0;
  size_t end = 0;
};
std::vector<LineSpan> line_spans(std::string_view text);

// The text without the spaces and tabs around it.
std::string_view trimmed(std::string_view text);

class SourceText {
 public:
  explicit SourceText(std::string_view text);

  int line_count() const { return static_cast<int>(lines_.size()); }
  // Line n, counted from 1, without its line end; empty beyond the text.
  std::string_view line(int n) const;
  // True when line n holds nothing but spaces and tabs.
  bool blank(int n) const;
  // True when only spaces and tabs stand before column (from 1) of line n:
  // the field there is the first of its line.
  bool first_field(int n, int column) const;
  // The column of the value field that follows the field at column, counting
  // it as field 0: fields end at a comma, a number also at spaces. Returns
  // column itself when the line ends first.
  int value_column(int n, int column, int value) const;
  // The line of the first double quote after column of line n, looking on to
  // the end of the text; 0 when none follows.
  int next_quote_line(int n, int column) const;
  // The column of the first field of line n (its first character that is
  // not a blank); 0 for a blank line.
  int first_column(int n) const;
  // The first field of line n, up to its comma, without the blanks around.
  std::string_view first_text(int n) const;
  // How many value fields follow the first field of line n, counted as
  // value_column counts them.
  int value_count(int n) const;
  // The column just after the last character of line n that is not a blank.
  int end_column(int n) const;

 private:
  std::vector<std::string_view> lines_;
};
