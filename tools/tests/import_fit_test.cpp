// The fit of the import against alignments with known truth: a textbook
// line and the curvature profile of a real line, sampled like OpenStreetMap
// (vertices about 55 m apart) and like a GPS track (20 m), with noise; and
// the gradients of a real profile from elevations with errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "tools/import/chainage_fit.h"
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
  // Between two milestones, the km shown against the true distance beyond
  // the plan's own stretch: metres at the worst of the milestones a
  // kilometre apart, and for milestones 4.7 km apart the worst as a share
  // of the goal's bound (5 m or 0.2 %, the larger).
  double chainage_error = 0;
  double chainage_sparse = 0;
  // Each curve turning 2 degrees or more: found, its radius error above
  // the nearest class's (points; -1 where its radius is beyond 3,000 m),
  // written in the nearest class.
  struct Judged {
    bool found = false;
    double excess = -1;
    bool nearest = false;
  };
  std::vector<Judged> curves;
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

// How many points a written radius misses the true one by, above what the
// nearest class itself misses it by.
double radius_excess(double written, double radius) {
  const double class_radius = 1 / class_rate(nearest_class(radius));
  return 100 * (std::abs(written - radius) - std::abs(class_radius - radius)) / radius;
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
  // Milestones every kilometre and sparse ones, each placed as the import
  // places it (at the foot of its perpendicular on the track, then where
  // the plan passes that), the chainage definitions fitted to them; between
  // two of them the km shown against the true distance, the plan's own
  // stretch over them allowed for.
  auto place = [&](const PlanePoint& r) {
    size_t near = 0;
    double best = 1e18;
    for (size_t i = 0; i < fit.track.size(); ++i) {
      const double d = std::hypot(fit.track[i].x - r.x, fit.track[i].y - r.y);
      if (d < best) best = d, near = i;
    }
    double at = static_cast<double>(near), closest = 1e18;
    for (size_t j : {near > 0 ? near - 1 : near, near}) {
      if (j + 1 >= fit.track.size()) continue;
      const PlanePoint &a = fit.track[j], &b = fit.track[j + 1];
      const double vx = b.x - a.x, vy = b.y - a.y, l2 = vx * vx + vy * vy;
      const double f =
          l2 > 0 ? std::clamp(((r.x - a.x) * vx + (r.y - a.y) * vy) / l2, 0.0, 1.0) : 0;
      const double d = std::hypot(r.x - a.x - f * vx, r.y - a.y - f * vy);
      if (d < closest) closest = d, at = static_cast<double>(j) + f;
    }
    return position_at(at * fit.track_step);
  };
  auto beyond_stretch = [&](double first, double every) {
    ImportedLine line;
    line.length = fit.end_position;
    for (double s = first; s < length - 200; s += every)
      line.milestones.push_back({12.3 + s / 1000, s, place(t[static_cast<size_t>(s)]), 0});
    fit_chainage(1, false, plan, line);
    double worst = 0;  // as a share of the goal's bound
    for (size_t i = 1; i < line.milestones.size(); ++i) {
      const Milestone &a = line.milestones[i - 1], &b = line.milestones[i];
      const double run = b.plan_position - a.plan_position;
      const double stretch = plan_length(plan, a.plan_position, b.plan_position) / run;
      const double km_run = (b.km - a.km) * 1000;
      const double beyond = std::abs((b.shown_km - a.shown_km) * 1000 * stretch - km_run);
      worst = std::max(worst, beyond / std::max(5.0, 0.002 * km_run));
    }
    return worst;
  };
  m.chainage_error = beyond_stretch(500, 1000) * 5;  // the bound is 5 m over a kilometre
  m.chainage_sparse = beyond_stretch(2300, 4700);
  // Curves found, radii and classes.
  int big = 0, found = 0, nearest = 0, judged = 0;
  std::vector<double> excess;
  for (const auto& curve : truth.curves) {
    if (std::abs(curve.turn) < 2 * pi / 180) continue;
    ++big;
    Measures::Judged& judgement = m.curves.emplace_back();
    // The bend written for it: of its side, overlapping it most.
    const FittedBend* match = nullptr;
    double overlap = 0;
    for (const FittedBend& b : fit.bends) {
      const double o = std::min(b.to_s, curve.to) - std::max(b.from_s, curve.from);
      if (o > overlap && b.turn * curve.turn > 0) match = &b, overlap = o;
    }
    if (match == nullptr) continue;
    ++found;
    judgement.found = true;
    if (curve.radius <= 3000) {
      judgement.excess = radius_excess(match->written_radius, curve.radius);
      excess.push_back(judgement.excess);
    }
    judgement.nearest = match->cls == nearest_class(curve.radius);
    if (boundary_distance(curve.radius) > 0.15) {
      ++judged;
      if (judgement.nearest) ++nearest;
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

// What the vertices themselves can tell, by an oracle told each curve's
// true extent. Its radius: the circle fitted by least squares to the
// vertices on the curve's arc (where the arc holds fewer than three, the
// three nearest its middle), written in the class nearest to it. Found:
// the turn between the lines fitted by least squares to the vertices on
// the straights on either side (up to 200 m, at least two vertices each),
// when it has the curve's side and is three times its own standard error
// (sigma over the root of the vertices' squared spread along each line,
// the two added in quadrature): a detector that the straights would set
// off once in some 370 windows.
// A second radius, from the turn: the oracle told the curve's shape too
// (its curvature along it, up to a scale), the scale from the turn it
// measured: the radius as well as the turn between the straights can give
// it.
struct Oracle {
  double found = 0;
  struct Radii {
    double excess_median = 0, excess_p90 = 0, nearest_class = 0;
    std::vector<Measures::Judged> curves;
  } circle, turn;
};

// The radius of the circle through points as the fit takes an arc's;
// infinite on a line.
double oracle_circle_radius(const std::vector<PlanePoint>& p) {
  const double r = circle_radius(p);
  return r > 0 ? std::min(r, 1e9) : 1e9;
}

// The heading of the line fitted by least squares to points (their main
// axis, pointing from the first to the last) and its standard error.
std::pair<double, double> line_heading(const std::vector<PlanePoint>& p, double sigma) {
  double mx = 0, my = 0;
  for (const PlanePoint& q : p) mx += q.x, my += q.y;
  mx /= static_cast<double>(p.size()), my /= static_cast<double>(p.size());
  double sxx = 0, syy = 0, sxy = 0;
  for (const PlanePoint& q : p) {
    sxx += (q.x - mx) * (q.x - mx), syy += (q.y - my) * (q.y - my), sxy += (q.x - mx) * (q.y - my);
  }
  double h = 0.5 * std::atan2(2 * sxy, sxx - syy);
  const double chord = std::atan2(p.back().y - p.front().y, p.back().x - p.front().x);
  if (std::cos(h - chord) < 0) h += pi;
  const double spread = 0.5 * (sxx + syy + std::hypot(sxx - syy, 2 * sxy));
  return {h, sigma / std::sqrt(std::max(spread, 1e-9))};
}

Oracle oracle(const synthetic::Alignment& truth, const std::vector<PlanePoint>& vertices,
              const std::vector<double>& along, double sigma) {
  Oracle o;
  auto between = [&](double from, double to) {
    std::vector<PlanePoint> out;
    for (size_t i = 0; i < vertices.size(); ++i)
      if (along[i] >= from && along[i] <= to) out.push_back(vertices[i]);
    return out;
  };
  // The n vertices nearest to s, in order.
  auto nearest = [&](double s, size_t n) {
    std::vector<size_t> order(vertices.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::partial_sort(
        order.begin(), order.begin() + static_cast<long>(n), order.end(),
        [&](size_t a, size_t b) { return std::abs(along[a] - s) < std::abs(along[b] - s); });
    order.resize(n);
    std::sort(order.begin(), order.end());
    std::vector<PlanePoint> out;
    out.reserve(n);
    for (size_t i : order) out.push_back(vertices[i]);
    return out;
  };
  // The last n vertices before s (or the first after it).
  auto before = [&](double s, size_t n) {
    std::vector<PlanePoint> out;
    for (size_t i = 0; i < vertices.size(); ++i)
      if (along[i] <= s) out.push_back(vertices[i]);
    if (out.size() > n) out.erase(out.begin(), out.end() - static_cast<long>(n));
    return out;
  };
  auto after = [&](double s, size_t n) {
    std::vector<PlanePoint> out;
    for (size_t i = 0; i < vertices.size() && out.size() < n; ++i)
      if (along[i] >= s) out.push_back(vertices[i]);
    return out;
  };
  int big = 0, found = 0;
  struct Tally {
    int judged = 0, right = 0;
    std::vector<double> excess;
  } circle, turned;
  // A radius read for a curve, judged against its true one.
  auto judge = [](const synthetic::Alignment::Curve& curve, double radius, bool seen, Tally& tally,
                  std::vector<Measures::Judged>& out) {
    Measures::Judged& judgement = out.emplace_back();
    if (!seen) return;
    judgement.found = true;
    const int cls = nearest_class(radius);
    if (curve.radius <= 3000) {
      judgement.excess = radius_excess(1 / class_rate(cls), curve.radius);
      tally.excess.push_back(judgement.excess);
    }
    judgement.nearest = cls == nearest_class(curve.radius);
    if (boundary_distance(curve.radius) > 0.15) {
      ++tally.judged;
      if (judgement.nearest) ++tally.right;
    }
  };
  const double length = static_cast<double>(truth.points.size() - 1);
  for (size_t c = 0; c < truth.curves.size(); ++c) {
    const auto& curve = truth.curves[c];
    if (std::abs(curve.turn) < 2 * pi / 180) continue;
    ++big;
    const double lo = c > 0 ? std::max(truth.curves[c - 1].to, curve.from - 200) : 0;
    const double hi = c + 1 < truth.curves.size()
                          ? std::min(truth.curves[c + 1].from, curve.to + 200)
                          : std::min(length, curve.to + 200);
    std::vector<PlanePoint> in = between(lo, curve.from), out = between(curve.to, hi);
    if (in.size() < 2) in = before(curve.from, 2);
    if (out.size() < 2) out = after(curve.to, 2);
    // A curve at the line's start or end has no straight there: its turn
    // is taken as true.
    bool seen = true;
    double turn = curve.turn;
    if (in.size() >= 2 && out.size() >= 2) {
      const auto [ha, ea] = line_heading(in, sigma);
      const auto [hb, eb] = line_heading(out, sigma);
      turn = std::remainder(hb - ha, 2 * pi);
      seen = turn * curve.turn > 0 && std::abs(turn) >= 3 * std::hypot(ea, eb);
    }
    found += seen;
    std::vector<PlanePoint> arc = between(curve.arc_from, curve.arc_to);
    if (arc.size() < 3) arc = nearest((curve.arc_from + curve.arc_to) / 2, 3);
    judge(curve, oracle_circle_radius(arc), seen, circle, o.circle.curves);
    judge(curve, curve.radius * curve.turn / turn, seen, turned, o.turn.curves);
  }
  o.found = big ? static_cast<double>(found) / big : 1;
  for (auto [tally, radii] : {std::pair{&circle, &o.circle}, std::pair{&turned, &o.turn}}) {
    radii->excess_median = percentile(tally->excess, 0.5);
    radii->excess_p90 = percentile(tally->excess, 0.9);
    radii->nearest_class = tally->judged ? static_cast<double>(tally->right) / tally->judged : 1;
  }
  return o;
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
  std::printf(
      "%-40s %4s %6s %6s %6s %7s %7s %6s %6s %7s %7s | oracle: %5s | circle %7s %7s %6s | turn %7s "
      "%7s %6s\n",
      "case", "seed", "dev m", "stat m", "found", "exc med", "exc p90", "class", "lines", "chain m",
      "sparse", "found", "exc med", "exc p90", "class", "exc med", "exc p90", "class");
  for (const Case& c : cases) {
    const synthetic::Alignment& truth = c.real_profile ? real : textbook;
    // Per curve over the draws: how often the fit and the oracle miss it
    // (not found, 10 points or more above the class's error, or not in the
    // nearest class where the radius is clear of a boundary).
    std::vector<int> fit_misses, circle_misses, turn_misses;
    double worst_p90 = 0, worst_circle_p90 = 0;
    for (const unsigned seed : seeds) {
      std::vector<double> along;
      const std::vector<PlanePoint> vertices =
          synthetic::sample(truth, c.spacing, c.sigma, seed, &along);
      const PlanFit fit = fit_plan(vertices);
      const Measures m = measure(truth, fit);
      const Oracle o = oracle(truth, vertices, along, c.sigma);
      std::printf(
          "%-40s %4u %6.1f %6.1f %6.2f %7.1f %7.1f %6.2f %6.2f %7.1f %7.2f | oracle: %5.2f | "
          "circle "
          "%7.1f %7.1f %6.2f | turn %7.1f %7.1f %6.2f\n",
          c.name, seed, m.max_deviation, m.station_deviation, m.found, m.excess_median,
          m.excess_p90, m.nearest_class, m.lines_per_curve, m.chainage_error, m.chainage_sparse,
          o.found, o.circle.excess_median, o.circle.excess_p90, o.circle.nearest_class,
          o.turn.excess_median, o.turn.excess_p90, o.turn.nearest_class);
      fit_misses.resize(m.curves.size()), circle_misses.resize(m.curves.size());
      turn_misses.resize(m.curves.size());
      size_t k = 0;
      for (const auto& curve : truth.curves) {
        if (std::abs(curve.turn) < 2 * pi / 180) continue;
        const bool clear = boundary_distance(curve.radius) > 0.15;
        auto missed = [&](const Measures::Judged& j) {
          return !j.found || j.excess >= 10 || (clear && !j.nearest);
        };
        fit_misses[k] += missed(m.curves[k]);
        circle_misses[k] += missed(o.circle.curves[k]);
        turn_misses[k] += missed(o.turn.curves[k]);
        ++k;
      }
      // The goals, for noise up to 1 m; beyond, the figures are held.
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      const bool goal = c.sigma <= 1;
      EXPECT_LE(m.max_deviation, goal ? 25 : 70);
      EXPECT_LE(m.station_deviation, goal ? 10 : 45);
      EXPECT_LE(m.excess_median, goal ? 5 : 30);
      EXPECT_LE(m.lines_per_curve, goal ? 2 : 4.5);
      // Held where the goal is not reached yet on every draw (on the real
      // profile with noise: short curves of a few degrees, curves of one
      // side close together fitted as one bend, the bend at the line's
      // start; see docs/import.md).
      EXPECT_GE(m.found, c.real_profile ? 0.92 : (goal ? 0.95 : 0.9));
      EXPECT_LE(m.excess_p90,
                c.real_profile && c.sigma > 0 ? (goal ? 60 : 200) : (goal ? 10 : 200));
      EXPECT_GE(m.nearest_class,
                c.real_profile ? (goal ? (c.sigma > 0 ? 0.75 : 0.85) : 0.4) : (goal ? 0.85 : 0.4));
      // The goal (5 m over a kilometre) is met on the textbook line and on
      // the real profile up to 0.5 m of noise; at 1 m, the plan's own length
      // over a kilometre of the real profile's curves is off by up to 5.2 m
      // on some draws (its arcs are of the classes' radii), held here.
      EXPECT_LE(m.chainage_error, goal ? (c.real_profile && c.sigma > 0.5 ? 6 : 5) : 200);
      EXPECT_LE(m.chainage_sparse, goal ? 1 : 2.5);
      worst_p90 = std::max(worst_p90, m.excess_p90);
      worst_circle_p90 = std::max(worst_circle_p90, o.circle.excess_p90);
    }
    // Where the vertices on a curve's arc cannot give its radius within the
    // goal, the fit is held to what they give: its worst 90th percentile
    // within 10 points of the circle's told the arc's extent.
    if (c.sigma <= 1) {
      EXPECT_LE(worst_p90, std::max(10.0, worst_circle_p90 + 10)) << c.name;
    }
    // The fit's own misses: curves it misses on half the draws or more
    // where the oracle told their extent and shape reads them right on
    // more than half.
    int own_misses = 0;
    const int half = static_cast<int>(std::size(seeds)) / 2;
    size_t k = 0;
    for (const auto& curve : truth.curves) {
      if (std::abs(curve.turn) < 2 * pi / 180) continue;
      own_misses += fit_misses[k] >= half && turn_misses[k] < half;
      if (fit_misses[k] + turn_misses[k] > 0) {
        std::printf(
            "  missed at %7.0f m: %5.1f degrees over %4.0f m, arc R %5.0f m over %4.0f m: by the "
            "fit %d, the oracle's circle %d, its turn %d of %zu draws\n",
            curve.from, std::abs(curve.turn) * 180 / pi, curve.to - curve.from, curve.radius,
            curve.arc_to - curve.arc_from, fit_misses[k], circle_misses[k], turn_misses[k],
            std::size(seeds));
      }
      ++k;
    }
    std::printf("%s: %d curves the fit misses and the oracle reads\n", c.name, own_misses);
    if (c.sigma <= 1) {
      EXPECT_LE(own_misses, c.real_profile ? 6 : 1) << c.name;
    }
  }
}

}  // namespace

namespace {

// A count that is 0 where the line begins: a definition of 0 at position 0
// is all zeros, which the description reads as no definition (and three of
// them as no chainage at all). It is written from 50 m, as is the chainage
// from 0 of a line without milestones; the other definitions continue it.
TEST(ImportFit, AChainageFromKmZeroAtTheStartIsWrittenFrom50m) {
  struct Case {
    const char* name;
    std::vector<double> at;  // milestones: plan positions, km = position / 1000
  };
  const Case cases[] = {{"milestones every kilometre", {1000, 2000, 3000, 4000}},
                        {"one milestone", {2500}},
                        {"no milestones", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportedLine line;
    line.length = 5000;
    for (double p : c.at) line.milestones.push_back({p / 1000, p, p, 0});
    fit_chainage(1, c.at.empty(), {}, line);
    ASSERT_EQ(line.chainages.size(), 3u);
    const std::vector<Chainage> expected = {{50, 50, false}, {100, 100, false}, {0, 0, false}};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(line.chainages[i].start, expected[i].start) << i;
      EXPECT_EQ(line.chainages[i].value, expected[i].value) << i;
      EXPECT_EQ(line.chainages[i].falling, expected[i].falling) << i;
    }
    for (const Milestone& m : line.milestones) EXPECT_DOUBLE_EQ(m.shown_km, m.km);
  }
}

// The gradient profile of a real line (position, per mille), every metre,
// and its heights.
struct Profile {
  std::vector<double> truth;    // per mille at each metre
  std::vector<double> height;   // metres
  std::vector<double> changes;  // metres, where a section begins
};

// The gradient sections of a track profile of tools/tests/import_data, as
// a profile, read once.
const Profile& gradient_profile(const std::string& name) {
  static std::map<std::string, Profile> read;
  auto [at, fresh] = read.try_emplace(name);
  if (!fresh) return at->second;
  at->second = [&] {
    std::ifstream in(IMPORT_DATA_PATH "/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = nlohmann::json::parse(text.str());
    std::vector<std::pair<double, double>> sections;
    for (const auto& v : doc["gradients"]["values"])
      sections.push_back({v[0].get<double>(), v[1].get<double>()});
    const auto length = static_cast<size_t>(doc["stops"]["values"].back().get<double>());
    Profile p;
    p.truth.resize(length + 1);
    p.height.assign(length + 1, 0);
    size_t k = 0;
    for (size_t s = 0; s <= length; ++s) {
      while (k + 1 < sections.size() && sections[k + 1].first <= static_cast<double>(s)) ++k;
      p.truth[s] = sections[k].second;
      if (s > 0) p.height[s] = p.height[s - 1] + p.truth[s] / 1000;
    }
    for (const auto& section : sections) p.changes.push_back(section.first);
    return p;
  }();
  return at->second;
}

const Profile& fribourg_bern() { return gradient_profile("CH_Fribourg_Bern"); }

// The elevations as the import takes them, every `every` metres of the
// plan: from a source sampled every `spacing` metres (a GPX track's points,
// a raster's grid), each with a normal error of sigma metres (correlated
// over `correlation` metres, 0: each its own), interpolated.
std::vector<ElevationSample> cell_elevations(const Profile& p, double sigma, double correlation,
                                             double spacing, unsigned seed, double every = 50) {
  const auto length = static_cast<double>(p.height.size() - 1);
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, sigma);
  const double rho = correlation > 0 ? std::exp(-spacing / correlation) : 0;
  std::vector<double> source;
  double error = noise(random);
  for (double s = 0; s <= length + spacing; s += spacing) {
    source.push_back(p.height[static_cast<size_t>(std::min(s, length))] + error);
    error = rho * error + std::sqrt(1 - rho * rho) * noise(random);
  }
  std::vector<ElevationSample> samples;
  for (double s = 0; s <= length; s += every) {
    const auto i = static_cast<size_t>(s / spacing);
    const double f = s / spacing - static_cast<double>(i);
    samples.push_back({source[i] + f * (source[i + 1] - source[i]), false});
  }
  return samples;
}

// The gradients fitted against the true ones: metre by metre, and as the
// mean gradient over every kilometre (windows every 50 m): its worst and
// its RMS.
struct GradientMeasures {
  double rms = 0;       // per mille, metre by metre
  double worst_km = 0;  // per mille, the mean gradient over a kilometre
  double km_rms = 0;    // per mille, RMS over the kilometres of that mean's error
};

GradientMeasures score(const Profile& p, const std::vector<double>& fitted) {
  const size_t length = p.truth.size() - 1;
  GradientMeasures m;
  double sum = 0;
  for (size_t s = 0; s <= length; ++s) sum += std::pow(fitted[s] - p.truth[s], 2);
  m.rms = std::sqrt(sum / static_cast<double>(length + 1));
  double km_sum = 0;
  int windows = 0;
  for (size_t s = 0; s + 1000 <= length; s += 50) {
    double a = 0, b = 0;
    for (size_t i = s; i < s + 1000; ++i) a += fitted[i], b += p.truth[i];
    m.worst_km = std::max(m.worst_km, std::abs(a - b) / 1000);
    km_sum += std::pow((a - b) / 1000, 2), ++windows;
  }
  m.km_rms = std::sqrt(km_sum / windows);
  return m;
}

GradientMeasures measure_gradients(const Profile& p, const std::vector<ElevationSample>& samples,
                                   double sigma, GradientOptions options = {}) {
  options.sample_error = sigma;
  const std::vector<GradientSection> sections = fit_gradients(samples, options);
  std::vector<double> fitted(p.truth.size(), 0);
  for (const GradientSection& g : sections) {
    for (auto s = static_cast<size_t>(g.from);
         s <= std::min(p.truth.size() - 1, static_cast<size_t>(g.to)); ++s)
      fitted[s] = g.per_mille;
  }
  return score(p, fitted);
}

// The best a segmentation can do with the true change points given (each
// on its nearest cell): the profile fitted as one joined line bending only
// there, least squares on the heights at the change points, solved here on
// its own (a tridiagonal system).
GradientMeasures at_the_true_change_points(const Profile& p,
                                           const std::vector<ElevationSample>& samples,
                                           double every) {
  const size_t last = samples.size() - 1;
  const auto per_cell = static_cast<size_t>(50 / every);
  std::vector<size_t> ends = {0};
  for (double c : p.changes) {
    const size_t at = static_cast<size_t>(std::lround(c / 50)) * per_cell;
    if (at > ends.back() && at < last) ends.push_back(at);
  }
  ends.push_back(last);
  const size_t m = ends.size();
  std::vector<double> diag(m, 0), off(m, 0), rhs(m, 0);
  for (size_t c = 0; c + 1 < m; ++c) {
    for (size_t i = ends[c]; i < ends[c + 1] + (c + 2 == m ? 1 : 0); ++i) {
      const double f =
          static_cast<double>(i - ends[c]) / static_cast<double>(ends[c + 1] - ends[c]);
      const double y = *samples[i].elevation;
      diag[c] += (1 - f) * (1 - f), diag[c + 1] += f * f, off[c] += (1 - f) * f;
      rhs[c] += (1 - f) * y, rhs[c + 1] += f * y;
    }
  }
  for (size_t i = 1; i < m; ++i) {
    const double w = off[i - 1] / diag[i - 1];
    diag[i] -= w * off[i - 1], rhs[i] -= w * rhs[i - 1];
  }
  std::vector<double> h(m);
  h[m - 1] = rhs[m - 1] / diag[m - 1];
  for (size_t i = m - 1; i-- > 0;) h[i] = (rhs[i] - off[i] * h[i + 1]) / diag[i];
  std::vector<double> fitted(p.truth.size(), 0);
  for (size_t c = 0; c + 1 < m; ++c) {
    const double g =
        (h[c + 1] - h[c]) / (every * static_cast<double>(ends[c + 1] - ends[c])) * 1000;
    const auto from = static_cast<size_t>(std::lround(static_cast<double>(ends[c]) * every));
    const auto to = static_cast<size_t>(std::lround(static_cast<double>(ends[c + 1]) * every));
    for (size_t s = from; s <= std::min(p.truth.size() - 1, to); ++s) fitted[s] = g;
  }
  return score(p, fitted);
}

// The profile's sections are short (116 over 31 km, about 270 m): with
// errors of 1 m every 50 m, a least-squares slope over the n samples of a
// section is uncertain by 1 / sqrt(2500 n (n^2 - 1) / 12) (about
// sqrt(600) / L^1.5 over L metres, 2 per mille only from L = 500 m). Drawn
// here over many error draws: the slope of each true section fitted alone
// against that, the joined profile at the true change points, and the
// segmentation with the import's shortest sections (300 m from a track's
// elevations, 500 m from a raster's), metre by metre and over kilometres.
TEST(ImportFit, GradientsOfARealProfileFromElevationsWithErrorsOfOneMetre) {
  const Profile& p = fribourg_bern();
  constexpr int draws = 20;
  // The slope of each section alone, over the draws, against the formula:
  // both as RMS over the metres of the profile.
  double drawn = 0, formula = 0, metres = 0;
  for (size_t k = 0; k + 1 < p.changes.size(); ++k) {
    const auto a = static_cast<size_t>(std::ceil(p.changes[k] / 50));
    const auto b = static_cast<size_t>(std::floor(p.changes[k + 1] / 50));
    if (b < a + 2) continue;
    const auto n = static_cast<double>(b - a + 1);
    formula += (p.changes[k + 1] - p.changes[k]) * 12 / (2500 * n * (n * n - 1)) * 1e6;
    metres += p.changes[k + 1] - p.changes[k];
  }
  for (unsigned seed = 1; seed <= draws; ++seed) {
    const std::vector<ElevationSample> samples = cell_elevations(p, 1, 0, 50, seed);
    for (size_t k = 0; k + 1 < p.changes.size(); ++k) {
      const auto a = static_cast<size_t>(std::ceil(p.changes[k] / 50));
      const auto b = static_cast<size_t>(std::floor(p.changes[k + 1] / 50));
      if (b < a + 2) continue;
      double sx = 0, sy = 0, sxx = 0, sxy = 0;
      const auto n = static_cast<double>(b - a + 1);
      for (size_t i = a; i <= b; ++i) {
        const double x = 50.0 * static_cast<double>(i), y = *samples[i].elevation;
        sx += x, sy += y, sxx += x * x, sxy += x * y;
      }
      const double slope = (sxy - sx * sy / n) / (sxx - sx * sx / n) * 1000;
      drawn += (p.changes[k + 1] - p.changes[k]) * std::pow(slope - p.truth[50 * a + 1], 2);
    }
  }
  const double alone_drawn = std::sqrt(drawn / draws / metres);
  const double alone_formula = std::sqrt(formula / metres);
  std::printf(
      "Fribourg - Bern, each section's slope alone from errors of 1 m every 50 m: %.2f per mille "
      "RMS over %d draws, %.2f by the standard error\n",
      alone_drawn, draws, alone_formula);
  EXPECT_NEAR(alone_drawn, alone_formula, 0.1 * alone_formula);

  struct Source {
    const char* name;
    double sigma, correlation, spacing;
    double every;  // metres between the samples the import takes
    int32_t min_section;
    bool from_scatter;             // the error taken from the elevations' scatter, else sigma given
    double rms, worst_km, km_rms;  // held: the largest over the draws
  };
  const Source sources[] = {
      {"errors of 1 cm every 50 m", 0.01, 0, 50, 50, 150, false, 1.5, 1.0, 0.5},
      {"errors of 1 m every 50 m", 1, 0, 50, 50, 300, false, 3.7, 3.5, 1.2},
      {"errors of 1 m every 50 m correlated over 300 m", 1, 300, 50, 50, 500, false, 4.3, 5.0, 2.0},
      // The error taken from the track's own scatter, as the import does.
      {"a GPX track every 20 m, errors of 1 m", 1, 0, 20, 10, 300, true, 3.5, 3.0, 1.0},
      {"an SRTM 1\" raster every 30 m, errors of 1 m correlated over 300 m", 1, 300, 30, 50, 500,
       false, 4.3, 5.0, 2.0},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    double rms = 0, km_rms = 0, worst_km = 0, oracle = 0, most_rms = 0, most_km_rms = 0;
    for (unsigned seed = 1; seed <= draws; ++seed) {
      const std::vector<ElevationSample> samples =
          cell_elevations(p, source.sigma, source.correlation, source.spacing, seed, source.every);
      GradientOptions options;
      options.min_section = source.min_section;
      options.sample_spacing = source.every;
      options.source_spacing = source.spacing;
      const GradientMeasures m =
          measure_gradients(p, samples, source.from_scatter ? 0 : source.sigma, options);
      rms += m.rms * m.rms, km_rms += m.km_rms * m.km_rms;
      worst_km = std::max(worst_km, m.worst_km);
      most_rms = std::max(most_rms, m.rms), most_km_rms = std::max(most_km_rms, m.km_rms);
      oracle += std::pow(at_the_true_change_points(p, samples, source.every).rms, 2);
    }
    std::printf(
        "Fribourg - Bern, %s: %.2f per mille RMS metre by metre (%.2f at the true change "
        "points), over a kilometre %.2f RMS and %.2f at worst (%d draws)\n",
        source.name, std::sqrt(rms / draws), std::sqrt(oracle / draws), std::sqrt(km_rms / draws),
        worst_km, draws);
    EXPECT_LE(most_rms, source.rms);
    EXPECT_LE(worst_km, source.worst_km);
    EXPECT_LE(most_km_rms, source.km_rms);
  }
}

// The other two real profiles, one of short sections (St. Gallen - Wil:
// 153 over 29.6 km, about 190 m) and one of long ones (Vasteras - Kolback:
// 46 over 19.3 km, about 420 m), from the two sources an author has most:
// elevations every 50 m with errors of 1 m, and a GPX track every 20 m,
// its error taken from its own scatter. Held: 3 per mille over any
// kilometre, 1 per mille RMS over the kilometres, the metre-by-metre RMS as
// reached (see the test above for why 2 cannot be met at such spacing).
TEST(ImportFit, GradientsOfTheOtherRealProfilesFromElevationsWithErrorsOfOneMetre) {
  struct Case {
    const char* profile;
    bool gpx;
    double rms, worst_km, km_rms;  // held: the largest over the draws
  };
  const Case cases[] = {
      {"CH_StGallen_Wil", false, 3.3, 3.0, 1.0},
      {"CH_StGallen_Wil", true, 3.0, 2.5, 0.6},
      {"SE_Vasteras_Kolback", false, 3.7, 3.0, 1.0},
      {"SE_Vasteras_Kolback", true, 3.4, 2.5, 0.7},
  };
  constexpr int draws = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + (c.gpx ? ", GPX every 20 m" : ", every 50 m"));
    const Profile& p = gradient_profile(c.profile);
    double rms = 0, km_rms = 0, worst_km = 0, most_rms = 0, most_km_rms = 0;
    for (unsigned seed = 1; seed <= draws; ++seed) {
      const double every = c.gpx ? 10 : 50;
      const std::vector<ElevationSample> samples =
          cell_elevations(p, 1, 0, c.gpx ? 20 : 50, seed, every);
      GradientOptions options;
      options.min_section = 300;
      options.sample_spacing = every;
      options.source_spacing = c.gpx ? 20 : 50;
      const GradientMeasures m = measure_gradients(p, samples, c.gpx ? 0 : 1, options);
      rms += m.rms * m.rms, km_rms += m.km_rms * m.km_rms;
      worst_km = std::max(worst_km, m.worst_km);
      most_rms = std::max(most_rms, m.rms), most_km_rms = std::max(most_km_rms, m.km_rms);
    }
    std::printf(
        "%s, %s: %.2f per mille RMS metre by metre (%.2f at most), over a kilometre %.2f RMS "
        "(%.2f at most) and %.2f at worst (%d draws)\n",
        c.profile, c.gpx ? "a GPX track every 20 m, errors of 1 m" : "errors of 1 m every 50 m",
        std::sqrt(rms / draws), most_rms, std::sqrt(km_rms / draws), most_km_rms, worst_km, draws);
    EXPECT_LE(most_rms, c.rms);
    EXPECT_LE(worst_km, c.worst_km);
    EXPECT_LE(most_km_rms, c.km_rms);
  }
}

}  // namespace
