/*
 * Covers the recording of mountain stretches, which go both into a list on the form and into the
 * track cells they cross. The recorder changes the type passed to it, so record returns that
 * changed value for the tests to check. A stretch's type depends on the end of the one listed
 * before it, which makes the order of calls and the count in numero_montagne matter.
 */
#include <gtest/gtest.h>

#include "model/numeri.h"
#include "tests/cells_fixture.h"

namespace {

class MemoMontagna : public CellsFixture {
 protected:
  void SetUp() override { make_cells(300); }
  // Records a mountain line; returns the type as the recorder left it.
  int32_t record(int32_t start, int32_t end, int32_t kind) {
    form.memo_montagna(start, end, kind);
    return kind;
  }
};

TEST_F(MemoMontagna, StretchWithMarkersThenAFollowingStretch) {
  place(207, segnale, 42);
  auto expected = form.tratti;
  // The stretch covers cells 10000 / 50 = 200 to 12000 / 50 - 1 = 239. Type 12 is type 2 plus 10,
  // the 10 asking for a marker on every fourth cell.
  for (int i = 200; i <= 239; ++i) {
    expected[i].tipo_montagna = 2;
    if ((i - 200 + 1) % 4 == 0 && i != 207) expected[i].tipo = montagna;
  }
  // Starts 100 m after the previous end: type 3, no markers asked for.
  for (int i = 242; i <= 259; ++i) expected[i].tipo_montagna = 3;

  EXPECT_EQ(record(10000, 12000, 12), 2);
  EXPECT_EQ(record(12100, 13000, 1), 3);

  EXPECT_EQ(cell_differences(expected, form.tratti), "")
      << "cells 200 to 239 of type 2 with markers on 203, 207, ..., 239 except the signal's "
         "cell; cells 242 to 259 of type 3";
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(form.numero_montagne, 2);
  EXPECT_EQ(form.montagne_inizio[1], 10000);
  EXPECT_EQ(form.montagne_fine[1], 12000);
  EXPECT_EQ(form.montagne_inizio[2], 12100);
  EXPECT_EQ(form.montagne_fine[2], 13000);
}

TEST_F(MemoMontagna, StretchCloseToThePreviousEndTakesType3) {
  // A gap of up to 150 m after the previous end at 12000, or an overlap, forces type 3: 12150
  // gives 3, but 12151 keeps the 5 of 15.
  struct Case {
    int32_t start;
    int32_t kind;
  } cases[] = {{12150, 3}, {12151, 5}, {11000, 3}, {12100, 3}};
  for (auto c : cases) {
    make_cells(300);
    // With the count at 0 the next stretch is the first again and has no previous end to be
    // measured against.
    form.numero_montagne = 0;
    record(10000, 12000, 4);
    EXPECT_EQ(record(c.start, 14000, 15), c.kind) << "second stretch from " << c.start;
    EXPECT_EQ(cell(270).tipo_montagna, c.kind) << "second stretch from " << c.start;
    EXPECT_EQ(cell(indice_di(c.start) + 3).tipo, montagna)
        << "second stretch from " << c.start << ": the marker request stays";
  }
  // The first stretch has nothing before it, even from position 0.
  make_cells(300);
  form.numero_montagne = 0;
  EXPECT_EQ(record(0, 1000, 7), 7);
}

TEST_F(MemoMontagna, OnlyCellsThatExistAreWritten) {
  make_cells(20);
  auto expected = form.tratti;
  // The start at -500 m would be cell -10; counting markers from there would put them on cells 1,
  // 5, 9 instead of 3, 7, 11.
  for (int i = 0; i <= 20; ++i) {
    expected[i].tipo_montagna = 4;
    if ((i + 1) % 4 == 0) expected[i].tipo = montagna;  // counted from cell 0
  }
  record(-500, 2000, 14);
  EXPECT_EQ(cell_differences(expected, form.tratti), "");
  EXPECT_EQ(form.montagne_inizio[1], -500) << "the list keeps the stretch as read";
  EXPECT_EQ(form.montagne_fine[1], 2000);
}

TEST_F(MemoMontagna, EmptyStretchIsListedButWritesNoCell) {
  auto before = form.tratti;
  record(1000, 1000, 2);  // first cell 20, last cell 19
  EXPECT_EQ(cell_differences(before, form.tratti), "");
  EXPECT_EQ(form.numero_montagne, 1);
}

TEST_F(MemoMontagna, EightyFirstStretchIsRefusedBeforeAnythingChanges) {
  // Gaps of 500 m keep type 1, and stretches past the last cell still take a place in the list.
  for (int32_t n = 0; n < 80; ++n) record(n * 1000, n * 1000 + 500, 1);
  ASSERT_EQ(form.codice_errore, 0) << "80 stretches fit the list";
  auto before = form.tratti;
  auto starts = form.montagne_inizio;
  auto ends = form.montagne_fine;

  EXPECT_EQ(record(90000, 95000, 12), 12) << "the type is left as read";

  EXPECT_EQ(form.codice_errore, 27);
  EXPECT_EQ(form.numero_montagne, 80);
  EXPECT_EQ(form.montagne_inizio, starts);
  EXPECT_EQ(form.montagne_fine, ends);
  EXPECT_EQ(cell_differences(before, form.tratti), "");
}

}  // namespace
