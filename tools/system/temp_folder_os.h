// The system's side of the temporary folders (tools/system/temp_folder.h): one face
// per system, tools/system/temp_folder_posix.cpp and tools/system/temp_folder_windows.cpp.
#pragma once

#include <filesystem>
#include <string>

namespace temp_folder_os {

// The lock of the process's list of folders.
void lock();
void unlock();

long process_id();

// Creates a fresh folder whose name starts with prefix and ends with random
// letters; its path, or an empty path when none can be made.
std::filesystem::path create_unique(const std::filesystem::path& prefix);

// True when the process of that id has ended.
bool process_has_ended(long id);

// True when the entry is a folder (not a link to one) of this user.
bool own_folder(const std::filesystem::path& path);

}  // namespace temp_folder_os
