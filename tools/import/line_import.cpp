// The pipeline: read, chain, project, fit the plan, then place the things
// of the data where the plan passes them.
#include "tools/import/line_import.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "tools/import/chainage_fit.h"
#include "tools/import/elevation_grid.h"
#include "tools/import/gpx_input.h"
#include "tools/import/speed_boards.h"
#include "tools/import/stations.h"
#include "tools/import/timetable.h"
#include "tools/import/track_attributes.h"
#include "tools/system/failure.h"
#include "tools/system/text_encoding.h"

namespace {

// The track as the rest of the pipeline sees it: its points, their lengths
// along it, and the map from there to the plan.
struct Track {
  std::vector<GeoPoint> points;
  std::vector<double> s;
  PlanFit plan;

  // The plan position where the plan passes the place s metres along.
  double position(double at) const {
    const double f = std::clamp(at, 0.0, s.back()) / plan.track_step;
    const auto i = static_cast<size_t>(f);
    if (i + 1 >= plan.position_of.size()) return plan.position_of.back();
    return plan.position_of[i] +
           (f - static_cast<double>(i)) * (plan.position_of[i + 1] - plan.position_of[i]);
  }
  // The place along the track that the plan passes at a position.
  double along(double position) const {
    const auto& p = plan.position_of;
    auto it = std::lower_bound(p.begin(), p.end(), position);
    if (it == p.begin()) return 0;
    if (it == p.end()) return s.back();
    const size_t i = static_cast<size_t>(it - p.begin());
    const double f = p[i] > p[i - 1] ? (position - p[i - 1]) / (p[i] - p[i - 1]) : 0;
    return std::min(s.back(), (static_cast<double>(i - 1) + f) * plan.track_step);
  }
  GeoPoint at(double along_s) const {
    auto it = std::lower_bound(s.begin(), s.end(), along_s);
    if (it == s.begin()) return points.front();
    if (it == s.end()) return points.back();
    const size_t i = static_cast<size_t>(it - s.begin());
    const double f = s[i] > s[i - 1] ? (along_s - s[i - 1]) / (s[i] - s[i - 1]) : 0;
    return {points[i - 1].lat + f * (points[i].lat - points[i - 1].lat),
            points[i - 1].lon + f * (points[i].lon - points[i - 1].lon)};
  }
};

int32_t multiple_of_50(double position) {
  return static_cast<int32_t>(std::lround(position / 50.0)) * 50;
}

// "80.0", "80,0", "80+300", "80.300": kilometres.
std::optional<double> kilometres(const std::string& text) {
  if (text.empty()) return {};
  std::string t = text;
  const size_t plus = t.find('+');
  try {
    if (plus != std::string::npos) {
      return std::stod(t.substr(0, plus)) + std::stod(t.substr(plus + 1)) / 1000.0;
    }
    std::replace(t.begin(), t.end(), ',', '.');
    size_t used = 0;
    const double km = std::stod(t, &used);
    return km;
  } catch (const std::exception&) {
    return {};
  }
}

// The nearest place along the track to a point: its s and distance. The
// nearest vertex, then the foot of the point on the segments either side of
// it (vertices of a way stand some 50 m apart: a vertex alone would put a
// milestone up to half of that off).
std::pair<double, double> nearest_on(const Track& track, const GeoPoint& p) {
  double best = 1e18, s = 0;
  size_t near = 0;
  for (size_t i = 0; i < track.points.size(); ++i) {
    if (std::abs(track.points[i].lat - p.lat) * 111000 > best) continue;
    const double d = geodesic_length(track.points[i], p);
    if (d < best) best = d, s = track.s[i], near = i;
  }
  const double east = std::cos(p.lat * 3.14159265358979323846 / 180);
  for (size_t j : {near > 0 ? near - 1 : near, near}) {
    if (j + 1 >= track.points.size()) continue;
    const GeoPoint& a = track.points[j];
    const GeoPoint& b = track.points[j + 1];
    // In degrees of latitude, the longitudes narrowed: flat enough over a
    // segment.
    const double bx = (b.lon - a.lon) * east, by = b.lat - a.lat;
    const double px = (p.lon - a.lon) * east, py = p.lat - a.lat;
    const double l2 = bx * bx + by * by;
    if (l2 <= 0) continue;
    const double f = std::clamp((px * bx + py * by) / l2, 0.0, 1.0);
    const GeoPoint foot{a.lat + f * (b.lat - a.lat), a.lon + f * (b.lon - a.lon)};
    const double d = geodesic_length(foot, p);
    if (d < best) best = d, s = track.s[j] + f * (track.s[j + 1] - track.s[j]);
  }
  return {s, best};
}

void place_chainage(const OsmData& data, const Track& track,
                    const std::vector<PlanePoint>& plan_points, const ImportOptions& options,
                    ImportedLine& line) {
  for (const OsmNode& node : data.tagged) {
    if (tag_of(node.tags, "railway") != "milestone") continue;
    const auto km = kilometres(tag_of(node.tags, "railway:position"));
    if (!km) continue;
    const auto [s, d] = nearest_on(track, node.at);
    if (d > 50 || s <= 0 || s >= track.s.back()) continue;
    line.milestones.push_back({*km, s, track.position(s), 0});
  }
  std::sort(line.milestones.begin(), line.milestones.end(),
            [](const Milestone& a, const Milestone& b) { return a.track_s < b.track_s; });
  if (line.milestones.empty()) {
    fit_chainage(1, true, plan_points, line);
    line.chainage_note = "no milestones on the track: the chainage runs from 0 at the start";
    return;
  }
  int direction = options.chainage_direction;
  const Milestone& first = line.milestones.front();
  const Milestone& last = line.milestones.back();
  if (direction == 0) {
    if (last.km != first.km) {
      direction = last.km > first.km ? 1 : -1;
      line.chainage_note =
          std::string("the milestones ") + (direction > 0 ? "rise" : "fall") + " along the track";
    } else {
      direction = 1;
      line.chainage_note =
          "the milestones give one kilometre only: the chainage is taken to rise along the track "
          "(--chainage falling turns it)";
    }
  }
  fit_chainage(direction, options.chainage_direction != 0, plan_points, line);
}

void place_gradients(const Track& track, const std::vector<CoveredRun>& covered,
                     const std::vector<ElevationGrid>& grids,
                     const std::vector<TrackPoint>& gpx_heights, const std::vector<double>& gpx_s,
                     const ImportOptions& options, ImportedLine& line) {
  GradientOptions gradient;
  // A track's own elevations every 10 m, so that none of its points (some
  // 20 m apart) is passed over; a raster's every 50 m (its errors hang
  // together over hundreds of metres: samples closer gain nothing).
  if (!gpx_s.empty()) {
    std::vector<double> gaps;
    for (size_t k = 1; k < gpx_s.size(); ++k) gaps.push_back(gpx_s[k] - gpx_s[k - 1]);
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<long>(gaps.size() / 2), gaps.end());
    gradient.sample_spacing = 10;
    gradient.source_spacing = gaps.empty() ? 10 : gaps[gaps.size() / 2];
  }
  const double spacing = gradient.sample_spacing;
  const auto count = static_cast<int32_t>(std::lround(line.length / spacing)) + 1;
  std::vector<ElevationSample> samples(static_cast<size_t>(count));
  bool any = false;
  for (int32_t i = 0; i < count; ++i) {
    const double s = track.along(i * spacing);
    ElevationSample& sample = samples[static_cast<size_t>(i)];
    for (const CoveredRun& run : covered) {
      if (s >= run.from_s && s <= run.to_s) sample.covered = true;
    }
    if (s >= track.s.back() && i * spacing > track.position(track.s.back()) + 50) continue;
    if (!gpx_s.empty()) {
      auto it = std::lower_bound(gpx_s.begin(), gpx_s.end(), s);
      if (it == gpx_s.begin() && s >= gpx_s.front() - 1 && gpx_s.size() > 1) ++it;
      if (it != gpx_s.begin() && it != gpx_s.end()) {
        const size_t k = static_cast<size_t>(it - gpx_s.begin());
        const double f =
            gpx_s[k] > gpx_s[k - 1] ? (s - gpx_s[k - 1]) / (gpx_s[k] - gpx_s[k - 1]) : 0;
        sample.elevation = *gpx_heights[k - 1].elevation +
                           f * (*gpx_heights[k].elevation - *gpx_heights[k - 1].elevation);
      }
    }
    if (!sample.elevation) {
      const GeoPoint p = track.at(s);
      for (const ElevationGrid& grid : grids) {
        if (auto h = grid.at(p)) {
          sample.elevation = h;
          break;
        }
      }
    }
    any = any || sample.elevation.has_value();
  }
  line.have_elevations = any;
  if (!any) return;
  // The elevations' error: as given; else a track's from the scatter of its
  // own points (errors of their own, point by point), a raster's a few
  // metres as SRTM's are (its errors hang together, and scatter less than
  // their size).
  if (options.elevation_error > 0) {
    gradient.sample_error = options.elevation_error;
    line.elevation_error_note = "as given";
  } else if (!gpx_s.empty()) {
    gradient.sample_error = std::max(0.05, elevation_scatter(samples, gradient));
    line.elevation_error_note = "from the scatter of the track's elevations";
  } else {
    gradient.sample_error = 3;
    line.elevation_error_note = "a raster's (SRTM-like; --elevation-error sets it)";
  }
  line.elevation_error = gradient.sample_error;
  // A raster's errors hang together over hundreds of metres: a section
  // shorter than about 500 m is as much its error as the track's slope. A
  // track's own elevations resolve shorter ones.
  gradient.min_section = gpx_s.empty() ? 500 : 300;
  line.gradients = fit_gradients(samples, gradient);
}

}  // namespace

ImportedLine import_line(const ImportOptions& options) {
  ImportedLine line;
  line.route = options.route;
  line.train = options.train;
  OsmData data;
  Track track;
  ChainedTrack chained;
  std::vector<TrackPoint> gpx;
  if (!options.gpx.empty()) gpx = read_gpx(options.gpx);
  if (!options.osm.empty()) {
    data = read_osm(options.osm);
    chained = chain_track(data, options.chain);
    track.points = chained.points;
    track.s = chained.s;
    line.chain_how = chained.how;
    line.from_openstreetmap = true;
    line.forks_passed = chained.forks_passed;
  } else if (!gpx.empty()) {
    if (!options.chain.from.empty() || !options.chain.ways.empty()) {
      throw UsageError("--from, --to and --ways choose among OpenStreetMap ways: give --osm");
    }
    for (const TrackPoint& p : gpx) {
      if (!track.points.empty() && geodesic_length(track.points.back(), p.at) < 0.5) continue;
      track.s.push_back(
          track.points.empty() ? 0 : track.s.back() + geodesic_length(track.points.back(), p.at));
      track.points.push_back(p.at);
    }
    line.chain_how = "the GPX track";
  } else {
    throw UsageError("give the track: --osm FILE (GeoJSON or OSM JSON), or --gpx FILE");
  }
  if (track.points.size() < 2 || track.s.back() < 200) {
    throw ToolError("the track is " + std::to_string(std::lround(track.s.back())) +
                    " m long: too short to import (at least 200 m)");
  }
  line.track_length = track.s.back();

  // The plan.
  const LocalProjection projection(middle_of(track.points));
  std::vector<PlanePoint> plane;
  plane.reserve(track.points.size());
  for (const GeoPoint& p : track.points) plane.push_back(projection.forward(p));
  track.plan = fit_plan(plane);

  // The things of the data along the track.
  const std::vector<SpeedRun> speeds = speed_runs(data, chained);
  const std::vector<CoveredRun> covered = covered_runs(data, chained);
  if (!options.osm.empty()) {
    line.stations = find_stations(data, track.points, track.s);
  }
  // Station names in the capitals of the sample, in Windows-1252.
  for (ImportedStation& station : line.stations) {
    const std::optional<std::string> bytes = in_windows_1252(station.name);
    if (!bytes) {
      throw ToolError(no_windows_1252_form("the station name", station.name) + " (the stop at " +
                      std::to_string(std::lround(station.track_s)) +
                      " m along the track): rename it in the data, or leave it out with --to");
    }
    station.bytes = capitals(*bytes);
  }
  int top_speed = 0;
  for (const SpeedRun& run : speeds) top_speed = std::max(top_speed, run.speed);
  line.train_speed =
      options.train_speed > 0 ? options.train_speed : (top_speed > 0 ? top_speed : 100);
  line.train_speed -= line.train_speed % 5;
  line.clock = options.clock;

  // Station positions: multiples of 50, zones apart.
  std::vector<ImportedStation> kept;
  for (ImportedStation& station : line.stations) {
    station.position = std::max(0, multiple_of_50(track.position(station.track_s)));
    if (!kept.empty()) {
      // A zone of 400 m (200 m either side; the first one 400 m either
      // side), the next beginning 350 m after the end of the one before.
      const int32_t before_end = kept.back().position + (kept.size() == 1 ? 400 : 200);
      if (station.position - 200 < before_end + 350) {
        line.notes.push_back("the stop \"" + station.name + "\" lies " +
                             std::to_string(station.position - kept.back().position) +
                             " m after \"" + kept.back().name +
                             "\", too close for a station zone of its own: left out");
        continue;
      }
    }
    kept.push_back(station);
  }
  line.stations = kept;
  for (size_t i = 0; i < line.stations.size(); ++i) {
    line.stations[i].kind = i == 0 ? 8 : (i + 1 == line.stations.size() ? 2 : 12);
  }
  if (line.stations.size() > 40) {
    line.notes.push_back("more than 40 stations: the stations after the 40th are left out");
    line.stations.resize(40);
  }
  estimate_timetable(line.stations, speeds, line.train_speed, line.clock);

  // The length: the track's end, or past the last station's zone.
  int32_t length = track.plan.end_position;
  if (!line.stations.empty()) length = std::max(length, line.stations.back().position + 300);
  line.length = (length + 49) / 50 * 50;

  // The plan as the compile lays it, and its deviation at each station.
  const std::vector<PlanePoint> points = rebuild_plan(track.plan.curves, line.length);
  for (ImportedStation& station : line.stations) {
    const auto k = static_cast<size_t>(std::clamp(station.position, 0, line.length));
    const size_t i =
        std::min(track.plan.track.size() - 1,
                 static_cast<size_t>(std::lround(station.track_s / track.plan.track_step)));
    station.deviation =
        std::hypot(points[k].x - track.plan.track[i].x, points[k].y - track.plan.track[i].y);
  }

  for (const CoveredRun& run : covered) {
    if (run.tunnel) {
      line.tunnels.push_back({static_cast<int32_t>(std::lround(track.position(run.from_s))),
                              static_cast<int32_t>(std::lround(track.position(run.to_s)))});
    }
  }
  place_boards(
      speeds, covered, [&](double s) { return track.position(s); }, line);
  place_chainage(data, track, points, options, line);
  // Signals: where the data has railway=signal facing the direction of travel.
  int signals_seen = 0;
  for (const OsmNode& node : data.tagged) {
    if (tag_of(node.tags, "railway") != "signal") continue;
    ++signals_seen;
    const auto found = std::find(chained.nodes.begin(), chained.nodes.end(), node.id);
    if (found == chained.nodes.end()) continue;
    const double s = chained.s[static_cast<size_t>(found - chained.nodes.begin())];
    bool forward_run = true;
    for (const WayRun& run : chained.runs) {
      if (s >= run.from_s && s <= run.to_s) forward_run = run.forward;
    }
    const std::string direction = tag_of(node.tags, "railway:signal:direction");
    const bool facing =
        direction == "both" || direction.empty() || (direction == "forward") == forward_run;
    if (facing) line.signals.push_back(multiple_of_50(track.position(s)));
  }
  line.signals_note = signals_seen == 0
                          ? "the data has no signals (railway=signal): none written"
                          : std::to_string(signals_seen) + " signal(s) in the data, " +
                                std::to_string(line.signals.size()) +
                                " on the track facing the direction of travel";

  // Elevations.
  std::vector<ElevationGrid> grids;
  for (const std::string& path : options.dems) grids.push_back(ElevationGrid::read(path));
  std::vector<TrackPoint> gpx_heights;
  std::vector<double> gpx_s;
  {
    // GPX elevations along the track: each point at its nearest place.
    for (const TrackPoint& p : gpx) {
      if (!p.elevation) continue;
      const auto [s, d] = nearest_on(track, p.at);
      if (d > 50) continue;
      if (!gpx_s.empty() && s <= gpx_s.back()) continue;
      gpx_s.push_back(s);
      gpx_heights.push_back(p);
    }
  }
  place_gradients(track, covered, grids, gpx_heights, gpx_s, options, line);
  for (const ElevationGrid& grid : grids) {
    line.elevation_source += (line.elevation_source.empty() ? "" : ", ") + grid.source();
  }
  if (!gpx_s.empty())
    line.elevation_source +=
        (line.elevation_source.empty() ? "" : ", ") + std::string("the GPX track");
  line.plan = std::move(track.plan);
  // The times from the fastest run over the line as written; the estimate
  // stays where the line does not compile.
  line.timetable_from_run = time_by_running(line);
  return line;
}
