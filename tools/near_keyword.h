// A field that names no keyword but is one slip of the keyboard away from
// how an author writes one: the keyword the author most likely meant.
#pragma once

#include <string_view>

#include "tools/keyword_table.h"

// The spelling of a keyword of the description (the first in the table's
// order) that field is one character or one swap of neighbours away from,
// letter case aside; empty when there is none.
std::string_view near_keyword(Description description, std::string_view field);
