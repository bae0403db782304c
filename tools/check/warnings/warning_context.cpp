/*
 * Gathers the warnings of the passes in one list and remembers for each file the first line the
 * compile never read. The passes add to both through warn and mark_unread. leave_out_unread drops
 * the warnings in those lines, so it must run after the marks are made.
 */
#include "tools/check/warnings/warning_context.h"

#include <algorithm>
#include <span>

WarningContext::WarningContext(const ScenarioFolder& shown, const ScenarioFolder& read,
                               const CompileRun& run_, const RunningTimeSettings& running_)
    : scenario(read),
      run(run_),
      running(running_),
      line(checked_description(shown, read, true)),
      train(checked_description(shown, read, false)) {}

void WarningContext::warn(const CheckedDescription& where, PosizioneCampo field, Warning kind,
                          const std::string& message, int caret_column) {
  warnings.push_back(warning_at(where, field, kind, message, caret_column));
}

void WarningContext::mark_unread(const CheckedDescription& where, int first) {
  auto [place, fresh] = unread_from_.emplace(where.file, first);
  // A later mark can only move the start up: 40 and then 12 leaves 12, and so does 12 and then 40.
  if (!fresh) place->second = std::min(place->second, first);
}

void WarningContext::leave_out_unread(size_t first) {
  auto unread = [&](const Diagnostic& d) {
    auto from = unread_from_.find(d.file);
    return d.line > 0 && from != unread_from_.end() && d.line >= from->second;
  };
  const auto begin = warnings.begin() + static_cast<std::ptrdiff_t>(first);
  warnings.erase(std::remove_if(begin, warnings.end(), unread), warnings.end());
}

bool WarningContext::read_whole() const {
  return unread_from_.empty() && !(scenario.train_text && *scenario.train_text == empty_train);
}

bool values_in_range(const KeywordLine& line) {
  const std::span<const KeywordValue> values = line.entry->values;
  // Only values present in both lists are tested. The bounds themselves are in range, and an
  // absent bound leaves its side open.
  for (size_t i = 0; i < values.size() && i < line.values.size(); ++i) {
    const int64_t n = line.values[i].number;
    if ((values[i].min && n < *values[i].min) || (values[i].max && n > *values[i].max)) {
      return false;
    }
  }
  return true;
}
