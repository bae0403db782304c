// File names one slip away from the names that the package looks for: one
// hyphen, one letter case or one character more, less or other.
#pragma once

#include <string>
#include <vector>

struct NearName {
  std::string found;  // the file's name
  std::string meant;  // the name the package would look for
  std::string how;    // "differs only in letter case", "is one hyphen away", ...
};

// The names within one slip of expected (letter case aside).
std::vector<NearName> near_names(const std::vector<std::string>& names,
                                 const std::string& expected);

// The names within one slip of some prefix + X + suffix, X not empty.
std::vector<NearName> near_pattern(const std::vector<std::string>& names, const std::string& prefix,
                                   const std::string& suffix);

// "; did you mean ...? rename it ..." for a message, or "" when none is near.
std::string did_you_mean(const std::vector<NearName>& near);

// The plain files of a folder, sorted.
std::vector<std::string> files_in(const std::string& folder);
