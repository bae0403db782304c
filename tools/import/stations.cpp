/*
 * Places the named stops of the map data on the track and gives them times. find_stations projects
 * each stop onto the track, drops those too far off, gathers the rest by name and keeps one place
 * per name, sorted along the track. estimate_timetable walks that sorted list against the speed
 * runs, so it has to come second and needs the order kept.
 */
#include "tools/import/stations.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double station_reach = 2000;
constexpr double stop_reach = 100;

}  // namespace

std::vector<ImportedStation> find_stations(const OsmData& data,
                                           const std::vector<GeoPoint>& track_points,
                                           const std::vector<double>& track_s) {
  // Each stop's nearest place on the track: the nearest vertex, then the
  // nearer of its two segments, measured geodesically.
  std::map<std::string, std::vector<std::pair<double, double>>> by_name;  // s, distance
  std::vector<std::string> order;
  for (const OsmNode& node : data.tagged) {
    if (!is_stop(node.tags)) continue;
    double best = station_reach * 2;
    size_t best_i = 0;
    for (size_t i = 0; i < track_points.size(); ++i) {
      // A degree of latitude is about 111 km, so the latitude difference alone roughly bounds the
      // distance from below; a vertex that cannot beat the best skips the costlier geodesic.
      if (std::abs(track_points[i].lat - node.at.lat) * 111000 > best) continue;
      const double d = geodesic_length(track_points[i], node.at);
      if (d < best) best = d, best_i = i;
    }
    if (best > station_reach * 2) continue;
    double s = track_s[best_i];
    double distance = best;
    // Refine between the neighbouring vertices.
    for (size_t j : {best_i > 0 ? best_i - 1 : best_i, best_i}) {
      if (j + 1 >= track_points.size()) continue;
      const GeoPoint& a = track_points[j];
      const GeoPoint& b = track_points[j + 1];
      // Nineteen inner points are tried, as the nearest vertex is measured already. With track_s
      // 1000 and 1200 at the ends, k = 5 stands for 1050.
      for (int k = 1; k < 20; ++k) {
        const double f = k / 20.0;
        const GeoPoint p{a.lat + f * (b.lat - a.lat), a.lon + f * (b.lon - a.lon)};
        const double d = geodesic_length(p, node.at);
        if (d < distance) distance = d, s = track_s[j] + f * (track_s[j + 1] - track_s[j]);
      }
    }
    // A stop beyond the ends of the track is not on it.
    const bool at_end = s <= 0 || s >= track_s.back();
    // A stop position stands on its track; a station's or halt's node may
    // stand at its building, up to 2 km away.
    const std::string railway = tag_of(node.tags, "railway");
    const bool on_track = railway != "station" && railway != "halt";
    if (distance > (on_track ? stop_reach : station_reach) || (at_end && distance > 100)) continue;
    const std::string name = tag_of(node.tags, "name");
    // The map sorts by name, so the order of first appearance is kept apart; this test must come
    // before by_name[name] creates the entry.
    if (!by_name.contains(name)) order.push_back(name);
    by_name[name].push_back({s, distance});
  }
  std::vector<ImportedStation> stations;
  for (const std::string& name : order) {
    auto places = by_name[name];
    std::sort(places.begin(), places.end());
    // The lower median is a real stop, so its distance belongs to its place: of four places, index
    // 3 / 2 = 1 is taken.
    const auto& middle = places[(places.size() - 1) / 2];
    ImportedStation station;
    station.name = name;
    station.track_s = middle.first;
    station.distance = middle.second;
    stations.push_back(station);
  }
  std::stable_sort(
      stations.begin(), stations.end(),
      [](const ImportedStation& a, const ImportedStation& b) { return a.track_s < b.track_s; });
  return stations;
}

void estimate_timetable(std::vector<ImportedStation>& stations, const std::vector<SpeedRun>& speeds,
                        int train_speed, int32_t clock, const TimetableEstimate& estimate) {
  // Stays unrounded from station to station, so the rounding of the stored times does not add up.
  double t = clock;
  for (size_t i = 0; i < stations.size(); ++i) {
    if (i > 0) {
      const double a = stations[i - 1].track_s, b = stations[i].track_s;
      // Time over each stretch of one line speed, then the share.
      double seconds = 0;
      double covered = 0;
      for (const SpeedRun& run : speeds) {
        const double from = std::max(a, run.from_s), to = std::min(b, run.to_s);
        if (to <= from) continue;
        int v = run.speed > 0 ? std::min(run.speed, train_speed) : train_speed;
        v = std::max(v, 5);
        seconds += (to - from) / (v / 3.6);
        covered += to - from;
      }
      if (b - a > covered) seconds += (b - a - covered) / (std::max(train_speed, 5) / 3.6);
      // 3000 m at 90 km/h take 120 s; with the default share and loss t grows by 120 / 0.9 + 60,
      // about 193 s.
      t += seconds / estimate.running_share + estimate.stop_loss_s;
    }
    const double rounded = std::round(t / 30.0) * 30.0;
    stations[i].time = static_cast<int32_t>(rounded);
    // Added after the time is stored, so a station's time is its arrival.
    if (i > 0 && i + 1 < stations.size()) t += estimate.dwell_s;
  }
}
