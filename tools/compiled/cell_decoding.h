// The values of a track cell in the author's terms: a speed board's 2929 as
// 145/145 km/h, a signal's aspects, a station mark's record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "model/tipi.h"
#include "tools/compiled/compiled_files.h"

struct BoardSpeeds {
  int left;   // km/h, the left-hand board
  int right;  // km/h, the right-hand board
};
// A speed board's value: the left speed / 5 in the hundreds, the right speed
// / 5 in the units.
BoardSpeeds board_speeds(int16_t value);

// The speed limit of a cell in km/h (the field holds it divided by 5).
inline int speed_limit_kmh(const tratto& cell) { return cell.velocita_limite * 5; }
// The gradient in force over the cell (the field holds it plus 100).
inline int gradient(const tratto& cell) { return cell.pendenza - 100; }

// Where the author placed what cell index holds, as near as the cell tells,
// by the rule that put it there: cell c holds the signals, boards and
// slowdown points placed at about 50 (c - 1) m (round(p / 50 + 1)), the
// pre-warning marks and abatement points at about 50 c m (round(p / 50));
// none for a free cell, a station's or a mountain's mark.
std::optional<int64_t> placed_at(const tratto& cell, size_t index);

// The decoded values of what is placed in the cell, in words; empty for a free
// cell. stations, when given, names the records that marks refer to.
std::string placed_words(const tratto& cell, const StationTable* stations);
// The same, with a signal's approach codes as the compile laid them into the
// cells before it: a code sx * 3 + dx of 10 or more spills its tens into the
// ratio of the cell's fourth value, and only the approach codes still show it.
std::string placed_words(const std::vector<tratto>& cells, size_t index,
                         const StationTable* stations);
// A signal's code sx * 3 + dx as the compile wrote it, read back the same way.
int signal_code(const std::vector<tratto>& cells, size_t index);
nlohmann::json placed_json(const tratto& cell, const StationTable* stations);

// An approach code: the code of the signal (sx * 3 + dx) or of the station (8)
// in the tens, and the step, 1 to 4, counted back from it in 100 m steps, in
// the units.
std::string approach_words(uint8_t code);
