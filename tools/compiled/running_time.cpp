#include "tools/compiled/running_time.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>
#include <system_error>
#include <tuple>

#include "tools/compiled/table_roles.h"

namespace {

// 0.1, 1.5, 2: a rate's bound as an author writes it.
std::string whole_or_tenths(double value) {
  const long tenths = std::lround(value * 10);
  return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "");
}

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
    // A point before the line's start or past its cells is taken at the
    // nearest end of the cells, so that no leg runs longer than the line.
    const int64_t at =
        std::clamp<int64_t>(stops ? stop : s.posizione, 0, 50 * static_cast<int64_t>(cells.size()));
    points.push_back({r, at, stops, s.orario});
  }
  return points;
}

// The fastest run over one stretch from a stand at its start, to a stand at
// its end when it stops there: the speed (m/s) and the time (s) at each step (10 m),
// and which limit stretch is in force over each step.
class StretchRun {
 public:
  StretchRun(const std::vector<LimitStretch>& limits, const Rates& rates)
      : limits_(limits), rates_(rates) {}

  void run(int64_t from_m, int64_t to_m, bool stop_at_end) {
    from_ = from_m;
    const int64_t length = std::max<int64_t>(to_m - from_m, 0);
    const size_t n = static_cast<size_t>((length + step_m - 1) / step_m);
    last_ = length;
    cap_.assign(n, no_limit);
    of_.assign(n, -1);
    // The limit of each step, from the stretch in force over it; every limit
    // begins and ends on a cell's 50 m, so one stretch holds a whole step
    // (else the lowest is taken).
    auto s = std::upper_bound(limits_.begin(), limits_.end(), from_m,
                              [](int64_t x, const LimitStretch& l) { return x < l.to_m; });
    for (size_t k = 0; k < n; ++k) {
      const int64_t x = from_m + at(k), x_end = from_m + at(k + 1);
      while (s != limits_.end() && s->to_m <= x) ++s;
      for (auto t = s; t != limits_.end() && t->from_m < x_end; ++t) {
        if (t->source == LimitSource::none || t->speed_kmh / 3.6 >= cap_[k]) continue;
        cap_[k] = t->speed_kmh / 3.6;
        of_[k] = static_cast<int>(t - limits_.begin());
      }
    }
    // The speed at a step's end keeps to the limits on both sides of it.
    auto point_cap = [&](size_t i) {
      double c = no_limit;
      if (i > 0) c = std::min(c, cap_[i - 1]);
      if (i < n) c = std::min(c, cap_[i]);
      return c;
    };
    speed_.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
      const double cap = point_cap(i + 1);
      speed_[i + 1] =
          speed_[i] >= cap ? cap : std::min(cap, accelerate(speed_[i], metres(i), rates_));
    }
    // Braking back from each lower limit and from the stop, as far as the
    // braking curve lies below the speeds reached.
    const double top = *std::max_element(speed_.begin(), speed_.end());
    double braked = stop_at_end ? 0 : no_limit;
    for (size_t i = n + 1; i-- > 0;) {
      braked = std::min(braked, point_cap(i));
      speed_[i] = std::min(speed_[i], braked);
      if (i == 0) break;
      braked = braked >= top ? no_limit
                             : std::sqrt(braked * braked + 2 * rates_.braking * metres(i - 1));
    }
    // Each step at a constant rate between its ends' speeds, exactly so
    // where the train accelerates from a stand or brakes, and within a
    // thousandth of a second at full power.
    time_.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
      const double sum = speed_[i] + speed_[i + 1];
      const double d = metres(i);
      // Only a step from a stand to a stand has no speed at either end: it
      // takes what accelerating over half of it and braking over the other
      // half take, about.
      time_[i + 1] = time_[i] + (sum > 1e-9 ? 2 * d / sum : 2 * std::sqrt(d / rates_.accel));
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
    // The time lost and the time held under each stretch of limits, then
    // under each thing that sets them (a board's stretch may be cut by a
    // slowdown).
    std::map<int, std::pair<double, double>> by_stretch;
    for (size_t k = ka; k < kb;) {
      size_t e = k + 1;
      while (e < kb && of_[e] == of_[k]) ++e;
      if (of_[k] >= 0) {
        const double cap = cap_[k];
        double held = 0;
        for (size_t j = k; j < e; ++j) {
          if (std::fabs(speed_[j] - cap) <= 1e-6 && std::fabs(speed_[j + 1] - cap) <= 1e-6) {
            held += time_[j + 1] - time_[j];
          }
        }
        if (held > 0) {
          auto& [lost, total] = by_stretch[of_[k]];
          lost += held * (1 - cap / top);
          total += held;
        }
      }
      k = e;
    }
    using Key = std::tuple<LimitSource, int64_t, int64_t, int>;
    std::map<Key, std::pair<double, double>> cost;  // time lost, time held
    std::map<Key, int> first;
    for (const auto& [index, times] : by_stretch) {
      const LimitStretch& s = limits_[static_cast<size_t>(index)];
      const Key key{s.source, s.source_from_m, s.source_to_m, s.speed_kmh};
      auto& [lost, held] = cost[key];
      lost += times.first;
      held += times.second;
      first.emplace(key, index);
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
    for (size_t i = index(a), last = index(b); i <= last; ++i) {
      const int64_t x = from_ + at(i);
      if (i != index(a) && i != last && x % 50 != 0) continue;
      points.push_back({x, speed_[i] * 3.6, time_[i] - start});
    }
  }

 private:
  static constexpr double no_limit = 1e9;
  // The run is worked out in steps of 10 m, the last one shorter: the limits
  // change on a cell's 50 m, so a step lies under one limit, and within a
  // step the rates change little.
  static constexpr int64_t step_m = 10;
  // Where the i-th step begins, from the start; the last ends at last_.
  int64_t at(size_t i) const { return std::min(static_cast<int64_t>(i) * step_m, last_); }
  double metres(size_t i) const { return static_cast<double>(at(i + 1) - at(i)); }
  // The step point at x, or the one before it.
  size_t index(int64_t x) const {
    const int64_t from_start = std::clamp<int64_t>(x - from_, 0, last_);
    return static_cast<size_t>(from_start == last_ ? cap_.size() : from_start / step_m);
  }

  const std::vector<LimitStretch>& limits_;
  Rates rates_;
  int64_t from_ = 0;
  int64_t last_ = 0;           // the stretch's length
  std::vector<double> cap_;    // m/s for each step
  std::vector<int> of_;        // the limit stretch of each step, -1 for none
  std::vector<double> speed_;  // m/s at each step's start, and at the end
  std::vector<double> time_;   // s from the start
};

// The settings as an author writes them.
std::string read_rank(const std::string& written, RunningTimeSettings& settings) {
  if (parse_rank(written, settings.rank)) return "";
  return "\"" + written +
         "\" is no rank: give a, b or c, the rank whose speeds the speed boards' first, second or "
         "third value of each side gives (c, the default, holds the highest as a rule)";
}

// A rate in m/s^2 written as a plain number with a point, from low to high.
std::string read_rate(const std::string& written, double low, double high, double& rate,
                      std::string_view what) {
  const std::string range = " from " + whole_or_tenths(low) + " to " + whole_or_tenths(high);
  if (written.find(',') != std::string::npos) {
    std::string pointed = written;
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    return "\"" + written + "\": write the decimals with a point, " + pointed;
  }
  double value = 0;
  const char* end = written.data() + written.size();
  const auto [stop, fault] = std::from_chars(written.data(), end, value);
  if (written.empty() || fault != std::errc() || stop != end || !std::isfinite(value)) {
    return "\"" + written + "\" is not a number: give " + std::string(what) + " in m/s²," + range;
  }
  if (value < low || value > high) {
    return written + " m/s² is beyond what a train does: give " + std::string(what) + range +
           " m/s²";
  }
  rate = value;
  return "";
}

std::string read_acceleration(const std::string& written, RunningTimeSettings& settings) {
  return read_rate(written, lowest_acceleration, highest_acceleration, settings.acceleration,
                   "the acceleration from a stand");
}

std::string read_braking(const std::string& written, RunningTimeSettings& settings) {
  return read_rate(written, lowest_braking, highest_braking, settings.braking_at_100,
                   "the service braking for a braked mass of 100 %");
}

}  // namespace

std::vector<RunningTimeOption> running_time_options() {
  const RunningTimeSettings defaults;
  return {
      {"--rank", "a|b|c",
       "The rank whose speed-board speeds the train runs under: a, b or c (default " +
           std::string(1, rank_letter(defaults.rank)) + ")",
       read_rank},
      {"--acceleration", "M/S2",
       "The train's acceleration from a stand, m/s², " + whole_or_tenths(lowest_acceleration) +
           " to " + whole_or_tenths(highest_acceleration) + " (default " +
           whole_or_tenths(defaults.acceleration) + ")",
       read_acceleration},
      {"--braking", "M/S2",
       "The train's service braking for a braked mass of 100 %, m/s², " +
           whole_or_tenths(lowest_braking) + " to " + whole_or_tenths(highest_braking) +
           " (default " + whole_or_tenths(defaults.braking_at_100) + ")",
       read_braking},
  };
}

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
