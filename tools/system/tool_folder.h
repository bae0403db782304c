// The folder that holds the running tool's own file, where the package
// programs of an unpacked bundle lie beside it. One face per system.
#pragma once

#include <filesystem>

// Empty when the system does not say.
std::filesystem::path tool_folder();
