// The descriptions are Windows-1252 on disk and UTF-8 in the editor: the
// editor's text made 8-bit for the compile, with the characters the code page
// cannot hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A character of the editor's text that the file cannot keep, or that tells
// how the editor reads the file.
struct Unencodable {
  enum class Kind {
    no_form,         // Windows-1252 has no byte for it
    replaced,        // U+FFFD: the editor read the file as UTF-8 and lost bytes
    latin_1_lost,    // a character of Windows-1252 that Latin-1 cannot save
    read_as_latin_1  // U+0080-U+009F: the editor reads the file as Latin-1
  };
  Kind kind = Kind::no_form;
  int line = 0;             // from 0
  int character = 0;        // UTF-16 code units from the line's start
  int width = 1;            // its UTF-16 code units
  uint32_t code_point = 0;  // bad_code_point for bytes that are not UTF-8
};

struct Encoded {
  std::string bytes;  // one byte for each code point of the text
  std::vector<Unencodable> unencodable;
};

// Each code point becomes its Windows-1252 byte (tools/system/text_encoding.h),
// one that has none a '?' and an entry in unencodable. An editor that reads the
// file as Latin-1 (the default of several) shows its bytes 0x80-0x9F as the
// control characters U+0080-U+009F: each is taken as the byte of its value,
// and the first is told (read_as_latin_1), with each character that such an
// editor cannot save (latin_1_lost: typed as "€" where the file shows its
// bytes as U+0080). U+FFFD, what an editor that read the file as UTF-8 puts
// for each byte that is not UTF-8, is told once, at the first.
Encoded editor_text_for_compile(std::string_view utf8);
