// The chainage of a position along the line, from the chainage definitions
// of the compiled station table, as an author writes it: "km 128 + 200".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/form1.h"

// nullopt when no definition covers the position.
std::optional<int64_t> chainage_at(const Form1& form, int64_t position);

std::string chainage_words(int64_t chainage);
