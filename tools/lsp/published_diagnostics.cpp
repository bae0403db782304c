#include "tools/lsp/published_diagnostics.h"

#include <cstdio>

#include "tools/lsp/code_points.h"
#include "tools/system/source_text.h"

namespace {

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
  if (start >= line.size()) return {static_cast<int>(line.size()), static_cast<int>(line.size())};
  size_t end = line.find(',', start);
  if (end == std::string_view::npos) end = line.size();
  while (end > start + 1 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  if (end == start) ++end;
  return {static_cast<int>(start), static_cast<int>(end)};
}

nlohmann::json unencodable_item(const Unencodable& u) {
  char name[32];
  if (u.code_point == bad_code_point) {
    std::snprintf(name, sizeof name, "a byte that is not UTF-8");
  } else {
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(u.code_point));
  }
  return {{"severity", 1},
          {"code", "not-windows-1252"},
          {"source", "scenario"},
          {"message", std::string("this character (") + name +
                          ") has no Windows-1252 form, so the description cannot hold it: it "
                          "is compiled as ?"},
          {"range", range(u.line, u.character, u.character + u.width)}};
}

}  // namespace

nlohmann::json columns_range(const SourceText& shown, int line, int from, int to) {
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
    auto [start, end] = field_span(texts.bytes.line(d.line), d.column);
    item["range"] = columns_range(texts.shown, d.line, start + 1, end + 1);
  }
  return item;
}

namespace {

nlohmann::json params_of(const Analysis& analysis, const EditedFile& file,
                         const std::optional<std::string>& bytes) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& u : file.unencodable) list.push_back(unencodable_item(u));
  const std::string text = bytes.value_or("");
  const DescriptionTexts texts{SourceText(text), SourceText(file.utf8)};
  for (const auto& d : analysis.diagnostics) {
    if (d.file == file.path) list.push_back(published_diagnostic(d, texts));
  }
  return {{"uri", file.uri}, {"diagnostics", list}};
}

}  // namespace

std::vector<nlohmann::json> publish_params(const Analysis& analysis) {
  const EditedScenario& edited = analysis.edited;
  std::vector<nlohmann::json> params{params_of(analysis, edited.line, edited.scenario.line_text)};
  if (!edited.train_stand_in) {
    params.push_back(params_of(analysis, edited.train, edited.scenario.train_text));
  }
  return params;
}

nlohmann::json whole_document_params(const std::string& uri, const std::string& message) {
  nlohmann::json item = {
      {"severity", 1}, {"source", "scenario"}, {"message", message}, {"range", range(0, 0, 0)}};
  return {{"uri", uri}, {"diagnostics", nlohmann::json::array({item})}};
}
