#include "tools/cli/explorer_start.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "tools/cli/console.h"
#include "tools/system/path_text.h"

namespace fs = std::filesystem;

std::vector<std::string> dropped_command(const std::vector<std::string>& args) {
  if (args.empty()) return {"--help"};
  std::error_code ec;
  if (args.size() == 1 && fs::exists(as_path(args[0]), ec)) {
    if (fs::is_directory(as_path(args[0]), ec)) return {"check", args[0]};
    return {"list", args[0]};
  }
  return args;
}

int run_from_explorer(const std::vector<std::string>& args,
                      int (*run)(const std::vector<std::string>&)) {
  if (args.empty()) {
    std::cout << "Drop a scenario folder onto scenario.exe to check it, or a package to see what "
                 "it carries.\nFrom a command prompt: scenario.exe check FOLDER, and the other "
                 "commands below.\n\n";
  }
  const std::vector<std::string> command = dropped_command(args);
  const int status = run(command);
  if (command.front() == "check" && status == 0) {
    std::cout << command.back() << ": no fault found.\n";
  }
  std::cout.flush();
  std::cerr.flush();
  wait_for_a_key();
  return status;
}
