// What the page of "scenario view" shows, as one JSON document: the ground
// plan (thinned to what a drawing needs), the values along the track, every
// placed thing with its decoded values and the description line that put it
// there, the timetable, the chainages and check's diagnostics.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/check/diagnostics.h"
#include "tools/description/compile_run.h"
#include "tools/description/scenario_folder.h"

// diagnostics: what check reports on the scenario.
nlohmann::json view_data(const ScenarioFolder& scenario, const CompileRun& run,
                         const std::vector<Diagnostic>& diagnostics);

// The document for a scenario that did not compile at all (a folder without
// its descriptions): the page shows the message.
nlohmann::json view_failure(const std::string& message);
