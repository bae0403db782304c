/*
 * Turns a description's text into the list of lines that place something, and indexes that list by
 * role and cell. source_lines() makes the list; PlacingLines keeps a pointer to it and sorts only
 * cells and indices, so the list must not change while the index is in use.
 */
#include "tools/view/source_lines.h"

#include <algorithm>
#include <optional>

#include "model/numeri.h"
#include "tools/description/keyword_lines.h"

std::vector<SourceLine> source_lines(std::string_view text, int file) {
  std::vector<SourceLine> found;
  for (const KeywordLine& k : read_keyword_lines(text, file == 0).lines) {
    // The length, chainages, backgrounds, the train's make-up and clock place
    // nothing.
    const std::optional<LineRole> role = k.entry->role;
    if (!role) continue;
    // A value the line doesn't give reads as 0.
    const auto value = [&k](size_t i) { return i < k.values.size() ? k.values[i].number : 0; };
    found.push_back({*role, file, k.where.riga, value(0), value(1)});
  }
  return found;
}

PlacingLines::PlacingLines(const std::vector<SourceLine>& lines) : lines_(&lines) {
  for (size_t order = 0; order < lines.size(); ++order) {
    const SourceLine& s = lines[order];
    by_role_[static_cast<size_t>(s.role)].push_back({cella_di(s.position), order});
  }
  for (auto& entries : by_role_) {
    // Entries were added in written order, and a stable sort keeps it within a cell; find() relies
    // on this to get the first written.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.cell < b.cell; });
  }
}

const SourceLine* PlacingLines::find(LineRole role, int64_t cell) const {
  const std::vector<Entry>& entries = by_role_[static_cast<size_t>(role)];
  const auto first_at = [&](int64_t c) {
    return std::lower_bound(entries.begin(), entries.end(), c,
                            [](const Entry& e, int64_t v) { return e.cell < v; });
  };
  // The first line at the cell or after it, and the first of those before
  // it at the nearest cell.
  const auto after = first_at(cell);
  // Steps back to the nearest earlier cell, then to that cell's first entry.
  const auto before = after == entries.begin() ? entries.end() : first_at((after - 1)->cell);
  const Entry* best = nullptr;
  if (after != entries.end()) best = &*after;
  if (before != entries.end()) {
    const int64_t from_before = cell - before->cell;
    // With lines at cells 10 and 16, cell 13 is 3 from both, so the one written first wins.
    if (best == nullptr || from_before < best->cell - cell ||
        (from_before == best->cell - cell && before->order < best->order)) {
      best = &*before;
    }
  }
  return best == nullptr ? nullptr : &(*lines_)[best->order];
}
