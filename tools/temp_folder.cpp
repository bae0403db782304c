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
  // Write permission taken away inside (a read-only folder, say) would keep
  // its entries from going: it is given back first, to the entries themselves
  // and never through a link.
  std::error_code ignored;
  fs::recursive_directory_iterator entry(path_, ignored), end;
  while (!ignored && entry != end) {
    std::error_code skipped;
    if (!entry->is_symlink(skipped)) {
      fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, skipped);
    }
    entry.increment(ignored);
  }
  fs::remove_all(path_, ignored);
}
