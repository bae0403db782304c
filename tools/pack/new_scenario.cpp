// scenario new: a small clean scenario to start from, written under the
// author's route and train names: the guide's complete small scenario, a
// 12 km line with three stations, which the guide explains line by line.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "model/form1.h"
#include "tools/description/scenario_name.h"
#include "tools/pack/pack_commands.h"
#include "tools/system/failure.h"
#include "tools/system/file_io.h"
#include "tools/system/path_text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* starter_line[] = {
    "- Borgo - Lago: a short line to begin with",
    "[generale]",
    "lunghezza percorso,   12000",
    "progressiva chilometrica uno,   0,   12000,   1",
    "sfondo uno,   1",
    "ripetizione segnali 4 codici,   1000,   11000",
    "[curve]",
    "curvas3,    2000,   800",
    "curvad4,    6500,   400",
    "[pendenze]",
    "pendenza,      0,    0",
    "pendenza,   3000,    8",
    "pendenza,   7000,   -6",
    "[montagne]",
    "montagna,   3000,   7000,   2",
    "[cartelli]",
    "indicatori_vmax,    500,   100,  110,  120,  0,   100,  110,  120,  0",
    "indicatori_vmax,   6000,    80,   85,   90,  0,    80,   85,   90,  0",
    "indicatori_vmax,   7500,   100,  110,  120,  0,   100,  110,  120,  0",
    "[indicazioni]",
    "cartello_indicatore,   4000,   (INIZIO GALLERIA)(KM 8 + 100 )",
    "[fine]",
};

constexpr const char* starter_train[] = {
    "[generale]",
    "numero vetture,   4",
    "percentuale massa frenata,   100",
    "sabbia,   100",
    "orologio,   9  0  0",
    "[aderenze]",
    "aderenza,      0,   100",
    "aderenza,   4000,    80",
    "aderenza,   5000,   100",
    "[vel_limite]",
    "velocita,      0,   120",
    "[stazioni]",
    "stazione,      0,   8,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   9,  2,  0,  BORGO",
    "stazione,   5500,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   9,  8,  0,  COLLE",
    "stazione,  11500,   2,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   9, 15,  0,  LAGO",
    "[rallentamenti]",
    "rallentamento,   8500,   60,   500,   1,   1,   0",
    "[segnali]",
    "segnale,    600,   2,   2, 1, 0,   0,   1,   2, 1, 0,   0",
    "segnale,   5000,   2,   3, 1, 1,   1,   2,   3, 1, 1,  60",
    "segnale,   6200,   2,   2, 1, 0,   0,   1,   2, 1, 0,   0",
    "segnale,  11000,   2,   3, 1, 1,   1,   2,   3, 1, 1,  60",
    "[fine]",
};

// The lines with the CR LF ends that Windows editors write.
template <size_t n>
std::string text_of(const char* const (&lines)[n]) {
  std::string text;
  for (const char* line : lines) text.append(line).append("\r\n");
  return text;
}

}  // namespace

int run_new(const std::string& route, const std::string& train, const std::string& folder) {
  check_name("the route name", route);
  check_name("the train name", train);
  const std::string where = folder.empty() ? route : folder;
  const std::string line = joined_path(where, nome_linea_txt(route));
  const std::string train_file = joined_path(where, nome_treno_txt(route, train));
  // Never over a description that is there already: it is the author's work.
  const auto refuse_existing = [&] {
    for (const std::string& file : {line, train_file}) {
      std::error_code ec;
      if (fs::exists(as_path(file), ec) || ec) {
        throw ToolError(file + " is there already: nothing written; choose another folder or name");
      }
    }
  };
  refuse_existing();
  std::error_code ec;
  fs::create_directories(as_path(where), ec);
  if (!fs::is_directory(as_path(where), ec)) throw ToolError(where + ": cannot make the folder");
  // Looked at again under the hold: a package may have written them meanwhile.
  const FolderHold held(where);
  refuse_existing();
  write_file(line, text_of(starter_line));
  write_file(train_file, text_of(starter_train));
  // The folder as it is typed in a command.
  const std::string typed = where.find(' ') != std::string::npos ? "\"" + where + "\"" : where;
  std::cout << "wrote " << line << " and " << train_file
            << ": a 12 km line with three stations to start from, explained line by line in "
               "the guide's last section\n"
            << "next: edit them, then scenario check " << typed << ", then scenario pack " << typed
            << "\n";
  return exit_clean;
}
