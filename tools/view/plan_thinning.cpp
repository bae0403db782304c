#include "tools/view/plan_thinning.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The point of a stretch a-b farthest from the straight through its ends, and
// its distance. The straight's length is worked out once for the stretch:
// the points compare by their cross products, which that length only scales.
std::pair<size_t, double> farthest_from_chord(const std::vector<double>& x,
                                              const std::vector<double>& y, size_t a, size_t b) {
  const double dx = x[b] - x[a], dy = y[b] - y[a];
  const double length = std::hypot(dx, dy);
  double farthest = -1;
  size_t at = a;
  if (length == 0) {
    // Ends that meet: the distance from that one point.
    for (size_t k = a + 1; k < b; ++k) {
      const double d = std::hypot(x[k] - x[a], y[k] - y[a]);
      if (d > farthest) {
        farthest = d;
        at = k;
      }
    }
    return {at, farthest};
  }
  for (size_t k = a + 1; k < b; ++k) {
    const double cross = std::fabs(dx * (y[k] - y[a]) - dy * (x[k] - x[a]));
    if (cross > farthest) {
      farthest = cross;
      at = k;
    }
  }
  return {at, at == a ? -1.0 : farthest / length};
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
    const auto [at, farthest] = farthest_from_chord(x, y, a, b);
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
