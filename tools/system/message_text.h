// Small pieces of the tools' messages, written one way everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A description's text (Windows-1252) in double quotes, in UTF-8.
std::string in_quotes(std::string_view text);

// A position or length: "1200 m".
std::string metres(int64_t m);
