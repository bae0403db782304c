#include "tools/view/plan_thinning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The distance of a point from the segment a-b.
double from_segment(double px, double py, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  double f = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(ax + f * dx - px, ay + f * dy - py);
}

TEST(PlanThinning, AStraightKeepsItsEnds) {
  std::vector<double> x, y;
  for (int k = 0; k <= 1000; ++k) {
    x.push_back(k * 0.6);
    y.push_back(k * 0.8);
  }
  EXPECT_EQ(thin_plan(x, y, 0.05), (std::vector<int64_t>{0, 1000}));
}

TEST(PlanThinning, ACurveKeepsEnoughPointsToStayWithinTheTolerance) {
  // 500 m straight, a quarter circle of radius 400 m, 500 m straight.
  std::vector<double> x, y;
  for (int k = 0; k < 500; ++k) {
    x.push_back(k);
    y.push_back(0);
  }
  const double r = 400;
  const int arc = static_cast<int>(r * std::numbers::pi / 2);
  for (int k = 0; k < arc; ++k) {
    x.push_back(500 + r * std::sin(k / r));
    y.push_back(r - r * std::cos(k / r));
  }
  for (int k = 0; k <= 500; ++k) {
    x.push_back(900);
    y.push_back(r + k);
  }
  auto kept = thin_plan(x, y, 0.05);
  ASSERT_GE(kept.size(), 4u);
  EXPECT_EQ(kept.front(), 0);
  EXPECT_EQ(kept.back(), static_cast<int64_t>(x.size()) - 1);
  // The chord of an arc strays L^2 / 8r from it: at 0.05 m, segments of
  // about 12.6 m, some 50 on the arc.
  EXPECT_LT(kept.size(), 100u);
  for (size_t i = 1; i < kept.size(); ++i) {
    auto a = static_cast<size_t>(kept[i - 1]), b = static_cast<size_t>(kept[i]);
    for (size_t k = a; k <= b; ++k) {
      ASSERT_LE(from_segment(x[k], y[k], x[a], y[a], x[b], y[b]), 0.05) << k;
    }
  }
}

TEST(PlanThinning, NoPointsNoneKept) {
  EXPECT_TRUE(thin_plan({}, {}, 0.05).empty());
  EXPECT_EQ(thin_plan({1}, {2}, 0.05), (std::vector<int64_t>{0}));
}

}  // namespace
