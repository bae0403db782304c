#include "tools/import/chainage_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The description's chainages: multiples of 50 from 0 to 2,000,000 m.
constexpr double step = 50;
constexpr double highest = 2000000;

// A pair of milestones whose km differ from the plan's own length between
// them (its ground metres: its stretch allowed for) by more than this is a
// jump of the count: the plan's length strays from the track's by a few
// metres a kilometre (its arcs are of the classes' radii), and a jump of
// less than half a step of 50 m is set right by none.
constexpr double jump_metres = 30;
constexpr double jump_share = 0.01;

// A second or third definition is taken where it lowers the sum of squared
// differences at the milestones by more than a milestone 25 m off (half a
// step) would add.
constexpr double split_gain = 25.0 * 25.0;

// Sums of u = km - d p over runs of milestones, for d rising and falling.
struct Sums {
  std::vector<double> u[2], uu[2];  // [d > 0], prefix sums
  explicit Sums(const std::vector<Milestone>& ms) {
    for (int k = 0; k < 2; ++k) {
      u[k].assign(ms.size() + 1, 0);
      uu[k].assign(ms.size() + 1, 0);
      const double d = k == 1 ? 1 : -1;
      for (size_t i = 0; i < ms.size(); ++i) {
        const double v = ms[i].km * 1000 - d * ms[i].plan_position;
        u[k][i + 1] = u[k][i] + v;
        uu[k][i + 1] = uu[k][i] + v * v;
      }
    }
  }
};

// One definition over milestones first to last: the km shown at plan
// position p is c + d p.
struct Piece {
  size_t first = 0, last = 0;
  int32_t start = 0;
  int d = 1;
  double c = 0;
  double squares = std::numeric_limits<double>::infinity();  // of the differences
};

// The least-squares value for a run under direction d: the multiple of 50
// nearest the mean (the sum of squares is a parabola in c), kept so that the
// value at the start lies within the description's range.
Piece fit_piece(const Sums& sums, size_t first, size_t last, int32_t start, int d) {
  const int k = d > 0 ? 1 : 0;
  const auto n = static_cast<double>(last - first + 1);
  const double su = sums.u[k][last + 1] - sums.u[k][first];
  const double suu = sums.uu[k][last + 1] - sums.uu[k][first];
  const double c_min = -static_cast<double>(d) * start;
  const double c_max = highest - static_cast<double>(d) * start;
  Piece best{first, last, start, d};
  const double below = std::floor(su / n / step) * step;
  for (double c : {below, below + step}) {
    c = std::clamp(c, c_min, c_max);
    const double squares = std::max(0.0, suu - 2 * c * su + n * c * c);
    if (squares < best.squares) best.c = c, best.squares = squares;
  }
  return best;
}

// Each piece's beyond_stretch, as fit_chainage tells.
void measure_beyond_stretch(const std::vector<PlanePoint>& plan, ImportedLine& line) {
  if (plan.empty()) return;
  size_t first = 0;
  for (ChainagePiece& piece : line.chainage_pieces) {
    piece.beyond_stretch = 0;
    const size_t last = first + static_cast<size_t>(piece.milestones);
    for (size_t i = first + 1; i < last && i < line.milestones.size(); ++i) {
      const Milestone &a = line.milestones[i - 1], &b = line.milestones[i];
      const double run = b.plan_position - a.plan_position;
      if (run <= 0) continue;
      const double stretch = plan_length(plan, a.plan_position, b.plan_position) / run;
      const double shown = std::abs(b.shown_km - a.shown_km) * 1000;
      const double own = std::abs(b.km - a.km) * 1000;
      piece.beyond_stretch = std::max(piece.beyond_stretch, std::abs(shown * stretch - own));
    }
    first = last;
  }
}

}  // namespace

std::vector<Chainage> written_definitions(std::vector<ChainagePiece>& pieces) {
  if (!pieces.empty() && pieces[0].from == 0 && pieces[0].value == 0 && !pieces[0].falling &&
      pieces[0].to > 50) {
    pieces[0].from = 50;
    pieces[0].value = 50;
  }
  std::vector<Chainage> out;
  out.reserve(3);
  for (const ChainagePiece& p : pieces) out.push_back({p.from, p.value, p.falling});
  if (out.size() == 1 && out[0].start == 0 && out[0].value > 0) {
    // One definition from 0 and two cleared, as the description's own
    // sample has it.
    out.resize(3);
    return out;
  }
  // Definitions left over continue one of the others 50 m on, so that no
  // two share a start; a last one left over stays cleared.
  while (out.size() < 3) {
    bool added = false;
    for (size_t k = 0; k < pieces.size() && !added; ++k) {
      const ChainagePiece& p = pieces[k];
      const int32_t value = p.value + (p.falling ? -50 : 50);
      const bool taken = std::any_of(out.begin(), out.end(),
                                     [&](const Chainage& c) { return c.start == p.from + 50; });
      if (!taken && p.to - p.from > 50 && value >= 0 && value <= highest) {
        out.insert(out.begin() + static_cast<long>(k) + 1, {p.from + 50, value, p.falling});
        added = true;
      }
    }
    if (!added) out.push_back({});
  }
  return out;
}

void fit_chainage(int direction, bool forced, const std::vector<PlanePoint>& plan,
                  ImportedLine& line) {
  std::vector<Milestone>& ms = line.milestones;
  line.chainage_difference = 0;
  line.chainage_pieces.clear();
  if (ms.empty()) {
    std::vector<ChainagePiece> from_zero = {{0, line.length, 0, false, 0, 0, 0}};
    line.chainages = written_definitions(from_zero);
    return;
  }
  const size_t n = ms.size();
  const Sums sums(ms);

  // Where the count jumps: between milestones i - 1 and i, when no
  // direction makes the km run as the plan does there. Only where a
  // definition can start between them: a multiple of 50 after the one and
  // at or before the other.
  std::vector<std::optional<int32_t>> jump_start(n);
  for (size_t i = 1; i < n; ++i) {
    const double a = ms[i - 1].plan_position, b = ms[i].plan_position;
    const double run = b - a;
    const double own = plan.empty() ? run : plan_length(plan, a, b);
    const double km_run = (ms[i].km - ms[i - 1].km) * 1000;
    bool runs_on = false;
    for (int d : {1, -1}) {
      if (forced && d != direction) continue;
      if (std::abs(own - d * km_run) <= std::max(jump_metres, jump_share * run)) runs_on = true;
    }
    if (runs_on) continue;
    auto s = static_cast<int32_t>(std::lround((a + b) / 2 / step) * step);
    if (s <= a) s += 50;
    if (s > b) s -= 50;
    if (s > a && s <= b && s > 0) jump_start[i] = s;
  }
  std::vector<size_t> jumps;
  for (size_t i = 1; i < n; ++i) {
    if (jump_start[i]) jumps.push_back(i);
  }

  // The pieces for a choice of first milestones, each in the direction that
  // fits it best (one over a single milestone runs on as the one before
  // it, so that the km shown run between the milestones as they do).
  auto pieces_for = [&](const std::vector<size_t>& firsts) {
    std::vector<Piece> out;
    int before = direction;
    for (size_t k = 0; k < firsts.size(); ++k) {
      const size_t first = firsts[k], last = k + 1 < firsts.size() ? firsts[k + 1] - 1 : n - 1;
      const int32_t start = first == 0 ? 0 : *jump_start[first];
      Piece best = fit_piece(sums, first, last, start, before);
      if (!forced && first < last) {
        // The other direction only where it fits clearly better: milestones
        // of one km in one place fit both alike, and the last bits of their
        // places (the C libraries' trigonometry) must not choose.
        const Piece other = fit_piece(sums, first, last, start, -before);
        if (other.squares < best.squares - 1e-3) best = other;
      }
      before = best.d;
      out.push_back(best);
    }
    return out;
  };
  auto squares = [](const std::vector<Piece>& pieces) {
    double sum = 0;
    for (const Piece& p : pieces) sum += p.squares;
    return sum;
  };
  // One, two or three definitions: the least sum of squares, a further one
  // only where it gains clearly.
  std::vector<Piece> best = pieces_for({0});
  double best_squares = squares(best);
  std::vector<Piece> best_two;
  double two_squares = std::numeric_limits<double>::infinity();
  for (size_t a : jumps) {
    std::vector<Piece> two = pieces_for({0, a});
    if (squares(two) < two_squares) two_squares = squares(two), best_two = two;
  }
  std::vector<Piece> best_three;
  double three_squares = std::numeric_limits<double>::infinity();
  for (size_t x = 0; x < jumps.size(); ++x) {
    for (size_t y = x + 1; y < jumps.size(); ++y) {
      std::vector<Piece> three = pieces_for({0, jumps[x], jumps[y]});
      if (squares(three) < three_squares) three_squares = squares(three), best_three = three;
    }
  }
  if (two_squares < best_squares - split_gain) best = best_two, best_squares = two_squares;
  if (three_squares < best_squares - split_gain) best = best_three;

  for (size_t k = 0; k < best.size(); ++k) {
    const Piece& f = best[k];
    ChainagePiece piece;
    piece.from = f.start;
    piece.to = k + 1 < best.size() ? best[k + 1].start : line.length;
    piece.value = static_cast<int32_t>(f.c + f.d * f.start);
    piece.falling = f.d < 0;
    piece.milestones = static_cast<int>(f.last - f.first + 1);
    const double km_run = std::abs(ms[f.last].km - ms[f.first].km) * 1000;
    if (km_run > 0) piece.stretch = (ms[f.last].plan_position - ms[f.first].plan_position) / km_run;
    for (size_t m = f.first; m <= f.last; ++m) {
      ms[m].shown_km = (f.c + f.d * ms[m].plan_position) / 1000.0;
      const double difference = std::abs(ms[m].shown_km - ms[m].km) * 1000;
      piece.largest_difference = std::max(piece.largest_difference, difference);
      line.chainage_difference = std::max(line.chainage_difference, difference);
    }
    line.chainage_pieces.push_back(piece);
  }
  line.chainages = written_definitions(line.chainage_pieces);
  measure_beyond_stretch(plan, line);
}

double plan_length(const std::vector<PlanePoint>& plan, double from, double to) {
  if (to < from) return -plan_length(plan, to, from);
  double length = 0;
  for (auto k = static_cast<size_t>(std::max(0.0, std::floor(from)));
       k + 1 < plan.size() && static_cast<double>(k) < to; ++k) {
    const double lo = std::max(from, static_cast<double>(k));
    const double hi = std::min(to, static_cast<double>(k + 1));
    length += (hi - lo) * std::hypot(plan[k + 1].x - plan[k].x, plan[k + 1].y - plan[k].y);
  }
  return length;
}
