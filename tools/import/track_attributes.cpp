/*
 * Turns the ways under the chained track into runs of one speed and into tunnel and bridge
 * stretches, reading the tags of each way run in track order and joining neighbours that agree.
 */
#include "tools/import/track_attributes.h"

#include <cmath>
#include <cstdlib>

namespace {

// "100", "100 mph", "IT:rail" (none): the km/h, or 0.
int speed_of(const std::string& text) {
  // Only the leading number counts: "60 mph" gives 96.56, rounded to 97. A text that does not
  // start with a digit gives 0, the same as a missing tag.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return 0;
  const double value = std::strtod(text.c_str(), nullptr);
  const bool mph = text.find("mph") != std::string::npos;
  return static_cast<int>(std::lround(mph ? value * 1.609344 : value));
}

bool tagged_yes(const std::string& value) { return !value.empty() && value != "no"; }

}  // namespace

std::vector<SpeedRun> speed_runs(const OsmData& data, const ChainedTrack& track) {
  std::vector<SpeedRun> runs;
  for (const WayRun& run : track.runs) {
    const Tags& tags = data.ways[run.way].tags;
    int speed = speed_of(tag_of(tags, run.forward ? "maxspeed:forward" : "maxspeed:backward"));
    if (speed == 0) speed = speed_of(tag_of(tags, "maxspeed"));
    if (!runs.empty() && runs.back().speed == speed) {
      runs.back().to_s = run.to_s;
    } else {
      runs.push_back({run.from_s, run.to_s, speed});
    }
  }
  return runs;
}

std::vector<CoveredRun> covered_runs(const OsmData& data, const ChainedTrack& track) {
  std::vector<CoveredRun> runs;
  for (const WayRun& run : track.runs) {
    const Tags& tags = data.ways[run.way].tags;
    const bool tunnel = tagged_yes(tag_of(tags, "tunnel"));
    const bool bridge = tagged_yes(tag_of(tags, "bridge"));
    if (!tunnel && !bridge) continue;
    std::string name = tag_of(tags, tunnel ? "tunnel:name" : "bridge:name");
    if (name.empty()) name = tag_of(tags, "name");
    // Uncovered ways are left out of runs, so the last entry may lie further back; without the
    // test of the ends, two tunnels of one name with open track between them would merge.
    if (!runs.empty() && runs.back().tunnel == tunnel &&
        std::abs(runs.back().to_s - run.from_s) < 1e-6 && runs.back().name == name) {
      runs.back().to_s = run.to_s;
    } else {
      runs.push_back({run.from_s, run.to_s, tunnel, name});
    }
  }
  return runs;
}
