/*
 * Answers a position in an open description with the places it refers to, using the last compile.
 * definition first settles which of the scenario's two files the document is, then looks for a
 * diagnostic with origins on the line, and only without one hands a train description to
 * station_board. That function reads the station from the document's present text, but the sign
 * boards from the line description's text kept in the analysis. Whatever cannot be resolved gives
 * an empty array, not an error.
 */
#include "tools/lsp/definition.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "tools/description/keyword_lines.h"
#include "tools/lsp/description_fields.h"
#include "tools/lsp/editor_text.h"
#include "tools/lsp/published_diagnostics.h"
#include "tools/system/source_text.h"

namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Whether a sign board's text names the station: one of its panels (the
// texts in parentheses) is the name, or the name's first words.
bool names_station(std::string_view board, const std::string& station) {
  // Only the board is put in upper case here; station must come already trimmed and in upper case,
  // as station_board passes it.
  const std::string text = upper(board);
  // The search goes on just after the last opening parenthesis, not after the closing one, so
  // "((ARVENA)" is tried as "(ARVENA" and then as "ARVENA".
  for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
    const size_t close = text.find(')', open);
    if (close == std::string::npos) break;
    const std::string panel(trimmed(std::string_view(text).substr(open + 1, close - open - 1)));
    if (panel.empty()) continue;
    // The blank after the panel keeps a match to whole words: for "ARVENA SAN ROCCO" the panel
    // "ARVENA" matches, "ARVEN" does not.
    if (station == panel ||
        (station.size() > panel.size() && station.compare(0, panel.size(), panel) == 0 &&
         station[panel.size()] == ' ')) {
      return true;
    }
  }
  return false;
}

// The keyword line of a description that spans line (from 0).
const KeywordLine* line_at(const ReadDescription& read, int line) {
  for (const KeywordLine& k : read.lines) {
    const int last = k.values.empty() ? k.where.riga : k.values.back().where.riga;
    if (k.where.riga - 1 <= line && line <= last - 1) return &k;
  }
  return nullptr;
}

nlohmann::json station_board(const Document& document, const Analysis& analysis, TextPosition at) {
  nlohmann::json found = nlohmann::json::array();
  const Encoded encoded = editor_text_for_compile(document.text);
  const ReadDescription train = read_keyword_lines(encoded.bytes, false);
  const KeywordLine* station = line_at(train, at.line);
  // The name is taken from the last value and the position from the first, so a station with
  // values missing is passed over: its last value could be something other than the name.
  if (station == nullptr || station->keyword != Keyword::stazione || station->values.empty() ||
      station->values.size() != station->entry->values.size()) {
    return found;
  }
  const std::string name = upper(trimmed(unquoted(trimmed(station->values.back().written))));
  if (name.empty()) return found;
  const std::string& bytes = analysis.edited.scenario.line_text.value_or(std::string());
  const ReadDescription line = read_keyword_lines(bytes, true);
  const KeywordLine* nearest = nullptr;
  const int64_t where = station->values.front().number;
  for (const KeywordLine& k : line.lines) {
    if (k.keyword != Keyword::cartello || k.values.size() < 2) continue;
    if (!names_station(k.values.back().written, name)) continue;
    // Strictly nearer, so of two boards at the same distance the first in the description stays:
    // for a station at 5000, 4800 listed before 5200.
    if (nearest == nullptr || std::llabs(k.values.front().number - where) <
                                  std::llabs(nearest->values.front().number - where)) {
      nearest = &k;
    }
  }
  if (nearest == nullptr) return found;
  // The board's line from its keyword field to its end, in the bytes read
  // and the editor's units.
  const SourceText read(bytes);
  const SourceText shown(analysis.edited.line.utf8);
  const int row = nearest->where.riga;
  if (row > read.line_count() || row > shown.line_count()) return found;
  found.push_back({{"uri", analysis.edited.line.uri},
                   {"range", columns_range(shown, row, nearest->where.colonna,
                                           static_cast<int>(read.line(row).size()) + 1)}});
  return found;
}

}  // namespace

nlohmann::json definition(const Document& document, const Analysis* analysis, TextPosition at) {
  nlohmann::json found = nlohmann::json::array();
  if (analysis == nullptr) return found;
  const EditedScenario& edited = analysis->edited;
  const EditedFile* file = document.uri == edited.line.uri    ? &edited.line
                           : document.uri == edited.train.uri ? &edited.train
                                                              : nullptr;
  if (file == nullptr) return found;
  // A fault on this line whose message names the lines that filled a cell.
  for (const Diagnostic& d : analysis->diagnostics) {
    // The first diagnostic with origins on the line settles the answer: the station search is not
    // tried after it, even when no location comes out.
    if (d.file != file->path || d.line - 1 != at.line || d.origins.empty()) continue;
    for (const auto& related : related_information(d.origins, edited)) {
      found.push_back(related["location"]);
    }
    return found;
  }
  if (file == &edited.train) return station_board(document, *analysis, at);
  return found;
}
