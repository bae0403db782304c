#include "tools/lsp/analysis.h"

#include "tools/check/check_scenario.h"

std::optional<Analysis> analyse(const Document& document, const Documents& documents) {
  auto edited = edited_scenario(document, documents);
  if (!edited) return std::nullopt;
  Analysis analysis{std::move(*edited), nullptr, {}};
  // Every fault, as "scenario check" finds them; hovers read values from the
  // compile of the text as it stands.
  CheckReport report = check_and_compile(analysis.edited.scenario);
  analysis.diagnostics = std::move(report.diagnostics);
  analysis.run = std::move(report.run);
  return analysis;
}
