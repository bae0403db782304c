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
#include "model/form1.h"
#include "tests/support/files.h"
#include "tests/support/recording_platform.h"

namespace {

void controlla_indice(const std::string& pacchetto, const contenitore::Indice& indice) {
  using contenitore::TipoNome;
  if (!contenitore::nome_valido(indice.percorso, TipoNome::percorso_o_treno) ||
      !contenitore::nome_valido(indice.treno, TipoNome::percorso_o_treno)) {
    rotto("an accepted container has an invalid route or train name");
  }
  uint64_t atteso = contenitore::inizio_record;
  for (const auto& f : indice.file) {
    if (!contenitore::nome_valido(f.nome, TipoNome::file)) rotto("accepted file name " + f.nome);
    if (f.inizio_record != atteso) rotto("records are not contiguous");
    if (f.inizio_contenuto != f.inizio_record + contenitore::testa_record) {
      rotto("content does not follow the record head");
    }
    if (f.lunghezza == 0 || f.lunghezza > 0x7FFFFFFFu) rotto("accepted content length");
    atteso = f.inizio_contenuto + f.lunghezza;
    if (atteso > pacchetto.size()) rotto("a record runs past the end of the file");
  }
  if (!indice.file.empty() && atteso != pacchetto.size()) {
    rotto("the last record does not end at the end of the file");
  }
}

void controlla_estrazione(const std::string& pacchetto, const contenitore::Indice& indice) {
  static Recinto recinto;
  const std::string& cartella = recinto.nuova_cartella();
  RecordingPlatform piattaforma;
  Form1 form(piattaforma, cartella);
  form.sc_nome_percorso_nome_treno(indice);
  if (form.nome_percorso != indice.percorso || form.nome_treno != indice.treno) {
    rotto("names read differ from the index");
  }
  if (!form.sc_recupera_file(pacchetto, indice)) rotto("a valid container was not extracted");

  std::map<std::string, std::string> attesi;
  for (const auto& f : indice.file) {
    attesi[f.nome] = pacchetto.substr(f.inizio_contenuto, f.lunghezza);
  }
  if (folder_files(cartella) != attesi || !subfolders(cartella).empty()) {
    rotto("the folder does not hold the carried files");
  }
  if (!recinto.estranei().empty()) rotto("a file was written outside the scenario's folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  std::string pacchetto(contenitore::inizio_percorso, '\0');
  pacchetto.append(reinterpret_cast<const char*>(dati), n);

  contenitore::Indice indice;
  contenitore::Danno danno;
  if (!contenitore::leggi_indice(pacchetto, indice, danno)) {
    if (danno.posizione > pacchetto.size()) rotto("damage reported past the end of the file");
    if (danno.motivo.empty()) rotto("damage reported without a reason");
    return 0;
  }
  controlla_indice(pacchetto, indice);
  controlla_estrazione(pacchetto, indice);
  return 0;
}
