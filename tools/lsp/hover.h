// Hovers: on a keyword, what it means and its values with their units and
// ranges, from the keyword table; on a value, the same for that value and
// what the compile read it as (the track cell and chainage of a position, the
// stored step of a speed, a station's zone).
#pragma once

#include <nlohmann/json.hpp>

#include "tools/lsp/analysis.h"
#include "tools/lsp/documents.h"

// The hover result, or null when nothing there has one. analysis, when
// given, is the compile of the document's scenario as it stands.
nlohmann::json hover(const Document& document, const Analysis* analysis, TextPosition at);
