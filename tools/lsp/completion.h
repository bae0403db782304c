// Completion of keywords in a keyword field: the keywords of the section the
// line stands in, written as the reader needs them (the general section's
// in lower case), each with a snippet of its values.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/lsp/documents.h"

// The completion list: empty away from a keyword field.
nlohmann::json completion(const Document& document, TextPosition at);
