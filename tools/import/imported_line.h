// What the import makes of the data, before it is written: the line and the
// train in the plan's positions, and what the report says about them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/import/curve_fit.h"
#include "tools/import/gradient_fit.h"

struct SpeedBoard {
  int32_t position = 0;
  int speed = 0;  // km/h, a multiple of 5
  double track_s = 0;
};

struct SignBoard {
  int32_t position = 0;
  std::string text;  // Windows-1252
};

struct ImportedStation {
  std::string name;      // UTF-8, as the data has it
  std::string bytes;     // the Windows-1252 bytes written
  double track_s = 0;    // metres along the track
  double distance = 0;   // metres from the track
  int32_t position = 0;  // the station's position, a multiple of 50
  int kind = 12;
  int32_t time = 0;      // seconds since midnight
  double deviation = 0;  // metres between the plan at the position and the real place
};

struct Chainage {
  int32_t start = 0, value = 0;
  bool falling = false;
};

// A stretch of the line under one chainage definition, as fitted to the
// milestones in it.
struct ChainagePiece {
  int32_t from = 0, to = 0;  // plan positions
  int32_t value = 0;         // the chainage at from, metres
  bool falling = false;
  int milestones = 0;
  double largest_difference = 0;  // metres, at a milestone in it
  double stretch = 0;  // plan metres per metre of the milestones' km, 0 for fewer than two
  // Metres, the worst between two milestones in a row of the km shown (the
  // plan's own stretch over them allowed for) against the milestones' run.
  double beyond_stretch = 0;
};

struct Milestone {
  double km = 0;
  double track_s = 0;
  double plan_position = 0;
  double shown_km = 0;  // what the chainage written shows there
};

struct ImportedLine {
  std::string route, train;
  int32_t length = 0;
  PlanFit plan;
  std::vector<GradientSection> gradients;
  bool have_elevations = false;
  std::string elevation_source;
  double elevation_error = 0;        // metres, as the gradients were fitted
  std::string elevation_error_note;  // where that error comes from
  std::vector<SpeedBoard> boards;
  int speed_changes = 0;  // maxspeed changes of 150 m or more, the start counted
  std::vector<SignBoard> signs;
  std::vector<ImportedStation> stations;
  std::vector<int32_t> signals;
  std::string signals_note;
  std::vector<Chainage> chainages;
  std::vector<Milestone> milestones;
  std::vector<ChainagePiece> chainage_pieces;
  double chainage_difference = 0;  // metres, the largest at a milestone
  std::string chainage_note;
  int train_speed = 0;
  bool timetable_from_run = false;  // else the constant-speed estimate
  int32_t clock = 0;
  double track_length = 0;  // metres along the real track
  std::string chain_how;
  bool from_openstreetmap = false;
  int forks_passed = 0;
  std::vector<std::pair<int32_t, int32_t>> tunnels;  // plan positions, for the report
  std::vector<std::string> notes;
};
