// A field that names no keyword but is one slip of the keyboard away from
// how an author writes one: the keywords the author may have meant.
#pragma once

#include <string_view>
#include <vector>

#include "tools/description/keyword_table.h"

// The spellings of the description's keywords (in the table's order, each
// once) that field is one character or one swap of neighbours away from,
// letter case aside, or whose letters and digits it holds with other blanks
// or underscores between them; empty when there is none. Two or more leave the choice
// to the author: "curvaz2" is as near to "curvad2" as to "curvas2".
std::vector<std::string_view> near_keywords(Description description, std::string_view field);

class SourceText;

// The line (from 1) of the first line of text whose first field is one slip
// from the header "[generale]" that begins a description's reading: its
// letters are "generale" but for one character changed, added, left out or
// swapped with its neighbour, and it holds a bracket ("[ generale ]",
// "[generali]", "[generale"); 0 when no line is.
int near_general_header(const SourceText& text);
