// File names compared as the folder that holds them compares them: a Windows
// folder, and the package program there, ignore the case of every letter of
// Windows-1252 (the tool holds the names in UTF-8); a Linux folder does not.
#pragma once

#include <string>
#include <string_view>

#include "tools/system/text_encoding.h"

inline bool same_file_name(std::string_view a, std::string_view b) {
#ifdef _WIN32
  return a.size() == b.size() && letters_in_lower_case(a) == letters_in_lower_case(b);
#else
  return a == b;
#endif
}

// True when name is longer than suffix and ends with it, as the folder
// compares names.
inline bool name_ends_with(std::string_view name, std::string_view suffix) {
  return name.size() > suffix.size() &&
         same_file_name(name.substr(name.size() - suffix.size()), suffix);
}

// True when name is at least as long as prefix and starts with it.
inline bool name_starts_with(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && same_file_name(name.substr(0, prefix.size()), prefix);
}

// The name among names that the folder takes for wanted (on Windows, the
// author's own case of it); wanted itself when none is there.
template <class Names>
std::string name_in_folder(const std::string& wanted, const Names& names) {
  for (const auto& name : names) {
    if (name == wanted) return wanted;
  }
  for (const auto& name : names) {
    if (same_file_name(name, wanted)) return name;
  }
  return wanted;
}
