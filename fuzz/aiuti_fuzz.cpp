/*
 * Keeps one scratch root per Recinto with a single working folder inside it, and reads back what a
 * run left there. A setup step that fails ends in rotto, just as a broken invariant does.
 */
#include "fuzz/aiuti_fuzz.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

Recinto::Recinto() {
  // mkdtemp overwrites the six X's in place, so the template must be a writable string.
  std::string modello = (fs::temp_directory_path() / "scenario-fuzz-XXXXXX").string();
  if (mkdtemp(modello.data()) == nullptr) rotto("cannot create the scratch area");
  radice_ = modello;
  // Only the path is set here; nuova_cartella must run before anything uses the folder.
  cartella_ = radice_ + "/scenario";
}

// Not reached after rotto, since abort runs no destructors: the scratch root then stays on disk.
Recinto::~Recinto() {
  std::error_code ec;
  fs::remove_all(radice_, ec);
}

const std::string& Recinto::nuova_cartella() {
  std::error_code ec;
  fs::remove_all(cartella_, ec);
  fs::create_directory(cartella_, ec);
  if (ec) rotto("cannot create the working folder");
  return cartella_;
}

std::vector<std::string> Recinto::estranei() const {
  std::vector<std::string> nomi;
  for (auto& voce : fs::directory_iterator(radice_)) {
    // The iterator yields radice_ joined to the entry's name, so this text comparison relies on
    // cartella_ being built the same way.
    if (voce.path().string() != cartella_) nomi.push_back(voce.path().filename().string());
  }
  return nomi;
}

std::map<std::string, std::string> contenuto_cartella(const std::string& cartella) {
  std::map<std::string, std::string> voci;
  for (auto& voce : fs::directory_iterator(cartella)) {
    std::string nome = voce.path().filename().string();
    if (voce.is_directory()) {
      voci[nome] = "<dir>";
      continue;
    }
    std::ifstream f(voce.path(), std::ios::binary);
    voci[nome] = std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  return voci;
}

std::map<std::string, int64_t> dimensioni_cartella(const std::string& cartella) {
  std::map<std::string, int64_t> voci;
  for (auto& voce : fs::directory_iterator(cartella)) {
    // An empty file gives 0, which stays distinct from -1.
    voci[voce.path().filename().string()] =
        voce.is_regular_file() ? static_cast<int64_t>(voce.file_size()) : -1;
  }
  return voci;
}

void scrivi_file(const std::string& percorso, std::string_view contenuto) {
  std::ofstream f(percorso, std::ios::binary | std::ios::trunc);
  f.write(contenuto.data(), static_cast<std::streamsize>(contenuto.size()));
  if (!f) rotto("cannot write " + percorso);
}

void rotto(const std::string& cosa) {
  std::fprintf(stderr, "invariant broken: %s\n", cosa.c_str());
  std::fflush(stderr);
  abort();
}
