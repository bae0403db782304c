// The track to import: ways of the data chained by their shared end nodes,
// from one stop or station to another, or the longest path of the layout,
// or the ways given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/import/osm_data.h"

struct ChainOptions {
  std::string from;           // a stop or station name; empty: the longest path
  std::string to;             // the same, for the other end
  std::vector<int64_t> ways;  // the ways to chain, in any order; empty: chosen by the names
};

// A stretch of the chained track that runs along one way.
struct WayRun {
  size_t way = 0;     // index in OsmData::ways
  double from_s = 0;  // metres along the chained track
  double to_s = 0;
  bool forward = true;  // the track runs in the way's own direction
};

struct ChainedTrack {
  std::vector<GeoPoint> points;  // the vertices in order of travel
  std::vector<int64_t> nodes;    // their node ids
  std::vector<double> s;         // geodesic metres from the first
  std::vector<WayRun> runs;
  std::string start_name, end_name;  // the names of the ends, when chosen by them
  int forks_passed = 0;              // nodes where more ways meet than the path takes
  std::string how;                   // how the path was chosen, for the report
  double length() const { return s.empty() ? 0 : s.back(); }
};

// The names of the stops and stations of the data, each once, sorted.
std::vector<std::string> stop_names(const OsmData& data);

// True when a node names a stop or a station (railway=stop, station or halt,
// public_transport=stop_position or station) and has a name.
bool is_stop(const Tags& tags);

// Throws ToolError for a gap, a fork the options do not settle, or a name
// that is not there (with the names that are).
ChainedTrack chain_track(const OsmData& data, const ChainOptions& options);
