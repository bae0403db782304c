// The guide's small scenario as the guide shows it, for the tests that hold
// the tools to what the guide says.
#pragma once

#include <string>

namespace tool_test {

// The description named name of the guide's small scenario: its indented
// block after the line "`NAME`:", with CR LF line ends.
std::string guide_file(const std::string& name);

}  // namespace tool_test
