// The fastest run of the train along its timetable, from the compiled track
// cells and station table, under every limit the driver gets: the train's
// own speed limit, the speed boards of its rank and the slowdowns, with
// acceleration and braking, stopping at every timed station.
//
// The model: the train is a point that starts from a stand at the first
// timed point at its time, accelerates as hard as its rates allow up to the
// lowest limit in force, holds it, and brakes at its service rate so as to be
// at a lower limit where that begins and at a stand at each stopping point.
// A limit holds from where it begins to where it ends (the train's length is
// not counted). It stops at every timed point that has a stopping point
// (kinds below 25), for no time; it runs through the other timed points
// (junctions, signal boxes) and the untimed ones (0:00:00), which are no
// part of the timetable. Each leg, from one timed point to the next, starts
// at the first one's timetable time, so that one leg run late does not make
// the next ones late. Gradients, curves, adhesion, the signals' aspects and
// abatement points are not counted: the run is the fastest the limits
// allow, and a time earlier than its arrival cannot be met by any driver.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/compiled/compiled_files.h"
#include "tools/compiled/line_limits.h"

struct RunningTimeSettings {
  // The descriptions do not tell a train's rank: rank c, whose speeds are the
  // boards' highest as a rule, so that a time the run cannot keep is one
  // that no train keeps.
  Rank rank = Rank::c;
  // Acceleration from a stand, m/s^2, held up to full_power_speed_kmh; above
  // it the train pulls at full power, and its acceleration falls in
  // proportion to 1 / speed (0.5 m/s^2 up to 60 km/h gives 0.3 at 100 km/h
  // and 0.21 at 140 km/h), as a locomotive with coaches or a regional unit
  // does.
  double acceleration = 0.5;
  double full_power_speed_kmh = 60;
  // Service braking, m/s^2, for a braked mass of 100 %; the train's own is in
  // proportion to its percentage (0.69 m/s^2 for 115 %), which is taken
  // between 30 % and 200 %, and as 100 % when the description gives none.
  double braking_at_100 = 0.6;
};

// The rates an author may give the run, m/s^2: from a heavy freight train's
// to a metro's. A rate outside them is no train's.
constexpr double lowest_acceleration = 0.1;
constexpr double highest_acceleration = 1.5;
constexpr double lowest_braking = 0.2;
constexpr double highest_braking = 1.5;

// The options that set the run for check and view, one for each setting,
// as an author writes them on the command line: its name ("--rank"), its
// value's name, its help with its range and default, and its reader, which sets the setting
// and returns nothing, or leaves it and returns what is wrong and how to
// mend it.
struct RunningTimeOption {
  const char* name;
  const char* value;  // what the help shows for its value: "a|b|c"
  std::string help;
  std::string (*read)(const std::string& written, RunningTimeSettings& settings);
};
std::vector<RunningTimeOption> running_time_options();

// The service braking of a train of this braked-mass percentage, m/s^2.
double braking_rate(const RunningTimeSettings& settings, int32_t braked_mass_percent);

// One point of the run: where, how fast, and the seconds since the leg's
// start.
struct RunPoint {
  int64_t position_m = 0;
  double speed_kmh = 0;
  double time_s = 0;
};

// One leg of the timetable: from one timed point to the next.
struct Leg {
  int from_record = 0;  // the station records (from 1)
  int to_record = 0;
  int64_t from_m = 0;       // where the run leaves and where it arrives: a
  int64_t to_m = 0;         // stopping point, or the position of a point passed
  bool stops = false;       // the train stops at to_m
  int32_t departure_s = 0;  // the timetable time at from, seconds of the day
  int32_t timetable_s = 0;  // the timetable time at to
  // The seconds the timetable gives, counted across midnight when the time
  // falls by more than 12 hours; below 0 when the timetable goes backwards.
  int64_t scheduled_s = 0;
  double running_s = 0;  // the fastest run
  // The train at to_m at the earliest, seconds from the departure's day
  // (86,400 and more past midnight).
  int64_t earliest_s() const;
  bool can_be_met() const;
  // The limit that costs the leg most time against running at the highest
  // limit in the leg; LimitSource::none when the run reaches no limit (it
  // accelerates and brakes all the way).
  LimitStretch limiting;
  std::vector<RunPoint> profile;  // every 50 m and at the ends, when asked for
};

struct Timetable {
  std::vector<Leg> legs;
};

// REQUIRES: stations is the table compiled with cells.
Timetable running_times(const std::vector<tratto>& cells, const StationTable& stations,
                        const RunningTimeSettings& settings, bool with_profile = false);
