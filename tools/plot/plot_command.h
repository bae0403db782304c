// The command that draws a line: plot. It returns the exit status; bad usage
// throws UsageError and bad input ToolError (tools/system/failure.h).
#pragma once

#include <string>
#include <vector>

struct PlotOptions {
  std::string input;   // a scenario folder or a package
  std::string output;  // empty: standard output
  std::string route;
  std::string train;
  std::vector<std::string> allow;  // warning kinds left out of the report
};
int run_plot(const PlotOptions& options);
