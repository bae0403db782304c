// The scenarios of the benchmark, the package programs it runs on them and
// what their runs measured.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/contenitore.h"

// One package program under test, this build's or the baseline's, with the
// folder its package runs in and what its runs measured.
struct Side {
  std::string program;
  std::string folder;
  std::string package;  // the package file in folder
  std::vector<double> times;
  long peak_kib = 0;
};

struct Scenario {
  std::string name;
  std::string route;
  std::string train;
  std::vector<contenitore::FileDaTrasportare> files;
  double ground_plan_bytes = 0;                // as plain doubles; 0: not shown
  std::map<std::string, std::string> outputs;  // what a run writes: name -> bytes
  Side current;
  std::optional<Side> baseline;
  std::vector<double> floor_times;
  std::vector<double> process_times;
  std::vector<double> durable_times;
};

// The sample: the first folder under samples/ that holds a line description;
// a scenario with an empty name when there is none.
Scenario sample();

// A generated line of 1,000,000 m dense with every kind of line.
Scenario generated_long_line();

// The package of s around program, in a fresh folder of its own named label
// under the scenario's folder. remove_folders(s) removes them all.
Side prepare_side(const Scenario& s, const std::string& program, const std::string& label);
void remove_folders(const Scenario& s);

// Removes everything but the package from a side's folder.
void clear_folder(const Side& side);

// One untimed run of each package, which also warms the disk cache: fills
// s.outputs with what this build's package writes, and shows on stderr where
// the baseline's writes otherwise.
void collect_outputs(Scenario& s);
