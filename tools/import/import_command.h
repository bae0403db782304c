// "scenario import": the command around the import.
#pragma once

#include <string>

#include "tools/import/line_import.h"

struct ImportCommand {
  ImportOptions import;
  std::string folder;                   // where the scenario goes
  std::string report;                   // a file for the JSON report; empty: none
  bool json = false;                    // the report on standard output as JSON
  bool force = false;                   // replace descriptions that are there
  std::string clock = "8:00:00";        // H:MM[:SS] at the first station
  std::string chainage = "milestones";  // or rising, falling
};

// Checks the names and the options, imports, writes the two descriptions
// into the folder and prints the report.
int run_import(ImportCommand command);
