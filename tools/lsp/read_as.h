// What the compile made of a value, read from the model after it: the
// track cell and chainage of a position with what the cell holds, the step a
// speed is stored as, a station's zone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/form1.h"
#include "tools/description/keyword_table.h"

// The track cell that the compile puts a thing of the entry at position in:
// gradients, speed limits, adhesion and abatement points round(p / 50),
// everything else the cell after it.
int64_t track_cell_of(const KeywordEntry& entry, int64_t position);

// Whether the value is a position along the line (a thing's position, a
// stretch's start or end).
bool position_value(const KeywordValue& value);

// Sentences in Markdown, none when the model tells nothing about it. line
// position: the position the line's first value gives.
std::vector<std::string> read_as(const Form1& form, const KeywordEntry& entry,
                                 const KeywordValue& value, int64_t number, int64_t line_position);
