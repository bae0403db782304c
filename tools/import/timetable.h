// The timetable of an imported line from the fastest run of the train over
// it: the running-time calculation of the check, on the line as compiled.
#pragma once

#include "tools/import/imported_line.h"

// The share of the fastest run added for the driver's margin, the stop at
// each station between the first and the last, and the rounding.
struct TimetableMargins {
  double recovery = 0.10;  // 10 % over the fastest run
  int dwell_s = 60;
  int step_s = 30;  // times rounded up to the half minute
};

// Compiles the line and the train as written (the stations at their
// positions) and sets each station's time: the time before, the dwell, and
// the fastest run there with its margin, rounded up. False when the compile
// fails (the times are then left as they were).
bool time_by_running(ImportedLine& line, const TimetableMargins& margins = {});
