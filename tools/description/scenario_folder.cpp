/*
 * Settles which route and train a folder is about and loads the texts of their two descriptions.
 * locate_scenario does this for every input: it lists the file names once, takes the route and
 * then the train from them unless the caller gave them, checks both names and reads the two files.
 * A package goes the same way once its files are written to a folder, with the names taken from
 * its index. A search that finds no candidate ends in a ToolError that may suggest near file
 * names.
 */
#include "tools/description/scenario_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/contenitore.h"
#include "model/form1.h"
#include "tools/description/folder_names.h"
#include "tools/description/near_file_names.h"
#include "tools/description/package_file.h"
#include "tools/description/scenario_name.h"
#include "tools/system/failure.h"
#include "tools/system/file_io.h"
#include "tools/system/path_text.h"
#include "tools/system/text_encoding.h"

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string list;
  for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// Collects what stands before the line suffix in each matching file name, and returns it only when
// there is exactly one.
std::string find_route(const std::string& folder, const std::vector<std::string>& names) {
  const std::string suffix(fine_nome_linea);
  std::vector<std::string> routes;
  for (const auto& name : names) {
    if (name_ends_with(name, suffix)) {
      routes.push_back(name.substr(0, name.size() - suffix.size()));
    }
  }
  if (routes.empty()) {
    auto near = near_pattern(names, "", suffix);
    // A line description that differs in letter case alone gets the route's
    // case from a train description of that route, if the folder has one:
    // renamed so, the two go together.
    if (!near.empty() && near.front().how.find("case") != std::string::npos) {
      // Cutting the suffix off the suggested name leaves the route as the line description spells
      // it.
      const std::string route =
          near.front().meant.substr(0, near.front().meant.size() - suffix.size());
      for (const auto& name : names) {
        // The extra character is the underscore after the route, so that route "Roma" does not
        // match "Romana_ic-.txt". With "roma_linea.txt" suggested and "Roma_ic-.txt" in the
        // folder, the suggestion becomes "Roma_linea.txt".
        if (name.size() > route.size() + 1 && name_ends_with(name, "-.txt") &&
            letters_in_lower_case(name.substr(0, route.size() + 1)) ==
                letters_in_lower_case(route + "_")) {
          near.front().meant = name.substr(0, route.size()) + suffix;
          break;
        }
      }
    }
    throw ToolError(folder + ": no line description (a file named ROUTE_linea.txt); name the " +
                    "route with --route" + did_you_mean(near));
  }
  if (routes.size() > 1) {
    throw UsageError(folder + " holds several line descriptions (routes " + joined(routes) +
                     "): choose one with --route");
  }
  return routes.front();
}

std::string find_train(const std::string& folder, const std::vector<std::string>& names,
                       const std::string& route) {
  const std::string prefix = route + "_";
  const std::string suffix(fine_nome_treno);
  std::vector<std::string> trains;
  for (const auto& name : names) {
    // The name must be longer than both ends together, so that they cannot overlap and the train
    // is not empty: for route "Roma", "Roma_ic-.txt" gives "ic" and "Roma_-.txt" is passed over.
    if (name.size() > prefix.size() + suffix.size() && name_starts_with(name, prefix) &&
        name_ends_with(name, suffix)) {
      trains.push_back(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
    }
  }
  if (trains.empty()) {
    // A line description is never suggested as a train description.
    std::vector<std::string> others;
    for (const auto& name : names) {
      if (!name_ends_with(name, fine_nome_linea)) others.push_back(name);
    }
    throw ToolError(folder + ": no train description for route " + route + " (a file named " +
                    prefix + "TRAIN-.txt); name the train with --train" +
                    did_you_mean(near_pattern(others, prefix, suffix)));
  }
  if (trains.size() > 1) {
    throw UsageError(folder + " holds several train descriptions for route " + route + " (trains " +
                     joined(trains) + "): choose one with --train");
  }
  return trains.front();
}

// Only a path that is no regular file gives nullopt; an empty file still gives a text, so callers
// can tell the two apart.
std::optional<std::string> read_if_present(const std::string& path) {
  if (!is_regular_file(path)) return std::nullopt;
  return read_file(path);
}

}  // namespace

// A path recorded in sources wins over the one made from folder, which is normalised by its text
// alone without a look at the disk.
std::string ScenarioFolder::shown_path(const std::string& name) const {
  auto source = sources.find(name);
  if (source != sources.end()) return source->second;
  return as_text((as_path(folder) / as_path(name)).lexically_normal());
}

ScenarioFolder locate_scenario(const std::string& folder, const std::string& route,
                               const std::string& train) {
  std::error_code ec;
  // With an error code is_directory does not throw, so a path that cannot be examined is reported
  // as not a folder too.
  if (!fs::is_directory(as_path(folder), ec)) throw ToolError(folder + ": not a folder");
  auto names = files_in(folder);
  ScenarioFolder scenario;
  scenario.folder = folder;
  scenario.route = route.empty() ? find_route(folder, names) : route;
  // Checked even when it came from a file name, and before the train search and the description
  // names are built on it.
  check_name("the route name", scenario.route);
  scenario.train = train.empty() ? find_train(folder, names, scenario.route) : train;
  check_name("the train name", scenario.train);
  // The names as the folder holds them, so that what check shows and what
  // check --fix writes keep the author's case of them on Windows.
  scenario.line_name = name_in_folder(nome_linea_txt(scenario.route), names);
  scenario.train_name = name_in_folder(nome_treno_txt(scenario.route, scenario.train), names);
  // A missing description is no error here: its text stays absent and the caller decides what that
  // means.
  scenario.line_text = read_if_present(as_text(as_path(folder) / as_path(scenario.line_name)));
  scenario.train_text = read_if_present(as_text(as_path(folder) / as_path(scenario.train_name)));
  return scenario;
}

ScenarioFolder extract_package(const std::string& path, const std::string& folder) {
  auto package = read_package(path);
  write_carried_files(package, folder);
  return locate_scenario(folder, disk_name(package.index.percorso), disk_name(package.index.treno));
}

ScenarioFolder folder_or_package(const std::string& input, const std::string& route,
                                 const std::string& train, std::optional<TempFolder>& extracted) {
  std::error_code ec;
  if (fs::is_directory(as_path(input), ec)) return locate_scenario(input, route, train);
  // The caller owns the work folder, because the returned scenario holds its path and may still be
  // used to reach the files.
  extracted.emplace();
  // This must be a named object: a bare temporary would end at its semicolon, before
  // extract_package writes anything.
  const WorkFolderWrites thrown_away;
  return extract_package(input, extracted->path());
}
