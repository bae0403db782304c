// How far apart two names are by an author's slip of the keyboard: letter
// case aside, one character changed, added or left out, or two characters
// side by side swapped.
#pragma once

#include <string_view>

// Equal but for letter case (every letter of Windows-1252: the texts are
// Windows-1252 bytes, one for each character).
bool same_letters(std::string_view a, std::string_view b);

// Case aside, a and b are equal but for one character changed, added or left
// out. Sets extra to the character that the longer one has in addition (0
// when they are as long).
bool one_character_apart(std::string_view a, std::string_view b, char& extra);

// Case aside, a and b are equal but for two neighbouring characters swapped.
bool one_swap_apart(std::string_view a, std::string_view b);
