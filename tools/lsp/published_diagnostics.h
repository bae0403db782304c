// Diagnostics in the protocol's terms: for each description of an analysed
// scenario, the parameters of its textDocument/publishDiagnostics, every
// fault and warning at the range of its field, with its kind as the code.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tools/lsp/analysis.h"
#include "tools/system/source_text.h"

// One entry for each of the two descriptions (none for a train description
// that stands in for a missing one), empty lists included so that faults
// gone are cleared. A description that does not exist gets none, but for
// an empty list when it is among shown (the URIs whose last list was not
// empty): its faults (the missing line description) are said at the start
// of the other.
std::vector<nlohmann::json> publish_params(const Analysis& analysis,
                                           const std::set<std::string>& shown);

// A description's two texts, each split into its lines once for all of its
// diagnostics: as compiled (Windows-1252) and as the editor shows it (UTF-8).
struct DescriptionTexts {
  SourceText bytes;
  SourceText shown;
};

// One diagnostic of a description in the protocol's terms, at the range of
// its field.
nlohmann::json published_diagnostic(const Diagnostic& d, const DescriptionTexts& texts);

// The range of the bytes from column from up to column to (from 1, to past
// the last) of line (from 1) of the shown text, in the editor's UTF-16 units.
nlohmann::json columns_range(const SourceText& shown, int line, int from, int to);

// The lines that put in the cells what a fault finds there (its origins),
// as DiagnosticRelatedInformation: each at its first field to the end of
// the line, in the description that holds it; an origin beyond the text is
// left out.
nlohmann::json related_information(const std::vector<CellOrigin>& origins,
                                   const EditedScenario& edited);

// A diagnostic about a whole document, at its start: for a scenario that
// cannot be compiled.
nlohmann::json whole_document_params(const std::string& uri, const std::string& message);
