/*
 * Makes folders under random names and tells a stale one by its process id. No lock file is kept
 * here: hold, let_go, remove_lock and folder_of_orphan_lock do nothing or give an empty result,
 * and is_stale asks the system about the process instead. The list of folders is guarded by one
 * lock for the whole process.
 */
#include <windows.h>

#include <random>
#include <system_error>

#include "tools/system/temp_folder_os.h"

namespace temp_folder_os {

namespace {
SRWLOCK registry_lock = SRWLOCK_INIT;
}  // namespace

// The lock is not recursive: a thread that holds it and takes it again hangs.
void lock() { AcquireSRWLockExclusive(&registry_lock); }
void unlock() { ReleaseSRWLockExclusive(&registry_lock); }

long process_id() { return static_cast<long>(GetCurrentProcessId()); }

std::filesystem::path create_unique(const std::filesystem::path& prefix) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;
  // Both bounds are included and sizeof counts the closing zero: 37 - 2 = 35, the index of '9'.
  std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name = prefix.native();
    for (int i = 0; i < 6; ++i) name += static_cast<wchar_t>(letters[pick(source)]);
    // The folder is made only when no entry of the name exists.
    if (CreateDirectoryW(name.c_str(), nullptr) != 0) return name;
    // Another name helps only when this one is taken; after any other error the next try would
    // fare no better.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

long hold(const std::filesystem::path&) { return 0; }
void let_go(const std::filesystem::path&, long) {}
void remove_lock(const std::filesystem::path&) {}
std::filesystem::path folder_of_orphan_lock(const std::filesystem::path&) { return {}; }

bool is_stale(const std::filesystem::path&, long id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  // A process that exists but may not be opened gives another error, so its folder is kept.
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  DWORD status = 0;
  // An ended process can still be opened while some handle to it remains, so its exit code is
  // looked at too.
  const bool ended = GetExitCodeProcess(process, &status) != 0 && status != STILL_ACTIVE;
  CloseHandle(process);
  return ended;
}

// The temporary folder of a Windows user is that user's own.
bool own_folder(const std::filesystem::path& path) {
  std::error_code failed;
  return std::filesystem::symlink_status(path, failed).type() ==
         std::filesystem::file_type::directory;
}

}  // namespace temp_folder_os
