// Runs of packages that share one folder: several started at the same moment,
// one ended by a kill at a chosen moment, one under a memory limit. The
// commands are those of run_in_folder: an empty one runs the package itself.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/package_run.h"
#include "tools/system/temp_folder.h"

struct ProcessEnd {
  int status = -1;  // exit status; -1 when ended by a signal or by the time limit
  bool timed_out = false;
  std::string out;
  std::string err;
};

// The name to give SharedFolder for a folder whose whole path takes length
// characters, in steps a folder name can take.
std::string inside_of_length(size_t length);

class SharedFolder {
 public:
  // The folder itself, or a folder of that name inside it (a long path, for
  // instance), created with the folders on the way.
  explicit SharedFolder(const std::string& inside = "");

  const std::string& path() const { return path_; }

  // Builds the package around program and places it under its file_name;
  // returns its path.
  std::string place(const TestPackage& package, std::string_view program);

  // Starts the package at every path, each through command, all released at
  // the same moment, and waits for all of them.
  std::vector<ProcessEnd> run_together(const std::vector<std::string>& paths,
                                       const std::vector<std::string>& command = {},
                                       std::chrono::milliseconds limit = std::chrono::seconds(120));
  // As run_together with the package itself, each run as the user nobody or
  // as this one as its entry of as_nobody says.
  std::vector<ProcessEnd> run_together_as(const std::vector<std::string>& paths,
                                          const std::vector<bool>& as_nobody);

  // Starts the package and kills it after delay unless it has ended; true when
  // it was killed.
  bool run_killed_after(const std::string& path, std::chrono::microseconds delay);

  // Runs the package with its address space limited to the given bytes.
  ProcessEnd run_with_memory_limit(const std::string& path, rlim_t bytes);
  // Runs the package with the limit of that resource (RLIMIT_DATA,
  // RLIMIT_FSIZE...) set to the given bytes.
  ProcessEnd run_with_limit(const std::string& path, int resource, rlim_t bytes);

  // Makes the folder one that can be written and searched but not listed
  // (mode 0333). Under root, which may list any folder, the folder is given
  // to the user nobody and the runs from then on run as nobody.
  void make_unlistable();

  // The regular files of the folder, name -> bytes, the placed packages left
  // out.
  std::map<std::string, std::string> files() const;

 private:
  std::vector<ProcessEnd> start_together(const std::vector<std::string>& paths,
                                         const std::vector<std::string>& command,
                                         const std::vector<bool>& as_nobody,
                                         std::chrono::milliseconds limit);

  TempFolder root_;
  TempFolder logs_;
  std::string path_;
  std::set<std::string> packages_;
  bool as_nobody_ = false;
  bool unlistable_ = false;
};
