/*
 * Takes one import from the command's options to the files on disk. The names, the clock and the
 * absence of the targets are checked first; then the import runs and both descriptions are built
 * in memory. Only after that is the folder made and a file written, so an exception up to there
 * leaves nothing half written by this code. Failures leave as UsageError or ToolError.
 */
#include "tools/import/import_command.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "model/file_sistema.h"
#include "tools/description/scenario_name.h"
#include "tools/import/description_writer.h"
#include "tools/import/import_report.h"
#include "tools/system/failure.h"
#include "tools/system/path_text.h"

namespace {

void write_whole(const std::string& path, const std::string& bytes) {
  file_sistema::FileNuovo file;
  if (!file.apri(path) || !file.scrivi(bytes.data(), bytes.size()) || !file.conferma()) {
    throw ToolError(path + ": cannot be written");
  }
}

}  // namespace

int run_import(ImportCommand command) {
  check_name("the route name", command.import.route);
  check_name("the train name", command.import.train);
  int h = 0, m = 0, sec = 0;
  char rest = 0;
  // The trailing %c catches a character after the seconds: 8:00:00x gives 4 and is refused. H:MM
  // gives 2 and leaves sec at 0. A time of 8:30:15 becomes 30615 seconds.
  const int read = std::sscanf(command.clock.c_str(), "%d:%d:%d%c", &h, &m, &sec, &rest);
  if (read < 2 || read > 3 || h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) {
    throw UsageError("--clock " + command.clock + ": give the time as H:MM or H:MM:SS");
  }
  command.import.clock = h * 3600 + m * 60 + sec;
  command.import.chainage_direction =
      command.chainage == "rising" ? 1 : (command.chainage == "falling" ? -1 : 0);
  const ImportOptions& o = command.import;
  const std::string line_file = file_sistema::unisci(command.folder, o.route + "_linea.txt");
  const std::string train_file =
      file_sistema::unisci(command.folder, o.route + "_" + o.train + "-.txt");
  const std::string track_file = file_sistema::unisci(command.folder, real_track_name(o.route));
  if (!command.force) {
    for (const std::string& file : {line_file, train_file, track_file}) {
      std::error_code ec;
      // An error while asking counts as a file that is there, so without --force a target whose
      // state is unknown is not replaced.
      if (std::filesystem::exists(as_path(file), ec) || ec) {
        throw ToolError(file + " is there already: nothing written; --force replaces it");
      }
    }
  }
  const ImportedLine line = import_line(o);
  const std::string line_text = line_description(line);
  const std::string train_text = train_description(line);
  std::error_code ec;
  std::filesystem::create_directories(as_path(command.folder), ec);
  // The result decides, not the error of create_directories: a folder that was there before passes
  // too.
  if (!std::filesystem::is_directory(as_path(command.folder), ec)) {
    throw ToolError(command.folder + ": cannot make the folder");
  }
  const auto json = report_json(line);
  if (!command.report.empty()) write_whole(command.report, json.dump(2) + "\n");
  write_whole(track_file, real_track_json(line).dump() + "\n");
  write_whole(line_file, line_text);
  write_whole(train_file, train_text);
  if (command.json) {
    std::cout << json.dump(2) << "\n";
  } else {
    std::cout << report_text(line);
    std::cout << "wrote " << line_file << " and " << train_file << "\n";
  }
  return exit_clean;
}
