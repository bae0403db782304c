/*
 * Asks Windows for the executable's path, in a buffer that grows until the path fits, and drops
 * the file name.
 */
#include <windows.h>

#include <string>

#include "tools/system/tool_folder.h"

std::filesystem::path tool_folder() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0) return {};
    // A path cut short gives a length equal to the buffer's size.
    if (length < self.size()) {
      self.resize(length);
      return std::filesystem::path(self).parent_path();
    }
    self.resize(self.size() * 2);  // cut short: a longer buffer
  }
}
