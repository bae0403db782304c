// Benchmark of the package program on two scenarios: the sample, and a
// generated line of 1,000,000 m dense with curves, boards, signals, stations
// and slowdowns. For each, one benchmark runs the real package in its folder
// (process start included), and three floors write the same files to the same
// disk with plain buffered writes, the floor no compiler can beat:
//   floor           the same bytes, from this process
//   (process)       the same number of bytes from a process of its own
//                   (bench/write_floor), process start included, run after
//                   each run of the package
//   durable_floor   the same, each file synced to the disk and renamed into
//                   place and its folder synced after, as a durable
//                   installer would, and as the package program does
//
// bench [--short] [--baseline PROGRAM] [benchmark flags]
//   --short             one run of each, for scripts/test: it only shows that
//                       the benchmark still works and asserts no time.
//   --baseline PROGRAM  another build's package program, given the same
//                       payload and run beside this build's in the same
//                       iterations, the two taking turns to go first.
// At the end it prints, from the same run, the median times, their ratio to
// the floor and the peak memory of the package's runs, the same beside the
// baseline's when there is one, and the size of each package program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "bench/report.h"
#include "bench/scenario.h"

namespace {

// The command of bench/write_floor that writes as many bytes as the package.
std::vector<std::string> floor_command(const Scenario& s, bool durable) {
  std::vector<std::string> command = {WRITE_FLOOR_PATH};
  if (durable) command.push_back("--durable");
  command.push_back(s.current.folder);
  for (const auto& [name, bytes] : s.outputs) {
    command.push_back(name);
    command.push_back(std::to_string(bytes.size()));
  }
  return command;
}

// One timed run of a side's package; false, with the benchmark stopped, when
// it fails.
bool timed_run(benchmark::State& state, Side& side) {
  clear_folder(side);
  Measurement m = measure({side.package});
  if (m.status != 0) {
    state.SkipWithError(
        ("the package around " + side.program + " ended with status " + std::to_string(m.status))
            .c_str());
    return false;
  }
  side.times.push_back(m.seconds);
  side.peak_kib = std::max(side.peak_kib, m.peak_kib);
  return true;
}

// Each package run is followed by a run of the floor process on the same
// disk, so that both see the machine in the same state and their ratio does
// not drift with it. The baseline's package runs in the same iteration, first
// on every other one, so that neither of the two always follows the other.
void package_runs(benchmark::State& state, Scenario* s) {
  const std::vector<std::string> floor_process = floor_command(*s, false);
  bool baseline_first = false;
  for (auto _ : state) {
    if (s->baseline && baseline_first && !timed_run(state, *s->baseline)) return;
    if (!timed_run(state, s->current)) return;
    state.SetIterationTime(s->current.times.back());
    clear_folder(s->current);
    Measurement f = measure(floor_process);
    if (f.status != 0) {
      state.SkipWithError("the floor process failed");
      return;
    }
    s->process_times.push_back(f.seconds);
    if (s->baseline && !baseline_first && !timed_run(state, *s->baseline)) return;
    baseline_first = !baseline_first;
  }
  uint64_t total = 0;
  for (const auto& [name, bytes] : s->outputs) total += bytes.size();
  state.counters["bytes_written"] = double(total);
  state.counters["peak_memory"] = double(s->current.peak_kib) * 1024;
  if (s->baseline) state.counters["baseline_peak_memory"] = double(s->baseline->peak_kib) * 1024;
}

// The same files with the same bytes, through a 64 KiB stdio buffer.
void floor_in_process(benchmark::State& state, Scenario* s) {
  static char buffer[65536];
  for (auto _ : state) {
    clear_folder(s->current);
    auto start = std::chrono::steady_clock::now();
    for (const auto& [name, bytes] : s->outputs) {
      std::FILE* f = std::fopen((s->current.folder + "/" + name).c_str(), "wb");
      if (f == nullptr) {
        state.SkipWithError("cannot create a file");
        return;
      }
      std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
      for (size_t i = 0; i < bytes.size(); i += 4096) {
        std::fwrite(bytes.data() + i, 1, std::min<size_t>(4096, bytes.size() - i), f);
      }
      std::fclose(f);
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    s->floor_times.push_back(elapsed.count());
  }
}

// The same number of bytes in the same files, each synced and renamed into
// place by bench/write_floor: what a durable installer would pay.
void durable_floor(benchmark::State& state, Scenario* s) {
  const std::vector<std::string> command = floor_command(*s, true);
  for (auto _ : state) {
    clear_folder(s->current);
    Measurement m = measure(command);
    if (m.status != 0) {
      state.SkipWithError("the floor process failed");
      return;
    }
    state.SetIterationTime(m.seconds);
    s->durable_times.push_back(m.seconds);
  }
}

void register_benchmarks(Scenario* s, int iterations) {
  benchmark::RegisterBenchmark(("package/" + s->name).c_str(), package_runs, s)
      ->UseManualTime()
      ->Iterations(iterations)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("floor/" + s->name).c_str(), floor_in_process, s)
      ->UseManualTime()
      ->Iterations(iterations)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("durable_floor/" + s->name).c_str(), durable_floor, s)
      ->UseManualTime()
      ->Iterations(iterations)
      ->Unit(benchmark::kMillisecond);
}

struct Options {
  bool short_run = false;
  std::string baseline;  // the baseline's package program; empty: none
};

// Takes this program's own options out of args and leaves Google Benchmark's.
Options take_options(std::vector<char*>& args) {
  Options options;
  std::vector<char*> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (std::strcmp(args[i], "--short") == 0) {
      options.short_run = true;
    } else if (std::strcmp(args[i], "--baseline") == 0) {
      if (i + 1 == args.size()) throw std::runtime_error("--baseline needs a package program");
      options.baseline = args[++i];
    } else {
      rest.push_back(args[i]);
    }
  }
  args = rest;
  return options;
}

bool complete(const Scenario& s) {
  return !s.current.times.empty() && !s.floor_times.empty() && !s.process_times.empty() &&
         !s.durable_times.empty() && (!s.baseline || !s.baseline->times.empty());
}

int run_bench(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  const Options options = take_options(args);
  int n = int(args.size());
  benchmark::Initialize(&n, args.data());

  Scenario small = sample();
  Scenario large = generated_long_line();
  std::vector<Scenario*> scenarios = {&large};
  if (small.name.empty()) {
    std::fprintf(stderr, "no sample scenario under samples/: only the long line is measured\n");
  } else {
    scenarios.insert(scenarios.begin(), &small);
  }
  for (Scenario* s : scenarios) {
    s->current = prepare_side(*s, PACCHETTO_PATH, "new");
    if (!options.baseline.empty()) s->baseline = prepare_side(*s, options.baseline, "baseline");
    collect_outputs(*s);
    register_benchmarks(s, options.short_run ? 1 : (s == &small ? 40 : 30));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_summary(scenarios);
  bool all_complete = true;
  for (Scenario* s : scenarios) {
    remove_folders(*s);
    all_complete = all_complete && complete(*s);
  }
  return all_complete ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run_bench(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench: %s\n", e.what());
    return 1;
  }
}
