/*
 * Builds, from one open description, the pair of descriptions that are compiled together.
 * edited_scenario takes the file name apart into route and train, with the names in the folder to
 * help, then works out both paths and URIs and has load fetch each text. load prefers the open
 * document to the disk; it keeps the UTF-8 text in the EditedFile and returns the bytes to
 * compile. A name that is no description gives nullopt, while an ending in the wrong case or a
 * text over the limit throws UsageError.
 */
#include "tools/lsp/edited_scenario.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "model/caratteri.h"
#include "model/form1.h"
#include "model/utf8.h"
#include "tools/description/folder_names.h"
#include "tools/description/near_file_names.h"
#include "tools/description/scenario_name.h"
#include "tools/lsp/file_uri.h"
#include "tools/system/failure.h"
#include "tools/system/file_io.h"
#include "tools/system/path_text.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view line_suffix = fine_nome_linea;
constexpr std::string_view train_suffix = fine_nome_treno;

// The names of the files in folder, on disk or open in the editor.
std::set<std::string> names_in(const std::string& folder, const Documents& documents) {
  const auto on_disk = files_in(folder);
  std::set<std::string> names(on_disk.begin(), on_disk.end());
  // A document open but not yet on disk counts as a file of the folder; one that is in both places
  // stays a single name in the set.
  for (const Document* document : documents.all()) {
    const fs::path path = as_path(document->path);
    if (!document->path.empty() && as_text(path.parent_path()) == folder) {
      names.insert(as_text(path.filename()));
    }
  }
  return names;
}

// The route of a train description named base + "-.txt": the longest route
// with a line description in the folder that base begins with, else what
// stands before its last underscore.
std::optional<std::string> route_of_train(const std::string& base,
                                          const std::set<std::string>& names) {
  std::string route;
  for (const auto& name : names) {
    if (!name_ends_with(name, line_suffix)) continue;
    std::string candidate = name.substr(0, name.size() - line_suffix.size());
    // The size test leaves at least one character after the underscore, so the train name is never
    // empty. With line descriptions for "valle" and "valle_nord", the base "valle_nord_7" gives
    // the route "valle_nord" and the train "7".
    if (base.size() > candidate.size() + 1 && name_starts_with(base, candidate) &&
        base[candidate.size()] == '_' && candidate.size() > route.size()) {
      route = candidate;
    }
  }
  if (!route.empty()) return route;
  const size_t underscore = base.rfind('_');
  // An underscore at either end would leave the route or the train without a name.
  if (underscore == std::string::npos || underscore == 0 || underscore + 1 == base.size()) {
    return std::nullopt;
  }
  return base.substr(0, underscore);
}

// The train for a line description: an open train description of the route
// first, else the first on disk by name; empty when there is none.
std::string train_of_route(const std::string& folder, const std::string& route,
                           const std::set<std::string>& names, const Documents& documents) {
  const std::string prefix = route + "_";
  std::string first;
  for (const auto& name : names) {
    // A name no longer than prefix and suffix together has no train between them: for the route
    // "valle", "valle_-.txt" is skipped. The test also keeps the length taken by substr below from
    // wrapping around.
    if (name.size() <= prefix.size() + train_suffix.size() || !name_starts_with(name, prefix) ||
        !name_ends_with(name, train_suffix)) {
      continue;
    }
    std::string train =
        name.substr(prefix.size(), name.size() - prefix.size() - train_suffix.size());
    // find_path compares paths as plain text, so the path is normalized before it is looked up.
    if (documents.find_path(as_text((as_path(folder) / as_path(name)).lexically_normal()))) {
      return train;
    }
    // The set is sorted, so the first train met is the first by name; the loop still goes on,
    // since a later one may be open.
    if (first.empty()) first = train;
  }
  return first;
}

// A folder that tells the case of names (Linux) does not take "Valle_Linea.txt"
// for a line description, nor does the package program there: the author is
// told so on the document rather than left with no diagnostics at all.
void unfound_case(const std::string& name) {
  for (std::string_view suffix : {line_suffix, train_suffix}) {
    if (name.size() <= suffix.size()) continue;
    const std::string_view end = std::string_view(name).substr(name.size() - suffix.size());
    // The caller has already ruled out the endings that name_ends_with accepts, so a match here is
    // a name that only the looser comparison takes.
    if (stesso_nome(end, suffix)) {
      throw UsageError("\"" + name + "\" is no description to the package program here, which " +
                       "looks for names ending in \"" + std::string(suffix) +
                       "\" in lower case: rename the file to end so");
    }
  }
}

void refuse_larger_than_limit(const std::string& path, uintmax_t size) {
  // A text of exactly the limit, 2,097,152 bytes, still passes.
  if (size <= largest_description) return;
  throw UsageError("\"" + as_text(as_path(path).filename()) + "\" holds " +
                   std::to_string(size >> 20) + " MiB, more than the " +
                   std::to_string(largest_description >> 20) +
                   " MiB that are compiled as you type: \"scenario check\" reads it");
}

// Fills file from the open document of its path, or from the disk.
std::optional<std::string> load(EditedFile& file, const Documents& documents) {
  // For an open document the disk is not consulted at all, and written stays empty.
  if (const Document* open = documents.find_path(file.path)) {
    refuse_larger_than_limit(file.path, open->text.size());
    file.uri = open->uri;
    file.exists = true;
    file.open = true;
    file.utf8 = open->text;
    Encoded encoded = editor_text_for_compile(open->text);
    file.unencodable = std::move(encoded.unencodable);
    return std::move(encoded.bytes);
  }
  // The time is taken before the bytes are read: if the file is written in between, the older time
  // is kept and a later comparison can still show the change. Taken after, it could pass old bytes
  // off as current.
  file.written = written_time(file.path);
  if (!is_regular_file(file.path)) return std::nullopt;
  std::error_code error;
  const uintmax_t size = fs::file_size(as_path(file.path), error);
  // The size is checked before the reading, so that a file over the limit is not brought into
  // memory first.
  if (!error) refuse_larger_than_limit(file.path, size);
  std::string bytes = read_file(file.path);
  file.exists = true;
  file.utf8 = in_utf8(bytes);
  return bytes;
}

}  // namespace

std::optional<fs::file_time_type> written_time(const std::string& path) {
  std::error_code error;
  // With an error_code a missing file is reported as nullopt rather than by an exception.
  const auto time = fs::last_write_time(as_path(path), error);
  if (error) return std::nullopt;
  return time;
}

std::optional<EditedScenario> edited_scenario(const Document& document,
                                              const Documents& documents) {
  if (document.path.empty()) return std::nullopt;
  const fs::path path = as_path(document.path);
  const std::string name = as_text(path.filename());
  const std::string folder = as_text(path.parent_path());
  EditedScenario edited;
  ScenarioFolder& scenario = edited.scenario;
  const bool line = name_ends_with(name, line_suffix);
  if (!line && !name_ends_with(name, train_suffix)) {
    unfound_case(name);
    return std::nullopt;
  }
  // The folder is listed only once the name has proved to be a description's.
  const std::set<std::string> names = names_in(folder, documents);
  if (line) {
    scenario.route = name.substr(0, name.size() - line_suffix.size());
    scenario.train = train_of_route(folder, scenario.route, names, documents);
  } else {
    const std::string base = name.substr(0, name.size() - train_suffix.size());
    auto route = route_of_train(base, names);
    if (!route) return std::nullopt;
    scenario.route = *route;
    // The 1 skips the underscore, which route_of_train guarantees to be there with at least one
    // character after it.
    scenario.train = base.substr(route->size() + 1);
  }
  check_name("the route name", scenario.route);
  // Only a line description without any train gets here with an empty name. It is given one so
  // that the name check and the file name below have something to work on.
  if (scenario.train.empty()) {
    edited.train_stand_in = true;
    scenario.train = "treno";
  }
  check_name("the train name", scenario.train);
  scenario.folder = folder;
  scenario.line_name = name_in_folder(nome_linea_txt(scenario.route), names);
  scenario.train_name = name_in_folder(nome_treno_txt(scenario.route, scenario.train), names);
  edited.line.path = scenario.shown_path(scenario.line_name);
  edited.train.path = scenario.shown_path(scenario.train_name);
  // Both URIs are derived from the document's own. They are set before load, which replaces them
  // with the URI of the open document where there is one.
  edited.line.uri = sibling_uri(document.uri, scenario.line_name);
  edited.train.uri = sibling_uri(document.uri, scenario.train_name);
  scenario.line_text = load(edited.line, documents);
  // Without a train description load is not called, so edited.train keeps exists and open false
  // and its utf8 empty; only the compile sees this text.
  scenario.train_text = edited.train_stand_in
                            ? std::optional<std::string>("[generale]\r\n[fine]\r\n")
                            : load(edited.train, documents);
  return edited;
}
