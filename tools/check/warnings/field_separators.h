// Lines as a spreadsheet saves a table as text: fields parted otherwise than
// by commas, by semicolons (in an Italian setting) or by tabs, which the
// readers take for one long field; and numbers in double quotes, which they
// take for texts.
#pragma once

#include <string>
#include <string_view>

#include "tools/check/quick_fix.h"

enum class Separator { comma, semicolon, tab };

// What parts the fields of line: semicolons when it holds any, tabs when a
// run of blanks holding a tab stands between two fields with no comma.
Separator separator_of(std::string_view line);

// The line with its fields parted by commas: each semicolon a comma, or each
// run of blanks holding a tab between two fields a comma and a blank.
std::string with_commas(std::string_view line);

// The quick fix that writes the whole line with commas.
QuickFix separator_fix(std::string_view line);

// "semicolons" or "tabs".
std::string separator_words(Separator separator);

// How to mend the line, and why it came so: "write each ";" as "," (...)".
std::string separator_mend(Separator separator);

// The line with the double quotes around each field that is a number taken
// out: "1000" becomes 1000. The line itself when it has none.
std::string with_numbers_unquoted(std::string_view line);
