#include "tools/lsp/outline.h"

#include "tools/lsp/chainage.h"
#include "tools/lsp/code_points.h"
#include "tools/lsp/description_lines.h"
#include "tools/lsp/value_tokens.h"
#include "tools/system/source_text.h"

namespace {

// The outline shows the lines of the keywords with a symbol kind in the
// table, each named by what it places.
std::string name_of(const KeywordEntry& entry, std::string_view keyword,
                    const std::vector<ValueToken>& tokens, int64_t position) {
  std::string name = std::string(entry.thing_name()) + " at " + std::to_string(position) + " m";
  if (entry.keyword == Keyword::curva) {
    const CurveName curve = curve_name(keyword);
    name = std::string(curve.left ? "left" : "right") + " curve, class " +
           std::to_string(curve.curve_class) + ", at " + std::to_string(position) + " m";
  }
  // The text is the last value of a station and of a sign board.
  if (!entry.values.empty() && text_value(entry.values.back()) &&
      tokens.size() == entry.values.size()) {
    name += ": " + std::string(trimmed(tokens.back().text));
  }
  return name;
}

}  // namespace

nlohmann::json outline(const Document& document, const Analysis* analysis) {
  nlohmann::json symbols = nlohmann::json::array();
  auto description = description_of(document);
  if (!description) return symbols;
  SourceText lines(document.text);
  const auto sections = line_sections(*description, document.text);
  for (int n = 1; n <= lines.line_count(); ++n) {
    const std::string_view line = lines.line(n);
    const auto fields = line_fields(line);
    const auto keyword = keyword_field(fields);
    if (!keyword) continue;
    const auto entries = find_keywords(sections[static_cast<size_t>(n - 1)], fields[*keyword].text);
    if (entries.empty()) continue;
    const KeywordEntry& entry = *entries.front();
    if (entry.outline_symbol == 0) continue;
    const auto tokens = value_tokens(entry, fields, *keyword);
    auto position = tokens.empty() ? std::nullopt : number_of(tokens[0].text);
    if (!position) continue;
    std::string detail;
    if (analysis != nullptr && analysis->run) {
      if (auto chainage = chainage_at(*analysis->run->form, *position))
        detail = chainage_words(*chainage);
    }
    const nlohmann::json whole = {
        {"start", {{"line", n - 1}, {"character", 0}}},
        {"end", {{"line", n - 1}, {"character", utf16_column(line, line.size())}}}};
    const nlohmann::json selection = {
        {"start", {{"line", n - 1}, {"character", utf16_column(line, fields[*keyword].start)}}},
        {"end", {{"line", n - 1}, {"character", utf16_column(line, fields[*keyword].end)}}}};
    symbols.push_back({{"name", name_of(entry, fields[*keyword].text, tokens, *position)},
                       {"detail", detail},
                       {"kind", entry.outline_symbol},
                       {"range", whole},
                       {"selectionRange", selection}});
  }
  return symbols;
}
