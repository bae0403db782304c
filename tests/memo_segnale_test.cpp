/*
 * Tests the recording of a signal: the values packed into its own cell, and the approach codes
 * left in four cells before it. Most tests start from fresh cells, pass a Signal through record
 * and read the cells back; record also returns the waiting time, which the recorder may raise. A
 * taken or missing signal cell is refused with 16 before anything is written, but missing approach
 * cells are just skipped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/cells_fixture.h"

namespace {

// The numbers of a signal line, in the order of the line.
struct Signal {
  int32_t position, sx, s1, s2, s3, rapp, dx, d1, d2, d3, time;
};

class MemoSegnale : public CellsFixture {
 protected:
  void SetUp() override { make_cells(60); }
  // Records the signal; returns the waiting time as the recorder left it.
  int32_t record(Signal s) {
    form.memo_segnale(s.position, s.sx, s.s1, s.s2, s.s3, s.rapp, s.dx, s.d1, s.d2, s.d3, s.time);
    return s.time;
  }
};

// "segnale,    2050,   2, 4, 1,  1, 0,    2,  2,1,1, 0"
constexpr Signal sample{2050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0};

// Sets in expected what the sample signal writes into its own cell.
void set_sample_signal(std::vector<tratto>& expected, size_t at) {
  // The first value is s1 * 10 + d1, here 42, and the fourth is rapp * 10 + 3 * sx + dx, here 0 +
  // 6 + 2 = 8.
  expected[at].tipo = segnale;
  expected[at].valore_1 = 42;
  expected[at].valore_2 = 11;
  expected[at].valore_3 = 11;
  expected[at].valore_4 = 8;
}

TEST_F(MemoSegnale, SampleSignalFillsCell42AndItsApproachCodes) {
  // An approach cell keeps its own kind and values; only its code is replaced.
  place(40, indicatore_vmax, 2929);
  // An older code is put here to prove that the nearest signal's code, 81, replaces it.
  cell(40).codice_avvicinamento = 61;
  auto expected = form.tratti;
  set_sample_signal(expected, 42);
  expected[40].codice_avvicinamento = 81;
  expected[38].codice_avvicinamento = 82;
  expected[36].codice_avvicinamento = 83;
  expected[34].codice_avvicinamento = 84;

  record(sample);

  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(cell_differences(expected, form.tratti), "");
}

TEST_F(MemoSegnale, ApproachCodesComeFromTheAspect) {
  // The first code is (3 * sx + dx) * 10 + 1: aspects 1 and 3 give 61, and 30 with 0 gives 901,
  // stored as 901 - 768 = 133.
  struct Case {
    int32_t sx, dx;
    uint8_t first;
  } cases[] = {{1, 3, 61}, {2, 2, 81}, {0, 0, 1}, {30, 0, 133}};  // 901 keeps its low 8 bits
  for (auto c : cases) {
    make_cells(60);
    record({2050, c.sx, 0, 0, 0, 0, c.dx, 0, 0, 0, 0});
    // Codes go up by one on every second cell, so 100 m apart, moving away from the signal.
    for (int q = 1; q <= 4; ++q) {
      EXPECT_EQ(cell(42 - 2 * q).codice_avvicinamento, static_cast<uint8_t>(c.first + q - 1))
          << "sx " << c.sx << ", dx " << c.dx << ": approach code " << q;
    }
  }
}

TEST_F(MemoSegnale, WaitingTimeIsRaisedAndKeptOnlyForAspectTwo) {
  // Times from 1 to 100 are raised to 101 whatever the aspect, but only aspect 2 stores the time.
  // The cell keeps 8 bits, so 300 becomes 44 and -5 becomes 251, while the caller's value stays
  // whole.
  struct Case {
    int32_t sx, time;
    uint8_t tempo_segnale;
    int32_t time_after;
  } cases[] = {{2, 50, 101, 101}, {2, 1, 101, 101},  {2, 100, 101, 101}, {2, 101, 101, 101},
               {2, 0, 0, 0},      {2, 300, 44, 300}, {2, -5, 251, -5},   {1, 50, 0, 101}};
  for (auto c : cases) {
    make_cells(60);
    int32_t after = record({2050, c.sx, 0, 0, 0, 0, 0, 0, 0, 0, c.time});
    EXPECT_EQ(cell(42).tempo_segnale, c.tempo_segnale) << "sx " << c.sx << ", time " << c.time;
    EXPECT_EQ(after, c.time_after) << "time " << c.time << " as handed back";
  }
}

TEST_F(MemoSegnale, ValuesKeepTheirLow16Bits) {
  record({2050, 2, 4000, 1, 1, 7000, 2, 7, 1, 1, 0});
  EXPECT_EQ(cell(42).valore_1, -25529) << "40007 keeps its low 16 bits";
  EXPECT_EQ(cell(42).valore_4, 4472) << "70008 keeps its low 16 bits";
}

TEST_F(MemoSegnale, PositionGoesToTheNearestCellHalvesToEven) {
  // Position / 50 + 1 gives 41.5 for 2025 and 42.5 for 2075, both going to the even 42, while 2125
  // gives 43.5 and goes to 44.
  struct Case {
    int32_t position;
    int64_t cell_index;
  } cases[] = {{2025, 42}, {2050, 42}, {2075, 42}, {2100, 43}, {2125, 44}, {0, 1}, {24, 1}};
  for (auto c : cases) {
    make_cells(60);
    record({c.position, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(cell(c.cell_index).tipo, segnale)
        << "position " << c.position << " belongs to cell " << c.cell_index;
  }
}

TEST_F(MemoSegnale, TakenCellRefusesWith16AndWritesNothing) {
  for (uint8_t kind :
       {segnale, indicatore_vmax, fine_rallentamento, fermata, abbattimento, cartello_indicatore}) {
    make_cells(60);
    // The placed value 5 differs from what the sample would write, so a partial write would show.
    place(42, kind, 5);
    auto before = form.tratti;
    form.codice_errore = 0;
    record(sample);
    EXPECT_EQ(form.codice_errore, 16) << "cell 42 holds kind " << int{kind};
    EXPECT_EQ(cell_differences(before, form.tratti), "") << "a refused signal writes nothing";
  }
}

TEST_F(MemoSegnale, MountainMarkerIsReplaced) {
  place(42, montagna);
  cell(42).tipo_montagna = 2;
  record(sample);
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(cell(42).tipo, segnale);
  EXPECT_EQ(cell(42).tipo_montagna, 2) << "the stretch's type stays";
}

TEST_F(MemoSegnale, NothingIsWrittenBeforeTheFirstCell) {
  // At 100 m the signal is in cell 3: only the approach cell 1 exists.
  auto expected = form.tratti;
  set_sample_signal(expected, 3);
  expected[1].codice_avvicinamento = 81;
  Signal s = sample;
  s.position = 100;
  record(s);
  EXPECT_EQ(cell_differences(expected, form.tratti), "");

  // -75 m still rounds to cell 0; -76 m lies before it and is refused.
  s.position = -75;
  // -75 / 50 + 1 = -0.5 goes to the even 0; for -76 the result is -0.52, which goes to -1.
  record(s);
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(cell(0).tipo, segnale);
  auto before = form.tratti;
  s.position = -76;
  record(s);
  EXPECT_EQ(form.codice_errore, 16) << "a signal before cell 0 is refused";
  EXPECT_EQ(cell_differences(before, form.tratti), "");
}

}  // namespace
