// The patterns of file names on the command line (Valle\*, *.txt). A Linux
// shell expands them before the tool starts; a Windows console hands them to
// the program as they are, and the tool expands them there as the shell
// does, so that both make the same package from the same folder.
#pragma once

#include <string>
#include <vector>

// The arguments with each pattern replaced by the names that match it,
// sorted by the byte order of their UTF-8 names (the C locale's order, the
// shell's); a pattern that matches nothing stays as it is, as in the shell.
// On Linux the arguments as they are.
std::vector<std::string> with_patterns_expanded(const std::vector<std::string>& args);
