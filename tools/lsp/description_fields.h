// The fields of a description's line as the reader splits them: at commas,
// except inside double quotes.
#pragma once

#include <string_view>
#include <vector>

struct LineField {
  size_t start = 0;  // bytes from the line's start
  size_t end = 0;    // past the field's last byte, before the comma
  std::string_view text;
};

std::vector<LineField> line_fields(std::string_view line);

// The text without the blanks around it and without enclosing quotes.
std::string_view unquoted(std::string_view text);

// A comment field: one that holds a hyphen.
inline bool comment_field(std::string_view field) {
  return field.find('-') != std::string_view::npos;
}
