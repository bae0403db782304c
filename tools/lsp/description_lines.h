// A description seen line by line as the reader walks it: which description
// a file is, in which section each line stands, and each line's keyword
// field.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "tools/description/keyword_table.h"
#include "tools/lsp/description_fields.h"
#include "tools/lsp/documents.h"

// By the file name: <route>_linea.txt is a line description, one ending in
// -.txt a train description (on Windows in any case of the letters).
std::optional<Description> description_of(std::string_view path);
// The same for an open document: by its path on disk, or by its URI for one
// that is not a file.
std::optional<Description> description_of(const Document& document);

// The section of each line (from 0) of a description's text. The lines
// before a line description's "[generale]" count as its general section.
std::vector<Section> line_sections(Description description, std::string_view text);

// The index among the line's fields of its keyword field: the first that is
// not a comment; nullopt when every field is one.
std::optional<size_t> keyword_field(const std::vector<LineField>& fields);
