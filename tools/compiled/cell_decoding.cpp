/*
 * Turns the packed integers of a track cell into report words and JSON, picking the reading by the
 * cell's tipo, because the same four value fields mean different things for each kind. The words
 * and the JSON come from separate switches over the same kinds, so a change in how a kind is
 * packed has to be made in both. A signal's full code may depend on the cell two places earlier,
 * which is why one placed_words overload takes the whole vector and the other a single cell.
 */
#include "tools/compiled/cell_decoding.h"

#include "model/utf8.h"
#include "tools/compiled/kinds.h"

namespace {

// The name is added only with a table and a record from 0 to numero_record - 1; an out-of-range
// number from a cell still prints, but never indexes the table.
std::string record_text(int record, const StationTable* stations) {
  std::string words = "record " + std::to_string(record);
  if (stations != nullptr && record >= 0 && record < numero_record) {
    words += " \"" + in_utf8((*stations)[static_cast<size_t>(record)].nome) + "\"";
  }
  return words;
}

std::string board_text(int16_t value) {
  auto speeds = board_speeds(value);
  return std::to_string(speeds.left) + "/" + std::to_string(speeds.right) + " km/h";
}

// Splits off the units: 21 gives "2/1", and 123 gives "12/3", since the left part keeps everything
// above the units.
std::string pair_text(int16_t value) {
  return std::to_string(value / 10) + "/" + std::to_string(value % 10);
}

nlohmann::json board_json(int16_t value) {
  auto speeds = board_speeds(value);
  return {{"value", value}, {"left_kmh", speeds.left}, {"right_kmh", speeds.right}};
}

nlohmann::json signal_json(const tratto& c) {
  auto aspect = [](int16_t v) {
    return nlohmann::json{{"value", v}, {"left", v / 10}, {"right", v % 10}};
  };
  // One cell alone shows only the units of the code: a ratio of 3 with code 12 is stored as 30 +
  // 12 = 42 and comes out here as ratio 4, signal_code 2. signal_code() needs the neighbouring
  // cells to tell more.
  return {{"aspect_1", aspect(c.valore_1)}, {"aspect_2", aspect(c.valore_2)},
          {"aspect_3", aspect(c.valore_3)}, {"ratio", c.valore_4 / 10},
          {"signal_code", c.valore_4 % 10}, {"time", c.tempo_segnale}};
}

nlohmann::json slowdown_json(const tratto& c) {
  nlohmann::json j = {{"speed_kmh", c.valore_1}, {"d_v", c.valore_2}};
  // A warning point gets no f_tt key, just as placed_words leaves it out.
  if (c.tipo != avviso_rallentamento) j["f_tt"] = c.valore_3;
  return j;
}

}  // namespace

std::optional<int64_t> placed_at(const tratto& c, size_t index) {
  // Cell 25 gives 1250 m for an abatement point, but 1200 m for a signal or board, which sits one
  // cell further on. A signal in cell 0 gives -50, so callers must expect a negative position.
  const int64_t position = 50 * static_cast<int64_t>(index);
  switch (c.tipo) {
    case segnale:
    case fine_rallentamento:
    case inizio_rallentamento:
    case avviso_rallentamento:
    case indicatore_vmax:
    case cartello_indicatore:
      return position - 50;
    case preavviso_rallentamento:
    case abbattimento:
    case abbattimento_senza_valore:
      return position;
    default:
      return std::nullopt;
  }
}

// The division has to come before the multiplication: 2530 gives 25 * 5 = 125 and 30 * 5 = 150,
// while 2530 * 5 / 100 would give 126 on the left.
BoardSpeeds board_speeds(int16_t value) { return {value / 100 * 5, value % 100 * 5}; }

namespace {

// The caller supplies the code, either from signal_code or as the bare units of valore_4. Code 12
// prints approach codes 121 to 124.
std::string signal_words(const tratto& c, int code) {
  std::string words = "s1/d1 " + pair_text(c.valore_1) + ", s2/d2 " + pair_text(c.valore_2) +
                      ", s3/d3 " + pair_text(c.valore_3) + ", rapp " +
                      std::to_string(c.valore_4 / 10) + ", sx*3+dx " +
                      std::to_string(c.valore_4 % 10) + " (approach codes " +
                      std::to_string(code * 10 + 1) + " to " + std::to_string(code * 10 + 4);
  // They differ only when signal_code found a code of 10 or more; the ratio printed above still
  // includes its tens, so the words say so.
  if (code != c.valore_4 % 10) {
    words += ": written as code " + std::to_string(code) + ", whose tens went into the ratio";
  }
  return words + "), tempo " + std::to_string(c.tempo_segnale);
}

}  // namespace

// The index must lie within cells; it is not checked here.
int signal_code(const std::vector<tratto>& cells, size_t index) {
  const int stored = cells[index].valore_4 % 10;
  if (index < 2) return stored;
  // Two cells back is 100 m, where the approach code has step 1. With 121 there, the code is 12,
  // and it is accepted if the signal's stored units are 2. A station's 81 gives 8, below 10, so it
  // is not mistaken for a spilled code; in every doubtful case the stored units stand.
  const int approach = cells[index - 2].codice_avvicinamento;
  const int code = approach / 10;
  return approach % 10 == 1 && code >= 10 && code % 10 == stored ? code : stored;
}

std::string placed_words(const std::vector<tratto>& cells, size_t index,
                         const StationTable* stations) {
  const tratto& c = cells[index];
  // Only a signal needs its neighbours; the other kinds decode from their own cell.
  if (c.tipo == segnale) return signal_words(c, signal_code(cells, index));
  return placed_words(c, stations);
}

std::string placed_words(const tratto& c, const StationTable* stations) {
  switch (c.tipo) {
    case libero:
      return {};
    case segnale:
      return signal_words(c, c.valore_4 % 10);
    case fine_rallentamento:
    case inizio_rallentamento:
      return std::to_string(c.valore_1) + " km/h, d_v " + std::to_string(c.valore_2) + ", f_tt " +
             std::to_string(c.valore_3);
    case avviso_rallentamento:
      return std::to_string(c.valore_1) + " km/h, d_v " + std::to_string(c.valore_2);
    case preavviso_rallentamento:
      return "step " + std::to_string(c.valore_1) + ", d_v step " + std::to_string(c.valore_2);
    case indicatore_vmax:
      return "a " + board_text(c.valore_1) + ", b " + board_text(c.valore_2) + ", c " +
             board_text(c.valore_3) + "; stripes " + pair_text(c.valore_4);
    case fermata:
      return "station " + record_text(c.valore_1, stations);
    case montagna:
      return "marker";
    case abbattimento:
      return std::to_string(c.valore_1) + " km/h";
    case abbattimento_senza_valore:
      return "no speed";
    case cartello_indicatore:
      return "sign-board " + record_text(c.valore_1, stations);
    default:
      // An unknown kind shows its four raw values, so that the report still tells what the cell
      // holds.
      return "values " + std::to_string(c.valore_1) + ", " + std::to_string(c.valore_2) + ", " +
             std::to_string(c.valore_3) + ", " + std::to_string(c.valore_4);
  }
}

nlohmann::json placed_json(const tratto& c, const StationTable* stations) {
  auto record = [&](int r) {
    nlohmann::json j = {{"record", r}};
    // Without a table, or for a record outside it, the "name" key is left out and the number
    // stands alone.
    if (stations != nullptr && r >= 0 && r < numero_record) {
      j["name"] = in_utf8((*stations)[static_cast<size_t>(r)].nome);
    }
    return j;
  };
  switch (c.tipo) {
    case segnale:
      return signal_json(c);
    case fine_rallentamento:
    case inizio_rallentamento:
    case avviso_rallentamento:
      return slowdown_json(c);
    case preavviso_rallentamento:
      return {{"step", c.valore_1}, {"d_v_step", c.valore_2}};
    case indicatore_vmax:
      return {{"a", board_json(c.valore_1)},
              {"b", board_json(c.valore_2)},
              {"c", board_json(c.valore_3)},
              {"stripes_left", c.valore_4 / 10},
              {"stripes_right", c.valore_4 % 10}};
    case fermata:
    case cartello_indicatore:
      return record(c.valore_1);
    case abbattimento:
      return {{"speed_kmh", c.valore_1}};
    default:
      // Free cells, mountain markers, abatement points without a speed and unknown kinds all end
      // here, so an empty object does not tell them apart.
      return nlohmann::json::object();
  }
}

// 123 gives "123 (code 12, step 3)".
std::string approach_words(uint8_t code) {
  return std::to_string(code) + " (code " + std::to_string(code / 10) + ", step " +
         std::to_string(code % 10) + ")";
}
