#include "tools/view/plan_thinning.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The distance of point k from the straight through points a and b.
double off_line(const std::vector<double>& x, const std::vector<double>& y, size_t a, size_t b,
                size_t k) {
  double dx = x[b] - x[a], dy = y[b] - y[a];
  double length = std::hypot(dx, dy);
  if (length == 0) return std::hypot(x[k] - x[a], y[k] - y[a]);
  return std::fabs(dx * (y[k] - y[a]) - dy * (x[k] - x[a])) / length;
}

}  // namespace

std::vector<int64_t> thin_plan(const std::vector<double>& x, const std::vector<double>& y,
                               double tolerance) {
  const size_t n = std::min(x.size(), y.size());
  if (n == 0) return {};
  std::vector<bool> kept(n, false);
  kept[0] = kept[n - 1] = true;
  // Split each stretch at its farthest point until every one is straight
  // enough; a stack of stretches, not recursion, for a million points.
  std::vector<std::pair<size_t, size_t>> stretches{{0, n - 1}};
  while (!stretches.empty()) {
    auto [a, b] = stretches.back();
    stretches.pop_back();
    double farthest = -1;
    size_t at = a;
    for (size_t k = a + 1; k < b; ++k) {
      double d = off_line(x, y, a, b, k);
      if (d > farthest) {
        farthest = d;
        at = k;
      }
    }
    if (farthest <= tolerance) continue;
    kept[at] = true;
    stretches.push_back({a, at});
    stretches.push_back({at, b});
  }
  std::vector<int64_t> indices;
  for (size_t k = 0; k < n; ++k) {
    if (kept[k]) indices.push_back(static_cast<int64_t>(k));
  }
  return indices;
}
