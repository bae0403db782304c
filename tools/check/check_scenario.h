// Every fault of a scenario in one check: after each fault the compile is run
// again as if the line at fault were not there, so that the faults after it
// show too. What "scenario check", "pack", "view" and "lsp" report.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/check/diagnostics.h"
#include "tools/compiled/running_time.h"
#include "tools/description/compile_run.h"
#include "tools/description/scenario_folder.h"

// Faults stop being looked for after this many; the report then says so.
constexpr int error_cap = 100;

// What a check went through, for the line that tells of a clean check.
struct CheckedScenario {
  int64_t length_m = 0;
  int stations = 0;
  int signals = 0;
  int slowdowns = 0;
  int speed_boards = 0;
  int sign_boards = 0;
};

// A line that the check left out of its later compiles: the line at fault.
struct LeftOutLine {
  std::string file;  // as the diagnostics name it
  int line = 0;      // from 1
};

struct CheckReport {
  // The errors in file order (the line description first), then the
  // warnings in file order.
  std::vector<Diagnostic> diagnostics;
  CheckedScenario checked;
  // The compile of both descriptions as they were given, when the check's
  // last compile was one (no line left out): what a caller that reads the
  // compiled scenario too need not compile again. Null otherwise.
  std::unique_ptr<CompileRun> run;
  // When lines were left out: the check's last compile, of the scenario
  // without them (what check read on with), and those lines in the order
  // left out.
  std::unique_ptr<CompileRun> recovered;
  std::vector<LeftOutLine> left_out;
  // The descriptions as that compile read them: the lines left out blank.
  std::optional<std::string> recovered_line_text;
  std::optional<std::string> recovered_train_text;
};

// running: the train that the running-time calculation runs, as the
// options of check and view set it.
CheckReport check_scenario_report(const ScenarioFolder& scenario,
                                  const RunningTimeSettings& running = {});

// The same with run always set, for a caller that shows the faults beside
// the compiled scenario (the editor's hovers, the viewer's page): the check's
// own last compile when it left no line out, else a compile of both
// descriptions as they stand.
CheckReport check_and_compile(const ScenarioFolder& scenario,
                              const RunningTimeSettings& running = {});

// The same with run the scenario as check reads it on: the compile as given
// when no line was left out, else the recovered one (the lines at fault left
// out); for the viewer's page, which draws what check recovers.
CheckReport check_and_recover(const ScenarioFolder& scenario,
                              const RunningTimeSettings& running = {});

// The diagnostics of check_scenario_report.
std::vector<Diagnostic> check_scenario(const ScenarioFolder& scenario);
