#include "tools/system/temp_folder.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <thread>

#include "tools/system/failure.h"
#include "tools/system/path_text.h"
#include "tools/system/temp_folder_os.h"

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
// Each folder with the handle of its lock.
std::map<std::string, long>& registry() {
  static std::map<std::string, long> folders;
  return folders;
}
// The output temporary files being written.
std::set<std::string>& outputs() {
  static std::set<std::string> files;
  return files;
}

// Removes the tree at the path, never through a link in it. Write permission
// taken away inside (a read-only folder, say) would keep its entries from
// going: it is given back first, to each entry itself. An entry that is gone
// meanwhile, as when two runs sweep the same stale folder at once, is passed
// over: on Windows the standard library's recursive removal tries such an
// entry again without end.
void remove_tree(const fs::path& path) {
  std::error_code skipped;
  const fs::file_type type = fs::symlink_status(path, skipped).type();
  if (skipped || type == fs::file_type::not_found) return;
  if (type != fs::file_type::symlink) {
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, skipped);
  }
  if (type == fs::file_type::directory) {
    std::error_code failed;
    fs::directory_iterator entry(path, failed);
    for (const fs::directory_iterator end; !failed && entry != end; entry.increment(failed)) {
      remove_tree(entry->path());
    }
  }
  fs::remove(path, skipped);
}

// Removes the folder, trying again while it stays: at once up to 100 times,
// then, when a wait is allowed, every millisecond until the wait is over.
// Two runs may sweep the same stale folder at once, and on Windows an entry
// that one of them still lists only goes once that listing closes; a file that
// a compile still has open cannot go until it is closed.
void remove_folder_fully(const std::string& path, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::error_code ignored;
  for (int attempt = 0; fs::exists(as_path(path), ignored); ++attempt) {
    if (attempt >= 100) {
      if (std::chrono::steady_clock::now() >= deadline) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    remove_tree(as_path(path));
  }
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
  registry().emplace(path_, temp_folder_os::hold(made));
}

TempFolder::~TempFolder() {
  RegistryLock hold;
  remove_tree(as_path(path_));
  auto found = registry().find(path_);
  temp_folder_os::let_go(as_path(path_), found->second);
  registry().erase(found);
}

void remove_temp_folders_before_ending() {
  temp_folder_os::lock();  // never released: the process ends
  // Its rename over the target is not under way: the lock is held for it.
  std::error_code ignored;
  for (const std::string& path : outputs()) fs::remove(as_path(path), ignored);
  // The work goes on while the folder goes: a file it holds open stays until
  // it is closed, and what it still writes may come in meanwhile.
  for (const auto& [path, lock] : registry()) {
    remove_folder_fully(path, std::chrono::seconds(2));
    temp_folder_os::remove_lock(as_path(path));
  }
}

EndingWaits::EndingWaits() { temp_folder_os::lock(); }
EndingWaits::~EndingWaits() { temp_folder_os::unlock(); }

void add_output_temporary(const std::string& path) {
  if (!path.empty()) outputs().insert(path);
}

void drop_output_temporary(const std::string& path) { outputs().erase(path); }

void remove_stale_temp_folders() {
  std::error_code failed;
  const fs::path under = fs::temp_directory_path(failed);
  if (failed) return;
  fs::directory_iterator entry(under, failed), end;
  for (; !failed && entry != end; entry.increment(failed)) {
    const long pid = owner_process(as_text(entry->path().filename()));
    if (pid == 0) continue;
    const fs::path orphan = temp_folder_os::folder_of_orphan_lock(entry->path());
    if (!orphan.empty()) temp_folder_os::remove_lock(orphan);
    if (!temp_folder_os::own_folder(entry->path())) continue;
    if (temp_folder_os::is_stale(entry->path(), pid)) {
      remove_folder_fully(as_text(entry->path()), {});
      temp_folder_os::remove_lock(entry->path());
    }
  }
}
