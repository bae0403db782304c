// Pieces of the fuzz targets of their own: a scratch area per process and a
// loud stop when an invariant breaks. Files, folders and the recording
// platform face are the tests' (tests/support).
#pragma once

#include <string>
#include <vector>

#include "tools/temp_folder.h"

// A scratch area for one process: a temporary folder holding one working
// folder that each input gets fresh. Anything that appears in the scratch
// area beside the working folder was written outside the scenario's folder.
class Recinto {
 public:
  Recinto();
  // Empties the working folder and returns its path.
  const std::string& nuova_cartella();
  const std::string& cartella() const { return cartella_; }
  // The entries of the scratch area other than the working folder.
  std::vector<std::string> estranei() const;

 private:
  TempFolder radice_;
  std::string cartella_;
};

// Prints what broke and aborts, so that the fuzzer keeps the input.
[[noreturn]] void rotto(const std::string& cosa);
