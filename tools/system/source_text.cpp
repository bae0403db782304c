/*
 * Splits a text into lines and finds fields in them by scanning anew at each call. The lines are
 * views into the caller's text, so that text must outlive the SourceText. Lines and columns count
 * from 1, while the scans inside use indexes from 0. The functions about values all rest on
 * value_column.
 */
#include "tools/system/source_text.h"

std::vector<LineSpan> line_spans(std::string_view text) {
  std::vector<LineSpan> spans;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      spans.push_back({start, i});
      // CR LF is one line end: "a\r\nb" gives the spans 0 to 1 and 3 to 4.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  // The last line may lack a line end.
  if (start < text.size()) spans.push_back({start, text.size()});
  return spans;
}

std::string_view trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

SourceText::SourceText(std::string_view text) {
  for (const LineSpan& span : line_spans(text)) {
    lines_.push_back(text.substr(span.start, span.end - span.start));
  }
}

std::string_view SourceText::line(int n) const {
  if (n < 1 || n > line_count()) return {};
  return lines_[static_cast<size_t>(n - 1)];
}

bool SourceText::blank(int n) const {
  for (char c : line(n)) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

bool SourceText::first_field(int n, int column) const {
  auto text = line(n);
  // Written as i + 1 < column, since column - 1 would wrap round for column 0.
  for (size_t i = 0; i + 1 < static_cast<size_t>(column) && i < text.size(); ++i) {
    if (text[i] != ' ' && text[i] != '\t') return false;
  }
  return true;
}

// In "abc, 12 34,56" from column 1, values 1, 2 and 3 are at columns 6, 9 and 12, and value 4
// gives back 1. Two commas in a row enclose an empty field, which counts too. A found value lies
// right of column, so getting column back can only mean that there is none.
int SourceText::value_column(int n, int column, int value) const {
  auto text = line(n);
  size_t i = column > 0 ? static_cast<size_t>(column - 1) : 0;
  auto skip_blanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  // The keyword field runs to the comma.
  while (i < text.size() && text[i] != ',') ++i;
  if (i >= text.size()) return column;
  ++i;
  for (int field = 1;; ++field) {
    skip_blanks();
    if (i >= text.size()) return column;
    if (field == value) return static_cast<int>(i) + 1;
    // A number ends at a comma or a blank; blanks after it and one comma go too.
    while (i < text.size() && text[i] != ',' && text[i] != ' ' && text[i] != '\t') ++i;
    skip_blanks();
    if (i < text.size() && text[i] == ',') ++i;
  }
}

int SourceText::next_quote_line(int n, int column) const {
  // As an index, column is already one past the character at column, so a quote standing there is
  // not found. Later lines are searched from their start.
  size_t from = column > 0 ? static_cast<size_t>(column) : 0;
  for (int row = n; row >= 1 && row <= line_count(); ++row, from = 0) {
    auto text = line(row);
    if (from < text.size() && text.find('"', from) != std::string_view::npos) return row;
  }
  return 0;
}

int SourceText::first_column(int n) const {
  auto text = line(n);
  size_t start = text.find_first_not_of(" \t");
  return start == std::string_view::npos ? 0 : static_cast<int>(start) + 1;
}

std::string_view SourceText::first_text(int n) const {
  int column = first_column(n);
  if (column == 0) return {};
  auto text = line(n).substr(static_cast<size_t>(column - 1));
  // Without a comma, find gives npos and the whole rest of the line is taken.
  return trimmed(text.substr(0, text.find(',')));
}

int SourceText::value_count(int n) const {
  int column = first_column(n);
  if (column == 0) return 0;
  int count = 0;
  while (value_column(n, column, count + 1) != column) ++count;
  return count;
}

int SourceText::end_column(int n) const {
  auto text = line(n);
  size_t end = text.find_last_not_of(" \t");
  // One step turns the index into a column, the other goes past the character: "ab " gives 3. A
  // blank line gives 1.
  return end == std::string_view::npos ? 1 : static_cast<int>(end) + 2;
}
