/*
 * Builds railway-like lines whose curves are known exactly, and noisy points along them, so that a
 * result computed from the points can be held against the truth. textbook() and from_profile()
 * each give a list of stretches, lay() walks it in unit steps into points and curves, and sample()
 * picks points from the walked line. Point i of a line lies i units along it; sample() depends on
 * that.
 */
#include "tools/tests/synthetic_alignment.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace synthetic {

// Curvature is 1 / radius, in radians per unit of length, and positive turns left, as the heading
// then grows. Each length is rounded to whole steps: an arc of 244.35 is walked as 244.
Alignment lay(const std::vector<Stretch>& stretches) {
  Alignment line;
  double x = 0, y = 0, heading = 0.3;
  line.points.push_back({x, y});
  double s = 0;
  bool in_curve = false;
  Alignment::Curve curve{};
  // The curve's radius is its arc's: the constant curvature over which it
  // turns most (its transitions aside; the sharpest curvature where it has
  // no arc).
  double arc_turn = 0, sharpest = 0;
  auto close = [&](double to) {
    curve.to = to;
    // A radius of 0 means no stretch of constant curvature was met; the whole curve then counts as
    // its arc. This has to come before sharpest is reset below.
    if (curve.radius == 0) {
      if (sharpest > 0) curve.radius = 1 / sharpest;
      curve.arc_from = curve.from, curve.arc_to = to;
    }
    line.curves.push_back(curve);
    arc_turn = sharpest = 0;
  };
  for (const Stretch& st : stretches) {
    const auto n = static_cast<int>(std::lround(st.length));
    const bool curved = st.k_start != 0 || st.k_end != 0;
    if (curved && !in_curve) {
      curve = {s, s, 0, 0, s, s};
      in_curve = true;
    }
    // A curve ends at a straight or where the side changes.
    if (in_curve && (!curved || (curve.turn != 0 && (st.k_start + st.k_end) * curve.turn < 0))) {
      close(s);
      // After a change of side the next curve opens at the same s, so the two meet without a gap.
      in_curve = curved;
      curve = {s, s, 0, 0, s, s};
    }
    for (int i = 0; i < n; ++i) {
      // Curvature is taken at the middle of the step, so a transition turns by exactly its mean:
      // from 0 to 0.004 over 4 steps, the sum is 0.008, or 4 * 0.002.
      const double f = (i + 0.5) / n;
      const double k = st.k_start + f * (st.k_end - st.k_start);
      heading += k;
      x += std::cos(heading);
      y += std::sin(heading);
      line.points.push_back({x, y});
      if (in_curve) {
        curve.turn += k;
        sharpest = std::max(sharpest, std::abs(k));
      }
      s += 1;
    }
    if (in_curve && st.k_start == st.k_end && std::abs(st.k_start) * n > arc_turn) {
      // The largest turn wins, not the smallest radius: 300 steps at radius 1000 (0.3 rad) outdo
      // 100 at radius 500 (0.2 rad).
      arc_turn = std::abs(st.k_start) * n;
      curve.radius = 1 / std::abs(st.k_start);
      curve.arc_from = s - n, curve.arc_to = s;
    }
  }
  if (in_curve) close(s);
  return line;
}

std::vector<Stretch> textbook() {
  // Radius and turn (degrees) of each arc, the sides alternating.
  const double arcs[][2] = {{400, 35},  {650, 20},  {900, 48}, {1300, 15}, {1800, 25},
                            {2200, 12}, {2800, 18}, {3500, 8}, {4500, 10}, {6000, 6},
                            {520, 60},  {1100, 30}, {750, 12}, {2500, 40}, {1500, 5}};
  std::vector<Stretch> out;
  int side = 1;
  for (const auto& arc : arcs) {
    out.push_back({1200, 0, 0});
    const double k = side / arc[0];
    // Length is radius times angle in radians. No transitions are laid, so curvature jumps at both
    // ends of an arc.
    out.push_back({arc[0] * arc[1] * 3.14159265358979323846 / 180, k, k});
    side = -side;
  }
  out.push_back({1500, 0, 0});
  return out;
}

std::vector<Stretch> from_profile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str());
  const auto& values = doc["curvatures"]["values"];
  auto curvature = [](const nlohmann::json& r) {
    return r.is_string() ? 0.0 : 1.0 / r.get<double>();
  };
  std::vector<Stretch> out;
  // A row holds a start position and the radii at both ends of its stretch, a string standing for
  // straight; the last row only gives the end position.
  for (size_t i = 0; i + 1 < values.size(); ++i) {
    const double from = values[i][0].get<double>(), to = values[i + 1][0].get<double>();
    out.push_back({to - from, curvature(values[i][1]), curvature(values[i][2])});
  }
  // The profile's curvature is to the right for a positive radius.
  for (Stretch& st : out) st.k_start = -st.k_start, st.k_end = -st.k_end;
  out.push_back({500, 0, 0});
  return out;
}

std::vector<PlanePoint> sample(const Alignment& line, double spacing, double sigma, unsigned seed,
                               std::vector<double>* along) {
  if (along != nullptr) along->clear();
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> spread(0.5, 1.5);
  // The distribution requires a deviation above 0, so 1 fills in when sigma is 0; no noise is
  // drawn then.
  std::normal_distribution<double> noise(0, sigma > 0 ? sigma : 1);
  std::vector<PlanePoint> out;
  const double end = static_cast<double>(line.points.size() - 1);
  // Steps vary from half to one and a half times spacing, which must be above 0 or the loop would
  // not end.
  for (double s = 0;; s += spacing * spread(random)) {
    const double at = std::min(s, end);
    const auto i = static_cast<size_t>(at);
    // At the very end i is already the last point; the clamp keeps j inside, and f is 0 there.
    const size_t j = std::min(i + 1, line.points.size() - 1);
    const double f = at - static_cast<double>(i);
    PlanePoint p{line.points[i].x + f * (line.points[j].x - line.points[i].x),
                 line.points[i].y + f * (line.points[j].y - line.points[i].y)};
    if (sigma > 0) {
      p.x += noise(random);
      p.y += noise(random);
    }
    out.push_back(p);
    // The distance recorded is the one before noise, so it stays the true place on the line.
    if (along != nullptr) along->push_back(at);
    if (at >= end) break;
  }
  return out;
}

}  // namespace synthetic
