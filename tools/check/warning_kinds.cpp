/*
 * Looks kinds up in the shared row table: from value to name by direct index, which relies on the
 * row order asserted in the header, and from name to value by a linear search.
 */
#include "tools/check/warning_kinds.h"

std::span<const WarningKind> warning_kinds() { return warning_kind_rows; }

std::string_view warning_name(Warning warning) {
  return warning_kind_rows[static_cast<size_t>(warning)].name;
}

std::optional<Warning> warning_named(std::string_view name) {
  for (const WarningKind& k : warning_kind_rows) {
    if (k.name == name) return k.warning;
  }
  return std::nullopt;
}

bool is_warning_kind(std::string_view name) { return warning_named(name).has_value(); }

std::string warning_kind_names() {
  std::string names;
  for (const WarningKind& k : warning_kind_rows) {
    names += (names.empty() ? "" : ", ") + std::string(k.name);
  }
  return names;
}
