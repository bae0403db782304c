// Whole files and folders for the tests. Files are read by the tools' own
// read_file (tools/system/file_io.h), which throws ToolError, a
// std::runtime_error, naming the file.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/system/file_io.h"

// Writes the bytes straight into the file, with no temporary file beside it,
// as a test lays out a folder (a path too long for a temporary's name
// included); throws std::runtime_error naming the file.
void write_plain_file(const std::string& path, std::string_view bytes);
// True when an entry of that name exists, a dangling link included.
bool file_exists(const std::string& path);

// The names of a folder's entries, sorted; empty for a missing folder.
std::vector<std::string> folder_entries(const std::string& folder);
// Name -> bytes of every entry of a folder that is not a folder itself.
std::map<std::string, std::string> folder_files(const std::string& folder);
// The names of the folders inside a folder.
std::set<std::string> subfolders(const std::string& folder);
// Name -> size of every entry of a folder; -1 for a folder or anything else
// that is not a regular file.
std::map<std::string, int64_t> folder_sizes(const std::string& folder);
