/*
 * Tests how one slowdown line spreads over several track cells: its start, its end, a warning
 * point 1200 m before the start and up to four pre-warning cells before that. Each test builds the
 * expected cells with mark, calls record and compares the whole track. The checks on the warning,
 * start and end cells come before any writing, whereas the pre-warning cells are checked after
 * those three are written. A refusal with code 20 therefore leaves a slowdown without its
 * pre-warnings, while codes 17 to 19 leave the track as it was.
 */
#include <gtest/gtest.h>

#include "model/numeri.h"
#include "tests/cells_fixture.h"

namespace {

// The numbers of a slowdown line, in the order of the line.
struct Slowdown {
  int32_t x, v, l, f_tt, f_ta, d_v;
};

class MemoRallentamento : public CellsFixture {
 protected:
  void SetUp() override { make_cells(200); }
  void record(Slowdown r) { form.memo_rallentamento(r.x, r.v, r.l, r.f_tt, r.f_ta, r.d_v); }
  // Leaves tipo_montagna and the other fields as they are, since a slowdown must not change them.
  static void mark(std::vector<tratto>& cells, size_t i, uint8_t kind, int16_t v1, int16_t v2,
                   int16_t v3 = 0) {
    cells[i].tipo = kind;
    cells[i].valore_1 = v1;
    cells[i].valore_2 = v2;
    cells[i].valore_3 = v3;
  }
};

TEST_F(MemoRallentamento, MarksStartEndWarningAndPreWarningCells) {
  // x = 5000, l = 1000, v = 60, f_tt = 1, f_ta = 1; the second value only
  // when d_v is not 0.
  for (int16_t d_v : {0, 2}) {
    make_cells(200);
    // Cells are position / 50 + 1: the start 5000 gives 101, the end 6000 gives 121 and the
    // warning point 3800 gives 77. The third value goes into the start and end cells only.
    auto expected = form.tratti;
    mark(expected, 101, inizio_rallentamento, 60, d_v, 1);
    mark(expected, 121, fine_rallentamento, 60, d_v, 1);
    mark(expected, 77, avviso_rallentamento, 60, d_v);
    // Pre-warnings number backwards from the warning point, 1 in cell 76 to 4 in cell 73.
    for (int16_t q = 1; q <= 4; ++q) {
      mark(expected, 77 - q, preavviso_rallentamento, q, d_v != 0 ? q : int16_t{0});
    }
    record({5000, 60, 1000, 1, 1, d_v});
    EXPECT_EQ(form.codice_errore, 0);
    EXPECT_EQ(cell_differences(expected, form.tratti), "") << "d_v " << d_v;
  }
}

TEST_F(MemoRallentamento, WarningPointOnlyBeyond1500Metres) {
  // At 1500 m there is no warning although 300 m would be a real cell, 7; at 1550 m the warning
  // lands in 350 / 50 + 1 = 8.
  struct Case {
    int32_t x, f_ta;
    int warning;            // 0: none
    int first_pre_warning;  // the pre-warning cell next to the warning point; 0: none
  } cases[] = {{1500, 1, 0, 0}, {1550, 0, 8, 0}, {1550, 1, 8, 7}, {1600, 1, 9, 8}};
  for (auto c : cases) {
    make_cells(200);
    auto expected = form.tratti;
    const size_t start = static_cast<size_t>(cella_di(c.x));
    mark(expected, start, inizio_rallentamento, 50, 0);
    mark(expected, start + 10, fine_rallentamento, 50, 0);
    if (c.warning != 0) mark(expected, c.warning, avviso_rallentamento, 50, 0);
    // A zero first_pre_warning keeps the loop from running at all, so no cell is marked by
    // mistake.
    for (int16_t q = 1; c.first_pre_warning != 0 && q <= 4; ++q) {
      mark(expected, c.first_pre_warning + 1 - q, preavviso_rallentamento, q, 0);
    }
    record({c.x, 50, 500, 0, c.f_ta, 0});
    EXPECT_EQ(form.codice_errore, 0);
    EXPECT_EQ(cell_differences(expected, form.tratti), "") << "x " << c.x << ", f_ta " << c.f_ta;
  }
}

TEST_F(MemoRallentamento, PreWarningMeetingItsOwnWarningPointGives20) {
  // x - 1200 = 375: the warning cell round(8.5) and the first pre-warning
  // cell round(7.5) are both 8.
  auto expected = form.tratti;
  // Halves go to the even cell: the start is 32.5 and the end 42.5, hence 32 and 42.
  mark(expected, 32, inizio_rallentamento, 50, 0);
  mark(expected, 42, fine_rallentamento, 50, 0);
  mark(expected, 8, avviso_rallentamento, 50, 0);
  record({1575, 50, 500, 0, 1, 0});
  EXPECT_EQ(form.codice_errore, 20);
  EXPECT_EQ(cell_differences(expected, form.tratti), "") << "start, end and warning stay written";
}

TEST_F(MemoRallentamento, ZeroLengthLeavesOneStartCell) {
  auto expected = form.tratti;
  // Start and end share cell 101 here, and the start's kind is the one that stays.
  mark(expected, 101, inizio_rallentamento, 60, 3, 1);
  mark(expected, 77, avviso_rallentamento, 60, 3);
  record({5000, 60, 0, 1, 0, 3});
  EXPECT_EQ(cell_differences(expected, form.tratti), "");
}

TEST_F(MemoRallentamento, TakenPointRefusesAndWritesNothing) {
  // Cell 73 is the farthest pre-warning, so its case shows that all four are checked before the
  // first is written.
  struct Case {
    const char* point;
    int64_t cell_index;
    int32_t error;
  } cases[] = {{"warning", 77, 17}, {"start", 101, 18}, {"end", 121, 19}, {"pre-warning", 73, 20}};
  for (auto c : cases) {
    make_cells(200);
    place(c.cell_index, segnale, 42);
    auto before = form.tratti;
    form.codice_errore = 0;
    record({5000, 60, 1000, 1, 1, 0});
    EXPECT_EQ(form.codice_errore, c.error) << "a signal in the " << c.point << " cell";
    if (c.error != 20) {
      EXPECT_EQ(cell_differences(before, form.tratti), "")
          << "refused at the " << c.point << " cell";
    } else {
      EXPECT_EQ(cell(73).tipo, segnale);
      EXPECT_EQ(cell(76).tipo, libero) << "no pre-warning cell is written";
      EXPECT_EQ(cell(101).tipo, inizio_rallentamento);
    }
  }
}

TEST_F(MemoRallentamento, MountainMarkersAreOverwritten) {
  for (int i : {77, 101, 121, 74}) {
    place(i, montagna);
    cell(i).tipo_montagna = 5;
  }
  record({5000, 60, 1000, 1, 1, 0});
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(cell(77).tipo, avviso_rallentamento);
  EXPECT_EQ(cell(101).tipo, inizio_rallentamento);
  EXPECT_EQ(cell(121).tipo, fine_rallentamento);
  EXPECT_EQ(cell(74).tipo, preavviso_rallentamento);
  EXPECT_EQ(cell(101).tipo_montagna, 5);
}

TEST_F(MemoRallentamento, PointsOutsideTheCellsAreRefused) {
  // In the last case x + l exceeds 32 bits; it must still be refused as an end outside the cells.
  struct Case {
    int32_t x, l, error;
  } cases[] = {
      {-100, 200, 18},   // start in cell -1
      {0, -100, 19},     // end in cell -1
      {9000, 1000, 19},  // end in cell 201, beyond the last cell 200
      {5000, 2147483647, 19},
  };
  for (auto c : cases) {
    make_cells(200);
    form.codice_errore = 0;
    auto before = form.tratti;
    record({c.x, 60, c.l, 1, 0, 0});
    EXPECT_EQ(form.codice_errore, c.error) << "x " << c.x << ", l " << c.l;
    EXPECT_EQ(cell_differences(before, form.tratti), "");
  }
}

TEST_F(MemoRallentamento, ValuesKeepTheirLow16Bits) {
  // 65596 - 65536 = 60, 65538 - 65536 = 2 and -65535 + 65536 = 1: excess bits are dropped here,
  // with no failure raised.
  record({5000, 65596, 1000, -65535, 0, 65538});
  EXPECT_EQ(cell(101).valore_1, 60);
  EXPECT_EQ(cell(101).valore_2, 2);
  EXPECT_EQ(cell(121).valore_3, 1);
}

}  // namespace
