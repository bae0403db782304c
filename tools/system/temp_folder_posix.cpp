#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "tools/system/temp_folder_os.h"

namespace temp_folder_os {

namespace {
std::mutex registry_lock;
}  // namespace

void lock() { registry_lock.lock(); }
void unlock() { registry_lock.unlock(); }

long process_id() { return getpid(); }

std::filesystem::path create_unique(const std::filesystem::path& prefix) {
  std::string pattern = prefix.string() + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

bool process_has_ended(long id) { return kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH; }

bool own_folder(const std::filesystem::path& path) {
  struct stat seen {};
  return lstat(path.c_str(), &seen) == 0 && S_ISDIR(seen.st_mode) && seen.st_uid == getuid();
}

}  // namespace temp_folder_os
