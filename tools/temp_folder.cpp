#include "tools/temp_folder.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "tools/failure.h"

namespace fs = std::filesystem;

namespace {

const std::string name_start = "scenario-";

// The folders of this process that exist now. Once the process is ending the
// lock stays taken, so that no folder comes or goes while it is torn down.
std::mutex registry_lock;
std::set<std::string>& registry() {
  static std::set<std::string> folders;
  return folders;
}

void remove_folder(const std::string& path) {
  // Write permission taken away inside (a read-only folder, say) would keep
  // its entries from going: it is given back first, to the entries themselves
  // and never through a link.
  std::error_code ignored;
  fs::recursive_directory_iterator entry(path, ignored), end;
  while (!ignored && entry != end) {
    std::error_code skipped;
    if (!entry->is_symlink(skipped)) {
      fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, skipped);
    }
    entry.increment(ignored);
  }
  fs::remove_all(path, ignored);
}

// The process id in a folder name scenario-<pid>-XXXXXX, or 0.
pid_t owner_process(const std::string& name) {
  if (name.rfind(name_start, 0) != 0) return 0;
  const char* first = name.data() + name_start.size();
  const char* last = name.data() + name.size();
  pid_t pid = 0;
  auto [end, error] = std::from_chars(first, last, pid);
  if (error != std::errc() || end == first || end == last || *end != '-' || pid <= 0) return 0;
  return pid;
}

}  // namespace

TempFolder::TempFolder() {
  const fs::path under = fs::temp_directory_path();
  std::string pattern = (under / (name_start + std::to_string(getpid()) + "-XXXXXX")).string();
  std::lock_guard<std::mutex> hold(registry_lock);
  if (mkdtemp(pattern.data()) == nullptr) {
    throw ToolError("cannot create a temporary folder under " + under.string());
  }
  path_ = pattern;
  registry().insert(path_);
}

TempFolder::~TempFolder() {
  std::lock_guard<std::mutex> hold(registry_lock);
  remove_folder(path_);
  registry().erase(path_);
}

void remove_temp_folders_before_ending() {
  registry_lock.lock();  // never released: the process ends
  for (const std::string& path : registry()) {
    // What the process still writes there may come in while the folder goes.
    for (int attempt = 0; attempt < 100 && fs::exists(path); ++attempt) remove_folder(path);
  }
}

void remove_stale_temp_folders() {
  std::error_code failed;
  const fs::path under = fs::temp_directory_path(failed);
  if (failed) return;
  fs::directory_iterator entry(under, failed), end;
  for (; !failed && entry != end; entry.increment(failed)) {
    const pid_t pid = owner_process(entry->path().filename().string());
    struct stat seen {};
    if (pid == 0 || lstat(entry->path().c_str(), &seen) != 0 || !S_ISDIR(seen.st_mode) ||
        seen.st_uid != getuid()) {
      continue;
    }
    if (kill(pid, 0) != 0 && errno == ESRCH) remove_folder(entry->path().string());
  }
}
