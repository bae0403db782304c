// End-to-end harness: builds a package around the real package program, runs
// it in a fresh folder with a time limit and reports what it did.
//
// Every end-to-end run goes through esegui_pacchetto. Another face of the
// package program (the Windows build under wine, for instance) registers a
// Ripetizione, which is then called after every run with the package and the
// Linux outcome, so that it can repeat the run and compare the results.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/contenitore.h"

// A package to run, and the folder it runs in.
struct Pacchetto {
  std::string percorso = "Linea";
  std::string treno = "T1";
  std::vector<contenitore::FileDaTrasportare> file;
  // The package's file name in its folder, without extension on Linux. It is
  // also the title of the package's messages.
  std::string nome_file = "pacchetto_prova";
  // Files that stand in the folder before the run: name -> bytes.
  std::map<std::string, std::string> preesistenti;
  // Which of the pre-existing files are made read-only.
  std::set<std::string> sola_lettura;
  // Folders that stand in the folder before the run.
  std::set<std::string> sottocartelle;
  // Changes the built package bytes before the run (damaged packages). The
  // payload offsets are absolute, so a change means the same whatever program
  // stands in front of the payload.
  std::function<void(std::string&)> altera;
  std::chrono::milliseconds limite{60000};
};

struct Esecuzione {
  int stato = -1;  // exit status; -1 when ended by a signal or by the time limit
  bool scaduto = false;
  std::string errori;  // standard error
  std::string uscita;  // standard output
  // The regular files of the folder, name -> bytes, before and after the run;
  // the package file itself is left out of both.
  std::map<std::string, std::string> prima;
  std::map<std::string, std::string> dopo;
  std::set<std::string> cartelle_dopo;
  bool pacchetto_intatto = false;  // the package file is still there, unchanged
};

// Builds the package from the program at PACCHETTO_PATH, places it in a fresh
// temporary folder with the pre-existing files, runs it and removes the
// folder. Throws when the package cannot be built or the folder prepared.
Esecuzione esegui_pacchetto(const Pacchetto& pacchetto);

// The building blocks, for the other faces.
// The package bytes around the given program, after pacchetto.altera.
std::string costruisci_pacchetto(const Pacchetto& pacchetto, std::string_view programma);
// Places the package bytes under nome_file in a fresh folder with the
// pre-existing files and runs comando followed by the package's path (an
// empty comando runs the package itself).
Esecuzione esegui_in_cartella(const Pacchetto& pacchetto, const std::string& byte_pacchetto,
                              const std::string& nome_file,
                              const std::vector<std::string>& comando = {});

using Ripetizione = std::function<void(const Pacchetto&, const Esecuzione&)>;
void registra_ripetizione(Ripetizione ripetizione);

// The bytes of the package program at PACCHETTO_PATH.
const std::string& programma_pacchetto();

// Helpers for damaged packages.
// Overwrites the 100-byte name field at inizio: the bytes, then zeros.
void metti_campo_nome(std::string& pacchetto, uint64_t inizio, std::string_view byte);
// A file record as raw bytes: the name field, the length as given, the content.
std::string record_grezzo(std::string_view campo_nome, int32_t lunghezza,
                          std::string_view contenuto);
