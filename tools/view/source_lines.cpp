#include "tools/view/source_lines.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "model/caratteri.h"
#include "model/numeri.h"
#include "tools/source_text.h"

bool role_of(std::string_view keyword, LineRole& role) {
  // The first entry whose words the field holds: a sign board needs both
  // "indicat" and "cartello", so a speed board's "indicatori_v" is not one.
  struct Entry {
    std::string_view word;
    std::string_view also;
    LineRole role;
  };
  static constexpr Entry entries[] = {
      {"indicat", "cartello", LineRole::sign_board},
      {"indicatori_v", "", LineRole::speed_board},
      {"segnale", "", LineRole::signal},
      {"rallentamento", "", LineRole::slowdown},
      {"abbattimento", "", LineRole::abatement},
      {"stazione", "", LineRole::station},
      {"montagna", "", LineRole::mountain},
      {"pendenza", "", LineRole::gradient},
      {"curva", "", LineRole::curve},
      {"velocit", "", LineRole::speed_limit},
      {"aderenza", "", LineRole::adhesion},
  };
  if (keyword.find('-') != std::string_view::npos) return false;
  for (const Entry& e : entries) {
    if (contiene(keyword, e.word) && (e.also.empty() || contiene(keyword, e.also))) {
      role = e.role;
      return true;
    }
  }
  return false;
}

namespace {

// The whole number at the start of text after spaces; 0 when none stands there.
int64_t leading_number(std::string_view text) {
  std::string digits(text.substr(0, std::min<size_t>(text.size(), 24)));
  return std::strtoll(digits.c_str(), nullptr, 10);
}

}  // namespace

std::vector<SourceLine> source_lines(std::string_view text, int file) {
  std::vector<SourceLine> found;
  SourceText source(text);
  for (int row = 1; row <= source.line_count(); ++row) {
    std::string_view keyword = source.first_text(row);
    LineRole role{};
    if (keyword.starts_with('[') || !role_of(keyword, role)) continue;
    std::string_view line = source.line(row);
    size_t comma = line.find(',');
    if (comma == std::string_view::npos) continue;
    SourceLine s{role, file, row, leading_number(line.substr(comma + 1)), 0};
    size_t next = line.find(',', comma + 1);
    if (next != std::string_view::npos) s.second = leading_number(line.substr(next + 1));
    found.push_back(s);
  }
  return found;
}

PlacingLines::PlacingLines(const std::vector<SourceLine>& lines) : lines_(&lines) {
  for (size_t order = 0; order < lines.size(); ++order) {
    const SourceLine& s = lines[order];
    by_role_[static_cast<size_t>(s.role)].push_back({cella_di(s.position), order});
  }
  for (auto& entries : by_role_) {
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
  const auto before = after == entries.begin() ? entries.end() : first_at((after - 1)->cell);
  const Entry* best = nullptr;
  if (after != entries.end()) best = &*after;
  if (before != entries.end()) {
    const int64_t from_before = cell - before->cell;
    if (best == nullptr || from_before < best->cell - cell ||
        (from_before == best->cell - cell && before->order < best->order)) {
      best = &*before;
    }
  }
  return best == nullptr ? nullptr : &(*lines_)[best->order];
}
