// Route and train names as a package holds them: in Windows-1252, and such
// that a Windows folder accepts the names of the files made from them.
#pragma once

#include <string>

struct PackageName {
  std::string bytes;    // the Windows-1252 bytes of the name
  std::string problem;  // why the name cannot be used; empty when it can
};

// The route or train name given in the author's UTF-8, as the package holds
// it; what says which name it is ("the route name") in the message.
PackageName package_name(const std::string& what, const std::string& name);

// A UsageError with the message when the name cannot be used.
void check_name(const std::string& what, const std::string& name);
