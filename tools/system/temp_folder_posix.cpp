#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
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

// The lock is on a file beside the folder, the folder's name and ".held":
// the folder itself may be held as a package's folder is (a test's scenario
// in a work folder of its own), and the two locks must not stand in each
// other's way; in the folder, the file would be one more entry of what the
// run works on. The system drops the lock however the process ends.
std::string lock_file(const std::filesystem::path& path) { return path.string() + ".held"; }

long hold(const std::filesystem::path& path) {
  const std::string lock = lock_file(path);
  const int fd = open(lock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return 0;
  }
  return fd + 1;
}

void let_go(const std::filesystem::path& path, long handle) {
  if (handle <= 0) return;
  // Removed while still locked: a sweep that opened it meanwhile finds it
  // locked, and one that opens it later finds none and the folder gone.
  unlink(lock_file(path).c_str());
  close(static_cast<int>(handle - 1));
}

// A process of another namespace sharing the temporary folder has an id that
// means nothing here, or another process's: only the lock tells. The folder is
// locked by its run a moment after it is made; one younger than a few seconds
// is left for later.
bool is_stale(const std::filesystem::path& path, long) {
  struct stat seen {};
  if (lstat(path.c_str(), &seen) != 0 || time(nullptr) - seen.st_mtime < 10) return false;
  const int fd = open(lock_file(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

void remove_lock(const std::filesystem::path& path) { unlink(lock_file(path).c_str()); }

// A run ended between the removal of its folder and of the lock beside it.
std::filesystem::path folder_of_orphan_lock(const std::filesystem::path& entry) {
  const std::string name = entry.string();
  const std::string suffix = lock_file("");
  if (!name.ends_with(suffix)) return {};
  const std::filesystem::path folder = name.substr(0, name.size() - suffix.size());
  struct stat seen {};
  if (lstat(folder.c_str(), &seen) == 0 || errno != ENOENT) return {};
  const int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  const bool old = fstat(fd, &seen) == 0 && S_ISREG(seen.st_mode) && seen.st_uid == getuid() &&
                   time(nullptr) - seen.st_mtime >= 10;
  const bool free = old && flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free ? folder : std::filesystem::path();
}

bool own_folder(const std::filesystem::path& path) {
  struct stat seen {};
  return lstat(path.c_str(), &seen) == 0 && S_ISDIR(seen.st_mode) && seen.st_uid == getuid();
}

}  // namespace temp_folder_os
