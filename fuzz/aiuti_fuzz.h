// Shared pieces of the fuzz targets: a scratch folder per process, a platform
// face that records the error stop, and a loud stop when an invariant breaks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/piattaforma.h"

// Records the error stop instead of ending the process.
class PiattaformaFuzz : public Piattaforma {
 public:
  void mostra_attesa(const std::string&) override {}
  void ferma(const std::string& messaggio, const std::string&) override {
    fermate.push_back(messaggio);
  }
  std::vector<std::string> fermate;
};

// A scratch area for one process: <TMPDIR>/scenario-fuzz-XXXXXX, holding one
// working folder that each input gets fresh. Anything that appears in the
// scratch area beside the working folder was written outside the scenario's
// folder.
class Recinto {
 public:
  Recinto();
  ~Recinto();
  // Empties the working folder and returns its path.
  const std::string& nuova_cartella();
  const std::string& cartella() const { return cartella_; }
  // The entries of the scratch area other than the working folder.
  std::vector<std::string> estranei() const;

 private:
  std::string radice_;
  std::string cartella_;
};

// Name -> bytes of every entry of a folder (a folder entry maps to "<dir>").
std::map<std::string, std::string> contenuto_cartella(const std::string& cartella);
// Name -> size of every regular file of a folder (a folder entry maps to -1).
std::map<std::string, int64_t> dimensioni_cartella(const std::string& cartella);
void scrivi_file(const std::string& percorso, std::string_view contenuto);

// Prints what broke and aborts, so that the fuzzer keeps the input.
[[noreturn]] void rotto(const std::string& cosa);
