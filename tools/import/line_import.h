// The import of a real line: the data read, chained, fitted and placed.
#pragma once

#include <string>
#include <vector>

#include "tools/import/chaining.h"
#include "tools/import/imported_line.h"

struct ImportOptions {
  std::string osm;                // GeoJSON or OSM JSON
  std::string gpx;                // a GPX track: the geometry without --osm, else elevations
  std::vector<std::string> dems;  // .hgt tiles and ASCII grids
  ChainOptions chain;
  std::string route, train;
  int train_speed = 0;         // km/h; 0: the highest line speed
  int32_t clock = 8 * 3600;    // seconds since midnight at the first station
  int chainage_direction = 0;  // 1 rising, -1 falling, 0 from the milestones (else rising)
  // Metres; 0: a track's estimated from its elevations, a raster's 3.
  double elevation_error = 0;
};

// Reads and fits everything; throws ToolError (or UsageError) with what is
// wrong, where, and how to mend it.
ImportedLine import_line(const ImportOptions& options);
