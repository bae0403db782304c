#include "tools/lsp/completion.h"

#include "tools/compiled/cell_decoding.h"
#include "tools/lsp/code_points.h"
#include "tools/lsp/description_lines.h"
#include "tools/lsp/read_as.h"
#include "tools/lsp/value_tokens.h"
#include "tools/system/source_text.h"

namespace {

// "lunghezza percorso, ${1:L}": each value a placeholder named as the guide
// names it.
std::string snippet(std::string_view spelling, const KeywordEntry& entry) {
  std::string text(spelling);
  int n = 1;
  for (const auto& value : entry.values) {
    text += ", ${" + std::to_string(n++) + ":" + std::string(value.symbol) + "}";
  }
  return text;
}

nlohmann::json item(std::string_view spelling, const KeywordEntry& entry,
                    const nlohmann::json& range) {
  return {{"label", spelling},
          {"kind", 14},
          {"detail", values_sentence(entry)},
          {"documentation", {{"kind", "markdown"}, {"value", entry.meaning}}},
          {"filterText", spelling},
          {"insertTextFormat", 2},
          {"textEdit", {{"range", range}, {"newText", snippet(spelling, entry)}}}};
}

// For a position value under the cursor: the positions of the free track
// cells nearest to it in the last compile, the nearest first, each as the
// multiple of 50 m that the compile puts into that cell; none when that
// compile found a fault.
nlohmann::json free_cells(const Document& document, const Analysis& analysis,
                          Description description, std::string_view line, int row, size_t offset) {
  nlohmann::json items = nlohmann::json::array();
  if (!analysis.run) return items;
  // A fault stops the reading of its description, and what it would have
  // placed after it is missing: the cells are empty, not free.
  for (const Diagnostic& d : analysis.diagnostics) {
    if (d.severity == Severity::error) return items;
  }
  const auto sections = line_sections(description, document.text);
  const auto fields = line_fields(line);
  const auto keyword = keyword_field(fields);
  if (!keyword || row >= static_cast<int>(sections.size())) return items;
  const auto entries = find_keywords(sections[static_cast<size_t>(row)], fields[*keyword].text);
  if (entries.empty()) return items;
  const KeywordEntry& entry = *entries.front();
  const auto tokens = value_tokens(entry, fields, *keyword);
  for (size_t i = 0; i < tokens.size() && i < entry.values.size(); ++i) {
    if (offset < tokens[i].start || offset > tokens[i].end) continue;
    const auto position = number_of(tokens[i].text);
    if (!position_value(entry.values[i]) || !position) return items;
    const Form1& form = *analysis.run->form;
    const auto cells = static_cast<int64_t>(form.tratti.size());
    const int64_t cell = track_cell_of(entry, *position);
    // The position that puts a thing of the entry into cell k.
    auto position_of = [&](int64_t k) { return entry.takes_index_cell ? k * 50 : (k - 1) * 50; };
    const nlohmann::json range = {
        {"start", {{"line", row}, {"character", utf16_column(line, tokens[i].start)}}},
        {"end", {{"line", row}, {"character", utf16_column(line, tokens[i].end)}}}};
    int found = 0;
    for (int64_t d = 0; d < cells && found < 4; ++d) {
      for (int64_t k : {cell - d, cell + d}) {
        if (found >= 4 || k < 1 || k >= cells || (d == 0 && k != cell) || position_of(k) < 0) {
          continue;
        }
        if (!placed_words(form.tratti[static_cast<size_t>(k)], nullptr).empty()) continue;
        const std::string text = std::to_string(position_of(k));
        items.push_back({{"label", text},
                         {"kind", 12},
                         {"detail", "track cell " + std::to_string(k) + ", free"},
                         {"sortText", std::to_string(1000 + d)},
                         {"filterText", std::string(tokens[i].text)},
                         {"textEdit", {{"range", range}, {"newText", text}}}});
        ++found;
        if (d == 0) break;
      }
    }
    return items;
  }
  return items;
}

}  // namespace

nlohmann::json completion(const Document& document, const Analysis* analysis, TextPosition at) {
  nlohmann::json items = nlohmann::json::array();
  auto description = description_of(document);
  SourceText lines(document.text);
  if (!description || at.line < 0) return items;
  const std::string_view line = at.line < lines.line_count() ? lines.line(at.line + 1) : "";
  const size_t offset =
      at.line < lines.line_count()
          ? offset_of(document.text, at) - static_cast<size_t>(line.data() - document.text.data())
          : 0;
  // In a value, the free cells; in the line's first field, the keywords.
  if (line.substr(0, offset).find(',') != std::string_view::npos) {
    if (analysis == nullptr) return items;
    return free_cells(document, *analysis, *description, line, at.line, offset);
  }
  size_t start = 0;
  while (start < offset && (line[start] == ' ' || line[start] == '\t')) ++start;
  auto sections = line_sections(*description, document.text);
  Section section = *description == Description::line ? Section::general : Section::train;
  if (at.line < static_cast<int>(sections.size())) section = sections[static_cast<size_t>(at.line)];
  const nlohmann::json range = {
      {"start", {{"line", at.line}, {"character", utf16_column(line, start)}}},
      {"end", {{"line", at.line}, {"character", utf16_column(line, offset)}}}};
  for (const KeywordEntry& entry : keyword_table()) {
    if (entry.section != section) continue;
    for (std::string_view spelling : entry.spellings) items.push_back(item(spelling, entry, range));
  }
  return items;
}
