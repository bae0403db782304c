// Stations from the stops, stations and halts of the data near the track,
// and their timetable from a constant-speed estimate of the running time.
#pragma once

#include <functional>
#include <vector>

#include "tools/import/chaining.h"
#include "tools/import/imported_line.h"
#include "tools/import/track_attributes.h"

// The stops of each name within 2 km of the track, at the median of their
// places along it, in order of travel. plan_position gives the plan's
// position for a place along the track.
std::vector<ImportedStation> find_stations(const OsmData& data,
                                           const std::vector<GeoPoint>& track_points,
                                           const std::vector<double>& track_s);

// The timetable: from the clock at the first station, each run taken at a
// constant speed of running_share of the line speed over it (the harmonic
// mean of the line speeds met, capped by the train's), plus the time lost
// in stopping and starting, plus the dwell at each station between; rounded
// to the half minute.
struct TimetableEstimate {
  double running_share = 0.9;
  double stop_loss_s = 60;  // braking to a stop and starting again
  double dwell_s = 60;
};
void estimate_timetable(std::vector<ImportedStation>& stations, const std::vector<SpeedRun>& speeds,
                        int train_speed, int32_t clock, const TimetableEstimate& estimate = {});
