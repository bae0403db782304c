/*
 * Turns the run times and peak memory gathered in each Scenario into the tables printed on
 * standard output once the benchmarks have ended. Times arrive in seconds and are reduced to
 * medians shown in ms, while memory is the highest peak of a side's runs. print_summary drives the
 * rest: the floors table first, then the baseline table if there is a baseline, then the program
 * sizes. Nothing here changes a scenario, but the package programs must still be on disk, since
 * their sizes are read from there.
 */
#include "bench/report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Takes its own copy, because sorting the caller's vector would break the pairing by index in
// paired_ratio. An even count gives the upper middle value, not a mean: of 40 runs, the 21st
// smallest.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

// The median of the ratios of the two sides' runs made in the same
// iteration: the two run back to back, so a drift of the machine's speed
// between iterations, which moves both medians, mostly cancels out of it.
double paired_ratio(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  // Index i is the same iteration on both sides. A benchmark stopped midway can leave one side a
  // run longer, and that run is dropped. With a = {10, 24, 33} and b = {10, 20, 30} the ratios 1,
  // 1.2 and 1.1 give 1.1, where the medians alone give 24 / 20 = 1.2.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (b[i] > 0) ratios.push_back(a[i] / b[i]);
  }
  return median(ratios);
}

double megabytes(long kib) { return double(kib) * 1024 / 1e6; }

void print_floors(const std::vector<Scenario*>& scenarios) {
  std::printf("\nmedian times in ms; ratio = package / floor\n");
  std::printf("%-14s %9s %15s %15s %15s %12s %10s\n", "scenario", "package", "floor (ratio)",
              "process (ratio)", "durable (ratio)", "peak memory", "bytes out");
  for (const Scenario* s : scenarios) {
    const double p = median(s->current.times) * 1e3;
    const double f = median(s->floor_times) * 1e3;
    const double fp = median(s->process_times) * 1e3;
    const double fd = median(s->durable_times) * 1e3;
    uint64_t bytes = 0;
    for (const auto& [name, b] : s->outputs) bytes += b.size();
    std::printf("%-14s %9.2f %7.2f (%5.2f) %7.2f (%5.2f) %7.2f (%5.2f) %9.2f MB %10llu\n",
                s->name.c_str(), p, f, ratio(p, f), fp, ratio(p, fp), fd, ratio(p, fd),
                megabytes(s->current.peak_kib), static_cast<unsigned long long>(bytes));
  }
  std::printf(
      "floor: the same bytes from this process; process: the same number of bytes from a\n"
      "process of its own, start included; durable: the same, each file synced and renamed\n"
      "and its folder synced, as the package program does\n");
  for (const Scenario* s : scenarios) {
    // Also keeps the division below away from zero.
    if (s->ground_plan_bytes <= 0) continue;
    std::printf("peak memory of %s / ground plan as doubles (%.2f MB): %.2f\n", s->name.c_str(),
                s->ground_plan_bytes / 1e6,
                double(s->current.peak_kib) * 1024 / s->ground_plan_bytes);
  }
}

// Needs a baseline in every scenario, as it is dereferenced unchecked; run_bench sets it for all
// or for none.
void print_beside_baseline(const std::vector<Scenario*>& scenarios) {
  std::printf("\nthis build (new) beside the baseline, in the same runs; ratio = new / baseline\n");
  std::printf("%-14s %9s %9s %7s %7s %12s %12s %7s\n", "scenario", "new ms", "base ms", "ratio",
              "paired", "new peak", "base peak", "ratio");
  for (const Scenario* s : scenarios) {
    const double n = median(s->current.times) * 1e3;
    const double b = median(s->baseline->times) * 1e3;
    const double np = megabytes(s->current.peak_kib);
    const double bp = megabytes(s->baseline->peak_kib);
    std::printf("%-14s %9.2f %9.2f %7.3f %7.3f %9.2f MB %9.2f MB %7.3f\n", s->name.c_str(), n, b,
                ratio(n, b), paired_ratio(s->current.times, s->baseline->times), np, bp,
                ratio(np, bp));
  }
  std::printf(
      "paired: the median of the ratios of the two runs of each iteration, which run back\n"
      "to back\n");
}

void print_size(const char* role, const std::string& program) {
  // Signed, so that a program larger than the offset shows a negative margin instead of wrapping
  // round. file_size throws if the program cannot be found.
  const auto size = static_cast<long long>(fs::file_size(program));
  const auto limit = static_cast<long long>(contenitore::spazio_programma);
  std::printf("%-8s %s: %lld bytes (%lld below the payload offset %lld)\n", role, program.c_str(),
              size, limit - size, limit);
}

}  // namespace

void print_summary(const std::vector<Scenario*>& scenarios) {
  if (scenarios.empty()) return;
  print_floors(scenarios);
  const Scenario* first = scenarios.front();
  if (first->baseline) print_beside_baseline(scenarios);
  std::printf("\npackage programs:\n");
  print_size("new", first->current.program);
  if (first->baseline) print_size("baseline", first->baseline->program);
}
