// The warnings about what compiles into something else than the author
// wrote: slips of the pen that the readers take silently for something else.
#pragma once

#include <vector>

#include "tools/compile_run.h"
#include "tools/diagnostics.h"
#include "tools/scenario_folder.h"

// Adds them to the diagnostics of a check, leaving out what lies in lines
// that the compile never read, and keeps the warnings in file order.
void add_written_vs_compiled(const ScenarioFolder& scenario, const CompileRun& run,
                             std::vector<Diagnostic>& diagnostics);
