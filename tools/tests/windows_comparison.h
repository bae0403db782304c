// The Windows tool beside the Linux one: when SCENARIO_EXE names scenario.exe
// (scripts/test-windows sets it, with WINE the command that runs it, "wine" by
// default), every run of the scenario binary in the tools' tests is repeated
// by scenario.exe under wine, in a copy of the temporary folders that the run
// names, and must end the same way: the same exit status, the same standard
// output and error (line ends and path separators aside, the copies' paths
// read as the originals'), and the same files with the same bytes.
#pragma once

#include <string>
#include <vector>

#include "tools/tests/tool_run.h"

namespace tool_test {

// The path of scenario.exe, or empty when there is none to compare with.
const std::string& windows_tool();

// Runs scenario.exe under wine directly (the console that wine gives, no
// comparison), with extra environment variables NAME=VALUE and what to feed
// its standard input.
Outcome run_windows_tool(const std::vector<std::string>& args, const std::string& working_folder,
                         const std::vector<std::string>& environment = {},
                         const std::string& input = "");

// Runs the Linux binary and scenario.exe on the same arguments, the second in
// copies; adds a test failure for every difference. The Linux outcome.
Outcome run_compared(const std::vector<std::string>& args, const std::string& working_folder);

}  // namespace tool_test
