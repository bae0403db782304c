/*
 * Gives tests a scratch folder on disk and a form working inside it. A scenario creates the folder
 * first and hands its path to the form; descriptions are then written under the paths the form
 * reports, and a writer's output is captured through a file in that folder. Setup and file
 * failures throw, while cleanup ignores the errors it collects in an error code.
 */
#include "tests/aiuti.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "model/file_sistema.h"

namespace fs = std::filesystem;

CartellaTemporanea::CartellaTemporanea() {
  std::string modello = (fs::temp_directory_path() / "scenario-prova-XXXXXX").string();
  // mkdtemp replaces the six X in place, so modello holds the real path only after this call.
  if (mkdtemp(modello.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  percorso_ = modello;
}

CartellaTemporanea::~CartellaTemporanea() {
  std::error_code ec;
  // Give back write permission that a test may have taken away.
  for (auto& voce : fs::recursive_directory_iterator(percorso_, ec)) {
    // The iterator enters a folder only on its next step, after that folder has regained its
    // permissions.
    fs::permissions(voce.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(percorso_, ec);
}

void scrivi_file(const std::string& percorso, const std::string& contenuto) {
  std::ofstream f(percorso, std::ios::binary | std::ios::trunc);
  f.write(contenuto.data(), static_cast<std::streamsize>(contenuto.size()));
  if (!f) throw std::runtime_error("cannot write " + percorso);
}

std::string leggi_file(const std::string& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + percorso);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool esiste_file(const std::string& percorso) {
  std::error_code ec;
  // The link itself is examined, so a dangling symbolic link still counts as existing.
  return fs::exists(fs::symlink_status(percorso, ec));
}

std::vector<std::string> elenco(const std::string& cartella) {
  std::vector<std::string> nomi;
  for (auto& voce : fs::directory_iterator(cartella))
    nomi.push_back(voce.path().filename().string());
  // Directory iteration has no fixed order.
  std::sort(nomi.begin(), nomi.end());
  return nomi;
}

std::string byte_da(std::initializer_list<int> valori) {
  std::string s;
  // Values above 127 keep their bit pattern: 255 becomes the byte FF.
  for (int v : valori) s.push_back(static_cast<char>(v));
  return s;
}

ScenarioProva::ScenarioProva(const std::string& percorso, const std::string& treno)
    : form(piattaforma, cartella.percorso()) {
  form.nome_percorso = percorso;
  form.nome_treno = treno;
}

void ScenarioProva::descrizioni(const std::string& linea, const std::string& treno) {
  if (!linea.empty()) scrivi_file(form.percorso_linea_txt(), linea);
  if (!treno.empty()) scrivi_file(form.percorso_treno_txt(), treno);
}

std::string ScenarioProva::scritto_da(bool (Form1::*scrittura)(file_sistema::FileNuovo&)
                                          const) const {
  const std::string percorso = cartella.file("scritto_da.bin");
  file_sistema::FileNuovo file;
  // The order matters: only after conferma succeeds is the file read back.
  if (!file.apri(percorso) || !(form.*scrittura)(file) || !file.conferma()) {
    throw std::runtime_error("the writer failed");
  }
  std::string byte = leggi_file(percorso);
  fs::remove(percorso);
  return byte;
}
