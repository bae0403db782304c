// Speed boards from maxspeed, and sign boards at named tunnels and at the
// stations, each on a free track cell.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/import/imported_line.h"
#include "tools/import/track_attributes.h"

// A Windows-1252 text in capitals, as the sample writes names.
std::string capitals(std::string bytes);

// A change of line speed that lasts less than this is passed over.
constexpr double shortest_speed_change = 150;

// The line speed along the track after short changes are passed over:
// each run's speed in multiples of 5 (rounded down), runs without a speed
// taking the speed before them.
std::vector<SpeedRun> line_speeds(const std::vector<SpeedRun>& runs);

// Fills line.boards, line.speed_changes and line.signs; the stations are
// placed already, and their zones are kept clear.
void place_boards(const std::vector<SpeedRun>& runs, const std::vector<CoveredRun>& covered,
                  const std::function<double(double)>& plan_position, ImportedLine& line);
