#include "tools/import/gradient_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The track cell: change points, and the ends of the stretches with
// elevations, lie on its multiples.
constexpr int32_t cell = 50;

// Prefix sums for the least-squares line of any run of samples.
struct Sums {
  std::vector<double> n, x, y, xx, xy, yy;
  explicit Sums(const std::vector<double>& values) {
    const size_t m = values.size();
    n.assign(m + 1, 0), x = y = xx = xy = yy = n;
    for (size_t i = 0; i < m; ++i) {
      const double xi = static_cast<double>(i);
      n[i + 1] = n[i] + 1;
      x[i + 1] = x[i] + xi;
      y[i + 1] = y[i] + values[i];
      xx[i + 1] = xx[i] + xi * xi;
      xy[i + 1] = xy[i] + xi * values[i];
      yy[i + 1] = yy[i] + values[i] * values[i];
    }
  }
  struct Fit {
    double slope, sse, sxx;
  };
  // Samples a to b inclusive.
  Fit fit(size_t a, size_t b) const {
    const double cn = n[b + 1] - n[a], cx = x[b + 1] - x[a], cy = y[b + 1] - y[a];
    const double sxx = (xx[b + 1] - xx[a]) - cx * cx / cn;
    const double sxy = (xy[b + 1] - xy[a]) - cx * cy / cn;
    const double syy = (yy[b + 1] - yy[a]) - cy * cy / cn;
    const double slope = sxx > 0 ? sxy / sxx : 0;
    return {slope, std::max(0.0, syy - slope * sxy), sxx};
  }
};

// The slopes of the sections (per sample) when the profile is fitted as
// one joined line through all the samples, bending only at the sections'
// ends: least squares on the heights at those ends. Each section's own
// line fits its samples alone, and the heights of two sections then part
// where they meet; the joined profile keeps the height, so the gradient
// over a longer stretch is as good as its end samples allow.
std::vector<double> joined_slopes(const std::vector<double>& values,
                                  const std::vector<std::pair<size_t, size_t>>& cuts) {
  const size_t m = cuts.size() + 1;  // the ends, first to last
  std::vector<double> diag(m, 0), off(m, 0), rhs(m, 0);
  for (size_t c = 0; c < cuts.size(); ++c) {
    const auto [a, b] = cuts[c];
    for (size_t i = a; i <= b; ++i) {
      if (i == b && c + 1 < cuts.size()) continue;  // the shared end: once
      const double f = static_cast<double>(i - a) / static_cast<double>(b - a);
      diag[c] += (1 - f) * (1 - f);
      diag[c + 1] += f * f;
      off[c] += (1 - f) * f;
      rhs[c] += (1 - f) * values[i];
      rhs[c + 1] += f * values[i];
    }
  }
  // The normal equations are tridiagonal: eliminate forwards, then back.
  std::vector<double> up(m, 0), solved(m, 0);
  for (size_t i = 0; i < m; ++i) {
    const double below = i > 0 ? off[i - 1] : 0;
    const double pivot = diag[i] - (i > 0 ? below * up[i - 1] : 0);
    if (pivot <= 1e-12)
      return std::vector<double>(cuts.size(), std::numeric_limits<double>::infinity());
    up[i] = i + 1 < m ? off[i] / pivot : 0;
    solved[i] = (rhs[i] - (i > 0 ? below * solved[i - 1] : 0)) / pivot;
  }
  for (size_t i = m - 1; i-- > 0;) solved[i] -= up[i] * solved[i + 1];
  std::vector<double> slopes(cuts.size());
  for (size_t c = 0; c < cuts.size(); ++c)
    slopes[c] = (solved[c + 1] - solved[c]) / static_cast<double>(cuts[c].second - cuts[c].first);
  return slopes;
}

// One stretch of samples with elevations: fitted on its own.
void fit_stretch(const std::vector<double>& values, const std::vector<bool>& covered,
                 const std::vector<bool>& interpolated, size_t offset,
                 const GradientOptions& options, std::vector<GradientSection>& out) {
  const size_t m = values.size();
  if (m < 2) return;
  const Sums sums(values);
  const double spacing = options.sample_spacing;
  const auto per_cell = static_cast<size_t>(cell / options.sample_spacing);
  // Samples closer than the source's own values are interpolated between
  // them: their misfits count as many of the source's as they stand for.
  const double weight = options.source_spacing > spacing ? spacing / options.source_spacing : 1.0;
  const double var = options.sample_error * options.sample_error / weight;
  // A section costs what a misfit of about three times the error spread
  // over a few samples would: a change of gradient must explain more than
  // the noise.
  const double penalty = options.penalty_scale * 4.0;
  const auto min_len =
      std::max<size_t>(2, static_cast<size_t>(options.min_section / options.sample_spacing));
  std::vector<double> cost(m + 1, std::numeric_limits<double>::infinity());
  std::vector<size_t> from(m + 1, 0);
  cost[0] = 0;
  // cost[j]: the best split of samples 0 .. j-1, the last section ending at
  // sample j-1 and the next starting at j-1 (sections share their end
  // sample, so the profile stays joined).
  cost[1] = 0;
  for (size_t j = 2; j <= m; ++j) {
    const size_t b = j - 1;
    // A change point at b is allowed only on a cell and outside tunnels and
    // bridges (and at the last sample).
    if (b != m - 1 && (covered[b] || b % per_cell != 0)) continue;
    for (size_t i = 1; i + min_len <= j; i += per_cell) {
      const size_t a = i - 1;
      if (!std::isfinite(cost[i])) continue;
      const Sums::Fit f = sums.fit(a, b);
      // No section steeper than a railway climbs: such a slope is the
      // terrain beside the track (a cutting, an embankment, a viaduct the
      // data does not mark), not the track.
      if (std::abs(f.slope) * 1000.0 / spacing > options.steepest) continue;
      const double c = cost[i] + f.sse / var + penalty;
      if (c < cost[j]) cost[j] = c, from[j] = i;
    }
    if (!std::isfinite(cost[j]) && j == m) {  // shorter than a section: one alone
      cost[j] = sums.fit(0, b).sse / var, from[j] = 1;
    }
  }
  std::vector<std::pair<size_t, size_t>> cuts;
  for (size_t j = m; j > 1;) {
    const size_t i = from[j];
    cuts.push_back({i - 1, j - 1});
    j = i;
  }
  std::reverse(cuts.begin(), cuts.end());
  const std::vector<double> joined = joined_slopes(values, cuts);
  for (size_t c = 0; c < cuts.size(); ++c) {
    const auto [a, b] = cuts[c];
    const Sums::Fit f = sums.fit(a, b);
    GradientSection s;
    s.from = static_cast<int32_t>(std::lround(static_cast<double>(offset + a) * spacing));
    s.to = static_cast<int32_t>(std::lround(static_cast<double>(offset + b) * spacing));
    const double slope =
        std::abs(joined[c]) * 1000.0 / spacing <= options.steepest ? joined[c] : f.slope;
    s.fitted = slope * 1000.0 / spacing;
    s.per_mille = static_cast<int>(std::lround(s.fitted));
    // The slope's standard error: the elevations' errors are correlated
    // over a few hundred metres (a raster's are), so a section has about
    // one independent error per correlation length, and at least its two
    // ends; the misfit of the section counts where it is larger.
    const double dof = static_cast<double>(b - a + 1) - 2;
    const double residual = dof > 0 ? f.sse / dof : 0;
    const double spread = std::max(residual, var);
    const double length = static_cast<double>(b - a) * spacing;
    const double independent = std::max(2.0, length / options.error_correlation);
    s.confidence = length > 0 ? std::sqrt(12.0 * spread / independent) / length * 1000.0 : 0;
    bool all_interpolated = true;
    for (size_t k = a; k <= b; ++k) all_interpolated = all_interpolated && interpolated[k];
    s.interpolated = all_interpolated;
    out.push_back(s);
  }
}

}  // namespace

double elevation_scatter(const std::vector<ElevationSample>& samples,
                         const GradientOptions& options) {
  // Three of the source's values in a row, each its own error: on a
  // straight profile their second difference is the errors' alone, with six
  // times their variance; the median of its size keeps the change points
  // (a few among many) out.
  const auto stride = static_cast<size_t>(
      std::max(1L, std::lround(std::max(options.source_spacing, options.sample_spacing) /
                               options.sample_spacing)));
  std::vector<double> second;
  for (size_t i = stride; i + stride < samples.size(); ++i) {
    const ElevationSample &a = samples[i - stride], &b = samples[i], &c = samples[i + stride];
    if (a.covered || b.covered || c.covered || !a.elevation || !b.elevation || !c.elevation)
      continue;
    second.push_back(std::abs(*a.elevation - 2 * *b.elevation + *c.elevation));
  }
  if (second.empty()) return 0;
  std::nth_element(second.begin(), second.begin() + static_cast<long>(second.size() / 2),
                   second.end());
  // The median of |x| is 0.6745 of a normal error's standard deviation.
  return second[second.size() / 2] / 0.6745 / std::sqrt(6.0);
}

std::vector<GradientSection> fit_gradients(const std::vector<ElevationSample>& samples,
                                           const GradientOptions& given) {
  GradientOptions options = given;
  // The error from the data where none is given; never taken below a few
  // centimetres (the profile of a survey, or a synthetic one, is exact).
  if (options.sample_error <= 0)
    options.sample_error = std::max(0.05, elevation_scatter(samples, options));
  std::vector<GradientSection> out;
  const size_t n = samples.size();
  const auto per_cell = static_cast<size_t>(cell / options.sample_spacing);
  // The values: sampled where open, interpolated between the portals where
  // covered; nothing where the source has no elevation and no portal bounds it.
  std::vector<std::optional<double>> value(n);
  std::vector<bool> interpolated(n, false);
  for (size_t i = 0; i < n; ++i) {
    if (!samples[i].covered) value[i] = samples[i].elevation;
  }
  for (size_t i = 0; i < n;) {
    if (!samples[i].covered) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && samples[j].covered) ++j;
    // Portals: the open samples either side.
    if (i > 0 && j < n && value[i - 1] && value[j]) {
      for (size_t k = i; k < j; ++k) {
        const double f = static_cast<double>(k - (i - 1)) / static_cast<double>(j - (i - 1));
        value[k] = *value[i - 1] + f * (*value[j] - *value[i - 1]);
        interpolated[k] = true;
      }
    }
    i = j;
  }
  // A stretch with values begins and ends on a cell: the samples beyond
  // its last cell either end are left without.
  for (size_t i = 0; i < n;) {
    if (!value[i]) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && value[j]) ++j;
    const size_t first = (i + per_cell - 1) / per_cell * per_cell;
    const size_t last = (j - 1) / per_cell * per_cell;
    for (size_t k = i; k < j; ++k) {
      if (k < first || k > last || first >= last) value[k].reset();
    }
    i = j;
  }
  // Stretches with values, each fitted; between them, sections without.
  std::vector<bool> covered(n);
  for (size_t i = 0; i < n; ++i) covered[i] = samples[i].covered;
  size_t i = 0;
  while (i < n) {
    size_t j = i;
    while (j < n && value[j].has_value() == value[i].has_value()) ++j;
    if (value[i]) {
      std::vector<double> v;
      for (size_t k = i; k < j; ++k) v.push_back(*value[k]);
      fit_stretch(v,
                  {covered.begin() + static_cast<long>(i), covered.begin() + static_cast<long>(j)},
                  {interpolated.begin() + static_cast<long>(i),
                   interpolated.begin() + static_cast<long>(j)},
                  i, options, out);
    } else {
      // From the last sample with an elevation (a portal, where the
      // elevations stop inside a tunnel), as sections share their ends.
      GradientSection s;
      const auto at = [&](size_t k) {
        return static_cast<int32_t>(k / per_cell) * cell;  // the cell it lies in
      };
      s.from = at(i > 0 ? i - 1 : 0);
      s.to = at(j - 1);
      s.known = false;
      out.push_back(s);
    }
    i = j;
  }
  return out;
}
