/*
 * Gives each fuzz input an emptied working folder, lists whatever appears beside it, splits the
 * input in two and aborts on a broken invariant.
 */
#include "fuzz/fuzz_support.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

ScratchArea::ScratchArea() : folder_(root_ / "scenario") {}

const std::string& ScratchArea::fresh_folder() {
  std::error_code ec;
  fs::remove_all(folder_, ec);
  fs::create_directory(folder_, ec);
  if (ec) invariant_broken("cannot create the working folder");
  return folder_;
}

std::vector<std::string> ScratchArea::strays() const {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(root_.path())) {
    if (entry.path().string() != folder_) names.push_back(entry.path().filename().string());
  }
  return names;
}

TwoDescriptions two_descriptions(const uint8_t* data, size_t n) {
  FuzzedDataProvider provider(data, n);
  TwoDescriptions two;
  // The byte after a lone backslash is consumed with it: ab\xcd gives line ab and train cd. The
  // line must be taken first, since the train takes all that remains.
  two.line = provider.ConsumeRandomLengthString();
  two.train = provider.ConsumeRemainingBytesAsString();
  return two;
}

void invariant_broken(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::fflush(stderr);
  abort();
}
