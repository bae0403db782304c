// Inlay hints: beside every position of a description, the track cell that
// the compile puts the thing in and, from the last compile, its chainage; and
// the folding of a description by its sections.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/lsp/analysis.h"
#include "tools/lsp/documents.h"

// The InlayHint list for the lines of range (the protocol's Range).
nlohmann::json inlay_hints(const Document& document, const Analysis* analysis,
                           const nlohmann::json& range);

// The FoldingRange list: each section, from its header to the line before
// the next one.
nlohmann::json folding_ranges(const Document& document);
