// What the page of "scenario view" shows, as one JSON document: the ground
// plan (thinned to what a drawing needs), the values along the track, every
// placed thing with its decoded values and the description line that put it
// there, the timetable, the chainages and check's diagnostics.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/check/check_scenario.h"
#include "tools/check/diagnostics.h"
#include "tools/compiled/running_time.h"
#include "tools/description/compile_run.h"
#include "tools/description/scenario_folder.h"

// What check left out of the scenario it read on with: the lines at fault,
// and the scenario without them (its descriptions with those lines blank).
struct Recovery {
  std::vector<LeftOutLine> lines;
  const ScenarioFolder* scenario = nullptr;
};

// diagnostics: what check reports on the scenario; run: the compile to draw,
// that of recovery's scenario when check left lines out; running: the
// train whose fastest run is drawn, the one check ran.
nlohmann::json view_data(const ScenarioFolder& scenario, const CompileRun& run,
                         const std::vector<Diagnostic>& diagnostics,
                         const RunningTimeSettings& running, const Recovery& recovery = {});

// The document for a scenario that did not compile at all (a folder without
// its descriptions): the page shows the message.
nlohmann::json view_failure(const std::string& message);
