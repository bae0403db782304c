// scenario.exe started from Explorer: a scenario folder dropped onto it is
// checked, a package dropped onto it is listed, and started with nothing it
// says how it is used; then the window stays open until a key is pressed,
// so that the author can read it.
#pragma once

#include <string>
#include <vector>

// The arguments of the command run for what was dropped: "check FOLDER",
// "list PACKAGE", or "--help" for nothing; any other arguments (a shortcut's)
// as they are.
std::vector<std::string> dropped_command(const std::vector<std::string>& args);

// Runs the command for args (run takes the arguments without the program's
// name) and waits for a key. The command's exit status.
int run_from_explorer(const std::vector<std::string>& args,
                      int (*run)(const std::vector<std::string>&));
