#include "tools/check/warnings/warning_context.h"

#include <algorithm>

WarningContext::WarningContext(const ScenarioFolder& shown, const ScenarioFolder& read,
                               const CompileRun& run_)
    : scenario(read),
      run(run_),
      line(checked_description(shown, read, true)),
      train(checked_description(shown, read, false)) {}

void WarningContext::warn(const CheckedDescription& where, PosizioneCampo field, Warning kind,
                          const std::string& message, int caret_column) {
  Diagnostic d = warning_at(where, field, kind, message, caret_column);
  if (d.line > 0) {
    auto unread = unread_from_.find(d.file);
    if (unread != unread_from_.end() && d.line >= unread->second) return;
  }
  warnings.push_back(std::move(d));
}

void WarningContext::mark_unread(const CheckedDescription& where, int first) {
  auto [place, fresh] = unread_from_.emplace(where.file, first);
  if (!fresh) place->second = std::min(place->second, first);
}
