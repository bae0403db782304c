/*
 * Puts into sentences what the compiled model holds for a value that the author wrote. read_as
 * chooses by the value's unit and name: a position leads to its track cell and chainage, a speed
 * to its stored step, a zone length to the station's record, another length to where it ends. The
 * helpers append to one list, which stays empty when no branch has anything to say.
 */
#include "tools/lsp/read_as.h"

#include "model/numeri.h"
#include "tools/compiled/cell_decoding.h"
#include "tools/compiled/chainage.h"
#include "tools/compiled/table_roles.h"
#include "tools/system/message_text.h"

namespace {

std::string cell_sentence(const Form1& form, int64_t cell) {
  std::string text = "track cell " + std::to_string(cell);
  // A cell outside the table is named as such and not looked up; with 200 cells the last one is
  // 199.
  if (cell < 0 || cell >= static_cast<int64_t>(form.tratti.size())) {
    return text + ", beyond the last track cell (" + std::to_string(form.tratti.size() - 1) + ")";
  }
  const tratto& c = form.tratti[static_cast<size_t>(cell)];
  const std::string placed =
      placed_words(form.tratti, static_cast<size_t>(cell), &form.tabella_stazioni);
  if (!placed.empty()) text += ", which holds " + placed;
  text += "; speed limit " + std::to_string(speed_limit_kmh(c)) + " km/h, gradient " +
          std::to_string(gradient(c)) + ", adhesion " + std::to_string(c.aderenza);
  return text;
}

void position_sentences(const Form1& form, const KeywordEntry& entry, int64_t p,
                        std::vector<std::string>& out) {
  // The entry decides the cell, since two keywords at the same position can be stored in different
  // cells.
  const int64_t cell = track_cell_of(entry, p);
  out.push_back("Read as " + metres(p) + ": " + cell_sentence(form, cell) + ".");
  if (auto chainage = chainage_at(form, p)) {
    out.push_back("Chainage " + chainage_words(*chainage) + ".");
  }
}

void station_sentences(const Form1& form, int64_t p, std::vector<std::string>& out) {
  const int stations = station_count(form.tabella_stazioni);
  // Station records are read from 1, so record 0 is passed over. The first record at the position
  // is told and the search ends there.
  for (int r = 1; r <= stations; ++r) {
    const stazione& s = form.tabella_stazioni[static_cast<size_t>(r)];
    // A record that its fault left half written says nothing.
    if (s.posizione != p || s.fine_zona <= s.inizio_zona) continue;
    std::string text = "Station record " + std::to_string(r) + ": the zone runs from " +
                       metres(s.inizio_zona) + " to " + metres(s.fine_zona);
    if (s.tipo < 25)
      text += "; its stopping point is track cell " + std::to_string(s.fine_zona / 50 - 1);
    out.push_back(text + ".");
    return;
  }
}

}  // namespace

int64_t track_cell_of(const KeywordEntry& entry, int64_t position) {
  return entry.takes_index_cell ? indice_di(position) : cella_di(position);
}

bool position_value(const KeywordValue& value) {
  return value.unit == "m" &&
         (value.name == "position" || value.name == "start" || value.name == "end");
}

std::vector<std::string> read_as(const Form1& form, const KeywordEntry& entry,
                                 const KeywordValue& value, int64_t number, int64_t line_position) {
  std::vector<std::string> out;
  const std::string_view name = value.name;
  if (position_value(value)) {
    position_sentences(form, entry, number, out);
    if (entry.keyword == Keyword::stazione) station_sentences(form, number, out);
  } else if (value.unit == "km/h") {
    // The step is the nearest multiple of 5 km/h: 83 gives 16.6, so step 17, told as 85 km/h.
    const auto step = static_cast<int64_t>(al_intero_vicino(static_cast<double>(number) / 5.0));
    out.push_back("Stored as the step " + std::to_string(step) + ", that is " +
                  std::to_string(step * 5) + " km/h.");
    // The number here is a speed, so the cell is looked up from the line's own position.
    position_sentences(form, entry, line_position, out);
  } else if (name == "zone length") {
    station_sentences(form, line_position, out);
  } else if (value.unit == "m" && name == "length") {
    // A length of 300 m on a line placed at 1200 m ends at 1500 m.
    out.push_back("It ends at " + metres(line_position + number) + ".");
  }
  return out;
}
