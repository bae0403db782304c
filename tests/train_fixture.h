// A Form1 with hand-made track cells and a train description in a temporary
// folder, for the tests of the train reader, and a listener that keeps the
// warnings it hears.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/recording_listener.h"
#include "tests/test_scenario.h"

class TrainFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    make_cells(100);
    form.osservatore = &listener;
  }

  // Cells 0 to n, all empty, as the line file leaves them.
  void make_cells(int32_t n) {
    form.tratti.assign(static_cast<size_t>(n) + 1, tratto{});
    form.ultimo_tratto = n;
  }

  // Marks every cell's speed limit and adhesion, to see which cells the
  // reader writes.
  void mark_profiles(uint8_t valore) {
    for (tratto& c : form.tratti) c.velocita_limite = c.aderenza = valore;
  }

  // Writes a train description of these lines, after "[generale]" and before
  // "[fine]", each ended by CR LF, and reads it.
  void read(std::initializer_list<std::string_view> righe) {
    std::string testo = "[generale]\r\n";
    for (std::string_view riga : righe) (testo += riga) += "\r\n";
    read_text(testo + "[fine]\r\n");
  }
  void read_text(const std::string& testo) {
    scenario.write_descriptions("", testo);
    form.leggi_treno();
  }

  bool description_left() const { return file_exists(form.percorso_treno_txt()); }

  // The first cell from da to a whose field differs from valore, or -1.
  int64_t first_differing(uint8_t tratto::*campo, int64_t da, int64_t a, int valore) const {
    for (int64_t k = da; k <= a; ++k) {
      if (form.tratti[static_cast<size_t>(k)].*campo != valore) return k;
    }
    return -1;
  }

  TestScenario scenario;
  Form1& form = scenario.form;
  RecordingListener listener;
};

// Checks that the cells da to a all hold valore in the given field.
#define EXPECT_CELLS(campo, da, a, valore)                                                        \
  EXPECT_EQ(first_differing(&tratto::campo, da, a, valore), -1)                                   \
      << "expected " #campo " " << (valore) << " in cells " << (da) << " to " << (a) << ", cell " \
      << first_differing(&tratto::campo, da, a, valore) << " holds " << int {                     \
    form.tratti[static_cast<size_t>(first_differing(&tratto::campo, da, a, valore))].campo        \
  }
