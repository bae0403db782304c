// The whole compile, from a line description and a train description. The
// input is split in two by the fuzzer's data provider: the line description
// runs to the first lone backslash ("\\" stands for one backslash inside it),
// the train description is the rest.
//
// Invariants: the compile always returns; the number it records is one of
// the system's error numbers; the line description is gone; no temporary file
// is left and nothing but the descriptions and the three compiled files is in
// the folder, and nothing outside it; compiled files that exist have the sizes
// that the model gives them; a stop at the marks or the codes writes none.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "model/file_sistema.h"
#include "model/form1.h"
#include "model/formati.h"
#include "tests/support/files.h"
#include "tests/support/recording_platform.h"

namespace {

const std::set<int32_t> numeri_noti = {0,  1,  2,  3,  4,   5,   6,   7,   8,    9,    10,
                                       11, 12, 13, 15, 16,  17,  18,  19,  20,   21,   22,
                                       24, 25, 26, 27, 101, 102, 103, 104, 1250, 1251, 1253};

// The plan is built in order: points 0 and 1 are integers (4 bytes on disk),
// the computed points doubles (10 bytes), the rest empty (2 bytes).
uint64_t byte_profilo(const Profilo& profilo) {
  const int64_t punti = int64_t{profilo.ultimo_punto()} + 1;
  const int64_t costruiti = profilo.prossimo();
  const int64_t interi = costruiti < 2 ? costruiti : 2;
  return 2 * uint64_t(formati::larghezza_intero * interi +
                      formati::larghezza_reale * (costruiti - interi) +
                      formati::larghezza_vuoto * (punti - costruiti));
}

uint64_t byte_stazioni(const Form1& form) {
  uint64_t totale = 0;
  for (const auto& r : form.tabella_stazioni) totale += formati::larghezza_stazione + r.nome.size();
  return totale;
}

void controlla(const Form1& form, const RecordingPlatform& piattaforma, const Recinto& recinto) {
  if (!numeri_noti.count(form.codice_errore)) {
    rotto("unknown error number " + std::to_string(form.codice_errore));
  }
  if (!form.tratti.empty() && form.tratti.size() != static_cast<size_t>(form.ultimo_tratto) + 1) {
    rotto("track cells and their last index disagree");
  }
  if (form.profilo.esiste() && form.profilo.prossimo() > form.profilo.ultimo_punto() + 1) {
    rotto("the ground plan was built past its last point");
  }

  auto voci = folder_sizes(recinto.cartella());
  auto nome = [&](const std::string& percorso) {
    return percorso.substr(recinto.cartella().size() + 1);
  };
  const std::string linea_txt = nome(form.percorso_linea_txt());
  const std::string treno_txt = nome(form.percorso_treno_txt());
  const std::string linea_dat = nome(form.percorso_linea_dat());
  const std::string sim = nome(form.percorso_sim());
  const std::string dat = nome(form.percorso_dat());
  for (const auto& [n, dimensione] : voci) {
    if (n != treno_txt && n != linea_dat && n != sim && n != dat) {
      rotto("unexpected file left in the folder: " + n);
    }
  }
  if (voci.count(linea_txt)) rotto("the line description was not deleted");
  if (!recinto.estranei().empty()) rotto("a file was written outside the scenario's folder");

  bool fermato_ai_segni = false;
  for (const auto& m : piattaforma.stops) {
    if (m == " Errore n. 1250" || m == " Errore n. 1251") fermato_ai_segni = true;
  }
  bool scritti = voci.count(linea_dat) || voci.count(sim) || voci.count(dat);
  if ((form.tratti.empty() || fermato_ai_segni) && scritti) {
    rotto("compiled files written after a stop before writing");
  }
  if (voci.count(dat) && uint64_t(voci[dat]) != formati::larghezza_tratto * form.tratti.size()) {
    rotto("track cell file of the wrong size");
  }
  if (voci.count(sim) && uint64_t(voci[sim]) != byte_stazioni(form)) {
    rotto("station table file of the wrong size");
  }
  if (voci.count(linea_dat) && uint64_t(voci[linea_dat]) != byte_profilo(form.profilo)) {
    rotto("line file of the wrong size");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  static Recinto recinto;
  FuzzedDataProvider fornitore(dati, n);
  std::string linea = fornitore.ConsumeRandomLengthString();
  std::string treno = fornitore.ConsumeRemainingBytesAsString();

  const std::string& cartella = recinto.nuova_cartella();
  RecordingPlatform piattaforma;
  Form1 form(piattaforma, cartella);
  form.nome_percorso = "Linea";
  form.nome_treno = "T1";
  write_file(form.percorso_linea_txt(), linea);
  write_file(form.percorso_treno_txt(), treno);

  const int32_t j = 1;
  form.memorizza_percorso(j);
  controlla(form, piattaforma, recinto);
  return 0;
}
