// The command that decodes compiled files: dump. It returns the exit status; bad usage
// throws UsageError and bad input ToolError (tools/system/failure.h).
#pragma once

#include <string>
#include <vector>

struct DumpOptions {
  std::vector<std::string> files;
  bool json = false;
  bool csv = false;                // every table to standard output
  std::string csv_folder;          // one CSV file per table in this folder
  std::string table;               // only this table, as CSV, to standard output
  std::vector<std::string> allow;  // warning kinds left out of the report
};
int run_dump(const DumpOptions& options);
