// Semantic tokens: what the readers make of each field of a description, from
// their own keyword lines: the keyword fields they read, the comment fields
// they pass over, the number and text values, and the section headers.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/lsp/documents.h"

// The legend the server announces: the token types, in the order of their
// numbers.
nlohmann::json semantic_tokens_legend();

// The SemanticTokens of the whole document (its data, relative as the
// protocol encodes them).
nlohmann::json semantic_tokens(const Document& document);
