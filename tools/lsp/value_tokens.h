// The values of a keyword line, each where it stands: a number ends at a
// comma or a blank ("orologio, 7 10 0" holds three), a text value at a comma
// only, and a quoted one at its closing quote.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/description/keyword_table.h"
#include "tools/lsp/description_fields.h"

struct ValueToken {
  size_t start = 0;  // bytes from the line's start
  size_t end = 0;
  std::string_view text;
};

// The values after the keyword field (index keyword among fields), as the
// entry reads them.
std::vector<ValueToken> value_tokens(const KeywordEntry& entry,
                                     const std::vector<LineField>& fields, size_t keyword);

// The value as a whole number, written in decimal digits with an optional
// minus; nullopt for anything else.
std::optional<int64_t> number_of(std::string_view text);

// A text value: a sign board's text, a station's name.
bool text_value(const KeywordValue& value);
