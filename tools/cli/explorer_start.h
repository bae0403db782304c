// scenario.exe started from Explorer: what was dropped onto it decides what
// it does. A scenario folder, one of its descriptions or several files of it
// get the folder checked (for the route and the train of the description
// dropped); a package is listed; started with nothing it says how it is
// used; anything else gets what can be dropped. Then the window stays open
// until a key is pressed, so that the author can read it.
#pragma once

#include <string>
#include <vector>

// What to do for what was dropped: the arguments of the command to run, or,
// when there is nothing for a command to do that an Explorer user could act
// on, the message to show instead.
struct Dropped {
  std::vector<std::string> command;
  std::string message;
};

// "check [--route R] [--train T] FOLDER", "list PACKAGE", "--help" for
// nothing, or a message; arguments that are not all existing paths (a
// shortcut's) as they are.
Dropped dropped_command(const std::vector<std::string>& args);

// Runs the command for args (run takes the arguments without the program's
// name), or shows the message, and waits for a key. The command's exit
// status.
int run_from_explorer(const std::vector<std::string>& args,
                      int (*run)(const std::vector<std::string>&));
