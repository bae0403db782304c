/*
 * Turns the paths dropped onto the program into the arguments of one command, or into a message
 * when no command can be settled on. dropped_command sorts what it got by kind: folders and text
 * files go through checked, which fills in a missing route or train from the file names in the
 * folder, while a package becomes a list command. run_from_explorer then shows the message or
 * hands the arguments to the run function it was given, and waits for a key. No state is kept
 * between calls.
 */
#include "tools/cli/explorer_start.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "tools/cli/console.h"
#include "tools/description/folder_names.h"
#include "tools/system/failure.h"
#include "tools/system/path_text.h"
#include "tools/system/text_encoding.h"

namespace fs = std::filesystem;

namespace {

// What follows the route in the name of a line description: cutting it off A_linea.txt leaves
// route A.
constexpr std::string_view line_suffix = "_linea.txt";
// What follows the train in the name of a train description, which is route, underscore, train and
// this: A_T1-.txt is train T1 of route A.
constexpr std::string_view train_suffix = "-.txt";

const char* const what_can_be_dropped =
    "Drop onto scenario.exe a scenario folder, or one of its descriptions (ROUTE_linea.txt, "
    "ROUTE_TRAIN-.txt), to check it, or a package to see what it carries.";

std::string joined(const std::vector<std::string>& names) {
  std::string list;
  for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// A bare file name has an empty parent path; "." stands for it, so that the result can be opened
// as a folder.
std::string folder_of(const std::string& file) {
  const fs::path parent = as_path(file).parent_path();
  return parent.empty() ? "." : as_text(parent);
}

std::string name_of(const std::string& path) { return as_text(as_path(path).filename()); }

// The plain files of a folder.
std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened sets ec and gives an iterator already at its end, so the list
  // is empty and the callers report missing descriptions.
  for (const auto& entry : fs::directory_iterator(as_path(folder), ec)) {
    if (entry.is_regular_file(ec)) names.push_back(name_of(as_text(entry.path())));
  }
  // A directory is read in no fixed order; sorting keeps the routes and trains listed in the
  // messages in the same order each time.
  std::sort(names.begin(), names.end());
  return names;
}

bool ends_in_txt(const std::string& name) {
  // Something must stand before the ending: "a.TXT" passes, ".txt" alone does not.
  return name.size() > 4 && letters_in_lower_case(name.substr(name.size() - 4)) == ".txt";
}

// The routes of the line descriptions in a folder's files.
std::vector<std::string> routes_in(const std::vector<std::string>& names) {
  std::vector<std::string> routes;
  for (const auto& name : names) {
    if (name_ends_with(name, line_suffix))
      routes.push_back(name.substr(0, name.size() - line_suffix.size()));
  }
  return routes;
}

// The trains of a route's train descriptions in a folder's files; a name
// that a longer route of the folder also begins is that route's.
std::vector<std::string> trains_in(const std::vector<std::string>& names,
                                   const std::string& route) {
  std::vector<std::string> trains;
  const std::string prefix = route + "_";
  const auto routes = routes_in(names);
  for (const auto& name : names) {
    // The size test asks for at least one character of train: for route A the prefix takes 2
    // characters and the suffix 5, so A_-.txt with its 7 is passed over and A_T-.txt with 8 is
    // kept.
    if (name.size() <= prefix.size() + train_suffix.size() || !name_starts_with(name, prefix) ||
        !name_ends_with(name, train_suffix)) {
      continue;
    }
    // With routes A and A_B in the folder, A_B_T1-.txt starts with "A_" too; without this test
    // route A would gain a train "B_T1".
    const bool longer_route = std::any_of(routes.begin(), routes.end(), [&](const auto& other) {
      return other.size() > route.size() && name_starts_with(name, other + "_");
    });
    if (!longer_route) {
      trains.push_back(
          name.substr(prefix.size(), name.size() - prefix.size() - train_suffix.size()));
    }
  }
  return trains;
}

// The folders inside folder that hold a line description.
std::vector<std::string> scenario_folders_in(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(as_path(folder), ec)) {
    if (!entry.is_directory(ec)) continue;
    const std::string inside = as_text(entry.path());
    if (!routes_in(files_in(inside)).empty()) found.push_back(name_of(inside));
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The check of a folder, for the route and the train when known; a message
// when the check would ask for what cannot be given from Explorer.
Dropped checked(const std::string& folder, std::string route, std::string train) {
  // An empty route or train means not known, and is filled in only when the folder offers exactly
  // one. A name passed in is used as it is, without looking for its file.
  const auto names = files_in(folder);
  if (route.empty()) {
    const auto routes = routes_in(names);
    if (routes.empty()) {
      const auto inside = scenario_folders_in(folder);
      if (!inside.empty()) {
        return {{},
                folder + " holds no line description (ROUTE_linea.txt), but the scenario " +
                    "folders " + joined(inside) + " inside it do: drop one of them."};
      }
      return {{},
              folder + " holds no line description (a file named ROUTE_linea.txt), so it is no " +
                  "scenario folder. " + what_can_be_dropped};
    }
    if (routes.size() > 1) {
      return {{},
              folder + " holds the line descriptions of several routes (" + joined(routes) +
                  "): drop the line description of the one to check onto scenario.exe."};
    }
    route = routes.front();
  }
  if (train.empty()) {
    const auto trains = trains_in(names, route);
    if (trains.empty()) {
      return {{},
              folder + " holds no train description for route " + route + " (a file named " +
                  route + "_TRAIN-.txt): write one, or drop a folder that has one."};
    }
    if (trains.size() > 1) {
      return {{},
              folder + " holds the train descriptions of several trains of route " + route + " (" +
                  joined(trains) + "): drop the train description of the one to check."};
    }
    train = trains.front();
  }
  // The folder stays last: run_from_explorer takes it from the end of the command for its closing
  // line.
  return {{"check", "--route", route, "--train", train, folder}, ""};
}

// The check for one file of a scenario folder: a description gives its
// route, and its train; another file (a document) just its folder.
Dropped checked_for_file(const std::string& file) {
  const std::string folder = folder_of(file);
  const std::string name = name_of(file);
  if (name_ends_with(name, line_suffix)) {
    return checked(folder, name.substr(0, name.size() - line_suffix.size()), "");
  }
  if (name_ends_with(name, train_suffix)) {
    // The route is the longest one of the folder's line descriptions that
    // starts the name.
    std::string route;
    // With routes A and A_B, both start A_B_T1-.txt and the longer wins, whatever their order. The
    // train then starts at 4 and is 11 - 4 - 5 = 2 characters long: "T1".
    for (const auto& candidate : routes_in(files_in(folder))) {
      if (name.size() > candidate.size() + 1 + train_suffix.size() &&
          name_starts_with(name, candidate + "_") && candidate.size() > route.size()) {
        route = candidate;
      }
    }
    if (!route.empty()) {
      const size_t start = route.size() + 1;
      return checked(folder, route, name.substr(start, name.size() - start - train_suffix.size()));
    }
  }
  // Also reached by a train description whose route has no line description here; checked then
  // looks for route and train itself.
  return checked(folder, "", "");
}

// A package starts with the package program: a Windows or a Linux program.
bool starts_as_a_program(const std::string& file) {
  std::ifstream in(as_path(file), std::ios::binary);
  char head[4] = {};
  in.read(head, 4);
  // gcount is what was really read: a file shorter than 4 bytes, or one that did not open, gives a
  // shorter or empty view and matches neither start.
  const std::string_view start(head, static_cast<size_t>(in.gcount()));
  // The literal is split because a hex escape takes every hex digit after it, and the E of ELF is
  // one.
  return start.substr(0, 2) == "MZ" || start ==
                                           "\x7f"
                                           "ELF";
}

}  // namespace

Dropped dropped_command(const std::vector<std::string>& args) {
  if (args.empty()) return {{"--help"}, ""};
  std::error_code ec;
  for (const auto& arg : args) {
    // One argument that names nothing on disk, such as an option, is enough to pass the whole list
    // on unchanged.
    if (!fs::exists(as_path(arg), ec)) return {args, ""};
  }
  if (args.size() == 1) {
    const std::string& dropped = args.front();
    if (fs::is_directory(as_path(dropped), ec)) return checked(dropped, "", "");
    // The name is tested before the content, so a .txt file of any kind leads to its folder and is
    // not opened here.
    if (ends_in_txt(name_of(dropped))) return checked_for_file(dropped);
    if (starts_as_a_program(dropped)) return {{"list", dropped}, ""};
    return {{},
            name_of(dropped) + " is no scenario folder, no description and no package. " +
                what_can_be_dropped};
  }
  // Several files of one folder: that folder, for the description among them.
  const std::string folder = folder_of(args.front());
  std::vector<std::string> descriptions;
  for (const auto& arg : args) {
    if (fs::is_directory(as_path(arg), ec) || folder_of(arg) != folder) {
      return {{},
              "Several things from several places were dropped. " +
                  std::string(what_can_be_dropped) + " One at a time, or files of one folder."};
    }
    const std::string name = name_of(arg);
    if (name_ends_with(name, line_suffix) || name_ends_with(name, train_suffix)) {
      descriptions.push_back(arg);
    }
  }
  // The other files dropped with a single description have no say in the route or train.
  if (descriptions.size() == 1) return checked_for_file(descriptions.front());
  // Both descriptions of one scenario: the train's names both.
  if (descriptions.size() == 2) {
    // Two line descriptions leave this loop without a match and go on to checked, which has to
    // settle the route from the folder.
    for (const auto& d : descriptions) {
      if (name_ends_with(name_of(d), train_suffix)) return checked_for_file(d);
    }
  }
  return checked(folder, "", "");
}

int run_from_explorer(const std::vector<std::string>& args,
                      int (*run)(const std::vector<std::string>&)) {
  if (args.empty()) {
    std::cout << "Drop a scenario folder onto scenario.exe to check it, or a package to see what "
                 "it carries.\nFrom a command prompt: scenario.exe check FOLDER, and the other "
                 "commands below.\n\n";
  }
  const Dropped dropped = dropped_command(args);
  // This status stands when only a message is shown, since no command has run.
  int status = exit_usage;
  if (!dropped.message.empty()) {
    std::cout << dropped.message << "\n";
  } else {
    status = run(dropped.command);
    // front() needs a command that is not empty: dropped_command gives at least one argument
    // whenever it leaves the message empty.
    if (dropped.command.front() == "check" && status == 0) {
      std::cout << dropped.command.back() << ": no fault found.\n";
    }
  }
  // Both streams are emptied before the wait, so that nothing printed is still held back while the
  // window stands open.
  std::cout.flush();
  std::cerr.flush();
  wait_for_a_key();
  return status;
}
