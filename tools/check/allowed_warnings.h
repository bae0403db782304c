// The kinds of warning that --allow leaves out of a command's report: the
// check's, and what pack, dump and plot warn about.
#pragma once

#include <string>
#include <vector>

#include "tools/check/diagnostics.h"
#include "tools/check/warning_kinds.h"

class AllowedWarnings {
 public:
  AllowedWarnings() = default;
  // Throws UsageError for a name that is no kind of warning, with the kinds.
  explicit AllowedWarnings(const std::vector<std::string>& names);

  bool allows(const Diagnostic& d) const;
  // The diagnostics that are not allowed, in their order.
  std::vector<Diagnostic> reported(const std::vector<Diagnostic>& diagnostics) const;

 private:
  std::vector<Warning> kinds_;
};
