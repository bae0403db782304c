// A small hand-made array of track cells over a Form1, for the tests of the
// recorders and of the track cell checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/aiuti.h"

// Every field of a cell, readable in a failure message.
inline std::string descrivi(const tratto& c) {
  return "tipo " + std::to_string(c.tipo) + ", valori " + std::to_string(c.valore_1) + " " +
         std::to_string(c.valore_2) + " " + std::to_string(c.valore_3) + " " +
         std::to_string(c.valore_4) + ", tempo " + std::to_string(c.tempo_segnale) +
         ", avvicinamento " + std::to_string(c.codice_avvicinamento) + ", montagna " +
         std::to_string(c.tipo_montagna) + ", limite " + std::to_string(c.velocita_limite) +
         ", pendenza " + std::to_string(c.pendenza) + ", aderenza " + std::to_string(c.aderenza);
}

// The cells in which two arrays differ, as text; empty when they are the same.
inline std::string differenze(const std::vector<tratto>& attese, const std::vector<tratto>& reali) {
  if (attese.size() != reali.size()) {
    return "expected " + std::to_string(attese.size()) + " cells, found " +
           std::to_string(reali.size());
  }
  std::string testo;
  for (size_t i = 0; i < attese.size(); ++i) {
    const std::string a = descrivi(attese[i]);
    const std::string r = descrivi(reali[i]);
    if (a != r) testo += "\ncell " + std::to_string(i) + ": expected " + a + "; found " + r;
  }
  return testo;
}

class CelleProva : public ::testing::Test {
 protected:
  // Creates the cells 0 to n, all empty.
  void celle(int32_t n) {
    form.tratti.assign(static_cast<size_t>(n) + 1, tratto{});
    form.ultimo_tratto = n;
  }
  tratto& t(int64_t i) { return form.tratti.at(static_cast<size_t>(i)); }
  void metti(int64_t i, uint8_t tipo, int16_t valore_1 = 0) {
    t(i).tipo = tipo;
    t(i).valore_1 = valore_1;
  }

  ScenarioProva scenario;
  Form1& form = scenario.form;
};
