/*
 * Finds the package program for a target, first near the running executable and then at paths
 * fixed when the tool was built. The search keeps the order of the candidate list and stops at the
 * first regular file. If none is found, the error lists every place tried and advice that depends
 * on the target.
 */
#include "tools/package_program.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "tools/failure.h"
#include "tools/file_io.h"

namespace fs = std::filesystem;

namespace {

fs::path tool_folder() {
  std::error_code ec;
  // On Linux this link names the running executable, so the search depends neither on the current
  // directory nor on how the tool was called.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // An empty path tells the caller to skip the places relative to the tool.
  if (ec) return {};
  return self.parent_path();
}

}  // namespace

std::string package_program_name(Target target) {
  return target == Target::windows ? "pacchetto.exe" : "pacchetto";
}

std::vector<std::string> package_program_candidates(Target target) {
  std::vector<std::string> places;
  std::string name = package_program_name(target);
  fs::path folder = tool_folder();
  if (!folder.empty()) {
    places.push_back((folder / name).string());
    places.push_back((folder / ".." / "lib" / "scenario" / name).lexically_normal().string());
  }
  if (target == Target::windows) {
    places.push_back(PACCHETTO_WINDOWS_IN_TREE);
  } else {
    // The built program comes before the one in the tree, so it wins when both exist.
    places.push_back(PACCHETTO_LINUX_BUILT);
    places.push_back(PACCHETTO_LINUX_IN_TREE);
  }
  return places;
}

std::string find_package_program(Target target) {
  auto places = package_program_candidates(target);
  for (const auto& place : places) {
    if (is_regular_file(place)) return place;
  }
  std::string message = "the " + std::string(target == Target::windows ? "Windows" : "Linux") +
                        " package program (" + package_program_name(target) +
                        ") was not found; looked in:";
  for (const auto& place : places) message += "\n  " + place;
  if (target == Target::windows) {
    message +=
        "\nbuild it for Windows, name it with --stub PATH, or pack for Linux with --target linux";
  } else {
    message += "\nbuild it, or name it with --stub PATH";
  }
  throw ToolError(message);
}
