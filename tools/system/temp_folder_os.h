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

// Takes the lock that tells a live folder from a stale one, held until
// let_go(): a handle, or 0 where the system keeps no such lock (Windows, where
// the process id tells).
long hold(const std::filesystem::path& path);
void let_go(const std::filesystem::path& path, long handle);
// Removes the lock of a folder that is gone, or stale and removed.
void remove_lock(const std::filesystem::path& path);
// When the entry is the lock of a folder that is gone, left behind and
// nobody's, that folder's path; otherwise an empty path.
std::filesystem::path folder_of_orphan_lock(const std::filesystem::path& entry);

// True when the folder, made by the process of that id, was left by a run
// that has ended: no process holds its lock (Linux; a folder made a moment
// ago, whose run may not have locked it yet, is not), or its process has
// ended (Windows).
bool is_stale(const std::filesystem::path& path, long id);

// True when the entry is a folder (not a link to one) of this user.
bool own_folder(const std::filesystem::path& path);

}  // namespace temp_folder_os
