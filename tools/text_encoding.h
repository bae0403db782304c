// Text for the tools' XML output. (The 8-bit texts of the descriptions and
// names are made UTF-8 by in_utf8, model/caratteri.h.)
#pragma once

#include <string>
#include <string_view>

// Escapes a text for XML character data and attribute values (UTF-8 in).
std::string xml_escaped(std::string_view text);
