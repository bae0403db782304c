// One measured run of a program, through bench/measure_child.
#pragma once

#include <string>
#include <vector>

struct Measurement {
  double seconds = 0;
  long peak_kib = 0;
  int status = -1;  // the exit status, or -1 when the program did not exit
};

// Runs command (the program, then its arguments) from a measure_child process
// and reads back its line. Throws when the run cannot be made or measured.
Measurement measure(std::vector<std::string> command);
