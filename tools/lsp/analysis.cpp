#include "tools/lsp/analysis.h"

std::optional<Analysis> analyse(const Document& document, const Documents& documents) {
  auto edited = edited_scenario(document, documents);
  if (!edited) return std::nullopt;
  Analysis analysis{std::move(*edited), nullptr, {}};
  analysis.run = compile_scenario(analysis.edited.scenario, true);
  analysis.diagnostics = diagnose(analysis.edited.scenario, *analysis.run);
  return analysis;
}
