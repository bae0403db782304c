// Container validation and extraction. The input is the payload: the bytes
// from the route name field on. The program area in front of it is never
// read, so it is zeros here.
//
// Invariants: a container that passes validation has contiguous records that
// end exactly at the end of the file, each with a valid plain name and a
// content of at least one byte; extracting it writes exactly its files, with
// their bytes (the last record wins for a repeated name), into the scenario's
// folder and nothing anywhere else.
#include <cstdint>
#include <map>
#include <string>

#include "app/contenitore.h"
#include "fuzz/fuzz_support.h"
#include "model/file_sistema.h"
#include "model/form1.h"
#include "tests/support/files.h"
#include "tests/support/recording_platform.h"

namespace {

void check_index(const std::string& package, const contenitore::Indice& index) {
  using contenitore::TipoNome;
  if (!contenitore::nome_valido(index.percorso, TipoNome::percorso_o_treno) ||
      !contenitore::nome_valido(index.treno, TipoNome::percorso_o_treno)) {
    invariant_broken("an accepted container has an invalid route or train name");
  }
  uint64_t next_record = contenitore::inizio_record;
  for (const auto& f : index.file) {
    if (!contenitore::nome_valido(f.nome, TipoNome::file))
      invariant_broken("accepted file name " + f.nome);
    if (f.inizio_record != next_record) invariant_broken("records are not contiguous");
    if (f.inizio_contenuto != f.inizio_record + contenitore::testa_record) {
      invariant_broken("content does not follow the record head");
    }
    if (f.lunghezza == 0 || f.lunghezza > 0x7FFFFFFFu) invariant_broken("accepted content length");
    next_record = f.inizio_contenuto + f.lunghezza;
    if (next_record > package.size()) invariant_broken("a record runs past the end of the file");
  }
  if (!index.file.empty() && next_record != package.size()) {
    invariant_broken("the last record does not end at the end of the file");
  }
}

void check_extraction(const std::string& package, const contenitore::Indice& index) {
  static ScratchArea scratch;
  const std::string& folder = scratch.fresh_folder();
  RecordingPlatform platform;
  Form1 form(platform, folder);
  form.sc_nome_percorso_nome_treno(index);
  if (form.nome_percorso != index.percorso || form.nome_treno != index.treno) {
    invariant_broken("names read differ from the index");
  }
  if (!form.sc_recupera_file(package, index))
    invariant_broken("a valid container was not extracted");

  // Each file stands under its name as the disk holds it (on Linux the UTF-8
  // form of its Windows-1252 name).
  std::map<std::string, std::string> expected;
  for (const auto& f : index.file) {
    expected[file_sistema::nome_su_disco(f.nome)] = package.substr(f.inizio_contenuto, f.lunghezza);
  }
  if (folder_files(folder) != expected || !subfolders(folder).empty()) {
    invariant_broken("the folder does not hold the carried files");
  }
  if (!scratch.strays().empty())
    invariant_broken("a file was written outside the scenario's folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n) {
  std::string package(contenitore::inizio_percorso, '\0');
  package.append(reinterpret_cast<const char*>(data), n);

  contenitore::Indice index;
  contenitore::Danno damage;
  if (!contenitore::leggi_indice(package, index, damage)) {
    if (damage.posizione > package.size())
      invariant_broken("damage reported past the end of the file");
    if (damage.tipo == contenitore::TipoDanno::nessuno)
      invariant_broken("damage reported without what it is");
    return 0;
  }
  check_index(package, index);
  check_extraction(package, index);
  return 0;
}
