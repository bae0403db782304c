#include "tools/lsp/outline.h"

#include <algorithm>

#include "model/utf8.h"
#include "tools/compiled/chainage.h"
#include "tools/description/keyword_lines.h"
#include "tools/lsp/code_points.h"
#include "tools/lsp/description_fields.h"
#include "tools/lsp/description_lines.h"
#include "tools/lsp/editor_text.h"
#include "tools/lsp/published_diagnostics.h"
#include "tools/lsp/value_tokens.h"
#include "tools/system/source_text.h"

namespace {

// The outline shows the lines of the keywords with a symbol kind in the
// table, each named by what it places, at the position the reader read.
std::string name_of(const KeywordLine& k, int64_t position) {
  const KeywordEntry& entry = *k.entry;
  std::string name = std::string(entry.thing_name()) + " at " + std::to_string(position) + " m";
  if (entry.keyword == Keyword::curva) {
    const CurveName curve = curve_name(k.field);
    name = std::string(curve.left ? "left" : "right") + " curve, class " +
           std::to_string(curve.curve_class) + ", at " + std::to_string(position) + " m";
  }
  // The text is the last value of a station and of a sign board.
  if (!entry.values.empty() && text_value(entry.values.back()) &&
      k.values.size() == entry.values.size()) {
    name += ": " + in_utf8(unquoted(trimmed(k.values.back().written)));
  }
  return name;
}

}  // namespace

nlohmann::json outline(const Document& document, const Analysis* analysis) {
  nlohmann::json symbols = nlohmann::json::array();
  auto description = description_of(document);
  if (!description) return symbols;
  // The lines as the readers take them, values on later lines included: the
  // editor's text in the bytes that the compile reads, one for each
  // character, so that a column of the bytes is one of the characters.
  const Encoded encoded = editor_text_for_compile(document.text);
  const ReadDescription read = read_keyword_lines(encoded.bytes, *description == Description::line);
  const SourceText shown(document.text);
  for (const KeywordLine& k : read.lines) {
    if (k.entry->outline_symbol == 0 || k.values.empty()) continue;
    const int64_t position = k.values.front().number;
    std::string detail;
    if (analysis != nullptr && analysis->run) {
      if (auto chainage = chainage_at(*analysis->run->form, position))
        detail = chainage_words(*chainage);
    }
    const int first = k.where.riga;
    const int last = std::max(first, k.values.back().where.riga);
    const nlohmann::json whole = {
        {"start", {{"line", first - 1}, {"character", 0}}},
        {"end", {{"line", last - 1}, {"character", utf16_units(shown.line(last), 1 << 30)}}}};
    const int field_end = k.where.colonna + static_cast<int>(trimmed(k.field).size());
    symbols.push_back(
        {{"name", name_of(k, position)},
         {"detail", detail},
         {"kind", k.entry->outline_symbol},
         {"range", whole},
         {"selectionRange", columns_range(shown, first, k.where.colonna, field_end)}});
  }
  return symbols;
}
