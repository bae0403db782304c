// The commands that compile a scenario folder: compile and check. Each returns the exit status; bad
// usage throws UsageError and bad input ToolError (tools/system/failure.h).
#pragma once

#include <string>
#include <vector>

#include "tools/compiled/running_time.h"

struct CompileOptions {
  std::string folder;
  std::string route;  // empty: found from the descriptions in the folder
  std::string train;
  std::string output;  // empty: the folder itself
  bool plan = true;
};
int run_compile(const CompileOptions& options);

struct CheckOptions {
  std::string folder;
  std::string route;
  std::string train;
  bool json = false;
  bool strict = false;             // warnings fail the check too
  bool quiet = false;              // no line for a clean check
  bool fix = false;                // write the sure mends into the descriptions
  std::vector<std::string> allow;  // warning kinds left out of the report
  RunningTimeSettings running;     // the train of the running-time calculation
};
int run_check(const CheckOptions& options);
