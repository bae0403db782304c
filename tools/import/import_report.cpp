/*
 * Turns a finished ImportedLine into text for the console, a JSON report and a thinned copy of the
 * real track's points. The functions only read the line, so they can be called in any order.
 * Rounding happens here, on the way out, and the line keeps its full values. Both reports reach a
 * bend's curve lines through its first_line and lines, a range that must lie within plan.curves.
 * Where a figure has no data behind it, the text says so or leaves it out, and the JSON mostly
 * gives null.
 */
#include "tools/import/import_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// snprintf writes at most 63 characters and the closing zero, so a number that prints longer loses
// its tail instead of overrunning the buffer.
std::string fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Gives a number, not text, so the JSON values stay numeric. Halves go away from zero. With one
// decimal, 1234.567 is scaled to 12345.67, rounded to 12346 and returned as 1234.6.
double rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// Real track metres per metre of plan, taken from the plan position of the track's last point. A
// track of 10100 m that ends at position 10000 gives 1.01, which the text shows as 1.00 % longer.
// An empty plan, or one ending at 0, gives 1, which avoids dividing by zero and reads as no
// stretch.
double stretch_of(const ImportedLine& line) {
  const double end = line.plan.position_of.empty() ? 0 : line.plan.position_of.back();
  return end > 0 ? line.track_length / end : 1;
}

}  // namespace

std::string report_text(const ImportedLine& line) {
  std::ostringstream out;
  const PlanFit& plan = line.plan;
  out << line.route << " / " << line.train << ": " << fixed(line.track_length / 1000, 3)
      << " km of track (" << line.chain_how << "), a line of " << line.length << " m\n";
  out << "plan: " << plan.curves.size() << " curve lines for " << plan.bends.size()
      << " bends; the largest deviation from the track is " << fixed(plan.max_deviation, 1)
      << " m, " << fixed(plan.max_deviation_s, 0) << " m along it\n";
  out << "stretch: the track is " << fixed((stretch_of(line) - 1) * 100, 2)
      << " % longer than the plan's positions (a curved metre of the plan lengthens every later "
         "step)\n";
  for (const FittedBend& b : plan.bends) {
    // The turn is held in radians and shown in degrees: 0.5236 prints as 30.0.
    out << "  bend " << fixed(b.from_s, 0) << "-" << fixed(b.to_s, 0) << " m: turns "
        << fixed(b.turn * 180 / 3.14159265358979323846, 1) << " deg, radius about "
        << fixed(b.radius, 0) << " m; written";
    // A bend's curve lines stand next to each other in plan.curves: first_line 4 with 2 lines
    // means entries 4 and 5. They are joined with a plus sign, the letter s or d after curva
    // giving the side and the number after it the class.
    for (size_t i = 0; i < b.lines; ++i) {
      const CurveLine& c = plan.curves[b.first_line + i];
      out << (i ? " +" : "") << " curva" << (c.left ? "s" : "d") << c.cls << " " << c.length
          << " m";
    }
    out << " (radius " << fixed(b.written_radius, 0) << " m)\n";
  }
  out << "stations: " << line.stations.size() << "\n";
  for (const ImportedStation& s : line.stations) {
    char time[16];
    // The hours wrap at midnight: 90000 seconds prints as 01:00:00. The JSON report keeps the
    // unwrapped seconds, so the order of stations past midnight can still be told there.
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", s.time / 3600 % 24, s.time / 60 % 60,
                  s.time % 60);
    out << "  " << s.name << " at " << s.position << " m (" << fixed(s.track_s, 0)
        << " m along the track, " << fixed(s.distance, 0) << " m from it), " << time
        << "; the plan is " << fixed(s.deviation, 1) << " m from it there\n";
  }
  out << (line.timetable_from_run
              ? "timetable: the fastest run of the train over the line as written, 10 % over it, "
                "60 s at each station between, rounded up to the half minute\n"
              : "timetable: a constant-speed estimate (0.9 of the line speed, 60 s to stop and "
                "start, 60 s dwell): the line did not compile for the running time\n");
  out << "speed boards: " << line.boards.size() << " for " << line.speed_changes
      << " line speeds (changes of 150 m or more, the first at the start)\n";
  out << "sign boards: " << line.signs.size() << "\n";
  out << "signals: " << line.signals_note << "\n";
  out << "chainage: " << line.chainage_note << "\n";
  // Without milestones the largest difference is no measurement, and printing its 0 would look
  // like a perfect fit.
  if (!line.milestones.empty()) {
    out << "  " << line.chainage_pieces.size() << " chainage definition"
        << (line.chainage_pieces.size() == 1 ? "" : "s")
        << " fitted to the milestones; the largest difference from a milestone's km is "
        << fixed(line.chainage_difference, 1) << " m\n";
  }
  for (const ChainagePiece& p : line.chainage_pieces) {
    out << "  " << p.from << "-" << p.to << " m: from km " << fixed(p.value / 1000.0, 3)
        << (p.falling ? " falling" : " rising") << ", " << p.milestones << " milestone"
        << (p.milestones == 1 ? "" : "s") << ", at most " << fixed(p.largest_difference, 1)
        << " m off";
    // A stretch of 0 marks a piece with fewer than two milestones, where there is no distance to
    // compare. Otherwise a value below 1 means the plan covers fewer metres than the km do: 0.98
    // prints as 2.00 % short.
    if (p.stretch > 0) {
      out << "; the plan runs " << fixed(p.stretch, 4) << " m per metre of km ("
          << fixed(std::abs(1 - p.stretch) * 100, 2) << " % " << (p.stretch < 1 ? "short" : "long")
          << "); between two milestones the km shown run within " << fixed(p.beyond_stretch, 1)
          << " m of theirs beyond the plan's own stretch";
    }
    out << "\n";
  }
  for (const Milestone& m : line.milestones) {
    out << "  milestone km " << fixed(m.km, 3) << " at " << fixed(m.plan_position, 0)
        << " m: the chainage shows km " << fixed(m.shown_km, 3) << "\n";
  }
  if (!line.have_elevations) {
    out << "gradients: no elevations for the track (give --dem or a --gpx with elevations): none "
           "written\n";
  } else {
    out << "gradients from " << line.elevation_source << " (their error taken as "
        << fixed(line.elevation_error, 1) << " m, " << line.elevation_error_note << "):\n";
    for (const GradientSection& g : line.gradients) {
      out << "  " << g.from << "-" << g.to << " m: ";
      // Such a section still carries a per_mille of 0 from its defaults. Printing it like the
      // others would pass it off as a fitted level stretch.
      if (!g.known) {
        out << "no elevations: 0 written\n";
        continue;
      }
      out << g.per_mille << " per mille (fitted " << fixed(g.fitted, 1) << " +- "
          << fixed(g.confidence, 1) << ")" << (g.interpolated ? ", between portals" : "") << "\n";
    }
  }
  for (double s : plan.sharp_bends) {
    out << "note: the track bends at " << fixed(s, 0)
        << " m more sharply than class 6 (radius 333 m) can follow: the plan runs wide there\n";
  }
  for (const std::string& note : line.notes) out << "note: " << note << "\n";
  return out.str();
}

// The ordered JSON type keeps the keys in the order they are added, so moving an assignment moves
// its key in the written report. Units are part of the key names, and a change of unit needs a
// change of key.
nlohmann::ordered_json report_json(const ImportedLine& line) {
  using json = nlohmann::ordered_json;
  const PlanFit& plan = line.plan;
  json report;
  report["route"] = line.route;
  report["train"] = line.train;
  report["track_length_m"] = rounded(line.track_length, 1);
  report["line_length_m"] = line.length;
  report["chained"] = line.chain_how;
  report["forks_passed"] = line.forks_passed;
  report["stretch"] = rounded(stretch_of(line), 6);
  report["max_deviation_m"] = rounded(plan.max_deviation, 1);
  report["max_deviation_at_m"] = rounded(plan.max_deviation_s, 0);
  json bends = json::array();
  for (const FittedBend& b : plan.bends) {
    json lines = json::array();
    for (size_t i = 0; i < b.lines; ++i) {
      const CurveLine& c = plan.curves[b.first_line + i];
      // nlohmann reads a braced list as an object when each of its elements is a pair that begins
      // with a string. An element of another shape would turn the whole entry into an array.
      lines.push_back({{"position_m", c.position},
                       {"length_m", c.length},
                       {"class", c.cls},
                       {"side", c.left ? "left" : "right"}});
    }
    bends.push_back({{"from_m", rounded(b.from_s, 0)},
                     {"to_m", rounded(b.to_s, 0)},
                     {"turn_deg", rounded(b.turn * 180 / 3.14159265358979323846, 2)},
                     {"radius_m", rounded(b.radius, 0)},
                     {"written_radius_m", rounded(b.written_radius, 0)},
                     {"lines", lines}});
  }
  report["bends"] = bends;
  json stations = json::array();
  for (const ImportedStation& s : line.stations) {
    // The UTF-8 name goes in, not the Windows-1252 bytes: dump throws on text that is not valid
    // UTF-8, which an accented letter in those bytes would be.
    stations.push_back({{"name", s.name},
                        {"position_m", s.position},
                        {"track_m", rounded(s.track_s, 1)},
                        {"distance_m", rounded(s.distance, 1)},
                        {"time_s", s.time},
                        {"deviation_m", rounded(s.deviation, 1)}});
  }
  report["stations"] = stations;
  json boards = json::array();
  for (const SpeedBoard& b : line.boards)
    boards.push_back({{"position_m", b.position}, {"speed_kmh", b.speed}});
  report["speed_boards"] = boards;
  report["timetable"] = line.timetable_from_run ? "fastest run" : "constant-speed estimate";
  report["speed_changes"] = line.speed_changes;
  report["sign_boards"] = line.signs.size();
  report["signals"] = line.signals.size();
  // The signals are given as a count, and the note carries the explanation in words.
  report["signals_note"] = line.signals_note;
  report["chainage_note"] = line.chainage_note;
  json milestones = json::array();
  for (const Milestone& m : line.milestones) {
    milestones.push_back({{"km", m.km},
                          {"position_m", rounded(m.plan_position, 1)},
                          {"shown_km", rounded(m.shown_km, 4)}});
  }
  report["milestones"] = milestones;
  json pieces = json::array();
  for (const ChainagePiece& p : line.chainage_pieces) {
    // The stretch becomes null for a piece with fewer than two milestones, so a reader does not
    // take the 0 for a ratio.
    pieces.push_back({{"from_m", p.from},
                      {"to_m", p.to},
                      {"chainage_m", p.value},
                      {"falling", p.falling},
                      {"milestones", p.milestones},
                      {"largest_difference_m", rounded(p.largest_difference, 1)},
                      {"stretch", p.stretch > 0 ? json(rounded(p.stretch, 5)) : json(nullptr)},
                      {"beyond_stretch_m", rounded(p.beyond_stretch, 1)}});
  }
  report["chainage_definitions"] = pieces;
  // Both branches are wrapped in json because the conditional operator needs one common type for
  // null and a number.
  report["chainage_difference_m"] =
      line.milestones.empty() ? json(nullptr) : json(rounded(line.chainage_difference, 1));
  report["elevations"] = line.have_elevations ? json(line.elevation_source) : json(nullptr);
  report["elevation_error_m"] =
      line.have_elevations ? json(rounded(line.elevation_error, 2)) : json(nullptr);
  json gradients = json::array();
  for (const GradientSection& g : line.gradients) {
    // A section without elevations has null as its per_mille here, although the text report says 0
    // is written for it. Its fitted slope and confidence stay at 0, so per_mille is the field to
    // test.
    gradients.push_back({{"from_m", g.from},
                         {"to_m", g.to},
                         {"per_mille", g.known ? json(g.per_mille) : json(nullptr)},
                         {"fitted_per_mille", rounded(g.fitted, 2)},
                         {"confidence_per_mille", rounded(g.confidence, 2)},
                         {"between_portals", g.interpolated}});
  }
  report["gradients"] = gradients;
  json sharp = json::array();
  for (double s : plan.sharp_bends) sharp.push_back(rounded(s, 0));
  report["sharper_than_class_6_at_m"] = sharp;
  json tunnels = json::array();
  for (const auto& [from, to] : line.tunnels) tunnels.push_back({{"from_m", from}, {"to_m", to}});
  report["tunnels"] = tunnels;
  report["notes"] = line.notes;
  return report;
}

// The coordinates go into two parallel arrays, where the same index in both gives one point. They
// must therefore be filled together.
nlohmann::ordered_json real_track_json(const ImportedLine& line) {
  nlohmann::ordered_json xs = nlohmann::ordered_json::array(), ys = nlohmann::ordered_json::array();
  // The number of track points that make up 20 m: a track_step of 5 gives 4, so points 0, 4, 8 and
  // so on are kept. A step above 40 rounds to 0, and the lower bound of 1 in the loop then takes
  // each point; without it the loop would never advance. The track_step must be above zero.
  const auto every = static_cast<size_t>(std::lround(20 / line.plan.track_step));
  for (size_t i = 0; i < line.plan.track.size(); i += std::max<size_t>(every, 1)) {
    xs.push_back(rounded(line.plan.track[i].x, 1));
    ys.push_back(rounded(line.plan.track[i].y, 1));
  }
  return {{"x", xs}, {"y", ys}};
}
