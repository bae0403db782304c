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
#include "tests/test_scenario.h"
#include "tools/description/event_recorder.h"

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
  void mark_profiles(uint8_t value) {
    for (tratto& c : form.tratti) c.velocita_limite = c.aderenza = value;
  }

  // Writes a train description of these lines, after "[generale]" and before
  // "[fine]", each ended by CR LF, and reads it.
  void read(std::initializer_list<std::string_view> lines) {
    std::string text = "[generale]\r\n";
    for (std::string_view line : lines) (text += line) += "\r\n";
    read_text(text + "[fine]\r\n");
  }
  void read_text(const std::string& text) {
    scenario.write_descriptions("", text);
    form.leggi_treno();
  }

  bool description_left() const { return file_exists(form.percorso_treno_txt()); }

  // The first cell from first to last whose field differs from value, or -1.
  int64_t first_differing(uint8_t tratto::*field, int64_t first, int64_t last, int value) const {
    for (int64_t k = first; k <= last; ++k) {
      if (form.tratti[static_cast<size_t>(k)].*field != value) return k;
    }
    return -1;
  }

  TestScenario scenario;
  Form1& form = scenario.form;
  EventRecorder listener;
};

// Checks that the cells first to last all hold value in the given field.
#define EXPECT_CELLS(field, first, last, value)                                                 \
  EXPECT_EQ(first_differing(&tratto::field, first, last, value), -1)                            \
      << "expected " #field " " << (value) << " in cells " << (first) << " to " << (last)       \
      << ", cell " << first_differing(&tratto::field, first, last, value) << " holds " << int { \
    form.tratti[static_cast<size_t>(first_differing(&tratto::field, first, last, value))].field \
  }
