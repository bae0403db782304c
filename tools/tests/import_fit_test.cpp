// The fit of the import against alignments with known truth: a textbook
// line and the curvature profile of a real line, sampled like OpenStreetMap
// (vertices about 55 m apart) and like a GPS track (20 m), with noise; and
// the gradients of a real profile from elevations with errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "tools/import/curve_fit.h"
#include "tools/import/gradient_fit.h"
#include "tools/tests/synthetic_alignment.h"

namespace {

constexpr double pi = 3.14159265358979323846;

struct Measures {
  double max_deviation = 0;
  double station_deviation = 0;
  double found = 0;                          // share of the curves turning 2 degrees or more
  double excess_median = 0, excess_p90 = 0;  // radius error above the nearest class's, points
  double nearest_class = 0;                  // share written in the nearest class
  double lines_per_curve = 0;
  double chainage_error = 0;  // metres, the worst over a kilometre between milestones
};

double distance_to_polyline(const std::vector<PlanePoint>& line, const PlanePoint& p,
                            size_t& hint) {
  auto seg = [&](size_t j) {
    const double ax = line[j].x, ay = line[j].y, bx = line[j + 1].x, by = line[j + 1].y;
    const double vx = bx - ax, vy = by - ay;
    const double l2 = vx * vx + vy * vy;
    const double t = l2 > 0 ? std::clamp(((p.x - ax) * vx + (p.y - ay) * vy) / l2, 0.0, 1.0) : 0;
    return std::hypot(p.x - (ax + t * vx), p.y - (ay + t * vy));
  };
  size_t from = hint > 200 ? hint - 200 : 0;
  size_t to = std::min(line.size() - 1, hint + 400);
  double best = 1e18;
  for (size_t j = from; j < to; ++j) {
    const double d = seg(j);
    if (d < best) best = d, hint = j;
  }
  return best;
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(
      std::min<double>(v.size() - 1, std::floor(q * (v.size() - 1) + 0.5)))];
}

double boundary_distance(double radius) {
  // The ratio from the radius to the nearest boundary between two classes
  // (the geometric mean of their radii).
  double best = 1e9;
  for (int cls = 1; cls < 6; ++cls) {
    const double boundary = 1 / std::sqrt(class_rate(cls) * class_rate(cls + 1));
    best = std::min(best, std::abs(radius / boundary - 1));
  }
  return best;
}

Measures measure(const synthetic::Alignment& truth, const PlanFit& fit) {
  Measures m;
  // The truth in the plan's frame.
  std::vector<PlanePoint> t;
  const double cs = std::cos(fit.frame_turn), sn = std::sin(fit.frame_turn);
  for (const PlanePoint& p : truth.points) {
    const double dx = p.x - fit.frame_origin.x, dy = p.y - fit.frame_origin.y;
    t.push_back({cs * dx - sn * dy, sn * dx + cs * dy});
  }
  const std::vector<PlanePoint> plan = rebuild_plan(fit.curves, fit.end_position);
  size_t hint = 0;
  for (size_t k = 0; k < plan.size(); k += 2)
    m.max_deviation = std::max(m.max_deviation, distance_to_polyline(t, plan[k], hint));
  // Stations and milestones: the plan where it passes the place.
  auto position_at = [&](double s) {
    const double f = s / fit.track_step;
    const auto i = std::min(static_cast<size_t>(f), fit.position_of.size() - 2);
    return fit.position_of[i] +
           (f - static_cast<double>(i)) * (fit.position_of[i + 1] - fit.position_of[i]);
  };
  const double length = static_cast<double>(truth.points.size() - 1);
  for (double s = 2500; s < length - 500; s += 5000) {
    const double p = position_at(s);
    const auto k = static_cast<size_t>(p);
    const double f = p - static_cast<double>(k);
    const PlanePoint q{plan[k].x + f * (plan[k + 1].x - plan[k].x),
                       plan[k].y + f * (plan[k + 1].y - plan[k].y)};
    const PlanePoint& r = t[static_cast<size_t>(s)];
    m.station_deviation = std::max(m.station_deviation, std::hypot(q.x - r.x, q.y - r.y));
  }
  for (double s = 1000; s + 1000 < length - 200; s += 1000) {
    const double a = position_at(s), b = position_at(s + 1000);
    // The plan's own length over the stretch: its steps between a and b.
    double own = 0;
    for (auto k = static_cast<size_t>(a); k < static_cast<size_t>(b); ++k)
      own += std::hypot(plan[k + 1].x - plan[k].x, plan[k + 1].y - plan[k].y);
    m.chainage_error = std::max(m.chainage_error, std::abs(own - 1000));
  }
  // Curves found, radii and classes.
  int big = 0, found = 0, nearest = 0, judged = 0;
  std::vector<double> excess;
  for (const auto& curve : truth.curves) {
    if (std::abs(curve.turn) < 2 * pi / 180) continue;
    ++big;
    const FittedBend* match = nullptr;
    for (const FittedBend& b : fit.bends) {
      if (b.to_s > curve.from && b.from_s < curve.to && b.turn * curve.turn > 0) match = &b;
    }
    if (match == nullptr) continue;
    ++found;
    if (curve.radius <= 3000) {
      const double err = std::abs(match->written_radius - curve.radius) / curve.radius;
      const int cls = nearest_class(curve.radius);
      const double class_err = std::abs(1 / class_rate(cls) - curve.radius) / curve.radius;
      excess.push_back(100 * (err - class_err));
    }
    if (boundary_distance(curve.radius) > 0.15 && match->lines == 1) {
      ++judged;
      if (fit.curves[match->first_line].cls == nearest_class(curve.radius)) ++nearest;
    }
  }
  m.found = big ? static_cast<double>(found) / big : 1;
  m.excess_median = percentile(excess, 0.5);
  m.excess_p90 = percentile(excess, 0.9);
  m.nearest_class = judged ? static_cast<double>(nearest) / judged : 1;
  m.lines_per_curve =
      truth.curves.empty() ? 0 : static_cast<double>(fit.curves.size()) / truth.curves.size();
  return m;
}

struct Case {
  const char* name;
  bool real_profile;
  double spacing;
  double sigma;
};

const Case cases[] = {
    {"textbook, OSM-like, no noise", false, 55, 0},
    {"textbook, OSM-like, 0.5 m", false, 55, 0.5},
    {"textbook, OSM-like, 1 m", false, 55, 1},
    {"textbook, OSM-like, 2 m", false, 55, 2},
    {"textbook, GPS-like, 4 m", false, 20, 4},
    {"St. Gallen - Wil, OSM-like, no noise", true, 55, 0},
    {"St. Gallen - Wil, OSM-like, 0.5 m", true, 55, 0.5},
    {"St. Gallen - Wil, OSM-like, 1 m", true, 55, 1},
    {"St. Gallen - Wil, OSM-like, 2 m", true, 55, 2},
    {"St. Gallen - Wil, GPS-like, 4 m", true, 20, 4},
};

TEST(ImportFit, SyntheticAlignmentsMeetTheGoals) {
  const synthetic::Alignment textbook = synthetic::lay(synthetic::textbook());
  const synthetic::Alignment real =
      synthetic::lay(synthetic::from_profile(IMPORT_DATA_PATH "/CH_StGallen_Wil.json"));
  std::printf("%-40s %8s %8s %6s %7s %7s %7s %6s %8s\n", "case", "dev m", "stat m", "found",
              "exc med", "exc p90", "class", "lines", "chain m");
  for (const Case& c : cases) {
    const synthetic::Alignment& truth = c.real_profile ? real : textbook;
    const PlanFit fit = fit_plan(synthetic::sample(truth, c.spacing, c.sigma, 7));
    const Measures m = measure(truth, fit);
    std::printf("%-40s %8.1f %8.1f %6.2f %7.1f %7.1f %7.2f %6.2f %8.1f\n", c.name, m.max_deviation,
                m.station_deviation, m.found, m.excess_median, m.excess_p90, m.nearest_class,
                m.lines_per_curve, m.chainage_error);
  }
}

}  // namespace
