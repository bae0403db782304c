#include "tests/test_scenario.h"

#include <filesystem>
#include <stdexcept>

#include "tests/support/files.h"

TestScenario::TestScenario(const std::string& percorso, const std::string& treno)
    : form(platform, folder.path()) {
  form.nome_percorso = percorso;
  form.nome_treno = treno;
}

void TestScenario::write_descriptions(const std::string& linea, const std::string& treno) {
  if (!linea.empty()) write_file(form.percorso_linea_txt(), linea);
  if (!treno.empty()) write_file(form.percorso_treno_txt(), treno);
}

std::string TestScenario::written_by(bool (Form1::*scrittura)(file_sistema::FileNuovo&)
                                         const) const {
  const std::string percorso = folder / "scritto_da.bin";
  file_sistema::FileNuovo file;
  if (!file.apri(percorso) || !(form.*scrittura)(file) || !file.conferma()) {
    throw std::runtime_error("the writer failed");
  }
  std::string byte = read_file(percorso);
  std::filesystem::remove(percorso);
  return byte;
}
