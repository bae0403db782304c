#include "tests/test_scenario.h"

#include <filesystem>
#include <stdexcept>

#include "tests/support/files.h"

TestScenario::TestScenario(const std::string& line_name, const std::string& train_name)
    : form(platform, folder.path()) {
  form.nome_percorso = line_name;
  form.nome_treno = train_name;
}

void TestScenario::write_descriptions(const std::string& line, const std::string& train) {
  if (!line.empty()) write_plain_file(form.percorso_linea_txt(), line);
  if (!train.empty()) write_plain_file(form.percorso_treno_txt(), train);
}

std::string TestScenario::written_by(bool (Form1::*writer)(file_sistema::FileNuovo&) const) const {
  const std::string path = folder / "written_by.bin";
  file_sistema::FileNuovo file;
  // The order matters: the file is opened, filled and confirmed before it is read back, and a
  // failure skips the later steps.
  if (!file.apri(path) || !(form.*writer)(file) || !file.conferma()) {
    throw std::runtime_error("the writer failed");
  }
  std::string bytes = read_file(path);
  std::filesystem::remove(path);
  return bytes;
}
