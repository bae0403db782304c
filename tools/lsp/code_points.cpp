/*
 * Decodes UTF-8 one code point at a time and, on top of that, converts between counts of code
 * points and UTF-16 columns. Both conversions walk the line from its start through
 * next_code_point, so they agree on how malformed bytes count: each failed step takes one byte and
 * one column.
 */
#include "tools/lsp/code_points.h"

namespace {

// The sequence's length and the bits of its first byte, from that byte.
bool lead(unsigned char byte, int& length, uint32_t& bits) {
  if (byte < 0x80) {
    length = 1;
    bits = byte;
  } else if ((byte & 0xE0) == 0xC0) {
    length = 2;
    bits = byte & 0x1F;
  } else if ((byte & 0xF0) == 0xE0) {
    length = 3;
    bits = byte & 0x0F;
  } else if ((byte & 0xF8) == 0xF0) {
    length = 4;
    bits = byte & 0x07;
  } else {
    return false;
  }
  return true;
}

}  // namespace

uint32_t next_code_point(std::string_view text, size_t& at) {
  int length = 0;
  uint32_t code = 0;
  // The caller must keep at below text.size(), as the first byte is read unchecked. The length
  // test comes before the loop, so a sequence cut off by the end of the text is never read past
  // it.
  if (!lead(static_cast<unsigned char>(text[at]), length, code) ||
      at + static_cast<size_t>(length) > text.size()) {
    ++at;
    return bad_code_point;
  }
  for (int k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[at + static_cast<size_t>(k)]);
    if ((byte & 0xC0) != 0x80) {
      ++at;
      return bad_code_point;
    }
    // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (byte & 0x3F);
  }
  // Indexed by sequence length. It refuses overlong forms: C0 80 decodes to 0, below the 0x80 that
  // two bytes must reach. Values past 0x10FFFF and the UTF-16 surrogates are refused too.
  static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++at;
    return bad_code_point;
  }
  at += static_cast<size_t>(length);
  return code;
}

int utf16_units(std::string_view line, int count) {
  int units = 0;
  size_t at = 0;
  for (int n = 0; n < count && at < line.size(); ++n)
    units += utf16_width(next_code_point(line, at));
  return units;
}

int code_points_before(std::string_view line, int utf16_column) {
  int units = 0;
  int count = 0;
  size_t at = 0;
  // A column inside a pair still takes the whole code point: for a character two units wide,
  // columns 1 and 2 both give 1.
  while (at < line.size() && units < utf16_column) {
    units += utf16_width(next_code_point(line, at));
    ++count;
  }
  return count;
}
