// Which line of a description put each thing on the line. The compile keeps
// no such link, so it is found again from the text with the readers' own
// rules (tools/description/keyword_lines.h): a keyword names what it places, its first
// value where, on its own line or on the next ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/description/keyword_table.h"

struct SourceLine {
  LineRole role;
  int file = 0;  // 0: the line description, 1: the train description
  int line = 0;  // the keyword's, from 1
  int64_t position = 0;
  int64_t second = 0;  // the second value: a curve's length, a mountain's end
};

// The keyword lines of a description (file 0: the line's, 1: the train's)
// that place something, in the order read, each at its keyword's line.
std::vector<SourceLine> source_lines(std::string_view text, int file);

// The lines of each role by their cells, for finding the line that placed
// something in a cell (cell = position / 50 + 1): the one whose position
// falls in the cell or, failing that, the nearest (a slowdown's warning and
// end stand away from its line's position); of lines as near, the first
// written. The lines must outlive the index.
class PlacingLines {
 public:
  explicit PlacingLines(const std::vector<SourceLine>& lines);

  // nullptr when no line has that role.
  const SourceLine* find(LineRole role, int64_t cell) const;

 private:
  struct Entry {
    int64_t cell;
    size_t order;  // in lines
  };
  static constexpr size_t role_count = static_cast<size_t>(LineRole::adhesion) + 1;

  const std::vector<SourceLine>* lines_;
  std::array<std::vector<Entry>, role_count> by_role_;  // by cell, then order
};
