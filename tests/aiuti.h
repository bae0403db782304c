// Shared test fixtures: a temporary folder, a platform face that records the
// error stop, and small file helpers.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "model/form1.h"
#include "model/piattaforma.h"

// Records the waiting window and the error stop instead of showing them.
class PiattaformaProva : public Piattaforma {
 public:
  void mostra_attesa(const std::string& t) override { attese.push_back(t); }
  void ferma(const std::string& messaggio, const std::string& t) override {
    fermate.push_back(messaggio);
    titoli.push_back(t);
  }
  std::vector<std::string> attese;
  std::vector<std::string> fermate;
  std::vector<std::string> titoli;
};

// A fresh folder under the system's temporary folder, removed with all it
// holds when the fixture goes.
class CartellaTemporanea {
 public:
  CartellaTemporanea();
  ~CartellaTemporanea();
  CartellaTemporanea(const CartellaTemporanea&) = delete;
  CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;
  const std::string& percorso() const { return percorso_; }
  std::string file(const std::string& nome) const { return percorso_ + "/" + nome; }

 private:
  std::string percorso_;
};

void scrivi_file(const std::string& percorso, const std::string& contenuto);
std::string leggi_file(const std::string& percorso);
bool esiste_file(const std::string& percorso);
// The names of the entries of a folder, sorted.
std::vector<std::string> elenco(const std::string& cartella);
// Bytes given by their values, for layouts worked out by hand.
std::string byte_da(std::initializer_list<int> valori);

// A Form1 over a temporary folder with a recording platform, for tests that
// drive the readers and the driver directly.
struct ScenarioProva {
  ScenarioProva(const std::string& percorso = "Linea", const std::string& treno = "T1");
  CartellaTemporanea cartella;
  PiattaformaProva piattaforma;
  Form1 form;
  // Writes the two descriptions into the folder under the names the readers
  // look for; an empty text writes no file.
  void descrizioni(const std::string& linea, const std::string& treno);
  // The bytes that one of form's writers lays for its table as it stands
  // (through a file of the folder, removed again).
  std::string scritto_da(bool (Form1::*scrittura)(file_sistema::FileNuovo&) const) const;
};
