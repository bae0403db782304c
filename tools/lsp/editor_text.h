// The descriptions are Windows-1252 on disk and UTF-8 in the editor: the
// editor's text made 8-bit for the compile, with the characters the code page
// cannot hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A character of the editor's text that Windows-1252 has no byte for.
struct Unencodable {
  int line = 0;             // from 0
  int character = 0;        // UTF-16 code units from the line's start
  int width = 1;            // its UTF-16 code units
  uint32_t code_point = 0;  // bad_code_point for bytes that are not UTF-8
};

struct Encoded {
  std::string bytes;  // one byte for each code point of the text
  std::vector<Unencodable> unencodable;
};

// Each code point becomes its Windows-1252 byte (tools/system/text_encoding.h), one
// that has none a '?' and an entry in unencodable.
Encoded editor_text_for_compile(std::string_view utf8);
