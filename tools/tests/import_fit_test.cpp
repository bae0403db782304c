// The fit of the import against alignments with known truth: a textbook
// line and the curvature profile of a real line, sampled like OpenStreetMap
// (vertices about 55 m apart) and like a GPS track (20 m), with noise; and
// the gradients of a real profile from elevations with errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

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

// The nearest class to a radius is the one that misses it by least
// (nearest_class): between two classes the boundary is where both miss by
// as much, the mean of their radii. The ratio from the radius to the
// nearest boundary:
double boundary_distance(double radius) {
  double best = 1e9;
  for (int cls = 1; cls < 6; ++cls) {
    const double boundary = (1 / class_rate(cls) + 1 / class_rate(cls + 1)) / 2;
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
    // The station's place on the track as the import takes it: the track
    // point nearest to it; the plan where it passes that point.
    const PlanePoint& r = t[static_cast<size_t>(s)];
    size_t near = 0;
    double best = 1e18;
    for (size_t i = 0; i < fit.track.size(); ++i) {
      const double d = std::hypot(fit.track[i].x - r.x, fit.track[i].y - r.y);
      if (d < best) best = d, near = i;
    }
    const double p = fit.position_of[near];
    const auto k = static_cast<size_t>(p);
    const double f = p - static_cast<double>(k);
    const PlanePoint q{plan[k].x + f * (plan[k + 1].x - plan[k].x),
                       plan[k].y + f * (plan[k + 1].y - plan[k].y)};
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
    // The bend written for it: of its side, overlapping it most.
    const FittedBend* match = nullptr;
    double overlap = 0;
    for (const FittedBend& b : fit.bends) {
      const double o = std::min(b.to_s, curve.to) - std::max(b.from_s, curve.from);
      if (o > overlap && b.turn * curve.turn > 0) match = &b, overlap = o;
    }
    if (match == nullptr) continue;
    ++found;
    if (curve.radius <= 3000) {
      const double err = std::abs(match->written_radius - curve.radius) / curve.radius;
      const int cls = nearest_class(curve.radius);
      const double class_err = std::abs(1 / class_rate(cls) - curve.radius) / curve.radius;
      excess.push_back(100 * (err - class_err));
    }
    if (boundary_distance(curve.radius) > 0.15) {
      ++judged;
      if (match->cls == nearest_class(curve.radius)) ++nearest;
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

// The vertices' spacing and noise are drawn: every case is measured over
// several draws, and the goals hold for each of them.
const unsigned seeds[] = {1, 2, 3, 4, 5, 6, 7, 8};

TEST(ImportFit, SyntheticAlignmentsMeetTheGoals) {
  const synthetic::Alignment textbook = synthetic::lay(synthetic::textbook());
  const synthetic::Alignment real =
      synthetic::lay(synthetic::from_profile(IMPORT_DATA_PATH "/CH_StGallen_Wil.json"));
  std::printf("%-40s %4s %6s %6s %6s %7s %7s %6s %6s %7s\n", "case", "seed", "dev m", "stat m",
              "found", "exc med", "exc p90", "class", "lines", "chain m");
  for (const Case& c : cases) {
    const synthetic::Alignment& truth = c.real_profile ? real : textbook;
    for (const unsigned seed : seeds) {
      const PlanFit fit = fit_plan(synthetic::sample(truth, c.spacing, c.sigma, seed));
      const Measures m = measure(truth, fit);
      std::printf("%-40s %4u %6.1f %6.1f %6.2f %7.1f %7.1f %6.2f %6.2f %7.1f\n", c.name, seed,
                  m.max_deviation, m.station_deviation, m.found, m.excess_median, m.excess_p90,
                  m.nearest_class, m.lines_per_curve, m.chainage_error);
      // The goals, for noise up to 1 m; beyond, the figures are held.
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      const bool goal = c.sigma <= 1;
      EXPECT_LE(m.max_deviation, goal ? 25 : 70);
      EXPECT_LE(m.station_deviation, goal ? 10 : 45);
      EXPECT_LE(m.excess_median, goal ? 5 : 30);
      EXPECT_LE(m.lines_per_curve, goal ? 2 : 4.5);
      EXPECT_LE(m.chainage_error, goal ? (c.real_profile ? 15 : 6) : 50);
      // Held where the goal is not reached yet on every draw (on the real
      // profile: short curves of a few degrees, curves of one side close
      // together fitted as one bend, the bend at the line's start; see
      // docs/import.md).
      EXPECT_GE(m.found, c.real_profile ? 0.92 : (goal ? 0.95 : 0.9));
      EXPECT_LE(m.excess_p90, c.real_profile ? (goal ? 60 : 200) : (goal ? 10 : 200));
      EXPECT_GE(m.nearest_class, c.real_profile ? (goal ? 0.75 : 0.4) : (goal ? 0.85 : 0.4));
    }
  }
}

}  // namespace

namespace {

// The gradient profile of a real line (position, per mille), as elevations
// every 50 m, with normal errors of sigma metres; the gradients fitted
// against the true ones, metre by metre and over every kilometre.
struct GradientMeasures {
  double rms = 0;       // per mille
  double worst_km = 0;  // per mille, the mean gradient over a kilometre
};

// correlation: metres over which the errors hang together (0: each sample's
// own).
GradientMeasures measure_gradients(double sigma, double correlation, unsigned seed) {
  std::ifstream in(IMPORT_DATA_PATH "/CH_Fribourg_Bern.json");
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = nlohmann::json::parse(text.str());
  std::vector<std::pair<double, double>> profile;
  for (const auto& v : doc["gradients"]["values"])
    profile.push_back({v[0].get<double>(), v[1].get<double>()});
  const auto length = static_cast<size_t>(doc["stops"]["values"].back().get<double>());
  std::vector<double> truth(length + 1);  // per mille at each metre
  std::vector<double> height(length + 1, 0);
  size_t k = 0;
  for (size_t s = 0; s <= length; ++s) {
    while (k + 1 < profile.size() && profile[k + 1].first <= static_cast<double>(s)) ++k;
    truth[s] = profile[k].second;
    if (s > 0) height[s] = height[s - 1] + truth[s] / 1000;
  }
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, sigma);
  std::vector<ElevationSample> samples;
  const double rho = correlation > 0 ? std::exp(-50 / correlation) : 0;
  double error = noise(random);
  for (size_t s = 0; s <= length; s += 50) {
    samples.push_back({height[s] + error, false});
    error = rho * error + std::sqrt(1 - rho * rho) * noise(random);
  }
  GradientOptions options;
  options.sample_error = sigma;
  const std::vector<GradientSection> sections = fit_gradients(samples, options);
  std::vector<double> fitted(length + 1, 0);
  for (const GradientSection& g : sections) {
    for (auto s = static_cast<size_t>(g.from);
         s <= std::min<size_t>(length, static_cast<size_t>(g.to)); ++s)
      fitted[s] = g.per_mille;
  }
  GradientMeasures m;
  double sum = 0;
  for (size_t s = 0; s <= length; ++s) sum += (fitted[s] - truth[s]) * (fitted[s] - truth[s]);
  m.rms = std::sqrt(sum / static_cast<double>(length + 1));
  for (size_t s = 0; s + 1000 <= length; s += 50) {
    double a = 0, b = 0;
    for (size_t i = s; i < s + 1000; ++i) a += fitted[i], b += truth[i];
    m.worst_km = std::max(m.worst_km, std::abs(a - b) / 1000);
  }
  return m;
}

// The profile's sections are short (116 over 31 km, about 270 m): with
// errors of 1 m, whether drawn every 50 m or correlated over 300 m as a
// raster's are, a section's slope is uncertain by several per mille (a
// least-squares slope over L metres of samples every 50 m has a standard
// error of sqrt(600) / L^1.5, 2 per mille only from L = 500 m; the joined
// profile fitted at the true change points misses by 4.0 per mille RMS), and
// even exact elevations leave the change points on the 50 m of the cells.
// The figures are printed for the report and held here.
TEST(ImportFit, GradientsOfARealProfileFromElevationsWithErrorsOfOneMetre) {
  const GradientMeasures smooth = measure_gradients(1.0, 300, 11);
  const GradientMeasures rough = measure_gradients(1.0, 0, 11);
  const GradientMeasures exact = measure_gradients(0.01, 0, 11);
  std::printf("Fribourg - Bern, errors of 1 cm: %.2f per mille RMS, %.2f at worst over a km\n",
              exact.rms, exact.worst_km);
  std::printf(
      "Fribourg - Bern, errors of 1 m correlated over 300 m: %.2f per mille RMS, %.2f at worst "
      "over a km\n",
      smooth.rms, smooth.worst_km);
  std::printf(
      "Fribourg - Bern, errors of 1 m drawn every 50 m: %.2f per mille RMS, %.2f at worst over a "
      "km\n",
      rough.rms, rough.worst_km);
  EXPECT_LE(exact.rms, 1.5);
  EXPECT_LE(exact.worst_km, 1.0);
  EXPECT_LE(smooth.rms, 4.5);
  EXPECT_LE(smooth.worst_km, 5.0);
  EXPECT_LE(rough.rms, 4.0);
  EXPECT_LE(rough.worst_km, 3.0);  // the goal
}

}  // namespace
