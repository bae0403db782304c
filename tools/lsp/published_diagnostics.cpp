/*
 * Turns an analysis into the diagnostics JSON that an editor takes: publish_params picks the
 * descriptions to report on, params_of gathers one file's items, and published_diagnostic places a
 * fault on its field by way of columns_range. Faults are located in the compiled bytes, while the
 * editor shows UTF-8 and counts UTF-16 units, so a field is found in the one text and its columns
 * are converted in the other. Lines and columns count from 1 in the analysis and from 0 in what is
 * sent.
 */
#include "tools/lsp/published_diagnostics.h"

#include <algorithm>
#include <cstdio>

#include "model/utf8.h"
#include "tools/lsp/code_points.h"
#include "tools/system/source_text.h"
#include "tools/system/text_encoding.h"

namespace {

// A braced list whose elements are pairs headed by a string becomes a JSON object, not an array;
// the builders below rely on this too.
nlohmann::json position(int line, int character) {
  return {{"line", line}, {"character", character}};
}

nlohmann::json range(int line, int start, int end) {
  return {{"start", position(line, start)}, {"end", position(line, end)}};
}

// The field that starts at column (from 1) of an 8-bit line: to the next
// comma or the line's end, without the blanks before it. Its first and past
// its last character, counted from 0.
std::pair<int, int> field_span(std::string_view line, int column) {
  const auto start = static_cast<size_t>(column - 1);
  // A column beyond the line gives an empty span at the line's end. So does column 0, because the
  // subtraction wraps to the largest size_t.
  if (start >= line.size()) return {static_cast<int>(line.size()), static_cast<int>(line.size())};
  size_t end = line.find(',', start);
  // In "a, bc ,d" column 4 starts at 3, the comma is at 6 and the blank before it is dropped, so
  // the span is 3 to 5.
  if (end == std::string_view::npos) end = line.size();
  while (end > start + 1 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  // An empty field starts on its own comma. The span then takes in that comma, so that there is a
  // character to underline: column 3 of "a,,b" gives 2 to 3.
  if (end == start) ++end;
  return {static_cast<int>(start), static_cast<int>(end)};
}

// The character of a byte of Windows-1252, in UTF-8.
std::string windows_1252_character(uint32_t byte) {
  return in_utf8(std::string(1, static_cast<char>(byte)));
}

// The lead byte tells how many bytes follow, and each following byte carries six bits: U+20AC
// becomes E2 82 AC.
std::string utf8_of(uint32_t code) {
  std::string text;
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
  return text;
}

std::string code_point_name(uint32_t code_point) {
  if (code_point == bad_code_point) return "a byte that is not UTF-8";
  // Sixteen bytes hold "U+", up to eight hexadecimal digits and the closing null. Short codes are
  // padded to four digits, as in U+00E9.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

nlohmann::json unencodable_item(const Unencodable& u) {
  using Kind = Unencodable::Kind;
  // The code and severity of the commonest shape; the cases below change them where they differ.
  // Line, character and width go into the range unconverted, so they must already count from 0 in
  // the editor's units.
  const char* code = "not-windows-1252";
  int severity = 1;
  std::string message;
  switch (u.kind) {
    case Kind::no_form:
      message = "this character (" + code_point_name(u.code_point) +
                ") has no Windows-1252 form, so the description cannot hold it: it is compiled "
                "as ?";
      break;
    case Kind::replaced:
      code = "reopen-as-windows-1252";
      message =
          "the editor read this file as UTF-8, and each of its Windows-1252 characters (such as "
          "\u2019, \u20AC or \u00C0) became U+FFFD, this one the first: saved so, they are "
          "lost. Reopen the file as Windows-1252 (cp1252) before you save it";
      break;
    case Kind::latin_1_lost:
      code = "not-latin-1";
      message = "the editor holds this file as Latin-1, which has no " + utf8_of(u.code_point) +
                " (" + code_point_name(u.code_point) +
                "): saved so, it is lost. Set the editor's encoding for descriptions to "
                "Windows-1252 (cp1252), and type it again";
      break;
    case Kind::read_as_latin_1:
      code = "read-as-latin-1";
      // Information, not an error: the bytes are still saved as they were.
      severity = 3;
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(u.code_point));
      message = std::string("the editor reads this file as Latin-1, where the byte ") + byte +
                " (" + windows_1252_character(u.code_point) +
                " in Windows-1252) is a control character: the server takes it, and each such "
                "byte, as its Windows-1252 character, and the editor saves them as they were; but "
                "a character of Windows-1252 that Latin-1 lacks (such as \u20AC or \u2019) "
                "cannot be saved so. Set the editor's encoding for descriptions to "
                "Windows-1252 (cp1252)";
      break;
  }
  return {{"severity", severity},
          {"code", code},
          {"source", "scenario"},
          {"message", message},
          {"range", range(u.line, u.character, u.character + u.width)}};
}

}  // namespace

nlohmann::json columns_range(const SourceText& shown, int line, int from, int to) {
  // Taking 1 from a column gives the number of characters before it, which is then counted in
  // UTF-16 units. If the line opens with a character of two units, columns 3 to 4 have 2 and 3
  // characters before them and become units 3 to 4.
  const std::string_view text = shown.line(line);
  return range(line - 1, utf16_units(text, from - 1), utf16_units(text, to - 1));
}

nlohmann::json published_diagnostic(const Diagnostic& d, const DescriptionTexts& texts) {
  nlohmann::json item = {{"severity", d.severity == Severity::error ? 1 : 2},
                         {"code", d.kind()},
                         {"source", "scenario"},
                         {"message", d.message},
                         {"range", range(0, 0, 0)}};
  if (d.line > 0) {
    // The column counts bytes of the compiled text, so the field's end is looked for there. Adding
    // 1 turns the span into the columns that columns_range takes.
    auto [start, end] = field_span(texts.bytes.line(d.line), d.column);
    item["range"] = columns_range(texts.shown, d.line, start + 1, end + 1);
  }
  return item;
}

namespace {

// missing is the other description when it does not exist, else null. Its faults have no document
// of their own to stand in, so they join this file's list.
nlohmann::json params_of(const Analysis& analysis, const EditedFile& file,
                         const std::optional<std::string>& bytes, const EditedFile* missing) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& u : file.unencodable) list.push_back(unencodable_item(u));
  const std::string text = bytes.value_or("");
  const DescriptionTexts texts{SourceText(text), SourceText(file.utf8)};
  for (const auto& d : analysis.diagnostics) {
    if (d.file == file.path) {
      nlohmann::json item = published_diagnostic(d, texts);
      if (!d.origins.empty()) {
        item["relatedInformation"] = related_information(d.origins, analysis.edited);
      }
      list.push_back(std::move(item));
    } else if (missing != nullptr && d.file == missing->path) {
      nlohmann::json item = published_diagnostic(d, texts);
      // The range just worked out was measured in this file's texts, where the missing file's
      // lines mean nothing; the start of the document replaces it.
      item["range"] = range(0, 0, 0);
      list.push_back(std::move(item));
    }
  }
  return {{"uri", file.uri}, {"diagnostics", list}};
}

}  // namespace

std::vector<nlohmann::json> publish_params(const Analysis& analysis,
                                           const std::set<std::string>& shown) {
  const EditedScenario& edited = analysis.edited;
  // The entries point into the analysis itself, so comparing addresses in the loop tells which of
  // the two descriptions is in hand.
  std::vector<std::pair<const EditedFile*, const std::optional<std::string>*>> files = {
      {&edited.line, &edited.scenario.line_text}};
  if (!edited.train_stand_in) files.push_back({&edited.train, &edited.scenario.train_text});
  std::vector<nlohmann::json> params;
  for (const auto& [file, bytes] : files) {
    const EditedFile* other = file == &edited.line ? &edited.train : &edited.line;
    if (file->exists) {
      params.push_back(params_of(analysis, *file, *bytes, other->exists ? nullptr : other));
    } else if (shown.count(file->uri) != 0) {
      // The file is gone but the editor still shows faults for it; an empty list clears them.
      params.push_back({{"uri", file->uri}, {"diagnostics", nlohmann::json::array()}});
    }
  }
  return params;
}

nlohmann::json related_information(const std::vector<CellOrigin>& origins,
                                   const EditedScenario& edited) {
  nlohmann::json list = nlohmann::json::array();
  for (const CellOrigin& origin : origins) {
    const bool on_line = origin.file == edited.line.path;
    // An origin in neither description has no URI to point to here.
    if (!on_line && origin.file != edited.train.path) continue;
    const EditedFile& file = on_line ? edited.line : edited.train;
    const std::string bytes =
        (on_line ? edited.scenario.line_text : edited.scenario.train_text).value_or("");
    const SourceText read(bytes);
    const SourceText shown(file.utf8);
    // The line must be there in both texts, since the columns come from the bytes and the range
    // from the shown text.
    if (origin.line > read.line_count() || origin.line > shown.line_count()) continue;
    const int first = read.first_column(origin.line);
    // The column just after the last byte: 13 for a line of 12 bytes.
    const int past = static_cast<int>(read.line(origin.line).size()) + 1;
    list.push_back({{"location",
                     {{"uri", file.uri},
                      {"range", columns_range(shown, origin.line, std::max(first, 1), past)}}},
                    {"message", origin.what}});
  }
  return list;
}

nlohmann::json whole_document_params(const std::string& uri, const std::string& message) {
  nlohmann::json item = {
      {"severity", 1}, {"source", "scenario"}, {"message", message}, {"range", range(0, 0, 0)}};
  // json::array wraps the item in a list of one; a bare braced item may be taken for a copy of the
  // object.
  return {{"uri", uri}, {"diagnostics", nlohmann::json::array({item})}};
}
