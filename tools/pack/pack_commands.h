// The commands that make, open and start packages: pack, new, list, extract. Each returns the exit
// status; bad usage throws UsageError and bad input ToolError (tools/system/failure.h).
#pragma once

#include <string>
#include <vector>

#include "tools/pack/package_program.h"

struct PackOptions {
  std::string output;
  std::string route;
  std::string train;
  Target target = Target::windows;
  std::string stub;  // empty: find the package program
  std::vector<std::string> files;
  bool force = false;              // pack a scenario that has errors
  std::vector<std::string> allow;  // warning kinds left out of the report
};
int run_pack(const PackOptions& options);

// Writes a small clean scenario under the route and train names into folder
// (empty: a folder named after the route), never over a description.
int run_new(const std::string& route, const std::string& train, const std::string& folder);

int run_list(const std::string& package);
int run_extract(const std::string& package, const std::string& folder);
