// scenario check and scenario compile: the real compile over copies of the
// author's descriptions; check reports every fault and the warnings, compile
// the faults of its one compile.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "tools/check/allowed_warnings.h"
#include "tools/check/applied_fixes.h"
#include "tools/check/check_commands.h"
#include "tools/check/check_scenario.h"
#include "tools/check/diagnostic_output.h"
#include "tools/check/diagnostics.h"
#include "tools/description/compile_run.h"
#include "tools/description/scenario_folder.h"
#include "tools/system/failure.h"
#include "tools/system/file_io.h"
#include "tools/system/json_output.h"
#include "tools/system/path_text.h"

namespace fs = std::filesystem;

namespace {

// Commas go in from the right, so an insertion does not shift the places still to come: 1234567
// has 7 digits, takes commas at 4 and then 1, and gives 1,234,567. Stopping at 0 keeps 123456 from
// starting with a comma.
std::string with_thousands(int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(static_cast<size_t>(i), ",");
  }
  return (n < 0 ? "-" : "") + digits;
}

std::string counted(int n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The one line of a check without errors: what it went through.
std::string checked_line(const ScenarioFolder& scenario, const CheckedScenario& c, int warnings) {
  return scenario.route + " / " + scenario.train + ": no errors" +
         (warnings > 0 ? " (" + counted(warnings, "warning", "warnings") + ")" : "") +
         "; checked a line of " + with_thousands(c.length_m) + " m with " +
         counted(c.stations, "station", "stations") + ", " +
         counted(c.signals, "signal", "signals") + ", " +
         counted(c.slowdowns, "slowdown", "slowdowns") + ", " +
         counted(c.speed_boards, "speed board", "speed boards") + " and " +
         counted(c.sign_boards, "sign board", "sign boards") + "\n";
}

// The last line of a check with errors: how many, after a long report.
std::string faults_line(const ScenarioFolder& scenario, const std::vector<Diagnostic>& diagnostics,
                        int warnings) {
  // Whatever is not a warning counts as an error, so warnings must have been counted over this
  // same list, after --allow was applied.
  const auto errors = static_cast<int>(diagnostics.size()) - warnings;
  return scenario.route + " / " + scenario.train + ": " + counted(errors, "error", "errors") +
         (warnings > 0 ? " (" + counted(warnings, "warning", "warnings") + ")" : "") + "\n";
}

}  // namespace

int run_check(const CheckOptions& options) {
  // Built before anything else, so that an unknown kind ends the command before the folder is
  // held, read or mended.
  const AllowedWarnings allowed(options.allow);
  // The descriptions are mended as they were read: no package and no other
  // tool writes in the folder meanwhile.
  std::optional<FolderHold> held;
  std::error_code ec;
  // A plain check takes no hold. With --fix it is taken before the descriptions are read and lasts
  // until the function returns, so it covers the second check too.
  if (options.fix && fs::is_directory(as_path(options.folder), ec)) held.emplace(options.folder);
  auto scenario = locate_scenario(options.folder, options.route, options.train);
  CheckReport report = check_scenario_report(scenario, options.running);
  // Filtered before the fixes are applied: a warning that --allow leaves out is not mended either.
  std::vector<Diagnostic> diagnostics = allowed.reported(report.diagnostics);
  std::vector<AppliedFix> fixed;
  if (options.fix) {
    fixed = apply_fixes(scenario, diagnostics);
    // The texts in scenario are now older than the files, so both are read and checked again; the
    // report and exit status then describe the mended descriptions. This happens once: a fix left
    // over, such as one that overlapped another, stays in the report for the next run.
    if (!fixed.empty()) {
      scenario = locate_scenario(options.folder, options.route, options.train);
      report = check_scenario_report(scenario, options.running);
      diagnostics = allowed.reported(report.diagnostics);
    }
  }
  const bool errors = has_error(diagnostics);
  const int warnings = static_cast<int>(
      std::count_if(diagnostics.begin(), diagnostics.end(),
                    [](const Diagnostic& d) { return d.severity == Severity::warning; }));
  // Under --strict only the warnings that --allow let through count; an allowed one cannot fail
  // the check.
  const bool failed = errors || (options.strict && warnings > 0);
  if (options.json) {
    nlohmann::json json = diagnostics_json(scenario, diagnostics);
    const CheckedScenario& c = report.checked;
    json["checked"] = {{"length_m", c.length_m},         {"stations", c.stations},
                       {"signals", c.signals},           {"slowdowns", c.slowdowns},
                       {"speed_boards", c.speed_boards}, {"sign_boards", c.sign_boards}};
    json["strict"] = options.strict;
    json["allowed"] = options.allow;
    json["passed"] = !failed;
    // The key is there whenever --fix was given, as an empty array if nothing was mended, so a
    // reader can tell that from a check without --fix.
    if (options.fix) {
      json["fixed"] = nlohmann::json::array();
      for (const AppliedFix& f : fixed) {
        json["fixed"].push_back({{"file", f.file},
                                 {"line", f.line},
                                 {"title", f.title},
                                 {"was", f.was},
                                 {"now", f.now}});
      }
    }
    print_json(std::cout, json);
  } else {
    for (const AppliedFix& f : fixed) {
      std::cout << "fixed " << f.file << ":" << f.line << ": " << f.title << "\n    was: " << f.was
                << "\n    now: " << f.now << "\n";
    }
    print_diagnostics(std::cout, diagnostics);
    // Quiet drops just the closing line, with errors or without; the fixes and diagnostics above
    // are still printed.
    if (!options.quiet) {
      std::cout << (errors ? faults_line(scenario, diagnostics, warnings)
                           : checked_line(scenario, report.checked, warnings));
    }
  }
  return failed ? exit_fault : exit_clean;
}

int run_compile(const CompileOptions& options) {
  auto scenario = locate_scenario(options.folder, options.route, options.train);
  std::string output = options.output.empty() ? options.folder : options.output;
  std::error_code ec;
  fs::create_directories(as_path(output), ec);
  // The error code of the creation is not looked at: this test decides, whether the folder was
  // there before, was just made or could not be made.
  if (!fs::is_directory(as_path(output), ec)) throw ToolError(output + ": not a folder");
  // No package and no other tool writes the compiled files' names meanwhile.
  const FolderHold held(output);

  auto run = compile_scenario(scenario, options.plan);
  // The outputs are written before the faults are diagnosed, so a run with errors still leaves the
  // files it produced and reports failure through its exit status.
  for (const auto& [name, bytes] : run->outputs) {
    write_file(joined_path(output, name), bytes);
  }
  // The scenario stands both for the descriptions shown and for those read, because a compile
  // leaves no lines out, whereas the check passes its own altered copy as the second. Only the
  // errors are kept; warnings of the run are not printed here.
  const std::vector<Diagnostic> errors = diagnose_run(scenario, scenario, *run).errors;
  print_diagnostics(std::cerr, errors);
  return errors.empty() ? exit_clean : exit_fault;
}
