#include "tools/lsp/completion.h"

#include <cstdio>
#include <optional>

#include "model/formati.h"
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
  // Placeholders count from 1, since an editor takes ${0} for the final cursor position. A keyword
  // without values stays the bare spelling.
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

// The value field under the cursor of a keyword line: its entry, which value
// it is, and its token.
struct ValueAt {
  const KeywordEntry* entry = nullptr;
  size_t index = 0;
  ValueToken token;
};

std::optional<ValueAt> value_at(const Document& document, Description description,
                                std::string_view line, int row, size_t offset) {
  const auto sections = line_sections(description, document.text);
  const auto fields = line_fields(line);
  const auto keyword = keyword_field(fields);
  if (!keyword || row >= static_cast<int>(sections.size())) return std::nullopt;
  const auto entries = find_keywords(sections[static_cast<size_t>(row)], fields[*keyword].text);
  if (entries.empty()) return std::nullopt;
  const KeywordEntry& entry = *entries.front();
  const auto tokens = value_tokens(entry, fields, *keyword);
  for (size_t i = 0; i < tokens.size() && i < entry.values.size(); ++i) {
    if (offset >= tokens[i].start && offset <= tokens[i].end) return ValueAt{&entry, i, tokens[i]};
  }
  return std::nullopt;
}

nlohmann::json token_range(std::string_view line, int row, const ValueToken& token) {
  return {{"start", {{"line", row}, {"character", utf16_column(line, token.start)}}},
          {"end", {{"line", row}, {"character", utf16_column(line, token.end)}}}};
}

// For a value of a few choices (a station's kind): each, with what it means.
nlohmann::json value_choices(const ValueAt& at, std::string_view line, int row) {
  nlohmann::json items = nlohmann::json::array();
  const KeywordValue& value = at.entry->values[at.index];
  int order = 0;
  for (const ValueChoice& choice : value.choices) {
    const std::string text = std::to_string(choice.value);
    items.push_back(
        {{"label", text},
         {"kind", 20},
         {"detail", std::string(value.name) + " " + text},
         {"documentation", choice.meaning},
         {"sortText", std::to_string(1000 + order++)},
         {"filterText", std::string(at.token.text)},
         {"textEdit", {{"range", token_range(line, row, at.token)}, {"newText", text}}}});
  }
  return items;
}

// For a position value under the cursor: the positions of the free track
// cells nearest to it in the last compile, the nearest first, each as the
// multiple of 50 m that the compile puts into that cell; none when that
// compile found a fault.
nlohmann::json free_cells(const Analysis& analysis, const ValueAt& at, std::string_view line,
                          int row) {
  nlohmann::json items = nlohmann::json::array();
  if (!analysis.run) return items;
  // A fault stops the reading of its description, and what it would have
  // placed after it is missing: the cells are empty, not free.
  for (const Diagnostic& d : analysis.diagnostics) {
    if (d.severity == Severity::error) return items;
  }
  const KeywordEntry& entry = *at.entry;
  const auto position = number_of(at.token.text);
  if (!position_value(entry.values[at.index]) || !position) return items;
  const Form1& form = *analysis.run->form;
  const auto cells = static_cast<int64_t>(form.tratti.size());
  const int64_t cell = track_cell_of(entry, *position);
  // The position that puts a thing of the entry into cell k.
  auto position_of = [&](int64_t k) { return entry.takes_index_cell ? k * 50 : (k - 1) * 50; };
  const nlohmann::json range = token_range(line, row, at.token);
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
                       {"filterText", std::string(at.token.text)},
                       {"textEdit", {{"range", range}, {"newText", text}}}});
      ++found;
      if (d == 0) break;
    }
  }
  return items;
}

// What a curve's spelling names: its side and its class's turn, from the
// classes the reader knows.
std::string curve_detail(std::string_view spelling) {
  const CurveName curve = curve_name(spelling);
  std::string text = std::string(curve.left ? "left" : "right") + " curve, class " +
                     std::to_string(curve.curve_class);
  for (const formati::ClasseCurva& c : formati::classi_curva) {
    if (c.cifra != std::to_string(curve.curve_class)) continue;
    char turn[64];
    std::snprintf(turn, sizeof turn, ": %g radians per metre, a radius of about %.0f m", c.c,
                  1 / c.c);
    text += turn;
  }
  return text;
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
    const auto value = value_at(document, *description, line, at.line, offset);
    if (!value) return items;
    if (!value->entry->values[value->index].choices.empty()) {
      return value_choices(*value, line, at.line);
    }
    if (analysis == nullptr) return items;
    return free_cells(*analysis, *value, line, at.line);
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
    for (std::string_view spelling : entry.spellings) {
      items.push_back(item(spelling, entry, range));
      // The curves' spellings name their side and class.
      if (entry.keyword == Keyword::curva) items.back()["detail"] = curve_detail(spelling);
    }
  }
  return items;
}
