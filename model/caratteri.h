// The 8-bit character set of names and descriptions: Windows-1252. Keyword
// tests that ignore case and the lower-casing of the competition codes use its
// case pairs. (model/utf8.h gives its texts in UTF-8.)
#pragma once

#include <string>
#include <string_view>

// The lower-case form of a Windows-1252 character; other characters unchanged.
unsigned char minuscola(unsigned char c);

// True when parola occurs anywhere in campo, letters compared without regard
// to case.
bool contiene(std::string_view campo, std::string_view parola);
// The same for a keyword written in the code: its length is known when
// building, where a plain string view would count it at every call, and the
// readers test every field for several keywords.
template <size_t N>
bool contiene(std::string_view campo, const char (&parola)[N]) {
  return contiene(campo, std::string_view(parola, N - 1));
}

// True when parola occurs anywhere in campo, compared byte for byte.
bool contiene_esatto(std::string_view campo, std::string_view parola);
template <size_t N>
bool contiene_esatto(std::string_view campo, const char (&parola)[N]) {
  return contiene_esatto(campo, std::string_view(parola, N - 1));
}

// The text in lower case.
std::string in_minuscolo(std::string_view testo);

// True when the two names are the same but for the case of the letters a to
// z; every other byte is compared as it is. Carried file names and the names
// that Windows reserves are compared so. Defined here so that each caller has
// it inlined, which keeps the package program smallest.
inline bool stesso_nome(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Two bytes that differ in bit 5 alone are the two cases of one letter
    // when the one with the bit set is a to z.
    const auto diversi = static_cast<unsigned char>(a[i] ^ b[i]);
    if (diversi != 0 &&
        (diversi != 0x20 || static_cast<unsigned char>((a[i] | 0x20) - 'a') > 'z' - 'a')) {
      return false;
    }
  }
  return true;
}
