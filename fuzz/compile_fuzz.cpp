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

const std::set<int32_t> known_numbers = {0,  1,  2,  3,  4,   5,   6,   7,   8,    9,    10,
                                         11, 12, 13, 15, 16,  17,  18,  19,  20,   21,   22,
                                         24, 25, 26, 27, 101, 102, 103, 104, 1250, 1251, 1253};

// The plan is built in order: points 0 and 1 are integers (4 bytes on disk),
// the computed points doubles (10 bytes), the rest empty (2 bytes).
uint64_t plan_bytes(const Profilo& profilo) {
  const int64_t points = int64_t{profilo.ultimo_punto()} + 1;
  const int64_t built = profilo.prossimo();
  const int64_t integers = built < 2 ? built : 2;
  return 2 * uint64_t(formati::larghezza_intero * integers +
                      formati::larghezza_reale * (built - integers) +
                      formati::larghezza_vuoto * (points - built));
}

uint64_t station_bytes(const Form1& form) {
  uint64_t total = 0;
  for (const auto& r : form.tabella_stazioni) total += formati::larghezza_stazione + r.nome.size();
  return total;
}

void check(const Form1& form, const RecordingPlatform& platform, const ScratchArea& scratch) {
  if (!known_numbers.count(form.codice_errore)) {
    invariant_broken("unknown error number " + std::to_string(form.codice_errore));
  }
  if (!form.tratti.empty() && form.tratti.size() != static_cast<size_t>(form.ultimo_tratto) + 1) {
    invariant_broken("track cells and their last index disagree");
  }
  if (form.profilo.esiste() && form.profilo.prossimo() > form.profilo.ultimo_punto() + 1) {
    invariant_broken("the ground plan was built past its last point");
  }

  auto entries = folder_sizes(scratch.folder());
  auto name_in_folder = [&](const std::string& path) {
    return path.substr(scratch.folder().size() + 1);
  };
  const std::string line_txt = name_in_folder(form.percorso_linea_txt());
  const std::string train_txt = name_in_folder(form.percorso_treno_txt());
  const std::string line_dat = name_in_folder(form.percorso_linea_dat());
  const std::string sim = name_in_folder(form.percorso_sim());
  const std::string dat = name_in_folder(form.percorso_dat());
  for (const auto& [n, size] : entries) {
    if (n != train_txt && n != line_dat && n != sim && n != dat) {
      invariant_broken("unexpected file left in the folder: " + n);
    }
  }
  if (entries.count(line_txt)) invariant_broken("the line description was not deleted");
  if (!scratch.strays().empty())
    invariant_broken("a file was written outside the scenario's folder");

  bool stopped_at_marks = false;
  for (const auto& m : platform.stops) {
    if (m == " Errore n. 1250" || m == " Errore n. 1251") stopped_at_marks = true;
  }
  bool written = entries.count(line_dat) || entries.count(sim) || entries.count(dat);
  if ((form.tratti.empty() || stopped_at_marks) && written) {
    invariant_broken("compiled files written after a stop before writing");
  }
  if (entries.count(dat) &&
      uint64_t(entries[dat]) != formati::larghezza_tratto * form.tratti.size()) {
    invariant_broken("track cell file of the wrong size");
  }
  if (entries.count(sim) && uint64_t(entries[sim]) != station_bytes(form)) {
    invariant_broken("station table file of the wrong size");
  }
  if (entries.count(line_dat) && uint64_t(entries[line_dat]) != plan_bytes(form.profilo)) {
    invariant_broken("line file of the wrong size");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n) {
  static ScratchArea scratch;
  auto [line, train] = two_descriptions(data, n);

  const std::string& folder = scratch.fresh_folder();
  RecordingPlatform platform;
  Form1 form(platform, folder);
  form.nome_percorso = "Linea";
  form.nome_treno = "T1";
  write_plain_file(form.percorso_linea_txt(), line);
  write_plain_file(form.percorso_treno_txt(), train);

  const int32_t j = 1;
  form.memorizza_percorso(j);
  check(form, platform, scratch);
  return 0;
}
