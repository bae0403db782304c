#include "fuzz/fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

Recinto::Recinto() : cartella_(radice_ / "scenario") {}

const std::string& Recinto::nuova_cartella() {
  std::error_code ec;
  fs::remove_all(cartella_, ec);
  fs::create_directory(cartella_, ec);
  if (ec) rotto("cannot create the working folder");
  return cartella_;
}

std::vector<std::string> Recinto::estranei() const {
  std::vector<std::string> nomi;
  for (auto& voce : fs::directory_iterator(radice_.path())) {
    if (voce.path().string() != cartella_) nomi.push_back(voce.path().filename().string());
  }
  return nomi;
}

void rotto(const std::string& cosa) {
  std::fprintf(stderr, "invariant broken: %s\n", cosa.c_str());
  std::fflush(stderr);
  abort();
}
