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
  return "tipo " + std::to_string(c.tipo) + ", valore_1..4 " + std::to_string(c.valore_1) + " " +
         std::to_string(c.valore_2) + " " + std::to_string(c.valore_3) + " " +
         std::to_string(c.valore_4) + ", tempo_segnale " + std::to_string(c.tempo_segnale) +
         ", codice_avvicinamento " + std::to_string(c.codice_avvicinamento) + ", tipo_montagna " +
         std::to_string(c.tipo_montagna) + ", velocita_limite " +
         std::to_string(c.velocita_limite) + ", pendenza " + std::to_string(c.pendenza) +
         ", aderenza " + std::to_string(c.aderenza);
}

// The cells in which two arrays differ, as text; empty when they are the same.
inline std::string cell_differences(const std::vector<tratto>& expected,
                                    const std::vector<tratto>& actual) {
  if (expected.size() != actual.size()) {
    return "expected " + std::to_string(expected.size()) + " cells, found " +
           std::to_string(actual.size());
  }
  std::string text;
  for (size_t i = 0; i < expected.size(); ++i) {
    const std::string e = describe_cell(expected[i]);
    const std::string a = describe_cell(actual[i]);
    if (e != a) text += "\ncell " + std::to_string(i) + ": expected " + e + "; found " + a;
  }
  return text;
}

class CellsFixture : public ::testing::Test {
 protected:
  // Creates the cells 0 to n, all empty.
  void make_cells(int32_t n) {
    form.tratti.assign(static_cast<size_t>(n) + 1, tratto{});
    form.ultimo_tratto = n;
  }
  tratto& cell(int64_t i) { return form.tratti.at(static_cast<size_t>(i)); }
  void place(int64_t i, uint8_t kind, int16_t value = 0) {
    cell(i).tipo = kind;
    cell(i).valore_1 = value;
  }

  TestScenario scenario;
  Form1& form = scenario.form;
};
