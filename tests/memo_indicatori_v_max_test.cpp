/*
 * Tests the packing of a speed board into its track cell, and what remains of the cell when a
 * value cannot be stored. A Board goes through record to the form's recorder, which works on the
 * cells made by SetUp or by the test itself. Results are read back from the cells and from
 * codice_errore and lettura_fallita, two separate signals: a refusal sets the first and leaves the
 * track alone, an oversized value sets the second after part of the cell is written.
 */
#include <gtest/gtest.h>

#include "tests/cells_fixture.h"

namespace {

// The numbers of a speed-board line, in the order of the line.
struct Board {
  int32_t position, vas, vbs, vcs, strisces, vad, vbd, vcd, strisced;
};

class MemoIndicatoriVMax : public CellsFixture {
 protected:
  void SetUp() override { make_cells(400); }
  void record(Board b) {
    form.memo_indicatori_v_max(b.position, b.vas, b.vbs, b.vcs, b.strisces, b.vad, b.vbd, b.vcd,
                               b.strisced);
  }
};

TEST_F(MemoIndicatoriVMax, SpeedPairsArePackedIntoTheBoardsCell) {
  struct Case {
    Board board;
    int64_t cell_index;
    int16_t v1, v2, v3, v4;
  } cases[] = {
      {{17350, 145, 150, 160, 2, 145, 150, 160, 2}, 348, 2929, 3030, 3232, 22},
      {{1300, 115, 120, 130, 0, 115, 120, 130, 0}, 27, 2323, 2424, 2626, 0},
      // Right-hand speeds that are not multiples of 5 round to the nearest.
      {{1300, 100, 100, 0, 1, 12, 13, 0, 3}, 27, 2002, 2003, 0, 13},
      {{1300, 0, -1, 0, 0, -12, -13, 0, 0}, 27, -2, -23, 0, 0},
  };
  for (const auto& c : cases) {
    make_cells(400);
    // The expected track starts as a copy of the fresh cells and gets one cell changed, so the
    // comparison also proves that the neighbours stay untouched. For the third board, 100 * 20 +
    // 12 / 5 rounded is 2002, and 13 / 5 = 2.6 goes up to give 2003.
    auto expected = form.tratti;
    expected[c.cell_index].tipo = indicatore_vmax;
    expected[c.cell_index].valore_1 = c.v1;
    expected[c.cell_index].valore_2 = c.v2;
    expected[c.cell_index].valore_3 = c.v3;
    expected[c.cell_index].valore_4 = c.v4;
    record(c.board);
    EXPECT_EQ(form.codice_errore, 0);
    EXPECT_FALSE(form.lettura_fallita);
    EXPECT_EQ(cell_differences(expected, form.tratti), "") << "board at " << c.board.position;
  }
}

TEST_F(MemoIndicatoriVMax, TakenCellRefusesWith21) {
  place(27, segnale, 42);
  auto before = form.tratti;
  record({1300, 115, 120, 130, 0, 115, 120, 130, 0});
  EXPECT_EQ(form.codice_errore, 21) << "a board on a signal's cell";
  EXPECT_EQ(cell_differences(before, form.tratti), "");

  form.codice_errore = 0;
  // A mountain marker does not count as taken, unlike the signal placed before.
  place(27, montagna);
  record({1300, 115, 120, 130, 0, 115, 120, 130, 0});
  EXPECT_EQ(form.codice_errore, 0) << "a mountain marker is overwritten";
  EXPECT_EQ(cell(27).tipo, indicatore_vmax);
}

TEST_F(MemoIndicatoriVMax, BoardBeforeTheFirstCellIsRefused) {
  auto before = form.tratti;
  record({-76, 100, 100, 100, 0, 100, 100, 100, 0});
  EXPECT_EQ(form.codice_errore, 21);
  EXPECT_EQ(cell_differences(before, form.tratti), "");
}

TEST_F(MemoIndicatoriVMax, ValueOutside16BitsRunsTheTrapKeepingWhatCameBefore) {
  // Pairs are written in order, so a failure in the second leaves the first in place: 100 and 0
  // give 2000, then 1638 * 20 + 40 / 5 = 32768 fails and valore_2 stays 0.
  struct Case {
    const char* what;
    Board board;
    bool read_failed;
    int16_t v1, v2;
  } cases[] = {
      {"32767 fits", {1300, 1638, 100, 0, 0, 35, 0, 0, 0}, false, 32767, 2000},
      {"-32768 fits", {1300, -1638, 100, 0, 0, -40, 0, 0, 0}, false, -32768, 2000},
      {"32768 in the second pair", {1300, 100, 1638, 0, 0, 0, 40, 0, 0}, true, 2000, 0},
      {"-32769 in the first pair", {1300, -1638, 100, 0, 0, -45, 0, 0, 0}, true, 0, 0},
      {"product beyond 32 bits", {1300, 200000000, 1, 1, 0, -2000000000, 0, 0, 0}, true, 0, 0},
  };
  for (const auto& c : cases) {
    make_cells(400);
    form.lettura_fallita = false;
    record(c.board);
    EXPECT_EQ(form.lettura_fallita, c.read_failed) << c.what;
    EXPECT_EQ(form.codice_errore, 0) << c.what << ": the trap, not the recorder, records 25";
    EXPECT_EQ(cell(27).tipo, indicatore_vmax) << c.what;
    EXPECT_EQ(cell(27).valore_1, c.v1) << c.what;
    EXPECT_EQ(cell(27).valore_2, c.v2) << c.what;
    if (c.read_failed) {
      EXPECT_EQ(cell(27).valore_4, 0) << c.what << ": stripes not written after it";
    }
  }
}

}  // namespace
