// The editor's texts are UTF-8, and the protocol counts columns in UTF-16
// code units: the code points of a UTF-8 text and their widths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A code point that does not decode: a stray or truncated UTF-8 sequence.
constexpr uint32_t bad_code_point = 0xFFFFFFFF;

// Decodes the code point that starts at text[at] and moves at past it (by one
// byte for a sequence that does not decode).
uint32_t next_code_point(std::string_view text, size_t& at);

// How many UTF-16 code units the code point takes: 2 beyond the basic plane.
inline int utf16_width(uint32_t code_point) {
  return code_point != bad_code_point && code_point > 0xFFFF ? 2 : 1;
}

// The UTF-16 code units of the first count code points of a line (all of
// them when it has fewer).
int utf16_units(std::string_view line, int count);

// The UTF-16 column of the byte offset bytes of a line.
inline int utf16_column(std::string_view line, size_t bytes) {
  return utf16_units(line.substr(0, bytes), 1 << 30);
}

// How many code points of the line stand before the UTF-16 column (a column
// inside a pair counts the pair's code point as before it).
int code_points_before(std::string_view line, int utf16_column);
