// The ground plan in readable form: a summary with the curves found in it, or
// one CSV row per metre.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "model/formati.h"
#include "tools/dump/dump.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// Holds the points from 0 up to the first one with an empty coordinate, so x and y have the same
// length and index k is also the distance in metres. With x filled up to point 10 and y up to
// point 8, points 0 to 8 are kept.
struct Plan {
  std::vector<double> x, y;  // the points computed, from 0

  explicit Plan(const DecodedPlan& p) {
    size_t n = std::min(p.x.size(), p.y.size());
    // The first gap ends the copy, even if filled points follow it: heading and curvature take
    // neighbours in x and y as one metre apart.
    for (size_t k = 0; k < n && p.x[k].tag != formati::vuoto && p.y[k].tag != formati::vuoto; ++k) {
      x.push_back(p.x[k].value);
      y.push_back(p.y[k].value);
    }
  }
  size_t size() const { return x.size(); }

  // Degrees from the starting direction (+y), positive to the right.
  double heading(size_t k) const {
    // A single point makes no step and so has no direction.
    if (size() < 2) return 0;
    // No step leads into point 0, so it takes the direction of the step from 0 to 1.
    size_t to = std::max<size_t>(k, 1);
    // x goes first in atan2 so that the angle is measured from +y: a step of (0, 1) gives 0
    // degrees and (1, 0) gives 90.
    return std::atan2(x[to] - x[to - 1], y[to] - y[to - 1]) * 180 / pi;
  }

  // Radians per metre turned from the step before point k to the step into
  // it, positive to the right.
  double curvature(size_t k) const {
    // A turn needs two steps, so point 2 is the first that can have one.
    if (k < 2 || k >= size()) return 0;
    double ax = x[k - 1] - x[k - 2], ay = y[k - 1] - y[k - 2];
    double bx = x[k] - x[k - 1], by = y[k] - y[k - 1];
    // The cross product is positive for a left turn, hence the minus. A step (0, 1) followed by
    // (1, 0) has cross product -1 and dot product 0, which gives +pi/2, a right turn.
    return -std::atan2(ax * by - ay * bx, ax * bx + ay * by);
  }
};

struct Curve {
  size_t start = 0;  // the last straight point
  size_t end = 0;    // the last curved point
  double rate = 0;   // radians per metre, positive to the right
};

// Groups neighbouring curved points whose turn rates lie within 5 % of the first rate in the
// group. That first rate stays the reference, so a slow drift ends the curve once it adds up to 5
// %, and a change of side ends it at once.
std::vector<Curve> find_curves(const Plan& plan) {
  std::vector<Curve> curves;
  for (size_t k = 2; k < plan.size(); ++k) {
    double c = plan.curvature(k);
    // Smaller turns count as straight. Skipping the point also breaks the run, because end + 1 no
    // longer equals the next k.
    if (std::fabs(c) < 1e-6) continue;
    // With a rate of 0.005 up to point 11, a rate of 0.0052 at point 12 extends the curve (0.0002
    // is under 0.00025), while 0.0053 opens a new one that starts at point 11.
    if (!curves.empty() && curves.back().end + 1 == k &&
        std::fabs(c - curves.back().rate) < 0.05 * std::fabs(curves.back().rate)) {
      curves.back().end = k;
    } else {
      curves.push_back({k - 1, k, c});
    }
  }
  return curves;
}

// The turn rate of curve class cls (1 to 6), in radians per metre.
double class_rate(int cls) { return formati::classi_curva[static_cast<size_t>(cls - 1)].c; }

// The class whose turn rate is nearest to rate's, 1 to 6.
int class_of(double rate) {
  int best = 1;
  for (int cls = 2; cls <= static_cast<int>(formati::classi_curva.size()); ++cls) {
    // Only the size of the rate counts, so left and right curves share classes; on a tie the lower
    // class stays.
    if (std::fabs(std::fabs(rate) - class_rate(cls)) <
        std::fabs(std::fabs(rate) - class_rate(best))) {
      best = cls;
    }
  }
  return best;
}

std::string number(double v, const char* format = "%.3f") {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  std::string shown = text;
  // A value that rounds to zero is shown without a sign.
  if (shown[0] == '-' && shown.find_first_not_of("-0.") == std::string::npos) shown.erase(0, 1);
  return shown;
}

// The first three count coordinates, so each point adds two values in all.
struct TagCounts {
  size_t integer = 0, real = 0, empty = 0;
  size_t first_empty = 0;  // points before it all hold both coordinates
};

TagCounts count_tags(const DecodedPlan& p) {
  TagCounts t;
  // The number of points stands for "no empty point"; the loop replaces it once, at the first gap,
  // and plan_text tests for it.
  t.first_empty = p.x.size();
  for (size_t k = 0; k < p.x.size(); ++k) {
    for (const auto* v : {&p.x[k], &p.y[k]}) {
      if (v->tag == formati::intero) ++t.integer;
      if (v->tag == formati::reale) ++t.real;
      if (v->tag == formati::vuoto) ++t.empty;
    }
    if ((p.x[k].tag == formati::vuoto || p.y[k].tag == formati::vuoto) &&
        t.first_empty == p.x.size())
      t.first_empty = k;
  }
  return t;
}

}  // namespace

void plan_text(std::ostream& out, const DecodedPlan& p) {
  Plan plan(p);
  TagCounts tags = count_tags(p);
  out << "ground plan: points 0 to " << p.x.size() - 1 << " (" << p.x.size()
      << " points, one per metre)\n"
      << "  values: " << tags.integer << " integers, " << tags.real << " doubles, " << tags.empty
      << " empty";
  if (tags.first_empty < p.x.size()) out << " (from point " << tags.first_empty << ")";
  out << "\n";
  // Without a computed point there is no last index and no extent to dereference.
  if (plan.size() == 0) return;
  size_t last = plan.size() - 1;
  auto [xmin, xmax] = std::minmax_element(plan.x.begin(), plan.x.end());
  auto [ymin, ymax] = std::minmax_element(plan.y.begin(), plan.y.end());
  out << "  last point computed: " << last << " at (" << number(plan.x[last]) << ", "
      << number(plan.y[last]) << "), heading " << number(plan.heading(last)) << " degrees\n"
      << "  extent: x " << number(*xmin) << " to " << number(*xmax) << " m, y " << number(*ymin)
      << " to " << number(*ymax) << " m\n";
  auto curves = find_curves(plan);
  out << "  curves: " << curves.size() << "\n";
  for (const auto& c : curves) {
    int cls = class_of(c.rate);
    // The rate and radius shown are those of the class, not the measured ones: a class rate of
    // 0.005 would give 200 m.
    out << "    " << c.start << " to " << c.end << " m: " << (c.rate < 0 ? "left" : "right")
        << ", class " << cls << " (" << class_rate(cls) << " rad/m, radius about "
        << std::lround(1 / class_rate(cls)) << " m)\n";
  }
}

nlohmann::json plan_json(const DecodedPlan& p) {
  Plan plan(p);
  TagCounts tags = count_tags(p);
  nlohmann::json document = {
      {"points", p.x.size()},
      {"values", {{"integer", tags.integer}, {"double", tags.real}, {"empty", tags.empty}}},
      {"computed_points", plan.size()}};
  // The keys last_point, extent and curves are then absent, so a reader of the JSON must test
  // computed_points first.
  if (plan.size() == 0) return document;
  size_t last = plan.size() - 1;
  auto [xmin, xmax] = std::minmax_element(plan.x.begin(), plan.x.end());
  auto [ymin, ymax] = std::minmax_element(plan.y.begin(), plan.y.end());
  document["last_point"] = {{"point", last},
                            {"x", plan.x[last]},
                            {"y", plan.y[last]},
                            {"heading_deg", plan.heading(last)}};
  document["extent"] = {{"x_min", *xmin}, {"x_max", *xmax}, {"y_min", *ymin}, {"y_max", *ymax}};
  nlohmann::json curves = nlohmann::json::array();
  for (const auto& c : find_curves(plan)) {
    curves.push_back({{"from_m", c.start},
                      {"to_m", c.end},
                      {"side", c.rate < 0 ? "left" : "right"},
                      {"class", class_of(c.rate)},
                      {"rate_per_m", c.rate}});
  }
  document["curves"] = curves;
  return document;
}

void plan_csv(std::ostream& out, const DecodedPlan& p) {
  Plan plan(p);
  out << "distance_m,x,y,heading_deg,curvature_per_m\n";
  for (size_t k = 0; k < plan.size(); ++k) {
    // Nine decimals for the curvature, as find_curves already counts 0.000001 as a turn.
    out << k << "," << number(plan.x[k], "%.6f") << "," << number(plan.y[k], "%.6f") << ","
        << number(plan.heading(k), "%.6f") << "," << number(plan.curvature(k), "%.9f") << "\n";
  }
}
