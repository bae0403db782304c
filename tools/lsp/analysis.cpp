#include "tools/lsp/analysis.h"

#include "tools/check_scenario.h"

std::optional<Analysis> analyse(const Document& document, const Documents& documents) {
  auto edited = edited_scenario(document, documents);
  if (!edited) return std::nullopt;
  Analysis analysis{std::move(*edited), nullptr, {}};
  analysis.run = compile_scenario(analysis.edited.scenario, true);
  // Every fault, as "scenario check" finds them; the one compile above is
  // what hovers read values from.
  analysis.diagnostics = check_scenario(analysis.edited.scenario);
  return analysis;
}
