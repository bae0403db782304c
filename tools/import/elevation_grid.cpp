/*
 * Loads a whole elevation raster into memory and interpolates heights from it. Both readers leave
 * the grid in the same form, with samples_ running row by row from the north, west_ and north_ at
 * the centre of the first sample, and NaN for a void, so at() need not know which format the file
 * had. read() picks the reader by the file's extension. A file that doesn't fit its format ends in
 * a ToolError, while a point without a height is an ordinary empty result of at().
 */
#include "tools/import/elevation_grid.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>

#include "tools/system/failure.h"
#include "tools/system/file_io.h"

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string file_name_of(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

ElevationGrid ElevationGrid::read_hgt(const std::string& path) {
  const std::string name = file_name_of(path);
  // N43E007.hgt: the south-west corner of the tile.
  int lat = 0, lon = 0;
  char ns = 0, ew = 0;
  // Eleven characters is the length of N43E007.hgt, and all four parts must be read: that name
  // gives N, 43, E and 7.
  if (name.size() < 11 || std::sscanf(name.c_str(), "%c%2d%c%3d", &ns, &lat, &ew, &lon) != 4 ||
      (ns != 'N' && ns != 'S' && ns != 'n' && ns != 's') ||
      (ew != 'E' && ew != 'W' && ew != 'e' && ew != 'w')) {
    throw ToolError(path + ": an SRTM tile is named by its south-west corner, as N43E007.hgt; " +
                    name + " does not say where it lies");
  }
  // South and west are negative, so S05W070 gives -5 and -70.
  if (ns == 'S' || ns == 's') lat = -lat;
  if (ew == 'W' || ew == 'w') lon = -lon;
  const std::string bytes = read_file(path);
  int side = 0;
  // The tile has no header, so its size in bytes is what tells the two resolutions apart.
  if (bytes.size() == size_t{1201} * 1201 * 2) side = 1201;
  if (bytes.size() == size_t{3601} * 3601 * 2) side = 3601;
  if (side == 0) {
    throw ToolError(path + " holds " + std::to_string(bytes.size()) +
                    " bytes, which is not an SRTM tile: a tile of 3 arc-seconds holds "
                    "2884802 bytes (1201 x 1201 samples), one of 1 arc-second 25934402");
  }
  ElevationGrid grid;
  grid.source_ = name;
  grid.columns_ = grid.rows_ = side;
  // The samples lie on both edges of the degree, so 1201 of them span 1200 steps.
  grid.step_ = 1.0 / (side - 1);
  grid.west_ = lon;
  // The name gives the southern edge but the rows start at the northern one: for N43 the first row
  // lies at 44.
  grid.north_ = lat + 1;
  grid.samples_.resize(static_cast<size_t>(side) * static_cast<size_t>(side));
  for (size_t i = 0; i < grid.samples_.size(); ++i) {
    // The bytes are taken as unsigned so that a low byte of 0x80 or more does not spread its sign
    // over the high one; FF FE becomes 0xFFFE, then -2.
    const auto hi = static_cast<unsigned char>(bytes[2 * i]);
    const auto lo = static_cast<unsigned char>(bytes[2 * i + 1]);
    const auto value = static_cast<int16_t>(static_cast<uint16_t>(hi << 8 | lo));
    grid.samples_[i] =
        value == -32768 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(value);
  }
  return grid;
}

ElevationGrid ElevationGrid::read_ascii_grid(const std::string& path) {
  std::istringstream in(read_file(path));
  ElevationGrid grid;
  grid.source_ = file_name_of(path);
  // The value -9999 marks a void when the header names no other.
  double x = 0, y = 0, nodata = -9999;
  bool x_centre = false, y_centre = false;
  int found = 0;
  auto bad = [&](const std::string& what) {
    return ToolError(path + " is not an ESRI ASCII grid: " + what +
                     " (it begins with ncols, nrows, xllcorner, yllcorner, cellsize and "
                     "optionally NODATA_value, then the rows)");
  };
  // The header: six lines at most, each a key and a number.
  for (int line = 0; line < 6; ++line) {
    const std::streampos before = in.tellg();
    std::string key;
    if (!(in >> key)) throw bad("it ends in its header");
    key = lower(key);
    // NODATA_value is optional, so the sixth line may already be the first row. A digit or a minus
    // sign shows a sample rather than a key, and the stream goes back so that the sample is read
    // with the rest.
    if (!key.empty() && (std::isdigit(static_cast<unsigned char>(key[0])) || key[0] == '-')) {
      in.seekg(before);
      break;
    }
    double value = 0;
    if (!(in >> value)) throw bad("the header's " + key + " has no number");
    if (key == "ncols")
      grid.columns_ = static_cast<int>(value);
    else if (key == "nrows")
      grid.rows_ = static_cast<int>(value);
    else if (key == "xllcorner" || key == "xllcenter")
      x = value, x_centre = key == "xllcenter";
    else if (key == "yllcorner" || key == "yllcenter")
      y = value, y_centre = key == "yllcenter";
    else if (key == "cellsize")
      grid.step_ = value;
    else if (key == "nodata_value")
      nodata = value;
    else
      throw bad("its header has \"" + key + "\"");
    ++found;
  }
  // Two columns and two rows are the least that at() can interpolate between.
  if (found < 5 || grid.columns_ <= 1 || grid.rows_ <= 1 || grid.step_ <= 0) {
    throw bad("its header lacks ncols, nrows, a corner or the cellsize");
  }
  // A grid in projected metres shows itself here, by a corner such as 400000 or by cells larger
  // than one degree.
  if (std::abs(x) > 360 || std::abs(y) > 90 || grid.step_ > 1) {
    throw ToolError(path + ": the grid's corner (" + std::to_string(x) + ", " + std::to_string(y) +
                    ") is not in degrees: give the grid in longitude and latitude (WGS 84)");
  }
  // A corner is the outer edge of its cell, so half a step leads to the sample's centre: a corner
  // at 7 with cells of 0.01 gives 7.005. A centre is used as it is.
  grid.west_ = x + (x_centre ? 0 : grid.step_ / 2);
  const double south = y + (y_centre ? 0 : grid.step_ / 2);
  // The header places the southernmost row, but samples_ starts with the northernmost: 100 rows of
  // 0.01 from 43.005 put it at 43.995.
  grid.north_ = south + (grid.rows_ - 1) * grid.step_;
  const size_t count = static_cast<size_t>(grid.columns_) * static_cast<size_t>(grid.rows_);
  grid.samples_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    double value = 0;
    if (!(in >> value)) {
      throw ToolError(path + ": the grid ends after " + std::to_string(i) + " of its " +
                      std::to_string(count) + " samples (" + std::to_string(grid.columns_) +
                      " columns by " + std::to_string(grid.rows_) + " rows)");
    }
    grid.samples_[i] =
        value == nodata ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(value);
  }
  return grid;
}

ElevationGrid ElevationGrid::read(const std::string& path) {
  // Lower case lets .HGT and .ASC pass as well.
  const std::string name = lower(file_name_of(path));
  auto ends_with = [&](const std::string& end) {
    return name.size() >= end.size() &&
           name.compare(name.size() - end.size(), end.size(), end) == 0;
  };
  if (ends_with(".hgt")) return read_hgt(path);
  if (ends_with(".asc")) return read_ascii_grid(path);
  throw ToolError(path + ": --dem reads an SRTM tile (.hgt) or an ESRI ASCII grid (.asc)");
}

std::optional<double> ElevationGrid::at(const GeoPoint& point) const {
  const double column = (point.lon - west_) / step_;
  const double row = (north_ - point.lat) / step_;
  // Written as a negated test so that a NaN coordinate, which fails each comparison, also gives
  // nothing. Points exactly on the grid's edge are accepted.
  if (!(column >= 0 && row >= 0 && column <= columns_ - 1 && row <= rows_ - 1)) return {};
  // On the last column or row there is no sample beyond, so the cell before it is used with a
  // fraction of 1: column 1200 of 1201 gives c = 1199 and fc = 1.
  const int c = std::min(static_cast<int>(column), columns_ - 2);
  const int r = std::min(static_cast<int>(row), rows_ - 2);
  const double fc = column - c, fr = row - r;
  auto sample = [&](int rr, int cc) {
    return static_cast<double>(samples_[static_cast<size_t>(rr) * static_cast<size_t>(columns_) +
                                        static_cast<size_t>(cc)]);
  };
  const double a = sample(r, c), b = sample(r, c + 1), d = sample(r + 1, c),
               e = sample(r + 1, c + 1);
  // One void among the four is enough to give nothing, even where its weight would be zero.
  if (std::isnan(a) || std::isnan(b) || std::isnan(d) || std::isnan(e)) return {};
  // Blends along both rows, then between them: samples 100 and 110 above 120 and 130, with fc 0.5
  // and fr 0.25, give 105 and 125, then 110.
  return (a * (1 - fc) + b * fc) * (1 - fr) + (d * (1 - fc) + e * fc) * fr;
}
