// scenario list and scenario extract: read a package's container without
// running the package program.
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <system_error>

#include "model/utf8.h"
#include "tools/description/package_file.h"
#include "tools/pack/pack_commands.h"
#include "tools/system/failure.h"
#include "tools/system/file_io.h"
#include "tools/system/path_text.h"

namespace fs = std::filesystem;

int run_list(const std::string& path) {
  auto package = read_package(path);
  const auto& index = package.index;
  std::cout << "route: " << in_utf8(index.percorso) << "\n"
            << "train: " << in_utf8(index.treno) << "\n"
            << "files: " << index.file.size() << "\n";
  if (!index.file.empty()) {
    std::cout << std::setw(10) << "offset" << std::setw(11) << "size"
              << "  name\n";
  }
  // A width set by setw lasts for one output only, so each row sets 10 and 11 again to stay under
  // the heading.
  for (const auto& file : index.file) {
    std::cout << std::setw(10) << file.inizio_record << std::setw(11) << file.lunghezza << "  "
              << in_utf8(file.nome) << "\n";
  }
  return exit_clean;
}

int run_extract(const std::string& path, const std::string& folder) {
  // Read first: a file that cannot be read as a package throws here, before a folder is made.
  auto package = read_package(path);
  std::error_code ec;
  // The error from this call is not looked at: the test below decides, and a folder already there
  // passes it.
  fs::create_directories(as_path(folder), ec);
  if (!fs::is_directory(as_path(folder), ec)) throw ToolError(folder + ": not a folder");
  // Taken once the folder exists and kept until the return, so the writing happens under the hold.
  const FolderHold held(folder);
  write_carried_files(package, folder);
  return exit_clean;
}
