/*
 * Finds what stands under the cursor and describes it in Markdown, with the range it covers. The
 * keyword field is tried first, then the values after it, both split from the editor's own line. A
 * line without a known keyword is looked up in what the description reader makes of the whole
 * text, since its values may belong to a keyword further up. The reader is also asked when a
 * number on a keyword line is not in plain digits. Hits end in result(), which builds the answer;
 * anything else gives null.
 */
#include "tools/lsp/hover.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "tools/description/keyword_lines.h"
#include "tools/lsp/code_points.h"
#include "tools/lsp/description_lines.h"
#include "tools/lsp/editor_text.h"
#include "tools/lsp/read_as.h"
#include "tools/lsp/value_tokens.h"
#include "tools/system/source_text.h"

namespace {

// Limits are added only where the table has them: 0 and 10 give "; 0 to 10", a minimum of 0 alone
// "; from 0", a maximum of 10 alone "; up to 10".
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

// start and end are byte offsets in the line's UTF-8; they become UTF-16 columns only here, so
// callers must not convert them first.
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
  // Both ends count, so a cursor just behind the last character still belongs to the field.
  auto field = std::find_if(fields.begin(), fields.end(), [&](const LineField& f) {
    return offset >= f.start && offset <= f.end;
  });
  // The first match wins, which relies on the tokens standing in line order. With tokens at 10-12
  // and 16-18 in one field, offset 12 gives the first, and offset 14, on the blank between, the
  // second. A blank outside the fields gives nothing.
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
std::string value_text(const KeywordEntry& entry, size_t i, std::optional<int64_t> number,
                       std::optional<int64_t> line_position, bool written_otherwise,
                       const Analysis* analysis) {
  const KeywordValue& value = entry.values[i];
  std::string text = "**" + std::string(entry.canonical()) + "**, value " + std::to_string(i + 1) +
                     ": " + value_line(value);
  if (number && written_otherwise) {
    text += "\n\nThe reader reads it as " + std::to_string(*number) + ".";
  }
  // These sentences need a compile that ran, the value's number and the position its line starts
  // with; if one is missing, the hover keeps to the table's words.
  if (analysis != nullptr && analysis->run && number && line_position) {
    for (const auto& sentence :
         read_as(*analysis->run->form, entry, value, *number, *line_position)) {
      text += "\n\n" + sentence;
    }
  }
  return text;
}

// The keyword line that the readers read a value at the position from, and
// which of its values: for a value on a later line than its keyword, and a
// number that is not written in whole digits ("4.200"), which the reader
// reads as it reads numbers.
struct ReadValue {
  KeywordLine line;
  size_t index;
};
std::optional<ReadValue> read_value_at(const Document& document, Description description, int row,
                                       size_t offset) {
  // One byte for each code point makes the reader's columns count characters; on the raw UTF-8 a
  // "€" before the value would shift them by two.
  const Encoded encoded = editor_text_for_compile(document.text);
  const ReadDescription read = read_keyword_lines(encoded.bytes, description == Description::line);
  const SourceText shown(document.text);
  // The column of the byte offset, in characters from 1.
  const std::string_view text = shown.line(row + 1);
  const int column = utf16_units(text.substr(0, offset), 1 << 30) + 1;
  for (const KeywordLine& k : read.lines) {
    // Bounded by both lists: a line may have more values than the table knows, and the caller uses
    // the index in entry->values too.
    for (size_t i = 0; i < k.values.size() && i < k.entry->values.size(); ++i) {
      const ValueField& v = k.values[i];
      const int width = static_cast<int>(v.written.size());
      // riga and colonna count from 1, row from 0. The column behind the value counts as well:
      // "120" at colonna 5 is hit from 5 to 8.
      if (v.where.riga == row + 1 && column >= v.where.colonna &&
          column <= v.where.colonna + width) {
        return ReadValue{k, i};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

nlohmann::json hover(const Document& document, const Analysis* analysis, TextPosition at) {
  auto description = description_of(document);
  SourceText lines(document.text);
  // A null pointer converts to JSON null, the answer for no hover. The row is checked before the
  // line is fetched, as the position comes from the editor.
  if (!description || at.line < 0 || at.line >= lines.line_count()) return nullptr;
  const std::string_view line = lines.line(at.line + 1);
  // offset_of counts from the start of the document; taking off where the line begins leaves the
  // offset within the line. This holds because line is a view into document.text.
  const size_t offset =
      offset_of(document.text, at) - static_cast<size_t>(line.data() - document.text.data());
  const auto fields = line_fields(line);
  const auto keyword = keyword_field(fields);
  const auto entries = keyword ? find_keywords_any_case(*description, fields[*keyword].text)
                               : std::vector<const KeywordEntry*>{};
  if (keyword && !entries.empty() && offset >= fields[*keyword].start &&
      offset <= fields[*keyword].end) {
    // A field may hold the words of several keywords: each is read.
    std::string text;
    for (const KeywordEntry* entry : entries) {
      text += (text.empty() ? "" : "\n\n---\n\n") + keyword_text(*entry);
    }
    return result(text, line, at.line, fields[*keyword].start, fields[*keyword].end);
  }
  if (keyword && !entries.empty() && offset > fields[*keyword].end) {
    // Where the same words name several keywords, the values are described by the first entry
    // alone.
    const KeywordEntry& entry = *entries.front();
    const auto tokens = value_tokens(entry, fields, *keyword);
    const auto value = value_at(fields, tokens, offset);
    if (!value || *value >= entry.values.size()) return nullptr;
    auto number = number_of(tokens[*value].text);
    auto line_position = number_of(tokens[0].text);
    // Settled before the reader's number is filled in below; afterwards number would be set and
    // the hover could not tell that the text was written in another form.
    const bool written_otherwise = !number && !text_value(entry.values[*value]);
    // The reader is asked also when only the first token is no plain number, because the line's
    // position is taken from it. tokens[0] exists, since value is an index into tokens.
    if (!number || !line_position) {
      // What the reader made of a number written otherwise.
      if (auto read = read_value_at(document, *description, at.line, offset)) {
        number = read->line.values[read->index].number;
        line_position = read->line.values.front().number;
      }
    }
    return result(value_text(entry, *value, number, line_position, written_otherwise, analysis),
                  line, at.line, tokens[*value].start, tokens[*value].end);
  }
  // The cursor stands before the keyword of a line that has one, so no value can be meant.
  if (keyword && !entries.empty()) return nullptr;
  // A line without a keyword may hold the values of the keyword line above.
  const auto read = read_value_at(document, *description, at.line, offset);
  if (!read) return nullptr;
  const KeywordLine& k = read->line;
  const ValueField& v = k.values[read->index];
  const size_t start = static_cast<size_t>(v.where.colonna - 1);
  const size_t end = start + v.written.size();
  // The columns count characters: the byte offsets of the line's UTF-8.
  size_t from = 0;
  // One step for each character: in "€ 5" the value has colonna 3, so start is 2 and from ends at
  // byte 4, three for the "€" and one for the blank. The walk stops at the line's end if the
  // columns reach past it.
  for (int n = 0; n < static_cast<int>(start) && from < line.size(); ++n) {
    next_code_point(line, from);
  }
  size_t to = from;
  for (size_t n = start; n < end && to < line.size(); ++n) next_code_point(line, to);
  // For a text value the reader's number means nothing, so none is passed on and the compile's
  // sentences are left out.
  const bool text = text_value(k.entry->values[read->index]);
  return result(value_text(*k.entry, read->index, text ? std::nullopt : std::optional(v.number),
                           k.values.front().number, false, analysis),
                line, at.line, from, to);
}
