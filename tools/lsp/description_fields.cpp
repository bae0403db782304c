/*
 * Cuts a line at its commas and strips fields of blanks and quotes; the results are views, valid
 * only while the line's text lives.
 */
#include "tools/lsp/description_fields.h"

#include "tools/system/source_text.h"

std::vector<LineField> line_fields(std::string_view line) {
  std::vector<LineField> fields;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] == '"') quoted = !quoted;
    // The step at line.size() closes the last field, so an empty line gives one empty field.
    if (i == line.size() || (line[i] == ',' && !quoted)) {
      fields.push_back({start, i, line.substr(start, i - start)});
      start = i + 1;
    }
  }
  return fields;
}

std::string_view unquoted(std::string_view text) {
  text = trimmed(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}
