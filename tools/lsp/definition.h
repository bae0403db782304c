// Go to definition: from a fault on a taken track cell to the line that put
// there what holds the cell, and from a station of the train description to
// the sign board of the line description that names it.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/lsp/analysis.h"
#include "tools/lsp/documents.h"

// The Location list for the position; empty when nothing stands behind it.
// A station's sign board is one whose text holds, in parentheses, the
// station's name or its first words up to a blank ("(ARVENA)" for "ARVENA
// SAN ROCCO"), the one nearest to the station when several do.
nlohmann::json definition(const Document& document, const Analysis* analysis, TextPosition at);
