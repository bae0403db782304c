#include "tools/import/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "model/formati.h"
#include "model/passi_piano.h"
#include "model/profilo.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double step = 5;  // metres between the resampled track points
// The chord over which the track's heading is taken, and the stretch over
// which the change of that heading gives the curvature.
constexpr double heading_chord = 200;
constexpr double curvature_span = 200;
// The shorter chord and span over which a bend's arc shows its own
// curvature (arcs of real lines are rarely shorter than 150 m).
constexpr double arc_chord = 50;
constexpr double arc_span = 100;
// Curvature above which the track bends, radians per metre (a radius of
// 16 km), and the least turn that makes a bend.
constexpr double bending = 6e-5;
constexpr double least_turn = 1.2 * pi / 180;
// Bends of one side closer than this are one bend (a compound curve).
constexpr double bend_gap = 120;
// The least part of a bend split in two.
constexpr double min_split = 150;
// A bend's plan path longer or shorter than the track's by more than this
// (metres) is worth a compound that matches it better.
constexpr double path_tolerance = 4;

// The same bytes from every build: the sine, cosine and arc tangent of the C
// libraries differ in their last bits, and a fit that rounds to whole metres
// and picks among candidates would carry such a difference to another
// written line now and then. The track in the plan's frame, each bend's turn
// and each candidate's slide are therefore taken on a grid far finer than
// the fit needs (a micrometre, a nanoradian), and the classes' turns per
// metre come from a series of plain arithmetic.
double on_grid(double x, double grid) { return std::round(x / grid) * grid; }

// The turn per metre of a class's step, atan(c): c - c^3/3 + c^5/5 - c^7/7,
// exact to the last bit for the classes' c (at most 0.003).
double turn_per_metre(int cls) {
  const double c = formati::classi_curva[static_cast<size_t>(cls - 1)].c, c2 = c * c;
  return c * (1 - c2 * (1.0 / 3 - c2 * (1.0 / 5 - c2 / 7)));
}

struct Vec {
  double x = 0, y = 0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double norm(Vec a) { return std::sqrt(dot(a, a)); }

// The track resampled every step metres along its polyline.
std::vector<Vec> resample(const std::vector<PlanePoint>& track) {
  std::vector<Vec> out;
  double along = 0, next = 0;
  for (size_t i = 1; i < track.size(); ++i) {
    const Vec a{track[i - 1].x, track[i - 1].y}, b{track[i].x, track[i].y};
    const double len = norm(b - a);
    while (next <= along + len) {
      const double f = len > 0 ? (next - along) / len : 0;
      out.push_back(a + f * (b - a));
      next += step;
    }
    along += len;
  }
  const Vec last{track.back().x, track.back().y};
  if (out.empty() || norm(last - out.back()) > 1e-9) out.push_back(last);
  return out;
}

// The track smoothed by a moving average over smoothing metres, then
// resampled: the noise of the points would otherwise zigzag, lengthening
// the track and shaking its heading. (On a curve of radius R the average
// moves the track inwards by about w^2 / 6R, w the half window: a few
// centimetres.)
constexpr double smoothing = 40;
std::vector<Vec> smooth(const std::vector<Vec>& g) {
  const long n = static_cast<long>(g.size());
  const long half = std::lround(smoothing / step);
  std::vector<Vec> sums(g.size() + 1);
  for (size_t i = 0; i < g.size(); ++i) sums[i + 1] = sums[i] + g[i];
  std::vector<PlanePoint> out;
  out.reserve(g.size());
  for (long i = 0; i < n; ++i) {
    const long w = std::min({half, i, n - 1 - i});
    const Vec sum = sums[static_cast<size_t>(i + w + 1)] - sums[static_cast<size_t>(i - w)];
    const Vec mean = (1.0 / static_cast<double>(2 * w + 1)) * sum;
    out.push_back({mean.x, mean.y});
  }
  return resample(out);
}

// The smoothed heading (counter-clockwise from +x), unwrapped, at each point.
std::vector<double> headings(const std::vector<Vec>& g) {
  const long n = static_cast<long>(g.size());
  const long half = std::lround(heading_chord / 2 / step);
  std::vector<double> h(g.size());
  double last = 0;
  for (long i = 0; i < n; ++i) {
    long a = std::max(0L, i - half), b = std::min(n - 1, i + half);
    if (b - a < 2 * half) {  // near the ends: the full chord, shifted inwards
      if (a == 0) b = std::min(n - 1, 2 * half);
      if (b == n - 1) a = std::max(0L, n - 1 - 2 * half);
    }
    const Vec d = g[static_cast<size_t>(b)] - g[static_cast<size_t>(a)];
    double t = std::atan2(d.y, d.x);
    if (i > 0) {
      while (t - last > pi) t -= 2 * pi;
      while (t - last < -pi) t += 2 * pi;
    }
    h[static_cast<size_t>(i)] = last = t;
  }
  return h;
}

struct Bend {
  size_t a, b;  // resampled indices
};

std::vector<Bend> find_bends(const std::vector<double>& h) {
  const long n = static_cast<long>(h.size());
  const long d = std::lround(curvature_span / 2 / step);
  std::vector<int> side(h.size(), 0);
  for (long i = 0; i < n; ++i) {
    const long a = std::max(0L, i - d), b = std::min(n - 1, i + d);
    if (b == a) continue;
    const double k = (h[static_cast<size_t>(b)] - h[static_cast<size_t>(a)]) / ((b - a) * step);
    side[static_cast<size_t>(i)] = k > bending ? 1 : (k < -bending ? -1 : 0);
  }
  std::vector<Bend> bends;
  std::vector<int> sides;
  for (size_t i = 0; i < side.size();) {
    if (side[i] == 0) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j + 1 < side.size() && side[j + 1] == side[i]) ++j;
    const long gap_steps = std::lround(bend_gap / step);
    if (!bends.empty() && sides.back() == side[i] &&
        static_cast<long>(i) - static_cast<long>(bends.back().b) <= gap_steps) {
      bends.back().b = j;
    } else {
      bends.push_back({i, j});
      sides.push_back(side[i]);
    }
    i = j + 1;
  }
  std::vector<Bend> kept;
  for (const Bend& bend : bends) {
    const size_t a = bend.a > 0 ? bend.a - 1 : 0;
    const size_t b = std::min(h.size() - 1, bend.b + 1);
    if (std::abs(h[b] - h[a]) >= least_turn) kept.push_back({a, b});
  }
  return kept;
}

// The curvature at each point as the bend's arc shows it (radians per
// metre, left positive): the change of the heading over arc_chord between
// two chords arc_span apart, centred on the point (shifted inwards at the
// ends). It smooths over about arc_chord + arc_span, less than the bends'
// finding does, so that it keeps the dip between two curves and the width
// of an arc.
std::vector<double> arc_curvatures(const std::vector<Vec>& g) {
  const long n = static_cast<long>(g.size());
  const long c = std::lround(arc_chord / step), d = std::lround(arc_span / step);
  std::vector<double> k(g.size(), 0);
  if (n <= c + d) return k;
  for (long i = 0; i < n; ++i) {
    const long a = std::clamp(i - (c + d) / 2, 0L, n - 1 - c - d);
    const Vec u = g[static_cast<size_t>(a + c)] - g[static_cast<size_t>(a)];
    const Vec v = g[static_cast<size_t>(a + d + c)] - g[static_cast<size_t>(a + d)];
    k[static_cast<size_t>(i)] = std::atan2(cross(u, v), dot(u, v)) / arc_span;
  }
  return k;
}

// A bend whose arc curvature falls, between two stretches where it bends,
// below dip_share of the lesser of them holds two curves of one side (with a
// short straight or a much flatter arc between): it is split there, each
// part bending over least_part on its side of the dip and turning at least
// twice least_turn.
constexpr double dip_share = 0.45;
// The least fall of the curvature into a dip, radians per metre: three
// times the noise of the curvature on the straights (the points' own noise
// shakes it), and no less than this.
constexpr double least_dip = 1.5e-4;
constexpr double least_part = 60;  // metres on either side of a split
void split_at_dips(const Bend& bend, const std::vector<double>& k, double least_dip,
                   std::vector<Bend>& out) {
  const size_t margin = static_cast<size_t>(least_part / step);
  if (bend.b - bend.a < 2 * margin) {
    out.push_back(bend);
    return;
  }
  double total = 0;
  for (size_t i = bend.a; i <= bend.b; ++i) total += k[i];
  const double side = total >= 0 ? 1 : -1;
  // The dip lies between the first and the last point where the track
  // bends beyond the noise (the bend's ends are straight track).
  size_t first = bend.a, last = bend.b;
  while (first < bend.b && side * k[first] < least_dip) ++first;
  while (last > first && side * k[last] < least_dip) --last;
  first += margin;
  last = last > margin ? last - margin : 0;
  if (first >= last) {
    out.push_back(bend);
    return;
  }
  size_t cut = first;
  for (size_t i = first; i <= last; ++i)
    if (side * k[i] < side * k[cut]) cut = i;
  double peak_before = 0, peak_after = 0, turn_before = 0, turn_after = 0;
  for (size_t i = bend.a; i <= bend.b; ++i) {
    double& peak = i <= cut ? peak_before : peak_after;
    peak = std::max(peak, side * k[i]);
    (i <= cut ? turn_before : turn_after) += side * k[i] * step;
  }
  // How sharply each side bends: the mean of its curvature where it bends
  // at least half as sharply as at its sharpest (its arc; the peak alone is
  // the noise's as much as the arc's).
  auto arc_mean = [&](size_t from, size_t to, double peak) {
    double sum = 0;
    int count = 0;
    for (size_t i = from; i <= to; ++i)
      if (side * k[i] >= peak / 2) sum += side * k[i], ++count;
    return count > 0 ? sum / count : 0.0;
  };
  const double lesser =
      std::min(arc_mean(bend.a, cut, peak_before), arc_mean(cut, bend.b, peak_after));
  if (side * k[cut] < dip_share * lesser && side * k[cut] < least_dip && lesser > 1.0 * least_dip &&
      lesser - side * k[cut] > least_dip && turn_before >= least_turn && turn_after >= least_turn) {
    split_at_dips({bend.a, cut}, k, least_dip, out);
    split_at_dips({cut, bend.b}, k, least_dip, out);
  } else {
    out.push_back(bend);
  }
}

// Whether a bend's arc curvature falls, between two stretches where it
// bends, below dip_share of the lesser of their peaks and by more than
// its noise (noise): two arcs of one side, with a short straight or a
// flatter arc between, however short.
bool dips_between_arcs(const Bend& bend, const std::vector<double>& k, double noise) {
  double total = 0;
  for (size_t i = bend.a; i <= bend.b; ++i) total += k[i];
  const double side = total >= 0 ? 1 : -1;
  size_t sharpest = bend.a;
  for (size_t i = bend.a; i <= bend.b; ++i)
    if (side * k[i] > side * k[sharpest]) sharpest = i;
  // The deepest dip towards either side of the sharpest point, and the
  // peak beyond it.
  for (const int dir : {-1, 1}) {
    double low = side * k[sharpest], peak = 0, deepest = 0;
    for (size_t i = sharpest; i >= bend.a && i <= bend.b; i += static_cast<size_t>(dir)) {
      const double v = side * k[i];
      if (v < low) low = v, peak = 0;
      peak = std::max(peak, v);
      if (peak - low > noise && low < dip_share * peak) deepest = std::max(deepest, peak - low);
      if (i == 0) break;
    }
    if (deepest > 0) return true;
  }
  return false;
}

// The plan as it is laid: its last point, its last step, its next index.
struct PlanState {
  Vec at;
  Vec step;
  int32_t next = 2;  // the index of the point after "at"
};

// One arc of a candidate: class, metres, side. Class 0 is straight track
// between two arcs (no curve line is written for it).
struct Arc {
  int cls;
  int32_t length;
};

// Lays arcs from a state (c signed: > 0 to the right) point by point with
// the plan's step formula, handing every point to visit.
template <class Visit>
PlanState lay(PlanState s, const std::vector<Arc>& arcs, bool left, Visit&& visit) {
  Vec prev = s.at - s.step;
  bool first = true;
  for (const Arc& arc : arcs) {
    // Arcs one after the other keep a straight metre between them: a curve
    // line that starts where the one before ends would run into it.
    if (!first) {
      const Vec next = s.at + (s.at - prev);
      prev = s.at;
      s.at = next;
      visit(s.at);
      ++s.next;
    }
    first = false;
    const double rate = arc.cls > 0 ? class_rate(arc.cls) : 0.0;
    const double c = left ? -rate : rate;
    for (int32_t k = 0; k < arc.length; ++k) {
      const double dx = s.at.x - prev.x, dy = s.at.y - prev.y;
      const Vec next{s.at.x + (dx + c * dy), s.at.y + (dy - c * dx)};
      prev = s.at;
      s.at = next;
      s.step = next - prev;
      visit(s.at);
      ++s.next;
    }
  }
  return s;
}

// How far along the track, metres, the foot of a point on its segment j
// lies (the track is resampled every step metres).
double along_on(const std::vector<Vec>& g, Vec p, size_t j) {
  const Vec a = g[j], b = g[j + 1], ab = b - a;
  const double len2 = dot(ab, ab);
  const double t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  return static_cast<double>(j) * step + t * std::sqrt(len2);
}

// The distance from a point to the track near index hint, moving hint
// forwards while the track comes nearer.
double distance_to(const std::vector<Vec>& g, Vec p, size_t& hint) {
  auto segment = [&](size_t j) {
    const Vec a = g[j], b = g[j + 1];
    const Vec ab = b - a;
    const double len2 = dot(ab, ab);
    double t = len2 > 0 ? dot(p - a, ab) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return norm(p - (a + t * ab));
  };
  if (g.size() < 2) return norm(p - g[0]);
  hint = std::min(hint, g.size() - 2);
  double best = segment(hint);
  // Look back a little, then forwards as long as it helps (with a margin,
  // for noise).
  size_t from = hint >= 8 ? hint - 8 : 0;
  size_t best_j = hint;
  for (size_t j = from; j < hint; ++j) {
    const double d = segment(j);
    if (d < best) best = d, best_j = j;
  }
  int worse = 0;
  for (size_t j = hint + 1; j + 1 < g.size() && worse < 12; ++j) {
    const double d = segment(j);
    if (d < best) {
      best = d;
      best_j = j;
      worse = 0;
    } else {
      ++worse;
    }
  }
  hint = best_j;
  return best;
}

// The line of the track after a bend: fitted by least squares to the
// track from index a over up to length metres, or the smoothed heading at a
// when that stretch is short.
struct Line {
  Vec at;
  Vec dir;
};
Line line_after(const std::vector<Vec>& g, const std::vector<double>& h, size_t a, size_t b) {
  if (b <= a + 20 / step) return {g[a], {std::cos(h[a]), std::sin(h[a])}};
  Vec mean;
  for (size_t i = a; i <= b; ++i) mean = mean + g[i];
  mean = (1.0 / static_cast<double>(b - a + 1)) * mean;
  double sxx = 0, sxy = 0, syy = 0;
  for (size_t i = a; i <= b; ++i) {
    const Vec d = g[i] - mean;
    sxx += d.x * d.x;
    sxy += d.x * d.y;
    syy += d.y * d.y;
  }
  const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
  Vec dir{std::cos(angle), std::sin(angle)};
  if (dot(dir, g[b] - g[a]) < 0) dir = -1.0 * dir;
  return {mean, dir};
}

double heading_of(Vec v) { return std::atan2(v.y, v.x); }

// The core of a bend's arc and the least length over which a circle is
// fitted to it.
constexpr double core_share = 0.75;
constexpr double least_core = 120;

// The radius of the circle fitted to the track points a to b by least
// squares of x^2 + y^2 + D x + E y + F (about their mean, for the
// conditioning); 0 where they lie on a line.
double circle_radius(const std::vector<Vec>& g, size_t a, size_t b) {
  Vec mean;
  for (size_t i = a; i <= b; ++i) mean = mean + g[i];
  mean = (1.0 / static_cast<double>(b - a + 1)) * mean;
  double m[3][4] = {};
  for (size_t i = a; i <= b; ++i) {
    const Vec d = g[i] - mean;
    const double row[3] = {d.x, d.y, 1};
    const double rhs = -(d.x * d.x + d.y * d.y);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m[r][c] += row[r] * row[c];
      m[r][3] += row[r] * rhs;
    }
  }
  for (int col = 0; col < 3; ++col) {  // Gauss-Jordan elimination
    if (std::abs(m[col][col]) < 1e-12) return 0;
    for (int r = 0; r < 3; ++r) {
      if (r == col) continue;
      const double f = m[r][col] / m[col][col];
      for (int c = col; c < 4; ++c) m[r][c] -= f * m[col][c];
    }
  }
  const double d = m[0][3] / m[0][0], e = m[1][3] / m[1][1], f = m[2][3] / m[2][2];
  const double r2 = (d * d + e * e) / 4 - f;
  return r2 > 0 ? std::sqrt(r2) : 0;
}

// The width of a bend's curvature at half its height before the smoothing
// of the track and the chords widened it. The curvature the chords show is
// the track's convolved with three boxes: the track's smoothing, the chord
// (its heading is the mean of the track's over it) and the span between the
// two chords. A bend wider than all three keeps its width; one narrower
// shows about the width of the boxes themselves, and its radius read from
// that width (the turn over it) would be too large by as much. The width
// is taken as that of an arc of constant curvature (a box) that the boxes
// widen to the width measured, found by bisection; never less than half of
// it, where the noise has made the measured width narrower than the boxes
// alone would give.
double box_width_at_half(double a, double chord, double span) {
  // On a grid of a metre: the box of width a convolved with the three
  // boxes, by running sums.
  const double boxes[] = {2 * smoothing + step, chord, span};
  std::vector<double> f(static_cast<size_t>(std::lround(a)) + 1, 1.0);
  for (double box : boxes) {
    const auto w = static_cast<size_t>(std::max(1L, std::lround(box)));
    std::vector<double> out(f.size() + w - 1, 0.0);
    double sum = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      if (i < f.size()) sum += f[i];
      if (i >= w && i - w < f.size()) sum -= f[i - w];
      out[i] = sum;
    }
    f = std::move(out);
  }
  const double half = 0.5 * *std::max_element(f.begin(), f.end());
  size_t first = 0, last = f.size() - 1;
  while (f[first] < half) ++first;
  while (f[last] < half) --last;
  return static_cast<double>(last - first + 1);
}
double unsmoothed_width(double measured, double chord, double span) {
  double lo = measured / 2, hi = measured;
  if (box_width_at_half(lo, chord, span) >= measured) return lo;
  if (box_width_at_half(hi, chord, span) <= measured) return hi;
  for (int i = 0; i < 30 && hi - lo > 0.5; ++i) {
    const double mid = (lo + hi) / 2;
    (box_width_at_half(mid, chord, span) < measured ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// The heading at which the track sets off. Every later heading is the plan's
// heading plus a turn, so an error here tilts the whole first straight: on a
// straight start it is the heading of the line fitted to that straight (up
// to 600 m); where the track starts in a curve, or after less than 100 m of
// straight, the heading at its first point of a parabola fitted to its
// first few hundred metres (a chord's heading would be off by half the
// chord's turn, and a short fit shakes with the noise of the points).
double start_heading(const std::vector<Vec>& g) {
  const std::vector<double> h = headings(g);
  const std::vector<Bend> bends = find_bends(h);
  const size_t straight = bends.empty() ? g.size() - 1 : bends.front().a;
  if (static_cast<double>(straight) * step >= 100) {
    const auto end = std::min(straight, static_cast<size_t>(600 / step));
    return heading_of(line_after(g, {}, 0, end).dir);
  }
  // Over up to 400 m, as long as the track turns by less than 20 degrees
  // (beyond, a parabola no longer follows an arc), and at least 100 m.
  size_t end = std::min(g.size() - 1, static_cast<size_t>(100 / step));
  while (end + 1 < g.size() && static_cast<double>(end + 1) * step <= 400 &&
         std::abs(h[end + 1] - h[0]) < 20 * pi / 180)
    ++end;
  if (end < 2) return heading_of(g[g.size() - 1] - g[0]);
  // In the frame of the chord: v = a + b u + c u^2 by least squares.
  const double chord = heading_of(g[end] - g[0]);
  const Vec along{std::cos(chord), std::sin(chord)}, across{-along.y, along.x};
  double m[3][4] = {};
  for (size_t i = 0; i <= end; ++i) {
    const Vec d = g[i] - g[0];
    const double u = dot(d, along), v = dot(d, across);
    const double row[3] = {1, u, u * u};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m[r][c] += row[r] * row[c];
      m[r][3] += row[r] * v;
    }
  }
  for (int col = 0; col < 3; ++col) {  // Gauss-Jordan elimination
    for (int r = 0; r < 3; ++r) {
      if (r == col || m[col][col] == 0) continue;
      const double f = m[r][col] / m[col][col];
      for (int c = col; c < 4; ++c) m[r][c] -= f * m[col][c];
    }
  }
  const double b = m[1][1] != 0 ? m[1][3] / m[1][1] : 0;
  return chord + std::atan(b);
}

}  // namespace

double circle_radius(const std::vector<PlanePoint>& points) {
  if (points.size() < 3) return 0;
  std::vector<Vec> g;
  g.reserve(points.size());
  for (const PlanePoint& p : points) g.push_back({p.x, p.y});
  return circle_radius(g, 0, g.size() - 1);
}

double class_rate(int cls) { return formati::classi_curva[static_cast<size_t>(cls - 1)].c; }

int nearest_class(double radius) {
  int best = 1;
  double best_error = std::numeric_limits<double>::infinity();
  for (int cls = 1; cls <= 6; ++cls) {
    const double error = std::abs(1 / class_rate(cls) - radius);
    if (error < best_error) best_error = error, best = cls;
  }
  return best;
}

std::vector<PlanePoint> rebuild_plan(const std::vector<CurveLine>& curves, int32_t last) {
  Profilo plan;
  plan.crea(last);
  plan.avvia();
  for (const CurveLine& curve : curves) {
    if (curve.position >= plan.prossimo())
      plan.estendi(std::min(curve.position, last), PassoDritto{});
    const double c = curve.left ? -class_rate(curve.cls) : class_rate(curve.cls);
    const int32_t end = std::min(curve.position + curve.length, last);
    if (end >= plan.prossimo()) plan.estendi(end, PassoCurvo{c});
  }
  if (last >= plan.prossimo()) plan.estendi(last, PassoDritto{});
  std::vector<PlanePoint> points(static_cast<size_t>(last) + 1);
  percorri_piano(plan, [&](size_t k, double x, double y) {
    if (k < points.size()) points[k] = {x, y};
  });
  return points;
}

PlanFit fit_plan(const std::vector<PlanePoint>& input, const FitOptions& options) {
  PlanFit fit;
  std::vector<Vec> g = smooth(resample(input));
  // Into the plan's frame: the start at the origin, heading +y as the track
  // sets off.
  {
    const Vec origin = g[0];
    const double turn = pi / 2 - start_heading(g);
    const double cs = std::cos(turn), sn = std::sin(turn);
    fit.frame_turn = turn;
    fit.frame_origin = {origin.x, origin.y};
    for (Vec& p : g) {
      const Vec d = p - origin;
      p = {on_grid(cs * d.x - sn * d.y, 1e-6), on_grid(sn * d.x + cs * d.y, 1e-6)};
    }
  }
  const std::vector<double> h = headings(g);
  const std::vector<double> arc_k = arc_curvatures(g);
  const std::vector<Bend> coarse = find_bends(h);
  double dip = least_dip;
  {
    // The noise of the curvature: its spread on the straights, robustly
    // (the median of its size, scaled to a normal spread).
    std::vector<double> on_straights;
    size_t next = 0;
    for (size_t i = 0; i < arc_k.size(); ++i) {
      while (next < coarse.size() && coarse[next].b < i) ++next;
      if (next < coarse.size() && coarse[next].a <= i) continue;
      on_straights.push_back(std::abs(arc_k[i]));
    }
    if (!on_straights.empty()) {
      auto middle = on_straights.begin() + static_cast<long>(on_straights.size() / 2);
      std::nth_element(on_straights.begin(), middle, on_straights.end());
      dip = std::max(dip, 3 * 1.4826 * *middle);
    }
  }
  std::vector<Bend> bends;
  for (const Bend& bend : coarse) split_at_dips(bend, arc_k, dip, bends);
  PlanState plan{{0, 1}, {0, 1}, 2};
  size_t plan_hint = 0;  // the track point nearest the plan's last point
  for (size_t bi = 0; bi < bends.size(); ++bi) {
    const Bend bend = bends[bi];
    const size_t straight_end = bi + 1 < bends.size() ? bends[bi + 1].a : g.size() - 1;
    const size_t line_end = std::min(straight_end, bend.b + static_cast<size_t>(600 / step));
    const Line out = line_after(g, h, bend.b, line_end);
    const double out_heading = heading_of(out.dir);
    double turn = out_heading - heading_of(plan.step);
    while (turn > pi) turn -= 2 * pi;
    while (turn < -pi) turn += 2 * pi;
    turn = on_grid(turn, 1e-9);
    const bool left = turn > 0;
    const double need = std::abs(turn);
    const double sigma = norm(plan.step);
    const double bend_length = static_cast<double>(bend.b - bend.a) * step;
    // The straight after the bend is checked over 200 m, or up to the next
    // bend when that comes sooner (it runs off the straight).
    const int after_points = static_cast<int>(
        std::clamp(static_cast<double>(straight_end - bend.b) * step, 30.0, 200.0) / 5);
    // The nominal start: where the straight of the plan passes the bend's
    // beginning.
    const double t = dot(g[bend.a] - plan.at, plan.step) / (sigma * sigma);
    const int32_t nominal = plan.next - 1 + static_cast<int32_t>(std::lround(t));

    struct Candidate {
      std::vector<Arc> arcs;
      int32_t start = 0;
      double deviation = std::numeric_limits<double>::infinity();
      // How much longer the plan's path is than the track's, from the
      // plan's last point to the end of the straight checked after the
      // arcs, metres on the ground.
      double longer = 0;
    };
    const double start_along = along_on(g, plan.at, std::min(plan_hint, g.size() - 2));
    auto evaluate = [&](std::vector<Arc> arcs) {
      Candidate cand;
      cand.arcs = std::move(arcs);
      int32_t total = 0;
      for (const Arc& a : cand.arcs) total += a.length;
      if (total <= 0 || total > 2.5 * bend_length + 300) return cand;
      // The arcs laid from the plan's last point, then slid along the
      // straight so that they end on the line after the bend.
      const PlanState rel = lay({{0, 0}, plan.step, 0}, cand.arcs, left, [](Vec) {});
      const double across = cross(plan.step, out.dir);
      double shift = static_cast<double>(nominal - (plan.next - 1));
      if (std::abs(across) > 1e-9) {
        shift = on_grid(-cross(plan.at + rel.at - out.at, out.dir) / across, 1e-6);
      }
      const double window = bend_length + 200;
      shift = std::clamp(shift, static_cast<double>(nominal - (plan.next - 1)) - window,
                         static_cast<double>(nominal - (plan.next - 1)) + window);
      int32_t k0 = plan.next - 1 + static_cast<int32_t>(std::lround(shift));
      k0 = std::max(k0, plan.next);
      k0 = std::max<int32_t>(k0, 1);
      cand.start = k0;
      // The largest distance from the track: the straight up to the arcs,
      // the arcs, and 200 m of the straight after them.
      size_t hint = plan_hint;
      double worst = 0;
      PlanState s{plan.at + static_cast<double>(k0 - (plan.next - 1)) * plan.step, plan.step,
                  k0 + 1};
      for (int32_t k = plan.next - 1; k <= k0; k += 5) {
        worst = std::max(
            worst,
            distance_to(g, plan.at + static_cast<double>(k - (plan.next - 1)) * plan.step, hint));
      }
      double ground = static_cast<double>(k0 - (plan.next - 1)) * sigma;
      Vec last = s.at;
      s = lay(s, cand.arcs, left, [&](Vec p) {
        worst = std::max(worst, distance_to(g, p, hint));
        ground += norm(p - last);
        last = p;
      });
      for (int k = 1; k <= after_points; ++k) {
        worst = std::max(worst, distance_to(g, s.at + static_cast<double>(5 * k) * s.step, hint));
      }
      ground += static_cast<double>(5 * after_points) * norm(s.step);
      const Vec end = s.at + static_cast<double>(5 * after_points) * s.step;
      cand.deviation = worst;
      cand.longer = on_grid(ground - (along_on(g, end, hint) - start_along), 1e-6);
      return cand;
    };
    auto per_metre = [](int cls) { return turn_per_metre(cls); };
    // The curvature of the bend's arc, between its transitions. The
    // track's heading is taken over short chords and its change over a
    // short span, which smooths less than the bend's own finding does; the
    // width of the bend where it bends half as sharply as at its sharpest
    // is then the length of the arc and half its two transitions, over
    // which the bend turns as an arc of its radius would (smoothing by a
    // span shorter than the arc keeps that width, and the width is steadier
    // under noise than the sharpest value itself).
    double arc_curvature = 0;
    {
      // The chords and their span grow with the bend, up to 150 m: the
      // longer they are, the less the points' noise shakes the curvature,
      // and an arc longer than them keeps its width.
      const long n = static_cast<long>(g.size());
      const long c = std::lround(std::clamp(bend_length / 4, arc_chord, 150.0) / step);
      const long d = std::lround(std::clamp(bend_length / 4, arc_span, 150.0) / step);
      std::vector<double> k;
      if (n > c + d) {
        for (size_t i = bend.a; i <= bend.b; ++i) {
          const long from = std::clamp(static_cast<long>(i) - (c + d) / 2, 0L, n - 1 - c - d);
          const Vec u = g[static_cast<size_t>(from + c)] - g[static_cast<size_t>(from)];
          const Vec v = g[static_cast<size_t>(from + d + c)] - g[static_cast<size_t>(from + d)];
          const double turned = std::atan2(cross(u, v), dot(u, v));
          k.push_back((left ? turned : -turned) / (static_cast<double>(d) * step));
        }
      }
      const double half = k.empty() ? 0 : 0.5 * *std::max_element(k.begin(), k.end());
      if (half > 0) {
        size_t first = 0, last = k.size() - 1;
        while (k[first] < half) ++first;
        while (k[last] < half) --last;
        auto crossing = [&](size_t below, size_t above) {  // where k passes half
          const double f = (half - k[below]) / (k[above] - k[below]);
          return static_cast<double>(below) +
                 f * (static_cast<double>(above) - static_cast<double>(below));
        };
        const double from = first > 0 ? crossing(first - 1, first) : 0.0;
        const double to =
            last + 1 < k.size() ? crossing(last + 1, last) : static_cast<double>(last);
        const double width = std::max(to - from, 1.0) * step;
        arc_curvature =
            need / (dip <= least_dip ? unsmoothed_width(width, static_cast<double>(c) * step,
                                                        static_cast<double>(d) * step)
                                     : width);
        // Where the arc is long enough to show its own bow, a circle fitted
        // to the track over its core (where it bends at least core_share as
        // sharply as at its sharpest) gives its radius more surely: the
        // width at half the curvature shakes with the noise on a long flat
        // arc.
        // The longest run of the core (a compound with a flatter middle has
        // two).
        size_t core_from = 0, core_to = 0;
        for (size_t i = 0, from = 0; i < k.size(); ++i) {
          if (k[i] < core_share * 2 * half) {
            from = i + 1;
          } else if (i - from > core_to - core_from) {
            core_from = from;
            core_to = i;
          }
        }
        if (static_cast<double>(core_to - core_from) * step >= least_core) {
          const double r = circle_radius(g, bend.a + core_from, bend.a + core_to);
          if (r > 0) arc_curvature = 1 / r;
        }
      }
    }
    // Transitions make the bend as a whole flatter than its arc, and an arc
    // of a flatter class follows it about as closely as one of the arc's own
    // class: among the single arcs that keep nearly as close as the closest,
    // the arc's own class is taken, and a compound's sharp line is of it.
    std::vector<Candidate> singles;
    Candidate best_single;
    for (int cls = 1; cls <= 6; ++cls) {
      const auto n = static_cast<int32_t>(std::lround(need / per_metre(cls)));
      Candidate cand = evaluate({{cls, n}});
      if (cand.deviation < best_single.deviation) best_single = cand;
      singles.push_back(cand);
    }
    const int own = arc_curvature > 0 ? nearest_class(1 / arc_curvature) : 0;
    if (own > 0 && std::isfinite(best_single.deviation)) {
      const Candidate& mine = singles[static_cast<size_t>(own - 1)];
      if (mine.deviation <= best_single.deviation + options.class_tolerance) best_single = mine;
    }
    // Two curves of one side close together, or a compound with a flatter
    // middle, make one bend whose arc is sharper than a single arc that
    // follows the whole bend: where the single arc of the arc's own class
    // is not taken, arcs of that class at both ends with a straight or a
    // flatter arc between are tried, and taken on the same terms.
    if (own > 0 && std::isfinite(best_single.deviation) && best_single.arcs.front().cls != own &&
        dip <= least_dip && dips_between_arcs(bend, arc_k, dip)) {
      Candidate pair;
      const double own_rate = per_metre(own);
      for (int mid = 0; mid < own; ++mid) {
        if (mid > 0 && mid < own - 3) continue;
        for (int32_t m = 20; m <= static_cast<int32_t>(bend_length / 2); m += 20) {
          const double mid_turn = mid > 0 ? m * per_metre(mid) : 0.0;
          if (mid_turn > 0.8 * need) break;
          for (double share : {0.35, 0.5, 0.65}) {
            const auto n1 = static_cast<int32_t>(std::lround(share * (need - mid_turn) / own_rate));
            const auto n3 =
                static_cast<int32_t>(std::lround((need - mid_turn - n1 * own_rate) / own_rate));
            if (n1 <= 0 || n3 <= 0) continue;
            Candidate cand = evaluate({{own, n1}, {mid, m}, {own, n3}});
            if (cand.deviation < pair.deviation) pair = cand;
          }
        }
      }
      if (pair.deviation <= best_single.deviation + options.class_tolerance) best_single = pair;
    }
    Candidate best = best_single;
    // The flat-sharp-flat compound whose flat lines take the share given of
    // the bend's turn, the sharp line the rest; none where a line would have
    // no metre.
    auto compound = [&](int flat, int sharp, double share) -> std::optional<Candidate> {
      const auto n1 = static_cast<int32_t>(std::lround(share * need / per_metre(flat)));
      const auto n2 =
          static_cast<int32_t>(std::lround((need - 2 * n1 * per_metre(flat)) / per_metre(sharp)));
      if (n1 <= 0 || n2 <= 0) return std::nullopt;
      const auto n3 = static_cast<int32_t>(
          std::lround((need - n1 * per_metre(flat) - n2 * per_metre(sharp)) / per_metre(flat)));
      if (n3 <= 0) return std::nullopt;
      return evaluate({{flat, n1}, {sharp, n2}, {flat, n3}});
    };
    // Flat-sharp-flat compounds whose sharp line is of one of the classes
    // asked for; three lines are worth it only where they keep clearly
    // closer.
    auto try_compounds = [&](int sharp_from, int sharp_to) {
      for (int sharp = std::max(sharp_from, 2); sharp <= std::min(sharp_to, 6); ++sharp) {
        for (int flat = std::max(1, sharp - 3); flat < sharp; ++flat) {
          for (double share : {0.1, 0.2, 0.3, 0.4}) {
            const std::optional<Candidate> cand = compound(flat, sharp, share);
            if (cand && cand->deviation + 2 < best.deviation) best = *cand;
          }
        }
      }
    };
    // The sharp line is the arc: of the arc's own class; only where none of
    // those keeps within the bound of a split, any.
    if (best.deviation > options.single_arc_bound)
      try_compounds(own > 0 ? own : 2, own > 0 ? own : 6);
    // An arc between two classes is followed by a compound whose sharp line
    // is of the next sharper class, before any other.
    if (best.deviation > options.split_bound && own > 0) try_compounds(own + 1, own + 1);
    if (best.deviation > options.split_bound) {
      for (const Candidate& single : singles)
        if (single.deviation < best.deviation) best = single;
      try_compounds(2, 6);
    }
    // A bend that no arcs follow closely, long enough, whose curvature dips
    // holds more than one curve (curves of one side with a short straight
    // between, or a long compound): split it where it bends least, and fit
    // the two parts in turn.
    if (best.deviation > options.split_bound &&
        bend.b - bend.a > static_cast<size_t>(2 * min_split / step)) {
      const size_t margin = static_cast<size_t>(min_split / step);
      const double side = left ? 1 : -1;
      double sharpest = 0;
      for (size_t i = bend.a; i <= bend.b; ++i) sharpest = std::max(sharpest, side * arc_k[i]);
      // Between the first and the last point where the track bends beyond
      // the noise, or half as sharply as at its sharpest where the noise is
      // greater.
      const double bending_beyond = std::min(dip, sharpest / 2);
      size_t first = bend.a, last = bend.b;
      while (first < bend.b && side * arc_k[first] < bending_beyond) ++first;
      while (last > first && side * arc_k[last] < bending_beyond) --last;
      first = std::max(first + margin / 2, bend.a + margin);
      last = std::min(last > margin / 2 ? last - margin / 2 : 0, bend.b - margin);
      size_t cut = first;
      for (size_t i = first; i <= last; ++i) {
        if (side * arc_k[i] < side * arc_k[cut]) cut = i;
      }
      if (first <= last && side * arc_k[cut] < 0.6 * sharpest &&
          (sharpest > 2 * dip || best.deviation > 25)) {
        const Bend second{cut, bend.b};
        bends[bi].b = cut;
        bends.insert(bends.begin() + static_cast<long>(bi) + 1, second);
        --bi;
        continue;
      }
    }
    if (!std::isfinite(best.deviation)) continue;
    // The plan's path over a bend is that of its arcs between the same
    // straights, and an arc of a class's radius is longer or shorter than
    // the real curve (most on a sharp curve of many degrees: 26 m over the
    // 96 degrees of a curve of about 380 m written at 333 m). Where that
    // is more than path_tolerance, the flat-sharp-flat compounds whose
    // sharp line is of the bend's class are tried, and the one whose path
    // is nearest the track's taken if it keeps within class_tolerance of
    // the candidate's distance and halves the difference.
    {
      auto class_of = [&](const Candidate& cand) {
        int cls = 0;
        double most = 0;
        for (const Arc& arc : cand.arcs) {
          if (arc.cls > 0 && arc.length * per_metre(arc.cls) > most) {
            most = arc.length * per_metre(arc.cls);
            cls = arc.cls;
          }
        }
        return cls;
      };
      const int sharp = class_of(best);
      if (std::abs(best.longer) > path_tolerance && sharp > 1) {
        Candidate nearest = best;
        for (int flat = std::max(1, sharp - 3); flat < sharp; ++flat) {
          // The flat lines' share of the turn, finer than above: the path
          // changes by metres from one to the next.
          for (int percent = 4; percent <= 44; percent += 2) {
            const std::optional<Candidate> cand = compound(flat, sharp, percent / 100.0);
            if (cand && cand->deviation <= best.deviation + options.class_tolerance &&
                std::abs(cand->longer) < std::abs(nearest.longer))
              nearest = *cand;
          }
        }
        if (std::abs(nearest.longer) <= std::abs(best.longer) / 2) best = nearest;
      }
    }
    if (best.deviation > options.split_bound &&
        need / std::max(bend_length, step) > class_rate(6)) {
      fit.sharp_bends.push_back(static_cast<double>(bend.a) * step);
    }
    FittedBend fitted;
    fitted.from_s = static_cast<double>(bend.a) * step;
    fitted.to_s = static_cast<double>(bend.b) * step;
    fitted.turn = h[bend.b] - h[bend.a];
    fitted.radius = std::abs(fitted.turn) > 0
                        ? std::max(bend_length - heading_chord, step) / std::abs(fitted.turn)
                        : 0;
    fitted.arc_radius = arc_curvature > 0 ? 1 / arc_curvature : 0;
    fitted.first_line = fit.curves.size();
    int32_t at = best.start;
    // The bend's class is its arc's: the line's that turns it most (a
    // flat-sharp-flat compound writes the transitions as the flat lines; one
    // that follows an arc between two classes turns it mostly with the
    // nearer one).
    double most = 0;
    for (const Arc& arc : best.arcs) {
      if (arc.cls > 0) {
        fit.curves.push_back({at, arc.length, arc.cls, left});
        if (arc.length * per_metre(arc.cls) > most) {
          most = arc.length * per_metre(arc.cls);
          fitted.cls = arc.cls;
        }
      }
      at += arc.length + 1;
    }
    fitted.lines = fit.curves.size() - fitted.first_line;
    fitted.written_radius = 1 / class_rate(fitted.cls);
    fit.bends.push_back(fitted);
    // Lay the plan up to the end of the arcs.
    PlanState s{plan.at + static_cast<double>(best.start - (plan.next - 1)) * plan.step, plan.step,
                best.start + 1};
    plan = lay(s, best.arcs, left, [](Vec) {});
    {
      // The hint at the plan's new end: walk the straight and the arcs.
      size_t hint = plan_hint;
      distance_to(g, s.at, hint);
      distance_to(g, plan.at, hint);
      plan_hint = hint;
    }
  }
  // The end: where the last straight passes the track's end.
  {
    const double sigma = norm(plan.step);
    const double t = dot(g.back() - plan.at, plan.step) / (sigma * sigma);
    fit.end_position = std::max<int32_t>(plan.next - 1 + static_cast<int32_t>(std::lround(t)), 2);
  }

  // Measure on the core's own plan: where it passes each track point, and
  // how far it strays.
  const std::vector<PlanePoint> points = rebuild_plan(fit.curves, fit.end_position);
  fit.track.reserve(g.size());
  for (const Vec& p : g) fit.track.push_back({p.x, p.y});
  fit.track_step = step;
  fit.position_of.resize(g.size());
  size_t k = 0;
  for (size_t i = 0; i < g.size(); ++i) {
    // The plan point nearest, walking on; then the fraction to the next.
    auto d2 = [&](size_t j) {
      const Vec q{points[j].x, points[j].y};
      return dot(q - g[i], q - g[i]);
    };
    int worse = 0;
    for (size_t j = k + 1; j < points.size() && worse < 30; ++j) {
      if (d2(j) < d2(k)) {
        k = j;
        worse = 0;
      } else {
        ++worse;
      }
    }
    double pos = static_cast<double>(k);
    if (k + 1 < points.size()) {
      const Vec a{points[k].x, points[k].y}, b{points[k + 1].x, points[k + 1].y};
      const double f = dot(g[i] - a, b - a) / std::max(dot(b - a, b - a), 1e-12);
      if (f > 0) pos += std::min(f, 1.0);
    }
    if (k > 0 && pos == static_cast<double>(k)) {
      const Vec a{points[k].x, points[k].y}, b{points[k - 1].x, points[k - 1].y};
      const double f = dot(g[i] - a, b - a) / std::max(dot(b - a, b - a), 1e-12);
      if (f > 0) pos -= std::min(f, 1.0);
    }
    fit.position_of[i] = pos;
  }
  size_t hint = 0;
  for (size_t j = 2; j < points.size(); ++j) {
    const double d = distance_to(g, {points[j].x, points[j].y}, hint);
    if (d > fit.max_deviation) {
      fit.max_deviation = d;
      fit.max_deviation_s = static_cast<double>(hint) * step;
    }
  }
  return fit;
}
