#include "tools/lsp/analysis.h"

#include "tools/check_scenario.h"

std::optional<Analysis> analyse(const Document& document, const Documents& documents) {
  auto edited = edited_scenario(document, documents);
  if (!edited) return std::nullopt;
  Analysis analysis{std::move(*edited), nullptr, {}};
  // Every fault, as "scenario check" finds them. Hovers read values from a
  // compile of the text as it stands: the check's own last one when it left
  // no line out, as on a scenario without faults, else one of its own.
  CheckReport report = check_scenario_report(analysis.edited.scenario);
  analysis.diagnostics = std::move(report.diagnostics);
  analysis.run =
      report.run ? std::move(report.run) : compile_scenario(analysis.edited.scenario, true);
  return analysis;
}
