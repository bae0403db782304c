/*
 * Turns a field's column and length into the byte range its new text replaces.
 */
#include "tools/check/quick_fix.h"

std::optional<QuickFix> field_rewrite(std::string_view line, int column, std::string_view field,
                                      std::string title, std::string text) {
  if (column < 1) return std::nullopt;
  const auto from = static_cast<size_t>(column - 1);
  // The size test comes first because substr throws past the end; an empty field may stand right
  // at it.
  if (from > line.size() || line.substr(from, field.size()) != field) return std::nullopt;
  return QuickFix{std::move(title), std::move(text), column,
                  column + static_cast<int>(field.size())};
}
