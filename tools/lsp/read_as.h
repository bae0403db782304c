// What the compile made of a value, read from the model after it: the
// track cell and chainage of a position with what the cell holds, the step a
// speed is stored as, a station's zone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/form1.h"
#include "tools/description/keyword_table.h"

// Sentences in Markdown, none when the model tells nothing about it. line
// position: the position the line's first value gives.
std::vector<std::string> read_as(const Form1& form, const KeywordEntry& entry,
                                 const KeywordValue& value, int64_t number, int64_t line_position);
