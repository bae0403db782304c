// The 8-bit texts of names and descriptions (Windows-1252) in UTF-8, as the
// authoring tools show them and as a Windows disk holds the names.
#pragma once

#include <string>
#include <string_view>

// Bytes below 0x80 and from 0xA0 on are the code points of the same value;
// 0x80 to 0x9F are the code page's own characters (0x80 the euro sign, 0x9F Y
// with diaeresis...), and the five bytes that it leaves without a character,
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D, become the C1 controls of the same value
// (U+0081...), as Windows itself converts them. Every text thus decodes, and
// an 8-bit name gives the UTF-8 name that Windows gives it.
std::string in_utf8(std::string_view testo);
