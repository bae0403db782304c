// What the drawings of a compiled line (plot's picture, view's page) head
// themselves with.
#pragma once

#include <cstdint>
#include <string>

#include "model/form1.h"

// "Route — train Train", in UTF-8.
std::string line_title(const Form1& form);

// The length drawn, in metres: where the train's line ends, or, without that,
// the length that the track cells give; never below 0.
int64_t line_length(const Form1& form);
