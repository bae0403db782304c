// The warnings about what compiles into something else than the author
// wrote: slips of the pen that the readers take silently for something else.
#pragma once

#include <vector>

#include "tools/check/diagnostics.h"
#include "tools/description/compile_run.h"
#include "tools/description/scenario_folder.h"

// Adds them to the diagnostics of a check, leaving out what lies in lines
// that the compile never read, and keeps the warnings in file order.
void add_written_vs_compiled(const ScenarioFolder& scenario, const CompileRun& run,
                             std::vector<Diagnostic>& diagnostics);
