// How diagnostics are shown: compiler style for people, one JSON document
// for programs.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "tools/check/diagnostics.h"
#include "tools/description/scenario_folder.h"

// Compiler style: "file:line:column: error: message", the source line and a
// caret under the field at fault.
void print_diagnostics(std::ostream& out, const std::vector<Diagnostic>& diagnostics);

// One diagnostic as the JSON reports give it.
nlohmann::json diagnostic_json(const Diagnostic& d);

// A check's report: the scenario, the counts and the diagnostics.
nlohmann::json diagnostics_json(const ScenarioFolder& scenario,
                                const std::vector<Diagnostic>& diagnostics);
