// A fresh private folder under the system's temporary folder, removed with all
// it holds when the object goes. The tools compile and extract there, so that
// an author's own files are never touched; the tests work in one too.
//
// Its name is scenario-<pid>-XXXXXX, and it holds a lock file that its process
// holds locked while the folder lives: a folder whose lock nobody holds was
// left by a process killed outright, and a later run removes it. (The process
// id alone would not tell: a run in another process namespace sharing the
// temporary folder has ids that mean nothing here.)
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

// Removes every temporary folder and every output temporary file of this
// process, for a process about to end on a signal: from then on no folder is
// made or removed, the caller ending the process.
void remove_temp_folders_before_ending();

// The clean-up of an ending signal waits while one lives: a file made or
// renamed meanwhile is known to it, or gone from it, as a whole.
class EndingWaits {
 public:
  EndingWaits();
  ~EndingWaits();
  EndingWaits(const EndingWaits&) = delete;
  EndingWaits& operator=(const EndingWaits&) = delete;
};

// An output's temporary file (beside its target while it is written), which
// an ending signal removes; both under an EndingWaits. Empty paths are passed
// over.
void add_output_temporary(const std::string& path);
void drop_output_temporary(const std::string& path);

// Removes the temporary folders of this user under the system's temporary
// folder whose lock no process holds.
void remove_stale_temp_folders();
