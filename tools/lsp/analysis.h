// One compile of an edited scenario, with what check reports on it: the
// diagnostics, hovers and the outline all read from here.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "tools/check/diagnostics.h"
#include "tools/description/compile_run.h"
#include "tools/lsp/documents.h"
#include "tools/lsp/edited_scenario.h"

struct Analysis {
  EditedScenario edited;
  std::unique_ptr<CompileRun> run;
  std::vector<Diagnostic> diagnostics;  // as check gives them
};

// Compiles the scenario of the document; nullopt for a document that is no
// description. Throws UsageError for names that cannot be used and ToolError
// when the compile cannot run.
std::optional<Analysis> analyse(const Document& document, const Documents& documents);
