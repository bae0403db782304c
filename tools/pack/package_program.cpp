/*
 * Finds the package program for a target by trying a fixed list of places and taking the first
 * regular file. The list starts from the folder of the running tool and, in builds that define the
 * tree macros, goes on to the source tree. When nothing matches, the same list goes into the
 * ToolError, so the message shows exactly what was tried.
 */
#include "tools/pack/package_program.h"

#include <filesystem>

#include "tools/system/failure.h"
#include "tools/system/file_io.h"
#include "tools/system/path_text.h"
#include "tools/system/tool_folder.h"

namespace fs = std::filesystem;

std::string package_program_name(Target target) {
  return target == Target::windows ? "pacchetto.exe" : "pacchetto";
}

std::vector<std::string> package_program_candidates(Target target) {
  std::vector<std::string> places;
  std::string name = package_program_name(target);
  fs::path folder = tool_folder();
  // With no tool folder known, a bare name would be looked up in the current directory, so these
  // places are left out.
  if (!folder.empty()) {
    places.push_back(as_text(folder / name));
    places.push_back(as_text((folder / ".." / "lib" / "scenario" / name).lexically_normal()));
  }
#ifdef PACCHETTO_WINDOWS_IN_TREE
  // A development build: the package programs of this source tree's builds.
  if (target == Target::windows) {
    // The outer macro guards both targets, so without it the Linux tree places are left out too.
    places.push_back(PACCHETTO_WINDOWS_IN_TREE);
  } else {
#ifdef PACCHETTO_LINUX_BUILT
    places.push_back(PACCHETTO_LINUX_BUILT);
#endif
    places.push_back(PACCHETTO_LINUX_IN_TREE);
  }
#endif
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
  message += "\nput " + package_program_name(target) +
             " beside the tool (a release bundle holds both package programs there), name it "
             "with --stub PATH";
  message += target == Target::windows ? ", or pack for Linux with --target linux" : "";
  throw ToolError(message);
}
