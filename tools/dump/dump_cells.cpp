// The track cells in readable form: what is placed in them, the approach
// codes, and the speed limit, gradient, adhesion and mountain type as runs.
#include <functional>
#include <optional>
#include <string>

#include "tools/compiled/cell_decoding.h"
#include "tools/compiled/kinds.h"
#include "tools/dump/dump.h"

namespace {

// One position for a cell in every form of the dump: where it starts, 50 m
// times its number.
int64_t cell_position(size_t index) { return 50 * static_cast<int64_t>(index); }

// Prints neighbouring cells of equal value as one line. Values 80, 80, 60 give "cells 0 to 1 (0 to
// 100 m)" and "cells 2 to 2 (100 to 150 m)": the last cell is included, and the metres end where
// the next cell starts.
void runs(std::ostream& out, const char* what, const std::vector<tratto>& cells,
          const std::function<int(const tratto&)>& value, const char* unit) {
  out << what << ":\n";
  size_t start = 0;
  // Goes one step past the last cell to close the final run, which no change of value would end.
  // With no cells the loop does not run and only the heading appears.
  for (size_t i = 1; i <= cells.size(); ++i) {
    // The size test must stay first, as it keeps cells[i] from being read on that extra step.
    if (i < cells.size() && value(cells[i]) == value(cells[start])) continue;
    out << "  cells " << start << " to " << (i - 1) << " (" << cell_position(start) << " to "
        << cell_position(i) << " m): " << value(cells[start]) << unit << "\n";
    start = i;
  }
}

}  // namespace

void cells_text(std::ostream& out, const std::vector<tratto>& cells, const StationTable* stations) {
  out << "track cells 0 to " << cells.size() - 1 << " (" << cells.size() << " cells of 50 m)\n";
  // Cell 1 carries two values for the whole track, so a list too short to have it leaves this line
  // out.
  if (cells.size() > 1) {
    out << "cell 1: valore_1 " << cells[1].valore_1 << " (mark), valore_2 " << cells[1].valore_2
        << " (competition code)\n";
  }
  out << "placed:\n";
  for (size_t i = 0; i < cells.size(); ++i) {
    const tratto& c = cells[i];
    if (c.tipo == libero) continue;
    auto placed = placed_at(c, i);
    out << "  cell " << i << " (" << cell_position(i) << " m";
    // The exact place is shown only when it adds something: in cell 7, which starts at 350 m, an
    // object at 365 m gets "placed at 365 m", one at 350 m does not.
    if (placed && *placed != cell_position(i)) out << ", placed at " << *placed << " m";
    out << "): " << kind_name(c.tipo) << ": " << placed_words(cells, i, stations) << "\n";
  }
  out << "approach codes:\n";
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].codice_avvicinamento != 0) {
      out << "  cell " << i << ": " << approach_words(cells[i].codice_avvicinamento) << "\n";
    }
  }
  // The runs compare the values as shown, so cells whose raw limits differ but give the same km/h
  // fall into one run.
  runs(out, "speed limit", cells, speed_limit_kmh, " km/h");
  runs(out, "gradient", cells, gradient, "");
  runs(
      out, "adhesion", cells, [](const tratto& c) { return int{c.aderenza}; }, "");
  runs(
      out, "mountain type", cells, [](const tratto& c) { return int{c.tipo_montagna}; }, "");
}

// Lists every cell, free ones too, with the raw limit and gradient beside the decoded ones, so
// that a reader can check the conversion.
nlohmann::json cells_json(const std::vector<tratto>& cells, const StationTable* stations) {
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; i < cells.size(); ++i) {
    const tratto& c = cells[i];
    nlohmann::json j = {{"cell", i},
                        {"position_m", cell_position(i)},
                        {"kind_code", c.tipo},
                        {"kind", kind_name(c.tipo)},
                        {"value_1", c.valore_1},
                        {"value_2", c.valore_2},
                        {"value_3", c.valore_3},
                        {"value_4", c.valore_4},
                        {"signal_time", c.tempo_segnale},
                        {"approach_code", c.codice_avvicinamento},
                        {"mountain_type", c.tipo_montagna},
                        {"speed_limit_raw", c.velocita_limite},
                        {"speed_limit_kmh", speed_limit_kmh(c)},
                        {"gradient_raw", c.pendenza},
                        {"gradient", gradient(c)},
                        {"adhesion", c.aderenza}};
    // The key is left out when the cell has no placement, so readers must not count on it.
    if (auto placed = placed_at(c, i)) j["placed_m"] = *placed;
    if (c.tipo != libero) j["decoded"] = placed_json(c, stations);
    list.push_back(j);
  }
  nlohmann::json document = {{"count", cells.size()}, {"cells", list}};
  if (cells.size() > 1) {
    document["mark"] = cells[1].valore_1;
    document["competition_code"] = cells[1].valore_2;
  }
  return document;
}

// Writes one row for each cell, with no runs, so that a column can be plotted directly against
// distance.
void cells_csv(std::ostream& out, const std::vector<tratto>& cells) {
  out << "distance_m,cell,kind,speed_limit_kmh,gradient,adhesion,mountain_type,placed_m\n";
  for (size_t i = 0; i < cells.size(); ++i) {
    const tratto& c = cells[i];
    auto placed = placed_at(c, i);
    // The order must match the heading above. A cell without a placement ends in an empty field,
    // which keeps the number of columns the same.
    out << cell_position(i) << "," << i << "," << kind_name(c.tipo) << "," << speed_limit_kmh(c)
        << "," << gradient(c) << "," << int{c.aderenza} << "," << int{c.tipo_montagna} << ","
        << (placed ? std::to_string(*placed) : "") << "\n";
  }
}
