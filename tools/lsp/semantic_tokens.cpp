/*
 * Marks up a description in two passes: the readers' keyword lines give the keywords, values and
 * comments, and a scan of the shown lines gives the section headers and the text before the first
 * of them. Both passes add tokens in absolute positions to one list. The list is then sorted and
 * written as differences from token to token, which is why the order matters.
 */
#include "tools/lsp/semantic_tokens.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "tools/description/keyword_lines.h"
#include "tools/lsp/code_points.h"
#include "tools/lsp/description_fields.h"
#include "tools/lsp/description_lines.h"
#include "tools/lsp/editor_text.h"
#include "tools/lsp/value_tokens.h"
#include "tools/system/source_text.h"

namespace {

// The values are indexes into the legend's tokenTypes below, so both lists must keep the same
// order; header_token is announced as "namespace".
enum TokenType { keyword_token, comment_token, number_token, string_token, header_token };

struct Token {
  int line;       // from 0
  int character;  // UTF-16 units
  int length;
  int type;
  bool operator<(const Token& other) const {
    return std::tie(line, character) < std::tie(other.line, other.character);
  }
};

// The token of a field at where (from 1) of width characters, clipped to its
// line: a quoted text that runs on is marked on its first line.
void add(std::vector<Token>& tokens, const SourceText& shown, PosizioneCampo where, size_t width,
         int type) {
  // A field without a place or without text gets no token.
  if (where.riga < 1 || where.colonna < 1 || width == 0) return;
  const std::string_view line = shown.line(where.riga);
  const int start = utf16_units(line, where.colonna - 1);
  const int end = utf16_units(line, where.colonna - 1 + static_cast<int>(width));
  if (end > start) tokens.push_back({where.riga - 1, start, end - start, type});
}

// The fields come from the encoded bytes, one byte to a character, so this size is a count of
// characters as add expects.
size_t trimmed_size(std::string_view field) { return trimmed(field).size(); }

}  // namespace

nlohmann::json semantic_tokens_legend() {
  return {{"tokenTypes", {"keyword", "comment", "number", "string", "namespace"}},
          {"tokenModifiers", nlohmann::json::array()}};
}

nlohmann::json semantic_tokens(const Document& document) {
  std::vector<Token> tokens;
  // A document that is neither kind of description gets an empty data list.
  if (auto description = description_of(document)) {
    const Encoded encoded = editor_text_for_compile(document.text);
    const ReadDescription read =
        read_keyword_lines(encoded.bytes, *description == Description::line);
    const SourceText shown(document.text);
    for (const KeywordLine& k : read.lines) {
      add(tokens, shown, k.where, trimmed_size(k.field), keyword_token);
      for (size_t i = 0; i < k.values.size(); ++i) {
        // A line may hold more values than its keyword lists; the extra ones are marked as
        // numbers.
        const bool text = i < k.entry->values.size() && text_value(k.entry->values[i]);
        add(tokens, shown, k.values[i].where, trimmed_size(k.values[i].written),
            text ? string_token : number_token);
      }
    }
    for (const CommentField& c : read.comments) {
      add(tokens, shown, c.where, trimmed_size(c.text), comment_token);
    }
    bool before_first_header = true;
    for (int n = 1; n <= shown.line_count(); ++n) {
      const std::string_view line = shown.line(n);
      const size_t start = line.find_first_not_of(" \t");
      if (start == std::string_view::npos) continue;
      if (line[start] != '[') {
        // What stands before the first header the readers pass over whole.
        if (before_first_header) {
          // The limit is beyond any line's length, so this counts the characters of the whole
          // line, less the blanks in front. In "  né" that is 4 - 2 = 2, where bytes would give 3.
          add(tokens, shown, {n, static_cast<int32_t>(start + 1)},
              static_cast<size_t>(code_points_before(line, 1 << 30)) - start, comment_token);
        }
        continue;
      }
      before_first_header = false;
      const size_t end = line.find(']', start);
      // A header without its closing bracket is marked to the end of the line.
      const size_t width = (end == std::string_view::npos ? line.size() : end + 1) - start;
      // Only blanks stand before it: its column is its byte offset.
      add(tokens, shown, {n, static_cast<int32_t>(start + 1)}, width, header_token);
    }
  }
  std::sort(tokens.begin(), tokens.end());
  nlohmann::json data = nlohmann::json::array();
  int line = 0;
  int character = 0;
  for (const Token& t : tokens) {
    const int delta_line = t.line - line;
    // The character is relative to the previous token on the same line and absolute on a new one:
    // tokens at (3, 4), (3, 10) and (5, 2) are sent as 3 4, 0 6 and 2 2.
    const int delta_start = delta_line == 0 ? t.character - character : t.character;
    if (delta_line == 0 && delta_start < 0) continue;  // overlapping: the first stands
    // Five numbers make a token; the last is its set of modifiers, of which the legend has none.
    data.insert(data.end(), {delta_line, delta_start, t.length, t.type, 0});
    line = t.line;
    character = t.character;
  }
  return {{"data", data}};
}
