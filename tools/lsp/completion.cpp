#include "tools/lsp/completion.h"

#include "tools/lsp/code_points.h"
#include "tools/lsp/description_lines.h"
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

}  // namespace

nlohmann::json completion(const Document& document, TextPosition at) {
  nlohmann::json items = nlohmann::json::array();
  auto description = description_of(document);
  SourceText lines(document.text);
  if (!description || at.line < 0) return items;
  const std::string_view line = at.line < lines.line_count() ? lines.line(at.line + 1) : "";
  const size_t offset =
      at.line < lines.line_count()
          ? offset_of(document.text, at) - static_cast<size_t>(line.data() - document.text.data())
          : 0;
  // Only in the line's first field, where the keyword goes.
  if (line.substr(0, offset).find(',') != std::string_view::npos) return items;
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
