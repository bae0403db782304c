// Finding the package program that "scenario pack" wraps.
#pragma once

#include <string>
#include <vector>

enum class Target { windows, linux };

// The file name of the package program for a target.
std::string package_program_name(Target target);

// The places searched, in order: beside the running tool, in ../lib/scenario
// relative to it (an installed tree), then the build tree.
std::vector<std::string> package_program_candidates(Target target);

// The first candidate that is a regular file; throws ToolError saying where it
// looked (and, for Windows, how to pack for Linux instead) when none is.
std::string find_package_program(Target target);
