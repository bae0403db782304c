// Fixtures of the tools' tests: runs of the real "scenario" binary with its
// exit status and both outputs, and a small clean scenario.
#pragma once

#include <string>
#include <vector>

namespace prova {

struct Esito {
  int stato = -1;
  std::string uscita;  // standard output
  std::string errori;  // standard error
};

// Runs a program with arguments (no shell) and a time limit.
Esito esegui(const std::string& programma, const std::vector<std::string>& argomenti,
             const std::string& cartella_lavoro = "");

// Runs the scenario binary under test.
Esito scenario(const std::vector<std::string>& argomenti, const std::string& cartella_lavoro = "");

// A small clean scenario: a 5 km line with two stations, signals, a speed
// board, a sign board, a slowdown and a mountain stretch.
constexpr const char* percorso_prova = "Valle";
constexpr const char* treno_prova = "R1";
std::string linea_prova();
std::string treno_prova_testo();
// Writes the two descriptions (and a driver document) into a folder.
void scrivi_scenario(const std::string& cartella, const std::string& linea,
                     const std::string& treno);
// Writes the small clean scenario into cartella and packs its two
// descriptions for Linux as cartella/nome. The exit status of pack.
int impacchetta_prova(const std::string& cartella, const std::string& nome);

}  // namespace prova
