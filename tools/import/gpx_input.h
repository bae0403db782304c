// A GPX track: its points in order, with their elevations where it has them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/import/geodesy.h"

struct TrackPoint {
  GeoPoint at;
  std::optional<double> elevation;  // metres
};

// The points of every track segment of the file, then of its routes, in
// order. Throws ToolError naming the file when it is not GPX or holds none.
std::vector<TrackPoint> read_gpx(const std::string& path);
