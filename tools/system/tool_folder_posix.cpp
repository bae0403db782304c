/*
 * Takes the folder from the target of the link /proc/self/exe.
 */
#include <system_error>

#include "tools/system/tool_folder.h"

std::filesystem::path tool_folder() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path();
}
