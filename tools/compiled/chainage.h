// The chainage of a position along the line, from the chainage definitions
// of the compiled station table, as an author writes it: "km 128 + 200".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/form1.h"

// The record (81 to 83) of the definition in force at the position: the one
// of the greatest start at or before it, as the compile orders them;
// nullopt when none covers it.
std::optional<int> chainage_record_at(const Form1& form, int64_t position);

// nullopt when no definition covers the position.
std::optional<int64_t> chainage_at(const Form1& form, int64_t position);

std::string chainage_words(int64_t chainage);
