/*
 * Checks how the numbers of a speed-board line end up in one track cell. The fixture lays out
 * fresh cells, registra passes a Cartello to the recorder, and the tests compare the whole track
 * with a copy edited by hand, so a stray write in another cell shows too. Two fields of the form
 * tell the outcome: codice_errore for a refused cell, lettura_fallita for a value that does not
 * fit.
 */
#include <gtest/gtest.h>

#include "tests/cells_fixture.h"

namespace {

// The numbers of a speed-board line, in the order of the line.
struct Cartello {
  int32_t posizione, vas, vbs, vcs, strisces, vad, vbd, vcd, strisced;
};

class MemoIndicatori : public CellsFixture {
 protected:
  void SetUp() override { make_cells(400); }
  void registra(Cartello c) {
    form.memo_indicatori_v_max(c.posizione, c.vas, c.vbs, c.vcs, c.strisces, c.vad, c.vbd, c.vcd,
                               c.strisced);
  }
};

TEST_F(MemoIndicatori, SpeedPairsArePackedIntoTheBoardsCell) {
  // Each speed pair packs as left * 20 plus right / 5 rounded: 145 and 145 give 2900 + 29 = 2929,
  // while -1 and -13 give -20 - 3 = -23. The stripes pack as left * 10 + right, so 1 and 3 give
  // 13. The cell is position / 50 + 1: 17350 gives 348.
  struct Caso {
    Cartello cartello;
    int64_t cella;
    int16_t v1, v2, v3, v4;
  } casi[] = {
      {{17350, 145, 150, 160, 2, 145, 150, 160, 2}, 348, 2929, 3030, 3232, 22},
      {{1300, 115, 120, 130, 0, 115, 120, 130, 0}, 27, 2323, 2424, 2626, 0},
      // Right-hand speeds that are not multiples of 5 round to the nearest.
      {{1300, 100, 100, 0, 1, 12, 13, 0, 3}, 27, 2002, 2003, 0, 13},
      {{1300, 0, -1, 0, 0, -12, -13, 0, 0}, 27, -2, -23, 0, 0},
  };
  for (const auto& c : casi) {
    make_cells(400);
    auto attese = form.tratti;
    attese[c.cella].tipo = indicatore_vmax;
    attese[c.cella].valore_1 = c.v1;
    attese[c.cella].valore_2 = c.v2;
    attese[c.cella].valore_3 = c.v3;
    attese[c.cella].valore_4 = c.v4;
    registra(c.cartello);
    EXPECT_EQ(form.codice_errore, 0);
    EXPECT_FALSE(form.lettura_fallita);
    EXPECT_EQ(cell_differences(attese, form.tratti), "") << "board at " << c.cartello.posizione;
  }
}

TEST_F(MemoIndicatori, TakenCellRefusesWith21) {
  place(27, segnale, 42);
  auto prima = form.tratti;
  registra({1300, 115, 120, 130, 0, 115, 120, 130, 0});
  EXPECT_EQ(form.codice_errore, 21) << "a board on a signal's cell";
  EXPECT_EQ(cell_differences(prima, form.tratti), "");

  // Cleared by hand, so that the 0 expected below speaks for the second call alone.
  form.codice_errore = 0;
  place(27, montagna);
  registra({1300, 115, 120, 130, 0, 115, 120, 130, 0});
  EXPECT_EQ(form.codice_errore, 0) << "a mountain marker is overwritten";
  EXPECT_EQ(cell(27).tipo, indicatore_vmax);
}

TEST_F(MemoIndicatori, BoardBeforeTheFirstCellIsRefused) {
  auto prima = form.tratti;
  // -76 / 50 + 1 is -0.52, which rounds to cell -1.
  registra({-76, 100, 100, 100, 0, 100, 100, 100, 0});
  EXPECT_EQ(form.codice_errore, 21);
  EXPECT_EQ(cell_differences(prima, form.tratti), "");
}

TEST_F(MemoIndicatori, ValueOutside16BitsRunsTheTrapKeepingWhatCameBefore) {
  // The limits are met exactly: 1638 * 20 + 35 / 5 = 32767 fits, and 40 instead of 35 makes 32768,
  // which does not.
  struct Caso {
    const char* nome;
    Cartello cartello;
    bool lettura_fallita;
    int16_t v1, v2;
  } casi[] = {
      {"32767 fits", {1300, 1638, 100, 0, 0, 35, 0, 0, 0}, false, 32767, 2000},
      {"-32768 fits", {1300, -1638, 100, 0, 0, -40, 0, 0, 0}, false, -32768, 2000},
      {"32768 in the second pair", {1300, 100, 1638, 0, 0, 0, 40, 0, 0}, true, 2000, 0},
      {"-32769 in the first pair", {1300, -1638, 100, 0, 0, -45, 0, 0, 0}, true, 0, 0},
      {"product beyond 32 bits", {1300, 200000000, 1, 1, 0, -2000000000, 0, 0, 0}, true, 0, 0},
  };
  for (const auto& c : casi) {
    make_cells(400);
    form.lettura_fallita = false;
    registra(c.cartello);
    EXPECT_EQ(form.lettura_fallita, c.lettura_fallita) << c.nome;
    EXPECT_EQ(form.codice_errore, 0) << c.nome << ": the trap, not the recorder, records 25";
    EXPECT_EQ(cell(27).tipo, indicatore_vmax) << c.nome;
    EXPECT_EQ(cell(27).valore_1, c.v1) << c.nome;
    EXPECT_EQ(cell(27).valore_2, c.v2) << c.nome;
    if (c.lettura_fallita) {
      EXPECT_EQ(cell(27).valore_4, 0) << c.nome << ": stripes not written after it";
    }
  }
}

}  // namespace
