/*
 * Answers two requests about a description's lines. Hints go through the asked lines, find each
 * keyword's position values and label them with their track cell, adding the chainage when a
 * compile has run. Folding needs no compile: it looks only for lines that open with a bracket.
 */
#include "tools/lsp/inlay_hints.h"

#include <algorithm>

#include "tools/compiled/chainage.h"
#include "tools/lsp/code_points.h"
#include "tools/lsp/description_lines.h"
#include "tools/lsp/read_as.h"
#include "tools/lsp/value_tokens.h"
#include "tools/system/source_text.h"

nlohmann::json inlay_hints(const Document& document, const Analysis* analysis,
                           const nlohmann::json& range) {
  nlohmann::json hints = nlohmann::json::array();
  auto description = description_of(document);
  if (!description) return hints;
  SourceText lines(document.text);
  const auto sections = line_sections(*description, document.text);
  // The range is cut to the lines that exist, as n indexes sections below; a range wholly outside
  // leaves the loop empty.
  const int first = std::max(range.at("start").at("line").get<int>(), 0);
  const int last = std::min(range.at("end").at("line").get<int>(), lines.line_count() - 1);
  for (int n = first; n <= last; ++n) {
    const std::string_view line = lines.line(n + 1);
    const auto fields = line_fields(line);
    const auto keyword = keyword_field(fields);
    if (!keyword) continue;
    // sections counts lines from 0, lines.line() from 1.
    const auto entries = find_keywords(sections[static_cast<size_t>(n)], fields[*keyword].text);
    if (entries.empty()) continue;
    const KeywordEntry& entry = *entries.front();
    const auto tokens = value_tokens(entry, fields, *keyword);
    for (size_t i = 0; i < tokens.size() && i < entry.values.size(); ++i) {
      if (!position_value(entry.values[i])) continue;
      const auto position = number_of(tokens[i].text);
      // A position not yet written as a plain number gets no hint, while the others on its line
      // keep theirs.
      if (!position) continue;
      std::string label = "cell " + std::to_string(track_cell_of(entry, *position));
      if (analysis != nullptr && analysis->run) {
        if (auto chainage = chainage_at(*analysis->run->form, *position)) {
          label += ", " + chainage_words(*chainage);
        }
      }
      hints.push_back(
          {{"position", {{"line", n}, {"character", utf16_column(line, tokens[i].end)}}},
           {"label", label},
           {"paddingLeft", true}});
    }
  }
  return hints;
}

nlohmann::json folding_ranges(const Document& document) {
  nlohmann::json ranges = nlohmann::json::array();
  SourceText lines(document.text);
  int header = -1;
  // Ends the open section at line end. Before the first header there is none, and a header with no
  // line below it has nothing to fold. With headers at 2 and 6 in ten lines, the ranges are 2-5
  // and 6-9.
  auto close = [&](int end) {
    if (header >= 0 && end > header) {
      ranges.push_back({{"startLine", header}, {"endLine", end}, {"kind", "region"}});
    }
  };
  for (int n = 0; n < lines.line_count(); ++n) {
    const std::string_view line = lines.line(n + 1);
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] != '[') continue;
    close(n - 1);
    header = n;
  }
  // No header follows the last section, so the end of the text closes it.
  close(lines.line_count() - 1);
  return ranges;
}
