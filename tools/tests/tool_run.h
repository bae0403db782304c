// Fixtures of the tools' tests: runs of the real "scenario" binary with its
// exit status and both outputs, and a small clean scenario.
#pragma once

#include <string>
#include <vector>

namespace tool_test {

struct Outcome {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs a program with arguments (no shell) and a time limit, past which it is
// killed and std::runtime_error thrown; its standard input is the file
// input_file when one is named.
Outcome run(const std::string& program, const std::vector<std::string>& args,
            const std::string& working_folder = "", const std::string& input_file = "");

// Runs the scenario binary under test (and scenario.exe beside it when asked
// for: tools/tests/windows_comparison.h).
Outcome run_scenario(const std::vector<std::string>& args, const std::string& working_folder = "");

// A small clean scenario: a 5 km line with two stations, signals, a speed
// board, a sign board, a slowdown and a mountain stretch.
constexpr const char* test_route = "Valle";
constexpr const char* test_train = "R1";
std::string test_line();
std::string test_train_text();
// The smallest descriptions that compile, for a table of cases to add lines
// to: a 5 km line up to its "[curve]" header, and a train with its speed and
// adhesion profiles from 0.
inline const std::string base_line =
    "[generale]\r\n"
    "lunghezza percorso,    5000\r\n"
    "[curve]\r\n";
inline const std::string base_train =
    "[generale]\r\n"
    "velocita,  0,  120\r\n"
    "aderenza,  0,  100\r\n";
// Writes the two descriptions (and a driver document) into a folder.
void write_scenario(const std::string& folder, const std::string& line, const std::string& train);
// Writes the small clean scenario into folder and packs its two
// descriptions for Linux as folder/name. The exit status of pack.
int pack_test_scenario(const std::string& folder, const std::string& name);

}  // namespace tool_test
