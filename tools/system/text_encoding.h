// Text for the tools' XML output, and names between the author's UTF-8 and
// the Windows-1252 bytes that a package holds. (The 8-bit texts of the
// descriptions and names are made UTF-8 by in_utf8, model/utf8.h.)
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Escapes a text for XML character data and attribute values (UTF-8 in).
std::string xml_escaped(std::string_view text);

// True when the text is well-formed UTF-8.
bool is_utf8(std::string_view text);

// The Windows-1252 bytes of a UTF-8 text, the inverse of in_utf8; nothing
// when a character has no Windows-1252 form. A text that is not UTF-8 is
// taken as 8-bit bytes already (a name written on Linux by a package) and
// comes back as it is.
std::optional<std::string> in_windows_1252(std::string_view text);

// The UTF-8 text with every letter of Windows-1252 in lower case ("È" as
// "è", "Š" as "š"), as a Windows folder compares names; every other
// character, and a byte that is no UTF-8, as it is.
std::string letters_in_lower_case(std::string_view text);

// The message for a name that has no Windows-1252 form: what names it ("the
// route name").
std::string no_windows_1252_form(const std::string& what, const std::string& name);

// The name on disk of a name that a package holds (Windows-1252), as the
// package program of either system writes it, in the tool's UTF-8: the same
// characters.
std::string disk_name(std::string_view name);
