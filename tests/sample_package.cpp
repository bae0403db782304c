/*
 * Reads the line and train files of the sample from the source tree and returns their contents in
 * memory as a package.
 */
#include "tests/sample_package.h"

#include "tests/support/files.h"

TestPackage sample_package(const std::string& train) {
  const std::string folder = SOURCE_DIR "/samples/Arvena_Colmaggio";
  const std::string route = "Arvena_Colmaggio";
  TestPackage p;
  p.route = route;
  p.train = train;
  p.file_name = route + "_" + train;
  // Only the names follow train: T9 gives Arvena_Colmaggio_T9-.txt with the text of the R3417
  // file.
  p.files = {{route + "_linea.txt", read_file(folder + "/" + route + "_linea.txt")},
             {route + "_" + train + "-.txt", read_file(folder + "/" + route + "_R3417-.txt")},
             {route + "_" + train + "_scheda_treno.txt",
              read_file(folder + "/" + route + "_R3417_scheda_treno.txt")}};
  return p;
}
