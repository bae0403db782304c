// Whole-file reads and safe replacement of a file, for the tools.
#pragma once

#include <string>
#include <string_view>

// The bytes of a regular file; throws ToolError naming the file otherwise.
std::string read_file(const std::string& path);

// Replaces (or creates) a file with the bytes: they go to a temporary file
// beside it that is renamed over the target, so a failure never leaves a torn
// file. Throws ToolError naming the file.
void write_file(const std::string& path, std::string_view bytes);

// True when a regular file of that name exists.
bool is_regular_file(const std::string& path);
