#include "tools/temp_folder.h"

#include <charconv>
#include <filesystem>
#include <set>
#include <system_error>

#include "tools/failure.h"
#include "tools/path_text.h"
#include "tools/temp_folder_os.h"

namespace fs = std::filesystem;

namespace {

const std::string name_start = "scenario-";

// The folders of this process that exist now. Once the process is ending the
// lock stays taken, so that no folder comes or goes while it is torn down.
struct RegistryLock {
  RegistryLock() { temp_folder_os::lock(); }
  ~RegistryLock() { temp_folder_os::unlock(); }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;
};
std::set<std::string>& registry() {
  static std::set<std::string> folders;
  return folders;
}

void remove_folder(const std::string& path) {
  // Write permission taken away inside (a read-only folder, say) would keep
  // its entries from going: it is given back first, to the entries themselves
  // and never through a link.
  std::error_code ignored;
  fs::recursive_directory_iterator entry(as_path(path), ignored), end;
  while (!ignored && entry != end) {
    std::error_code skipped;
    if (!entry->is_symlink(skipped)) {
      fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, skipped);
    }
    entry.increment(ignored);
  }
  fs::remove_all(as_path(path), ignored);
}

// The process id in a folder name scenario-<pid>-XXXXXX, or 0.
long owner_process(const std::string& name) {
  if (name.rfind(name_start, 0) != 0) return 0;
  const char* first = name.data() + name_start.size();
  const char* last = name.data() + name.size();
  long pid = 0;
  auto [end, error] = std::from_chars(first, last, pid);
  if (error != std::errc() || end == first || end == last || *end != '-' || pid <= 0) return 0;
  return pid;
}

}  // namespace

TempFolder::TempFolder() {
  const fs::path under = fs::temp_directory_path();
  const std::string prefix = name_start + std::to_string(temp_folder_os::process_id()) + "-";
  RegistryLock hold;
  const fs::path made = temp_folder_os::create_unique(under / prefix);
  if (made.empty()) throw ToolError("cannot create a temporary folder under " + as_text(under));
  path_ = as_text(made);
  registry().insert(path_);
}

TempFolder::~TempFolder() {
  RegistryLock hold;
  remove_folder(path_);
  registry().erase(path_);
}

void remove_temp_folders_before_ending() {
  temp_folder_os::lock();  // never released: the process ends
  for (const std::string& path : registry()) {
    // What the process still writes there may come in while the folder goes.
    std::error_code ignored;
    for (int attempt = 0; attempt < 100 && fs::exists(as_path(path), ignored); ++attempt) {
      remove_folder(path);
    }
  }
}

void remove_stale_temp_folders() {
  std::error_code failed;
  const fs::path under = fs::temp_directory_path(failed);
  if (failed) return;
  fs::directory_iterator entry(under, failed), end;
  for (; !failed && entry != end; entry.increment(failed)) {
    const long pid = owner_process(as_text(entry->path().filename()));
    if (pid == 0 || !temp_folder_os::own_folder(entry->path())) continue;
    if (temp_folder_os::process_has_ended(pid)) remove_folder(as_text(entry->path()));
  }
}
