// "scenario import": the command around the import.
#pragma once

#include <string>

#include "tools/import/line_import.h"

struct ImportCommand {
  ImportOptions import;
  std::string folder;  // where the scenario goes
  std::string report;  // a file for the JSON report; empty: none
  bool json = false;   // the report on standard output as JSON
  bool force = false;  // replace descriptions that are there
};

// Imports, writes the two descriptions into the folder (both or neither)
// and prints the report. The route and train names are checked before.
int run_import(const ImportCommand& command);
