/*
 * Turns the names given to --allow into warning kinds once, at construction, and afterwards uses
 * them to filter lists of diagnostics, leaving the order of the rest unchanged.
 */
#include "tools/check/allowed_warnings.h"

#include <algorithm>

#include "tools/system/failure.h"

AllowedWarnings::AllowedWarnings(const std::vector<std::string>& names) {
  for (const auto& name : names) {
    const std::optional<Warning> kind = warning_named(name);
    if (!kind) {
      throw UsageError("--allow " + name + ": no such kind of warning; the kinds are " +
                       warning_kind_names());
    }
    kinds_.push_back(*kind);
  }
}

bool AllowedWarnings::allows(const Diagnostic& d) const {
  // An error is never allowed, even if its warning field holds a listed kind.
  return d.severity == Severity::warning &&
         std::find(kinds_.begin(), kinds_.end(), d.warning) != kinds_.end();
}

std::vector<Diagnostic> AllowedWarnings::reported(
    const std::vector<Diagnostic>& diagnostics) const {
  std::vector<Diagnostic> kept;
  for (const Diagnostic& d : diagnostics) {
    if (!allows(d)) kept.push_back(d);
  }
  return kept;
}
