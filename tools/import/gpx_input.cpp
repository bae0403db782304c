// GPX, read with Boost.PropertyTree's XML reader.
#include "tools/import/gpx_input.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <sstream>

#include "tools/system/failure.h"
#include "tools/system/file_io.h"

namespace {

namespace pt = boost::property_tree;

void add_point(const std::string& path, const pt::ptree& point, std::vector<TrackPoint>& points) {
  const auto lat = point.get_optional<double>("<xmlattr>.lat");
  const auto lon = point.get_optional<double>("<xmlattr>.lon");
  // get_optional is empty both for an absent attribute and for one that is not a number, so either
  // case stops the import. The number in the message counts from 1 through the whole file, because
  // points gathers the points of all tracks and routes.
  if (!lat || !lon) {
    throw ToolError(path + ": a GPX point without a numeric lat and lon (point " +
                    std::to_string(points.size() + 1) + ")");
  }
  TrackPoint p{{*lat, *lon}, std::nullopt};
  // The elevation is optional: a missing or non-numeric ele leaves it empty and the point is still
  // kept.
  if (auto ele = point.get_optional<double>("ele")) p.elevation = *ele;
  points.push_back(p);
}

}  // namespace

std::vector<TrackPoint> read_gpx(const std::string& path) {
  std::istringstream in(read_file(path));
  pt::ptree tree;
  try {
    // The parser's own exception is turned into a ToolError that names the file and the line where
    // reading failed.
    pt::read_xml(in, tree);
  } catch (const pt::xml_parser_error& e) {
    throw ToolError(path + " is not XML (line " + std::to_string(e.line()) + ": " + e.message() +
                    "): --gpx reads a GPX track");
  }
  const auto gpx = tree.get_child_optional("gpx");
  if (!gpx) throw ToolError(path + " is XML but not GPX: it has no <gpx> element");
  std::vector<TrackPoint> points;
  // Tracks, segments and routes are joined in document order into one list, with no mark where one
  // ends and the next begins.
  for (const auto& [name, child] : *gpx) {
    if (name == "trk") {
      for (const auto& [segment_name, segment] : child) {
        if (segment_name != "trkseg") continue;
        for (const auto& [point_name, point] : segment) {
          if (point_name == "trkpt") add_point(path, point, points);
        }
      }
    } else if (name == "rte") {
      for (const auto& [point_name, point] : child) {
        if (point_name == "rtept") add_point(path, point, points);
      }
    }
  }
  // Two points are the least that fit_plan accepts.
  if (points.size() < 2) {
    throw ToolError(path + " holds " + std::to_string(points.size()) +
                    " track point(s): a GPX track needs at least 2 (trk/trkseg/trkpt)");
  }
  return points;
}
