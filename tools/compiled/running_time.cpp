#include "tools/compiled/running_time.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "tools/compiled/table_roles.h"

namespace {

// Kinds from 25 up mark no stopping point: junctions and signal boxes.
constexpr int first_kind_without_stop = 25;

// The rates of the run, in metres and seconds.
struct Rates {
  double accel;       // m/s^2 up to full_power
  double full_power;  // m/s
  double braking;     // m/s^2
};

// The speed after d metres of the hardest acceleration from v: a constant
// rate up to full power, then a rate of accel * full_power / speed, under
// which the cube of the speed grows by 3 accel full_power for each metre.
double accelerate(double v, double d, const Rates& r) {
  if (v < r.full_power) {
    const double reach = (r.full_power * r.full_power - v * v) / (2 * r.accel);
    if (d <= reach) return std::sqrt(v * v + 2 * r.accel * d);
    d -= reach;
    v = r.full_power;
  }
  return std::cbrt(v * v * v + 3 * r.accel * r.full_power * d);
}

// A timed point of the timetable.
struct TimedPoint {
  int record;
  int64_t at_m;
  bool stops;
  int32_t time_s;
};

std::vector<TimedPoint> timed_points(const std::vector<tratto>& cells,
                                     const StationTable& stations) {
  const int count = station_count(stations);
  std::vector<int64_t> stop_at(static_cast<size_t>(count) + 1, -1);
  for (size_t c = 0; c < cells.size(); ++c) {
    const int record = cells[c].valore_1;
    if (cells[c].tipo == fermata && record >= 1 && record <= count &&
        stop_at[static_cast<size_t>(record)] < 0) {
      stop_at[static_cast<size_t>(record)] = 50 * static_cast<int64_t>(c);
    }
  }
  std::vector<TimedPoint> points;
  for (int r = 1; r <= count; ++r) {
    const stazione& s = stations[static_cast<size_t>(r)];
    if (s.orario == 0) continue;
    const int64_t stop = stop_at[static_cast<size_t>(r)];
    const bool stops = s.tipo < first_kind_without_stop && stop >= 0;
    points.push_back({r, stops ? stop : s.posizione, stops, s.orario});
  }
  return points;
}

// The fastest run over one stretch from a stand at its start, to a stand at
// its end when it stops there: the speed (m/s) and the time (s) at each metre,
// and which limit stretch is in force over each metre.
class StretchRun {
 public:
  StretchRun(const std::vector<LimitStretch>& limits, const Rates& rates)
      : limits_(limits), rates_(rates) {}

  void run(int64_t from_m, int64_t to_m, bool stop_at_end) {
    from_ = from_m;
    const size_t n = static_cast<size_t>(std::max<int64_t>(to_m - from_m, 0));
    cap_.assign(n, no_limit);
    of_.assign(n, -1);
    // The limit of each metre, from the stretch in force over it.
    auto s = std::upper_bound(limits_.begin(), limits_.end(), from_m,
                              [](int64_t x, const LimitStretch& l) { return x < l.to_m; });
    for (size_t k = 0; k < n; ++k) {
      const int64_t x = from_m + static_cast<int64_t>(k);
      while (s != limits_.end() && s->to_m <= x) ++s;
      if (s == limits_.end() || s->from_m > x || s->source == LimitSource::none) continue;
      cap_[k] = s->speed_kmh / 3.6;
      of_[k] = static_cast<int>(s - limits_.begin());
    }
    // The speed at a metre's end keeps to the limits on both sides of it.
    auto point_cap = [&](size_t i) {
      double c = no_limit;
      if (i > 0) c = std::min(c, cap_[i - 1]);
      if (i < n) c = std::min(c, cap_[i]);
      return c;
    };
    speed_.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
      const double cap = point_cap(i + 1);
      speed_[i + 1] = speed_[i] >= cap ? cap : std::min(cap, accelerate(speed_[i], 1, rates_));
    }
    double braked = stop_at_end ? 0 : no_limit;
    for (size_t i = n + 1; i-- > 0;) {
      braked = std::min(braked, point_cap(i));
      speed_[i] = std::min(speed_[i], braked);
      braked = std::sqrt(braked * braked + 2 * rates_.braking);
    }
    time_.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
      const double sum = speed_[i] + speed_[i + 1];
      // Only a stretch of one metre from a stand to a stand has no speed at
      // either end: it takes what accelerating over half of it and braking
      // over the other half take, about.
      time_[i + 1] = time_[i] + (sum > 1e-9 ? 2 / sum : 2 * std::sqrt(1 / rates_.accel));
    }
  }

  double time_at(int64_t x) const { return time_[index(x)]; }

  // The limit that costs the most time between a and b, against running at
  // the highest limit in force there; none when the run reaches no limit.
  LimitStretch limiting(int64_t a, int64_t b) const {
    const size_t ka = index(a), kb = index(b);
    double top = 0;
    for (size_t k = ka; k < kb; ++k) {
      if (cap_[k] < no_limit) top = std::max(top, cap_[k]);
    }
    using Key = std::tuple<LimitSource, int64_t, int64_t, int>;
    std::map<Key, std::pair<double, double>> cost;  // time lost, time held
    std::map<Key, int> first;
    for (size_t k = ka; k < kb; ++k) {
      if (of_[k] < 0) continue;
      const double cap = cap_[k];
      if (std::fabs(speed_[k] - cap) > 1e-6 || std::fabs(speed_[k + 1] - cap) > 1e-6) continue;
      const LimitStretch& s = limits_[static_cast<size_t>(of_[k])];
      const Key key{s.source, s.source_from_m, s.source_to_m, s.speed_kmh};
      const double dt = time_[k + 1] - time_[k];
      auto& [lost, held] = cost[key];
      lost += dt * (1 - cap / top);
      held += dt;
      first.emplace(key, of_[k]);
    }
    const std::pair<const Key, std::pair<double, double>>* best = nullptr;
    for (const auto& entry : cost) {
      if (best == nullptr || entry.second > best->second) best = &entry;
    }
    if (best == nullptr) return {};
    return limits_[static_cast<size_t>(first.at(best->first))];
  }

  void profile(int64_t a, int64_t b, std::vector<RunPoint>& points) const {
    const double start = time_at(a);
    for (int64_t x = a; x <= b; ++x) {
      if (x != a && x != b && x % 50 != 0) continue;
      const size_t i = index(x);
      points.push_back({x, speed_[i] * 3.6, time_[i] - start});
    }
  }

 private:
  static constexpr double no_limit = 1e9;
  size_t index(int64_t x) const {
    return static_cast<size_t>(
        std::clamp<int64_t>(x - from_, 0, static_cast<int64_t>(cap_.size())));
  }

  const std::vector<LimitStretch>& limits_;
  Rates rates_;
  int64_t from_ = 0;
  std::vector<double> cap_;    // m/s for each metre
  std::vector<int> of_;        // the limit stretch of each metre, -1 for none
  std::vector<double> speed_;  // m/s at each metre's start, and at the end
  std::vector<double> time_;   // s from the start
};

}  // namespace

double braking_rate(const RunningTimeSettings& settings, int32_t braked_mass_percent) {
  const int32_t percent = braked_mass_percent <= 0 ? 100 : std::clamp(braked_mass_percent, 30, 200);
  return settings.braking_at_100 * percent / 100;
}

int64_t Leg::earliest_s() const { return departure_s + std::llround(running_s); }

bool Leg::can_be_met() const { return scheduled_s < 0 || scheduled_s >= std::llround(running_s); }

Timetable running_times(const std::vector<tratto>& cells, const StationTable& stations,
                        const RunningTimeSettings& settings, bool with_profile) {
  Timetable timetable;
  const std::vector<TimedPoint> points = timed_points(cells, stations);
  if (points.size() < 2) return timetable;
  const Rates rates{
      std::max(settings.acceleration, 0.01), std::max(settings.full_power_speed_kmh, 1.0) / 3.6,
      std::max(braking_rate(settings, stations[record_treno_linea].inizio_zona), 0.01)};
  const std::vector<LimitStretch> limits = line_limits(cells, settings.rank);
  StretchRun run(limits, rates);
  // Each run goes from a stand to the next stop, or to the last point.
  size_t start = 0;
  while (start + 1 < points.size()) {
    size_t end = start + 1;
    while (end + 1 < points.size() && !points[end].stops) ++end;
    run.run(points[start].at_m, points[end].at_m, points[end].stops);
    for (size_t i = start; i < end; ++i) {
      const TimedPoint& a = points[i];
      const TimedPoint& b = points[i + 1];
      Leg leg;
      leg.from_record = a.record;
      leg.to_record = b.record;
      leg.from_m = a.at_m;
      leg.to_m = b.at_m;
      leg.stops = b.stops;
      leg.departure_s = a.time_s;
      leg.timetable_s = b.time_s;
      leg.scheduled_s = int64_t{b.time_s} - a.time_s;
      if (leg.scheduled_s < -int64_t{12} * 3600) leg.scheduled_s += int64_t{24} * 3600;
      leg.running_s = run.time_at(b.at_m) - run.time_at(a.at_m);
      leg.limiting = run.limiting(a.at_m, b.at_m);
      if (with_profile) run.profile(a.at_m, b.at_m, leg.profile);
      timetable.legs.push_back(std::move(leg));
    }
    start = end;
  }
  return timetable;
}
