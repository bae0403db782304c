// The report of an import: the fitted line against the real track, as text
// and as JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tools/import/imported_line.h"

std::string report_text(const ImportedLine& line);
nlohmann::ordered_json report_json(const ImportedLine& line);
