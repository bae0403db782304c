// A package read whole and checked, as the package program checks it before
// it writes anything.
#pragma once

#include <string>

#include "app/contenitore.h"

struct PackageFile {
  std::string bytes;
  contenitore::Indice index;
};

// Throws ToolError naming the package and where it breaks when it is damaged
// or unsafe.
PackageFile read_package(const std::string& path);

// Writes every carried file into folder, each replacing a file of its name
// safely. REQUIRES: folder exists.
void write_carried_files(const PackageFile& package, const std::string& folder);
