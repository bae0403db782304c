// The subcommands of "scenario". Each returns the exit status; bad usage
// throws UsageError and bad input ToolError (tools/failure.h).
#pragma once

#include <string>
#include <vector>

#include "tools/package_program.h"

struct PackOptions {
  std::string output;
  std::string route;
  std::string train;
  Target target = Target::windows;
  std::string stub;  // empty: find the package program
  std::vector<std::string> files;
  bool force = false;  // pack a scenario that has errors
};
int run_pack(const PackOptions& options);

// Writes a small clean scenario under the route and train names into folder
// (empty: a folder named after the route), never over a description.
int run_new(const std::string& route, const std::string& train, const std::string& folder);

int run_list(const std::string& package);
int run_extract(const std::string& package, const std::string& folder);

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
};
int run_check(const CheckOptions& options);

struct DumpOptions {
  std::vector<std::string> files;
  bool json = false;
  bool csv = false;        // every table to standard output
  std::string csv_folder;  // one CSV file per table in this folder
  std::string table;       // only this table, as CSV, to standard output
};
int run_dump(const DumpOptions& options);

struct PlotOptions {
  std::string input;   // a scenario folder or a package
  std::string output;  // empty: standard output
  std::string route;
  std::string train;
};
int run_plot(const PlotOptions& options);
