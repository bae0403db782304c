// Pieces of the fuzz targets of their own: a scratch area per process and a
// loud stop when an invariant breaks. Files, folders and the recording
// platform face are the tests' (tests/support).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/system/temp_folder.h"

// A scratch area for one process: a temporary folder holding one working
// folder that each input gets fresh. Anything that appears in the scratch
// area beside the working folder was written outside the scenario's folder.
class ScratchArea {
 public:
  ScratchArea();
  // Empties the working folder and returns its path.
  const std::string& fresh_folder();
  const std::string& folder() const { return folder_; }
  // The entries of the scratch area other than the working folder.
  std::vector<std::string> strays() const;

 private:
  TempFolder root_;
  std::string folder_;
};

// A line description and a train description from one input: the line runs
// to the first lone backslash ("\\" stands for one backslash inside it), the
// train is the rest. The compile and check targets split their input so, and
// share a corpus.
struct TwoDescriptions {
  std::string line;
  std::string train;
};
TwoDescriptions two_descriptions(const uint8_t* data, size_t n);

// Prints what broke and aborts, so that the fuzzer keeps the input.
[[noreturn]] void invariant_broken(const std::string& what);
