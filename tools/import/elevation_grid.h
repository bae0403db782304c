// Elevation rasters: SRTM .hgt tiles and ESRI ASCII grids, in degrees of
// latitude and longitude, sampled bilinearly.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/import/geodesy.h"

class ElevationGrid {
 public:
  // An SRTM tile (1201 or 3601 samples square, big-endian 16-bit metres,
  // -32768 a void), placed by its name: N43E007.hgt covers 43-44 N, 7-8 E.
  static ElevationGrid read_hgt(const std::string& path);
  // An ESRI ASCII grid in geographic coordinates (ncols, nrows, xllcorner or
  // xllcenter, yllcorner or yllcenter, cellsize, NODATA_value, then the rows
  // from north to south).
  static ElevationGrid read_ascii_grid(const std::string& path);
  // By the file's name: .hgt or .asc.
  static ElevationGrid read(const std::string& path);

  // The elevation at a point, from the four samples around it; nothing
  // outside the grid or next to a void.
  std::optional<double> at(const GeoPoint& point) const;
  const std::string& source() const { return source_; }

 private:
  std::string source_;
  int columns_ = 0, rows_ = 0;
  double west_ = 0, north_ = 0;  // the centre of the first sample
  double step_ = 0;              // degrees between samples
  std::vector<float> samples_;   // row by row from the north; NaN for a void
};
