/*
 * Cuts the fields after a keyword into values, keeping each one's place in the line, and reads a
 * value as a number.
 */
#include "tools/lsp/value_tokens.h"

#include <charconv>

std::optional<int64_t> number_of(std::string_view text) {
  int64_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be used up: "12a" stops at the a and is refused, as are an empty text and
  // a number too large for 64 bits.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

bool text_value(const KeywordValue& value) { return value.form.starts_with("a text"); }

std::vector<ValueToken> value_tokens(const KeywordEntry& entry,
                                     const std::vector<LineField>& fields, size_t keyword) {
  std::vector<ValueToken> tokens;
  for (size_t f = keyword + 1; f < fields.size(); ++f) {
    const LineField& field = fields[f];
    // The count of values found so far tells which of the entry's values comes next; past the
    // last, fields are split at blanks.
    const bool text =
        tokens.size() < entry.values.size() && text_value(entry.values[tokens.size()]);
    if (text) {
      tokens.push_back({field.start, field.end, field.text});
      continue;
    }
    size_t i = 0;
    const std::string_view t = field.text;
    while (i < t.size()) {
      while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
      if (i == t.size()) break;
      size_t j = i;
      while (j < t.size() && t[j] != ' ' && t[j] != '\t') ++j;
      tokens.push_back({field.start + i, field.start + j, t.substr(i, j - i)});
      i = j;
    }
  }
  return tokens;
}
