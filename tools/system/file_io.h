// Whole-file reads and safe replacement of a file, for the tools.
#pragma once

#include <string>
#include <string_view>

// The bytes of a regular file; throws ToolError naming the file otherwise.
std::string read_file(const std::string& path);

// Replaces (or creates) a file with the bytes: they go to a temporary file
// beside it that is forced to the disk and renamed over the target, so that a
// failure, a kill or a power cut never leaves a torn file. Unless a
// FolderHold or WorkFolderWrites lives, the target's folder is held for the
// write. An ending signal removes the temporary file. Throws ToolError naming
// the file.
void write_file(const std::string& path, std::string_view bytes);

// Holds a folder the way a package program holds its own, for the object's
// life: no package and no other tool writes in it meanwhile, and the files
// written there have the temporary files of their names that killed runs
// left deleted first. Waits while another run holds it; throws ToolError
// naming the folder when it cannot be held. One folder at a time.
class FolderHold {
 public:
  explicit FolderHold(const std::string& folder);
  ~FolderHold();
  FolderHold(const FolderHold&) = delete;
  FolderHold& operator=(const FolderHold&) = delete;
};

// While one lives, the files written (by write_file and by a compile) go to a
// work folder that is thrown away with the process: they are neither forced
// to the disk nor held.
class WorkFolderWrites {
 public:
  WorkFolderWrites();
  ~WorkFolderWrites();
  WorkFolderWrites(const WorkFolderWrites&) = delete;
  WorkFolderWrites& operator=(const WorkFolderWrites&) = delete;
};

// True when a regular file of that name exists.
bool is_regular_file(const std::string& path);
