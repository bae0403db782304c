/*
 * Splits a line into fields and offers the trimming and word search used on them. The results are
 * views into the caller's line, which must outlive them.
 */
#include "tools/lsp/description_fields.h"

#include <algorithm>

std::vector<LineField> line_fields(std::string_view line) {
  std::vector<LineField> fields;
  size_t start = 0;
  bool quoted = false;
  // Runs one step past the last byte to close the last field: "a,b," gives three fields, the last
  // one empty, and an empty line gives one. An unclosed quote keeps the rest of the line in one
  // field.
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] == '"') quoted = !quoted;
    if (i == line.size() || (line[i] == ',' && !quoted)) {
      fields.push_back({start, i, line.substr(start, i - start)});
      start = i + 1;
    }
  }
  return fields;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // The size test keeps a lone quote from counting as both ends. Blanks inside the quotes stay.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

bool holds_word(std::string_view field, std::string_view word) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::search(field.begin(), field.end(), word.begin(), word.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != field.end();
}
