/*
 * Builds the paths of the scenario's descriptions and compiled files afresh on each call from the
 * current folder, route and train names, so the names must be set first.
 */
#include "model/form1.h"

#include <utility>

#include "model/file_sistema.h"

Form1::Form1(Piattaforma& piattaforma_, std::string cartella_, std::string titolo_)
    : piattaforma(piattaforma_), cartella(std::move(cartella_)), titolo(std::move(titolo_)) {}

std::string Form1::percorso_linea_txt() const {
  return file_sistema::unisci(cartella, nome_linea_txt(nome_percorso));
}
std::string Form1::percorso_treno_txt() const {
  return file_sistema::unisci(cartella, nome_treno_txt(nome_percorso, nome_treno));
}
std::string Form1::percorso_linea_dat() const {
  // The train is left out, so two trains of one route in the same folder share this path.
  return file_sistema::unisci(cartella, nome_percorso + "_linea.dat");
}
std::string Form1::percorso_sim() const {
  return file_sistema::unisci(cartella, nome_percorso + "_" + nome_treno + ".sim");
}
std::string Form1::percorso_dat() const {
  return file_sistema::unisci(cartella, nome_percorso + "_" + nome_treno + ".dat");
}

// The numeric overloads end here too: 25 reaches the platform as " Errore n. 25".
void Form1::errore(const std::string& a) { piattaforma.ferma(" Errore n. " + a, titolo); }
