// The scenario an open description belongs to: its folder, route and train,
// found from the file names as "scenario check" finds them, with the texts of
// both descriptions as the editor holds them (unsaved changes included) or,
// for one that is not open, as on disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/description/scenario_folder.h"
#include "tools/lsp/documents.h"
#include "tools/lsp/editor_text.h"

// The largest description that the server compiles as it is typed, four
// times the description of a 1,000,000 m line: a compile holds up to about
// ninety times its text (a text of short lines), and a larger one would take
// several hundred megabytes and seconds at each pause. It is said on the
// document, and "scenario check" reads it.
constexpr size_t largest_description = size_t{2} << 20;

struct EditedFile {
  std::string uri;
  std::string path;
  bool exists = false;  // open in the editor or on disk
  bool open = false;    // in the editor
  // For a file read from the disk, its time of last writing then.
  std::optional<std::filesystem::file_time_type> written;
  std::string utf8;  // the text as the editor shows it
  std::vector<Unencodable> unencodable;
};

struct EditedScenario {
  ScenarioFolder scenario;  // the texts in Windows-1252, ready to compile
  EditedFile line;
  EditedFile train;
  // A scenario without any train description is compiled with an empty
  // one, whose diagnostics are not shown.
  bool train_stand_in = false;
};

// The time of last writing of a file on disk; nullopt when there is none.
std::optional<std::filesystem::file_time_type> written_time(const std::string& path);

// nullopt for a document that is no description: its file name ends in
// neither _linea.txt nor -.txt, or it is not a file. Throws UsageError when
// the route or train name it gives cannot be used, or either description is larger
// than largest_description.
std::optional<EditedScenario> edited_scenario(const Document& document, const Documents& documents);
