// A small hand-made array of track cells over a Form1, for the tests of the
// recorders and of the track cell checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/test_scenario.h"

// Every field of a cell, readable in a failure message.
inline std::string describe_cell(const tratto& c) {
  return "tipo " + std::to_string(c.tipo) + ", valori " + std::to_string(c.valore_1) + " " +
         std::to_string(c.valore_2) + " " + std::to_string(c.valore_3) + " " +
         std::to_string(c.valore_4) + ", tempo " + std::to_string(c.tempo_segnale) +
         ", avvicinamento " + std::to_string(c.codice_avvicinamento) + ", montagna " +
         std::to_string(c.tipo_montagna) + ", limite " + std::to_string(c.velocita_limite) +
         ", pendenza " + std::to_string(c.pendenza) + ", aderenza " + std::to_string(c.aderenza);
}

// The cells in which two arrays differ, as text; empty when they are the same.
inline std::string cell_differences(const std::vector<tratto>& attese,
                                    const std::vector<tratto>& reali) {
  if (attese.size() != reali.size()) {
    return "expected " + std::to_string(attese.size()) + " cells, found " +
           std::to_string(reali.size());
  }
  std::string testo;
  for (size_t i = 0; i < attese.size(); ++i) {
    const std::string a = describe_cell(attese[i]);
    const std::string r = describe_cell(reali[i]);
    if (a != r) testo += "\ncell " + std::to_string(i) + ": expected " + a + "; found " + r;
  }
  return testo;
}

class CellsFixture : public ::testing::Test {
 protected:
  // Creates the cells 0 to n, all empty.
  void make_cells(int32_t n) {
    form.tratti.assign(static_cast<size_t>(n) + 1, tratto{});
    form.ultimo_tratto = n;
  }
  tratto& cell(int64_t i) { return form.tratti.at(static_cast<size_t>(i)); }
  void place(int64_t i, uint8_t tipo, int16_t valore_1 = 0) {
    cell(i).tipo = tipo;
    cell(i).valore_1 = valore_1;
  }

  TestScenario scenario;
  Form1& form = scenario.form;
};
