// Lines of a description found by their keyword and values: the line that put
// something into a track cell, the n-th station, the line whose values a
// reader was taking.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "tools/system/source_text.h"

// The value-th value field of line row (from 1) as a whole number, rounded
// as the reader rounds it; none when it is not a number.
std::optional<int64_t> number_at(const SourceText& text, int row, int value);

// True when the first field of line row is not a comment (it holds no
// hyphen) and holds keyword, letters compared without regard to case.
bool keyword_line(const SourceText& text, int row, std::string_view keyword);

// The first line (with last, the last one) whose keyword field holds keyword
// and for which fits(row) holds, leaving out line skip; 0 when there is none.
int find_line(const SourceText& text, std::string_view keyword,
              const std::function<bool(int)>& fits, int skip = 0, bool last = false);

// The n-th line (from 1) whose keyword field holds keyword; 0 when there are
// fewer.
int nth_line(const SourceText& text, std::string_view keyword, int n);
