// What the ways tell along the chained track: the line speed in the
// direction of travel, and where the track runs in a tunnel or on a bridge.
#pragma once

#include <vector>

#include "tools/import/chaining.h"

struct SpeedRun {
  double from_s = 0, to_s = 0;
  int speed = 0;  // km/h; 0 where the way has no maxspeed
};

struct CoveredRun {
  double from_s = 0, to_s = 0;
  bool tunnel = false;  // else a bridge
  std::string name;     // the tunnel's or bridge's name, when the data has one
};

// maxspeed, or maxspeed:forward / :backward as the track runs along the
// way; "mph" taken to km/h.
std::vector<SpeedRun> speed_runs(const OsmData& data, const ChainedTrack& track);
std::vector<CoveredRun> covered_runs(const OsmData& data, const ChainedTrack& track);
