// Completion of keywords in a keyword field: the keywords of the section the
// line stands in, written as the reader needs them (the general section's
// in lower case), each with a snippet of its values; and in a position
// value, the positions of the nearest free track cells of the last compile.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/lsp/analysis.h"
#include "tools/lsp/documents.h"

// The completion list; analysis, when given, the last compile of the
// document's scenario.
nlohmann::json completion(const Document& document, const Analysis* analysis, TextPosition at);
