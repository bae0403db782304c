// Which line of a description put each thing on the line. The compile keeps
// no such link, so it is found again from the text, as the readers find their
// keywords: a line's first field names what it places, its first value where.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

enum class LineRole {
  signal,
  slowdown,
  abatement,
  speed_board,
  sign_board,
  station,
  mountain,
  gradient,
  curve,
  speed_limit,
  adhesion,
};

struct SourceLine {
  LineRole role;
  int file = 0;  // 0: the line description, 1: the train description
  int line = 0;  // from 1
  int64_t position = 0;
  int64_t second = 0;  // the second value: a curve's length, a mountain's end
};

// The role of a keyword field; false when it places nothing along the line.
bool role_of(std::string_view keyword, LineRole& role);

// The lines of a description that place something, in the order written.
std::vector<SourceLine> source_lines(std::string_view text, int file);

// The line of role that placed something in cell (cell = position / 50 + 1):
// the one whose position falls in the cell or, failing that, the nearest
// (a slowdown's warning and end stand away from its line's position).
// nullptr when no line has that role.
const SourceLine* placing_line(const std::vector<SourceLine>& lines, LineRole role, int64_t cell);
