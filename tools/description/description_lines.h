// Lines of a description found by their keyword and values: the line that put
// something into a track cell, the n-th station, the line whose values a
// reader was taking.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/description/keyword_table.h"
#include "tools/system/source_text.h"

// The value-th value field of line row (from 1) as a whole number, rounded
// as the reader rounds it; none when it is not a number.
std::optional<int64_t> number_at(const SourceText& text, int row, int value);

// True when the first field of line row is not a comment (it holds no
// hyphen) and holds the words of keyword, as the reader finds them.
bool keyword_line(const SourceText& text, int row, Keyword keyword);

// The first line (with last, the last one) whose keyword field is one of
// keywords and for which fits(row) holds, leaving out line skip; 0 when there
// is none.
int find_line(const SourceText& text, const std::vector<Keyword>& keywords,
              const std::function<bool(int)>& fits, int skip = 0, bool last = false);

// The n-th line (from 1) whose keyword field is keyword; 0 when there are
// fewer.
int nth_line(const SourceText& text, Keyword keyword, int n);
