// The report of an import: the fitted line against the real track, as text
// and as JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tools/import/imported_line.h"

std::string report_text(const ImportedLine& line);
nlohmann::ordered_json report_json(const ImportedLine& line);

// The real track in the plan's own frame, every 20 m, for "scenario view" to
// draw beside the plan: {"x": [...], "y": [...]} in metres.
nlohmann::ordered_json real_track_json(const ImportedLine& line);

// Its file in the scenario folder: a name with a leading dot, which
// "scenario pack" passes over.
inline std::string real_track_name(const std::string& route) { return "." + route + "_track.json"; }
