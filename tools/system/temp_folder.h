// A fresh private folder under the system's temporary folder, removed with all
// it holds when the object goes. The tools compile and extract there, so that
// an author's own files are never touched; the tests work in one too.
//
// Its name carries the process id, scenario-<pid>-XXXXXX: a folder left by a
// process that was killed outright is known as stale by a later run.
#pragma once

#include <string>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // The path of an entry of the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Removes every temporary folder of this process, for a process about to end
// on a signal: from then on no folder is made or removed, the caller ending
// the process.
void remove_temp_folders_before_ending();

// Removes the temporary folders of this user under the system's temporary
// folder whose process has ended.
void remove_stale_temp_folders();
