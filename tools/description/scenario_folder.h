// An author's scenario folder: which route and train it holds and the text of
// their two descriptions.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "tools/system/temp_folder.h"

struct ScenarioFolder {
  std::string folder;
  std::string route;
  std::string train;
  std::string line_name;                 // <route>_linea.txt
  std::string train_name;                // <route>_<train>-.txt
  std::optional<std::string> line_text;  // absent when the file is missing
  std::optional<std::string> train_text;
  // Where a description was read from when not from folder: "scenario pack"
  // checks the files it carries, which may come from several folders.
  std::map<std::string, std::string> sources;  // file name -> path

  // The description's path as shown to the author.
  std::string shown_path(const std::string& name) const;
};

// Finds the descriptions in folder. An empty route or train is taken from the
// file names when the folder holds exactly one candidate; several candidates
// are bad usage (name one), none is a fault of the folder.
ScenarioFolder locate_scenario(const std::string& folder, const std::string& route,
                               const std::string& train);

// Writes the files that a package carries into folder (checked whole first,
// as the package program checks it) and finds its scenario there by the
// package's route and train names. Throws ToolError for a damaged package.
ScenarioFolder extract_package(const std::string& package, const std::string& folder);

// The scenario of input: a scenario folder, or a package whose files are
// extracted into a new work folder held in extracted (one held there before
// goes first). What the commands take that read either.
ScenarioFolder folder_or_package(const std::string& input, const std::string& route,
                                 const std::string& train, std::optional<TempFolder>& extracted);
