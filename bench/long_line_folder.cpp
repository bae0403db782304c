// Writes the generated 1,000,000 m scenario (tests/long_line.h) into a folder,
// as an author's scenario folder: for the benchmark of "scenario view".
//   long_line_folder FOLDER [KILOMETRES]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/long_line.h"

namespace {

bool write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: long_line_folder FOLDER [KILOMETRES]\n");
    return 2;
  }
  const int kilometres = argc == 3 ? std::atoi(argv[2]) : 1000;
  if (kilometres < 1 || kilometres > 1000) {
    std::fprintf(stderr, "long_line_folder: kilometres from 1 to 1000\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  GeneratedDescriptions d = generate_long_line(kilometres);
  if (!write(folder / "Lunga_linea.txt", d.line) || !write(folder / "Lunga_T1000-.txt", d.train)) {
    std::fprintf(stderr, "long_line_folder: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
