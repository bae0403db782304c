#include "tools/lsp/hover.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "tools/lsp/code_points.h"
#include "tools/lsp/description_lines.h"
#include "tools/lsp/read_as.h"
#include "tools/lsp/value_tokens.h"
#include "tools/system/source_text.h"

namespace {

std::string value_line(const KeywordValue& value) {
  std::string text = "`" + std::string(value.symbol) + "` " + std::string(value.name);
  if (!value.unit.empty()) text += " (" + std::string(value.unit) + ")";
  text += ": " + std::string(value.form);
  if (value.min && value.max) {
    text += "; " + std::to_string(*value.min) + " to " + std::to_string(*value.max);
  } else if (value.min) {
    text += "; from " + std::to_string(*value.min);
  } else if (value.max) {
    text += "; up to " + std::to_string(*value.max);
  }
  if (!value.stored.empty()) text += "; " + std::string(value.stored);
  return text;
}

std::string keyword_text(const KeywordEntry& entry) {
  std::string text = "**" + std::string(entry.canonical()) + "**";
  text += entry.section == Section::general ? " (general section)" : "";
  text += "\n\n" + std::string(entry.meaning) + "\n\nThe keyword field " + words_sentence(entry) +
          ". " + values_sentence(entry) + ":\n";
  for (const auto& value : entry.values) text += "\n- " + value_line(value);
  return text;
}

nlohmann::json result(const std::string& markdown, std::string_view line, int row, size_t start,
                      size_t end) {
  nlohmann::json position_start = {{"line", row}, {"character", utf16_column(line, start)}};
  nlohmann::json position_end = {{"line", row}, {"character", utf16_column(line, end)}};
  return {{"contents", {{"kind", "markdown"}, {"value", markdown}}},
          {"range", {{"start", position_start}, {"end", position_end}}}};
}

// The value under the cursor at offset, or on a blank the next value of its
// field; nullopt elsewhere.
std::optional<size_t> value_at(const std::vector<LineField>& fields,
                               const std::vector<ValueToken>& tokens, size_t offset) {
  auto field = std::find_if(fields.begin(), fields.end(), [&](const LineField& f) {
    return offset >= f.start && offset <= f.end;
  });
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (offset >= tokens[i].start && offset <= tokens[i].end) return i;
    if (field != fields.end() && tokens[i].start > offset && tokens[i].start >= field->start &&
        tokens[i].end <= field->end) {
      return i;
    }
  }
  return std::nullopt;
}

// The text of a value's hover: the table's words and what the compile read.
std::string value_text(const KeywordEntry& entry, const std::vector<ValueToken>& tokens, size_t i,
                       const Analysis* analysis) {
  const KeywordValue& value = entry.values[i];
  std::string text = "**" + std::string(entry.canonical()) + "**, value " + std::to_string(i + 1) +
                     ": " + value_line(value);
  auto number = number_of(tokens[i].text);
  auto line_position = number_of(tokens[0].text);
  if (analysis != nullptr && analysis->run && number && line_position) {
    for (const auto& sentence :
         read_as(*analysis->run->form, entry, value, *number, *line_position)) {
      text += "\n\n" + sentence;
    }
  }
  return text;
}

}  // namespace

nlohmann::json hover(const Document& document, const Analysis* analysis, TextPosition at) {
  auto description = description_of(document);
  SourceText lines(document.text);
  if (!description || at.line < 0 || at.line >= lines.line_count()) return nullptr;
  const std::string_view line = lines.line(at.line + 1);
  const size_t offset =
      offset_of(document.text, at) - static_cast<size_t>(line.data() - document.text.data());
  const auto fields = line_fields(line);
  const auto keyword = keyword_field(fields);
  if (!keyword || offset < fields[*keyword].start) return nullptr;
  const auto entries = find_keywords_any_case(*description, fields[*keyword].text);
  if (entries.empty()) return nullptr;
  if (offset <= fields[*keyword].end) {
    // A field may hold the words of several keywords: each is read.
    std::string text;
    for (const KeywordEntry* entry : entries) {
      text += (text.empty() ? "" : "\n\n---\n\n") + keyword_text(*entry);
    }
    return result(text, line, at.line, fields[*keyword].start, fields[*keyword].end);
  }
  const KeywordEntry& entry = *entries.front();
  const auto tokens = value_tokens(entry, fields, *keyword);
  const auto value = value_at(fields, tokens, offset);
  if (!value || *value >= entry.values.size()) return nullptr;
  return result(value_text(entry, tokens, *value, analysis), line, at.line, tokens[*value].start,
                tokens[*value].end);
}
