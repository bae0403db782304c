#include "tools/description/near_keyword.h"

#include <algorithm>
#include <string>

#include "tools/description/slips.h"
#include "tools/system/source_text.h"

namespace {

// The field's letters and digits in lower case: a keyword with blanks for
// its underscore ("indicatori v max") or its blanks left out has the same.
std::string letters_and_digits(std::string_view field) {
  std::string kept;
  for (char c : field) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) kept += c;
  }
  return kept;
}

}  // namespace

std::vector<std::string_view> near_keywords(Description description, std::string_view field) {
  std::vector<std::string_view> near;
  const std::string compact = letters_and_digits(field);
  for (const KeywordEntry& entry : keyword_table()) {
    if (entry.description != description) continue;
    for (std::string_view spelling : entry.spellings) {
      char extra = 0;
      const bool slip =
          one_character_apart(field, spelling, extra) || one_swap_apart(field, spelling) ||
          (!compact.empty() && field != spelling && compact == letters_and_digits(spelling));
      if (slip && std::find(near.begin(), near.end(), spelling) == near.end()) {
        near.push_back(spelling);
      }
    }
  }
  return near;
}

int near_general_header(const SourceText& text) {
  constexpr std::string_view general = "generale";
  for (int row = 1; row <= text.line_count(); ++row) {
    const std::string_view line = text.line(row);
    const std::string_view field = line.substr(0, line.find(','));
    // A text of two bytes a character (UTF-16) is no header: its own error says why.
    if (field.find_first_of("[]") == std::string_view::npos ||
        field.find('\0') != std::string_view::npos) {
      continue;
    }
    std::string letters;
    for (char c : field) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c >= 'a' && c <= 'z') letters += c;
    }
    char extra = 0;
    if (letters == general || one_character_apart(letters, general, extra) ||
        one_swap_apart(letters, general)) {
      return row;
    }
  }
  return 0;
}
