// The bytes of an input file of the import.
#pragma once

#include <string>

// Throws ToolError naming the file when it is missing or cannot be read.
std::string read_input(const std::string& path);
