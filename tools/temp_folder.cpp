#include "tools/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "tools/failure.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "scenario-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw ToolError("cannot create a temporary folder under " + fs::temp_directory_path().string());
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}
