/*
 * Sets up short rows of cells with slowdowns, warning points and signals, runs
 * form.controlla_tratti() once on each and checks which cells became abatements of 180. The rules
 * under test place them in front of signals before a warning point, in three groups before a
 * slowdown start, every 8 cells inside a slowdown below 110, and in front of the first signal
 * after a slowdown's end. A rule that finds no room leaves error 11, 12 or 13 in the form, and the
 * pass goes on with the other rules. Cells must be placed before the pass runs, and errors are
 * read after it.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/cells_fixture.h"

namespace {

// Each test fills form.tratti through place() and then calls expect_abatements, which runs the
// pass itself. expect_error only reads what that pass left, so it has to come second.
class ControlliTratti : public CellsFixture {
 protected:
  // 60 is the number of the last cell, so there are 61 of them. Tests with several cases call
  // make_cells again to start each case from fresh cells.
  void SetUp() override { make_cells(60); }

  // Runs the pass and compares every cell with the cells as they were, plus
  // an abatement of 180 in each of the cells given.
  void expect_abatements(std::initializer_list<int> abatement_cells, const std::string& what) {
    // Copied before the pass, so every field of every cell is compared. An abatement too many, or
    // a signal overwritten, fails the test just like a missing abatement.
    auto expected = form.tratti;
    for (int i : abatement_cells) {
      expected[i].tipo = abbattimento;
      expected[i].valore_1 = 180;
    }
    form.controlla_tratti();
    EXPECT_EQ(cell_differences(expected, form.tratti), "") << what;
  }
  void expect_error(int32_t number, int32_t value, const std::string& what) {
    EXPECT_EQ(form.codice_errore, number) << what;
    // The value is the number of the cell at fault times 50: cell 20 gives 1000 and cell 30 gives
    // 1500.
    EXPECT_EQ(form.valore_errato, value) << what;
    EXPECT_EQ(form.luogo_errore.sorgente, Sorgente::controlli) << what;
  }
  // A slowdown start at speed v and its end.
  void slowdown(int start, int end, int16_t v) {
    place(start, inizio_rallentamento, v);
    place(end, fine_rallentamento, v);
  }
};

// A signal gets nothing merely for being there: without a warning point before or a slowdown
// around it, no rule looks at it.
TEST_F(ControlliTratti, LineWithoutSlowdownIsUnchanged) {
  place(5, segnale, 42);
  place(6, indicatore_vmax, 2929);
  place(30, segnale, 42);
  place(31, fermata, 1);
  place(40, montagna);
  expect_abatements({}, "no warning point and no slowdown start");
  EXPECT_EQ(form.codice_errore, 0);
}

// A warning point in cell w looks at the signals in cells w - 20 to w - 1, but never below cell 3.
// For w = 30 the signal in cell 10 counts and the one in 9 does not.
TEST_F(ControlliTratti, SignalsBeforeAWarningPointGetAnAbatementInFront) {
  struct Case {
    const char* what;
    int warning;
    std::initializer_list<int> signals;
    std::initializer_list<int> abatements;
  } cases[] = {
      {"signal 5 cells before", 25, {20}, {19}},
      {"signal 20 cells before", 30, {10}, {9}},
      {"signal 21 cells before is not considered", 30, {9}, {}},
      {"signal in cell 3 is the lowest considered", 4, {3}, {2}},
      {"warning in cell 3 looks at no signal", 3, {2, 1}, {}},
      {"signals in cells 0 to 2 are never considered", 10, {2, 1, 0}, {}},
      {"several signals", 30, {28, 20, 15}, {27, 19, 14}},
  };
  for (const auto& c : cases) {
    make_cells(60);
    place(c.warning, avviso_rallentamento, 60);
    for (int s : c.signals) place(s, segnale, 42);
    expect_abatements(c.abatements, c.what);
  }
}

// The free cells are tried first, nearer then farther, and a marker such as montagna counts as
// free. Only if neither is free does an abatement already there serve, lowered to 180 when it is
// higher and left alone when it is lower, so 200 becomes 180 and 100 stays.
TEST_F(ControlliTratti, SignalsFrontCellsDecideWhereTheAbatementGoes) {
  struct Front {
    uint8_t kind;
    int16_t value;
  };
  struct Case {
    const char* what;
    Front nearer, farther;  // cells s - 1 and s - 2
    Front nearer_after, farther_after;
  } cases[] = {
      {"free near cell", {libero, 0}, {libero, 0}, {abbattimento, 180}, {libero, 0}},
      {"marker counts as free", {montagna, 0}, {libero, 0}, {abbattimento, 180}, {libero, 0}},
      {"far cell when the near one is taken",
       {indicatore_vmax, 2929},
       {libero, 0},
       {indicatore_vmax, 2929},
       {abbattimento, 180}},
      {"free far cell before an existing abatement",
       {abbattimento, 200},
       {libero, 0},
       {abbattimento, 200},
       {abbattimento, 180}},
      {"near abatement of 200 lowered",
       {abbattimento, 200},
       {indicatore_vmax, 2929},
       {abbattimento, 180},
       {indicatore_vmax, 2929}},
      {"far abatement of 200 lowered",
       {indicatore_vmax, 2929},
       {abbattimento, 200},
       {indicatore_vmax, 2929},
       {abbattimento, 180}},
      {"abatement of 100 kept",
       {abbattimento, 100},
       {indicatore_vmax, 2929},
       {abbattimento, 100},
       {indicatore_vmax, 2929}},
  };
  for (const auto& c : cases) {
    make_cells(60);
    place(30, avviso_rallentamento, 60);
    place(20, segnale, 42);
    place(19, c.nearer.kind, c.nearer.value);
    place(18, c.farther.kind, c.farther.value);
    // The pass is called directly because each case states the kind and value that both cells must
    // hold afterwards, including abatements other than 180.
    form.controlla_tratti();
    EXPECT_EQ(cell(19).tipo, c.nearer_after.kind) << c.what << ": cell in front of the signal";
    EXPECT_EQ(cell(19).valore_1, c.nearer_after.value) << c.what << ": cell in front of the signal";
    EXPECT_EQ(cell(18).tipo, c.farther_after.kind) << c.what << ": second cell in front";
    EXPECT_EQ(cell(18).valore_1, c.farther_after.value) << c.what << ": second cell in front";
    EXPECT_EQ(form.codice_errore, 0) << c.what;
  }
}

// Cell 20 has a vmax marker and a stop in front, so nothing can be placed there. The error must
// not end the search: the signal in cell 15 is within the same 20 cells and still gets cell 14.
TEST_F(ControlliTratti, SignalWithoutRoomInFrontGives11AndTheOthersStillGetTheirs) {
  place(30, avviso_rallentamento, 60);
  place(20, segnale, 42);
  place(19, indicatore_vmax, 2929);
  place(18, fermata, 1);
  place(15, segnale, 42);
  expect_abatements({14}, "the signal in cell 15 still gets its abatement");
  expect_error(11, 1000, "signal in cell 20 without a free or abatement cell in front");
}

// The groups lie 5 to 7, 11 to 13 and 18 to 20 cells before the start, and each takes its first
// free cell, nearest to the start first. A group applies only if it lies wholly in cell 1 or
// above: a start in 8 has cells 3, 2 and 1, while a start in 7 would need cell 0.
TEST_F(ControlliTratti, ThreeAbatementsBeforeASlowdownStart) {
  struct Case {
    const char* what;
    int start;
    std::initializer_list<int> taken;
    std::initializer_list<int> abatements;
  } cases[] = {
      {"start in cell 7: no group", 7, {}, {}},
      {"start in cell 8: group 1 from cell 3", 8, {}, {3}},
      {"start in cell 8, cells 3 and 2 taken", 8, {3, 2}, {1}},
      {"start in cell 14: groups 1 and 2", 14, {}, {9, 3}},
      {"start in cell 21: all three groups", 21, {}, {16, 10, 3}},
      {"first free cell of each group", 30, {25, 19, 20, 12, 11}, {24, 18, 10}},
  };
  for (const auto& c : cases) {
    make_cells(60);
    // Fast, so that only these abatements are placed; its end right after it.
    slowdown(c.start, c.start + 1, 120);
    // Signals serve as taken cells here. No warning point follows and they lie before the
    // slowdown's end, so they get no abatement of their own.
    for (int i : c.taken) place(i, segnale, 42);
    expect_abatements(c.abatements, c.what);
    EXPECT_EQ(form.codice_errore, 0) << c.what;
  }
}

// For the start in cell 30 the second group is 19, 18 and 17, all taken, while 25 and 12 are free.
// Unlike the rule for signals, this one does not make use of an abatement it finds.
TEST_F(ControlliTratti, GroupWithoutFreeCellGives12AndTheOtherGroupsStillApply) {
  slowdown(30, 31, 120);
  place(19, abbattimento, 200);  // an abatement counts as taken here
  place(18, segnale, 42);
  place(17, indicatore_vmax, 2929);
  expect_abatements({25, 12}, "groups 1 and 3");
  expect_error(12, 1500, "group 2 of the start in cell 30");
  EXPECT_EQ(cell(19).valore_1, 200) << "an abatement met by these groups is not lowered";
}

// The walk tries the 8th cell, then the 7th, then the 9th, and counts the next 8 from the cell it
// used: with 13 taken it uses 12 and goes on to 20, not 21. It ends once the next 8th cell lies
// beyond the slowdown's end, so 37 is the last one for an end in 40.
TEST_F(ControlliTratti, SlowSlowdownGetsAnAbatementEvery8Cells) {
  struct Case {
    const char* what;
    int16_t speed;
    int end;
    std::initializer_list<int> taken;
    std::initializer_list<int> abatements;
  } cases[] = {
      {"speed 109", 109, 40, {}, {13, 21, 29, 37}},
      {"speed 110: no walk", 110, 40, {}, {}},
      {"8th cell taken: the 7th, then 8 cells on", 60, 40, {13}, {12, 20, 28, 36}},
      {"8th and 7th taken: the 9th, then 8 cells on", 60, 40, {13, 12}, {14, 22, 30, 38}},
      {"end cell is the 8th: the cell before it", 60, 13, {}, {12}},
      {"end cell is the 8th, the 7th taken: the cell after the end", 60, 13, {12}, {14}},
      {"end before the 8th cell", 60, 10, {}, {}},
  };
  for (const auto& c : cases) {
    make_cells(60);
    slowdown(5, c.end, c.speed);  // start in cell 5: no rule B group
    for (int i : c.taken) place(i, indicatore_vmax, 2929);
    expect_abatements(c.abatements, c.what);
    EXPECT_EQ(form.codice_errore, 0) << c.what;
  }
}

// One full spot ends the marks for the whole slowdown, though 21, 29 and 37 are free. The search
// for the end continues, otherwise the signal in cell 45 would be missed.
TEST_F(ControlliTratti, WalkWithoutRoomGives13AndPlacesNoMoreMarks) {
  slowdown(5, 40, 60);
  for (int i : {12, 13, 14}) place(i, indicatore_vmax, 2929);
  place(45, segnale, 42);
  expect_abatements({44}, "no mark after cell 13, the signal after the end still gets one");
  expect_error(13, 650, "8th cell after the start and both its neighbours taken");
}

// Signals and taken cells after a slowdown's end, and the abatements that
// the checks must leave in the end.
struct SignalCase {
  const char* what;
  std::initializer_list<int> signals;
  std::initializer_list<int> taken;
  // The cells filled by all rules together: for a start in cell 46 they include 41, 35 and 28 from
  // the groups before it.
  std::initializer_list<int> abatements;
};

TEST_F(ControlliTratti, FirstSignalAfterASlowSlowdownsEnd) {
  const SignalCase cases[] = {
      {"signal 12 cells after the end", {22}, {}, {21}},
      {"signal 13 cells after the end", {23}, {}, {}},
      {"only the first signal", {13, 16}, {}, {12}},
      {"cell in front taken: the one before it", {16}, {15}, {14}},
  };
  for (const auto& c : cases) {
    make_cells(60);
    // The slowdown ends before its 8th cell, 13, and starts too low for a group, so any abatement
    // comes from the signal rule. That rule reaches 12 cells past the end, here up to cell 22.
    slowdown(5, 10, 60);
    for (int s : c.signals) place(s, segnale, 42);
    for (int i : c.taken) place(i, indicatore_vmax, 2929);
    expect_abatements(c.abatements, c.what);
    EXPECT_EQ(form.codice_errore, 0) << c.what;
  }
}

// The same lack of room gives 11 for a signal before a warning point, but 13 after an end, and the
// value then comes from the end cell and not from the signal's: 10 times 50.
TEST_F(ControlliTratti, SignalAfterTheEndWithoutRoomGives13AtTheEnd) {
  slowdown(5, 10, 60);
  place(16, segnale, 42);
  place(15, indicatore_vmax, 2929);
  place(14, fermata, 1);
  expect_abatements({}, "both cells in front of the signal taken");
  expect_error(13, 500, "the end cell 10");
}

// At 120 no marks are placed inside, but the end must still be found for the signal rule. Cells 19
// and 12 lie inside the first slowdown only because they belong to the groups before the start in
// cell 30.
TEST_F(ControlliTratti, FastSlowdownLooksForItsOwnEndWithoutPlacing) {
  // Two fast slowdowns: each one's signal rule starts from its own end.
  slowdown(5, 20, 120);
  place(23, segnale, 42);
  slowdown(30, 45, 120);
  place(50, segnale, 42);
  expect_abatements({22, 25, 19, 12, 49}, "rule B of the start in cell 30 and two signals");
  EXPECT_EQ(form.codice_errore, 0);
}

// The error appears only once the last cell is reached, so a slow slowdown keeps the marks placed
// on the way, up to 53, since 61 would be outside. The value is that of the start cell, 5 times
// 50.
TEST_F(ControlliTratti, SlowdownWithoutEndGives13AtItsStart) {
  struct Case {
    const char* what;
    int16_t speed;
    std::initializer_list<int> abatements;
  } cases[] = {
      {"slow: the walk goes to the last cell", 60, {13, 21, 29, 37, 45, 53}},
      {"fast: the search goes to the last cell", 120, {}},
  };
  for (const auto& c : cases) {
    make_cells(60);
    place(5, inizio_rallentamento, c.speed);
    place(10, segnale, 42);  // no end, so no signal rule
    expect_abatements(c.abatements, c.what);
    expect_error(13, 250, c.what);
  }
}

TEST_F(ControlliTratti, WalkAndSignalSearchStopAtTheLastCell) {
  // The 8th cell is the end and the last cell, the one before it taken: the
  // cell after the end does not exist.
  slowdown(52, 60, 60);
  place(59, indicatore_vmax, 2929);
  // Rule B of the start in cell 52: 47, 41 and 34.
  expect_abatements({47, 41, 34}, "no mark beyond the last cell");
  expect_error(13, 3000, "8th cell after the start in cell 52");
}

TEST_F(ControlliTratti, SignalSearchAfterAnEndNearTheLastCellEndsThere) {
  const SignalCase cases[] = {
      {"signal in the last cell, 8 cells after the end", {60}, {}, {41, 35, 28, 59}},
      {"signal in the cell before the last", {59}, {}, {41, 35, 28, 58}},
      {"signal in the last cell, the cell in front taken", {60}, {59}, {41, 35, 28, 58}},
      {"no signal up to the last cell: nothing beyond it is read", {}, {}, {41, 35, 28}},
  };
  for (const auto& c : cases) {
    // The array's spare room behind the last cell holds signals: a search
    // that read past cell 60 would find one and place an abatement in it.
    form.tratti.assign(65, tratto{});
    for (size_t i = 61; i < 65; ++i) form.tratti[i].tipo = segnale;
    // Making a vector smaller keeps its buffer, so the four spare cells stay in storage behind
    // cell 60.
    form.tratti.resize(61);
    form.ultimo_tratto = 60;
    // Start in cell 46 (rule B: 41, 35 and 28), end in cell 52: the walk
    // places nothing, and e + 12 = 64 lies beyond the last cell.
    slowdown(46, 52, 60);
    for (int s : c.signals) place(s, segnale, 42);
    for (int i : c.taken) place(i, indicatore_vmax, 2929);
    expect_abatements(c.abatements, c.what);
    EXPECT_EQ(form.codice_errore, 0) << c.what;
  }
}

// With the last cell 60 the pass visits cells 1 to 58. The starts in cells 0 and 60 have no end,
// so visiting either would give error 13, and the check for error 0 would fail.
TEST_F(ControlliTratti, PassVisitsCells1ToThirdLast) {
  struct Case {
    const char* what;
    int warning;
    std::initializer_list<int> abatements;
  } cases[] = {
      {"warning in cell 58 of 0 to 60 is visited", 58, {49}},
      {"warning in cell 59 of 0 to 60 is not", 59, {}},
  };
  for (const auto& c : cases) {
    make_cells(60);
    place(0, inizio_rallentamento, 60);  // never visited: no walk from cell 0
    place(60, inizio_rallentamento, 60);
    place(50, segnale, 42);
    place(c.warning, avviso_rallentamento, 60);
    expect_abatements(c.abatements, c.what);
    EXPECT_EQ(form.codice_errore, 0) << c.what;
  }
}

// The second start needs cells that the first one used: its second group is 3, 2 and 1, and 3
// already holds an abatement, so it takes 2. Choosing from the cells as they were before the pass
// would name cell 3 twice.
TEST_F(ControlliTratti, LaterRulesSeeTheAbatementsPlacedBefore) {
  slowdown(8, 9, 120);    // group 1 places cell 3
  slowdown(14, 15, 120);  // group 1: 9 and 8 taken, 7; group 2: 3 taken, 2
  expect_abatements({3, 7, 2}, "two starts sharing group cells");
}

}  // namespace
