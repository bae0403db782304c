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

// The name on disk of a name that a package holds (Windows-1252): on Windows
// the same characters, in the tool's UTF-8; on Linux the bytes as they are,
// as the Linux package program writes them.
std::string disk_name(const std::string& name);

// Writes every carried file into folder, each replacing a file of its name
// safely. REQUIRES: folder exists.
void write_carried_files(const PackageFile& package, const std::string& folder);
