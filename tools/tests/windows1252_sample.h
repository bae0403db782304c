// The sample scenario in a folder of its own, with the sign board at
// 71,000 m of its line description named "SANT’ELMO À €" in Windows-1252 (a
// typographic apostrophe 0x92, an A with a grave accent 0xC0, the euro sign
// 0x80): what an editor that reads the file in another encoding gets wrong.
#pragma once

#include <string>

#include "tests/support/files.h"
#include "tools/system/temp_folder.h"

namespace tool_test {

struct Windows1252Sample {
  static constexpr const char* line_file = "Arvena_Colmaggio_linea.txt";
  static constexpr const char* train_file = "Arvena_Colmaggio_R3417-.txt";
  TempFolder folder;
  std::string line_path = folder / line_file;
  std::string bytes;  // the line description's
  Windows1252Sample() {
    const std::string sample = SAMPLE_PATH;
    write_plain_file(folder / train_file, read_file(sample + "/" + train_file));
    bytes = read_file(sample + "/" + line_file);
    const std::string name = "(LINEA DI FERRASCO)";
    bytes.replace(bytes.find(name), name.size(),
                  "(SANT\x92"
                  "ELMO \xC0 \x80)");
    write_plain_file(line_path, bytes);
  }
};

}  // namespace tool_test
