// The descriptions and names are Windows-1252 text; the tools print UTF-8.
#pragma once

#include <string>
#include <string_view>

std::string utf8_from_1252(std::string_view text);

// Escapes a text for XML character data and attribute values (UTF-8 in).
std::string xml_escaped(std::string_view text);
