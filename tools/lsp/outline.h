// The document outline: the stations, signals and slowdowns of a train
// description, the curves, speed boards and sign boards of a line
// description, each with its position and, where the compile gives one, its
// chainage.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/lsp/analysis.h"
#include "tools/lsp/documents.h"

// The DocumentSymbol list, in the order of the lines.
nlohmann::json outline(const Document& document, const Analysis* analysis);
