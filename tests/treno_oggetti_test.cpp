// Signal, slowdown and abatement lines of the train description: what reaches
// the cells, the range test, and the stops after a refusal.
#include <gtest/gtest.h>

#include "tests/cells_fixture.h"
#include "tests/train_fixture.h"

namespace {

using TrenoOggetti = TrainFixture;

// Signals take cell p / 50 + 1, here 2050 / 50 + 1 = 42. The packed values are 4 x 10 + 2 = 42, 1
// x 10 + 1 = 11 twice, and 0 x 10 + 2 x 3 + 2 = 8.
TEST_F(TrenoOggetti, SampleSignalReachesItsCellWithItsValuesInOrder) {
  make_cells(2460);
  read({"[segnali]", "segnale,    2050,   2, 4, 1,  1, 0,    2,  2,1,1, 0"});
  EXPECT_EQ(form.codice_errore, 0);
  const tratto& cell = form.tratti[42];
  EXPECT_EQ(cell.tipo, segnale);
  EXPECT_EQ(cell.valore_1, 42) << "s1 x 10 + d1";
  EXPECT_EQ(cell.valore_2, 11) << "s2 x 10 + d2";
  EXPECT_EQ(cell.valore_3, 11) << "s3 x 10 + d3";
  EXPECT_EQ(cell.valore_4, 8) << "rapp x 10 + sx x 3 + dx";
  EXPECT_EQ(cell.tempo_segnale, 0);
  // The approach codes 81 to 84 stand 2, 4, 6 and 8 cells before the signal, that is 100 to 400 m
  // back.
  const int64_t approach_cells[] = {40, 38, 36, 34};
  for (int q = 0; q < 4; ++q) {
    EXPECT_EQ(form.tratti[static_cast<size_t>(approach_cells[q])].codice_avvicinamento, 81 + q);
  }
}

TEST_F(TrenoOggetti, SignalTimeReachesTheRecorderLast) {
  make_cells(2460);
  read({"segnale, 2050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 50"});
  // The line's last value, 50, is not stored as it stands; the 0 of the sample signal stays 0.
  EXPECT_EQ(form.tratti[42].tempo_segnale, 101);
}

// The start is at 5000 / 50 + 1 = 101 and the end 1000 / 50 = 20 cells later, at 121. The warning
// point lies 24 cells before the start, and the four pre-warning cells, 76 down to 73, lie just
// before that.
TEST_F(TrenoOggetti, SlowdownReachesItsRecorderWithItsValuesInOrder) {
  make_cells(2460);
  read({"[rallentamenti]", "rallentamento, 5000, 60, 1000, 1, 1, 2"});
  EXPECT_EQ(form.codice_errore, 0);
  const tratto& start = form.tratti[101];
  EXPECT_EQ(start.tipo, inizio_rallentamento);
  EXPECT_EQ(start.valore_1, 60) << "speed";
  EXPECT_EQ(start.valore_2, 2) << "d_v";
  EXPECT_EQ(start.valore_3, 1) << "f_tt";
  EXPECT_EQ(form.tratti[121].tipo, fine_rallentamento) << "1000 m long";
  EXPECT_EQ(form.tratti[77].tipo, avviso_rallentamento);
  for (int q = 0; q < 4; ++q) {
    EXPECT_EQ(form.tratti[static_cast<size_t>(76 - q)].tipo, preavviso_rallentamento)
        << "f_ta asks for the pre-warning cells";
  }
}

TEST_F(TrenoOggetti, AbatementTakesTheCellOfItsPositionOver50) {
  struct Case {
    int32_t p;
    // Halves go to the even cell: 1025 / 50 = 20.5 gives 20, but 1075 / 50 = 21.5 gives 22. In the
    // same way 25 and -25 both give cell 0, which makes -25 the lowest position accepted.
    int64_t cell;
  } cases[] = {{1000, 20}, {1025, 20}, {1075, 22}, {26, 1}, {74, 1}, {25, 0}, {0, 0}, {-25, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("abatement at " + std::to_string(c.p));
    make_cells(100);
    // The whole table is compared with a copy changed in one cell, so a stray write to another
    // cell or field shows as well.
    std::vector<tratto> expected = form.tratti;
    expected[static_cast<size_t>(c.cell)].tipo = abbattimento;
    expected[static_cast<size_t>(c.cell)].valore_1 = 150;
    read({"abbattimento, " + std::to_string(c.p) + ", 150"});
    EXPECT_EQ(form.codice_errore, 0);
    EXPECT_EQ(cell_differences(expected, form.tratti), "");
  }
}

// The same 1000 m gives cell 20 for the abatement and 20 + 1 = 21 for the signal, so the two do
// not collide.
TEST_F(TrenoOggetti, AbatementAndSignalAtOnePositionStandInNeighbouringCells) {
  make_cells(2460);
  read({"abbattimento, 1000, 180", "segnale, 1000, 1, 0,0,0, 0, 1, 0,0,0, 0"});
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(form.tratti[20].tipo, abbattimento);
  EXPECT_EQ(form.tratti[20].valore_1, 180);
  EXPECT_EQ(form.tratti[21].tipo, segnale);
}

TEST_F(TrenoOggetti, AbatementSpeedGivesItsKind) {
  struct Case {
    int32_t w;
    // The value keeps 16 bits: 70000 - 65536 = 4464. A speed of zero or less selects the kind
    // without a value and leaves the old value_1 of 5 in place.
    int kind;
    int value_1;
  } cases[] = {{180, abbattimento, 180},
               {70000, abbattimento, 4464},  // low 16 bits
               {0, abbattimento_senza_valore, 5},
               {-40, abbattimento_senza_valore, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("w = " + std::to_string(c.w));
    make_cells(100);
    // A mountain marker counts as free; its value stays when none is given.
    tratto& cell = form.tratti[20];
    cell.tipo = montagna;
    cell.valore_1 = 5;
    cell.valore_2 = 6;
    cell.tipo_montagna = 2;
    read({"abbattimento, 1000, " + std::to_string(c.w)});
    EXPECT_EQ(form.codice_errore, 0);
    EXPECT_EQ(cell.tipo, c.kind);
    EXPECT_EQ(cell.valore_1, c.value_1);
    EXPECT_EQ(cell.valore_2, 6);
    EXPECT_EQ(cell.tipo_montagna, 2);
  }
}

TEST_F(TrenoOggetti, AbatementBeforeTheFirstCellStopsTheReadingWithError15) {
  // -26 / 50 = -0.52 rounds to -1, just before cell 0, while -25 is still accepted.
  for (int32_t p : {-26, -1000}) {
    SCOPED_TRACE(p);
    make_cells(100);
    // The form lives through all the cases, so the fault of the previous one has to be cleared or
    // it would pass for this one's.
    form.codice_errore = 0;
    read({"velocita, 0, 100", "abbattimento, " + std::to_string(p) + ", 100", "sabbia, 9"});
    EXPECT_EQ(form.codice_errore, 15);
    EXPECT_EQ(form.valore_errato, p);
    EXPECT_EQ(form.luogo_errore.campo.riga, 3);
    EXPECT_EQ(form.tabella_stazioni[86].dato_7, 0) << "the rest of the file is not read";
    EXPECT_FALSE(description_left());
    // The speed line read before the stop still fills its profile, 100 km/h as 100 / 5 = 20. The
    // last three cells, 98 to 100, are outside it.
    EXPECT_CELLS(velocita_limite, 0, 97, 20);
  }
}

// With N = 100 the last position accepted is 50 x 100 - 100 = 4900.
TEST_F(TrenoOggetti, PositionsBeyondTheCellsStopTheReadingWithError15) {
  const std::string lines[] = {"segnale, P, 1, 0,0,0, 0, 1, 0,0,0, 0",
                               "rallentamento, P, 60, 0, 0, 0, 0", "abbattimento, P, 100"};
  // 4900 / 50 = 98 is the abatement's own cell; the signal and the slowdown stand one further on.
  const int64_t cells_at_4900[] = {99, 99, 98};
  for (int i = 0; i < 3; ++i) {
    for (int32_t p : {4900, 4901}) {
      std::string line = lines[i];
      line.replace(line.find('P'), 1, std::to_string(p));
      SCOPED_TRACE(line);
      make_cells(100);
      form.codice_errore = 0;
      form.valore_errato = 0;
      form.tabella_stazioni[86].dato_7 = 0;
      read({line, "sabbia, 9"});
      EXPECT_FALSE(description_left());
      // At the limit the reading goes on and the sand value reaches record 86; one metre more
      // stops it before that line.
      if (p == 4900) {
        EXPECT_EQ(form.codice_errore, 0);
        EXPECT_NE(form.tratti[static_cast<size_t>(cells_at_4900[i])].tipo, libero);
        EXPECT_EQ(form.tabella_stazioni[86].dato_7, 9);
      } else {
        EXPECT_EQ(form.codice_errore, 15);
        EXPECT_EQ(form.valore_errato, 4901);
        EXPECT_EQ(form.tratti[99].tipo, libero) << "nothing is recorded";
        EXPECT_EQ(form.tabella_stazioni[86].dato_7, 0);
      }
    }
  }
}

// A refusal ends the reading at once: the train file is deleted, the rest is
// not read and no tail runs.
TEST_F(TrenoOggetti, RefusalEndsTheReadingAtThatLine) {
  // Each pair meets in one cell although the positions may differ: signals at 1000 and 1010 both
  // take 21, abatements at 1000 and 1020 both take 20. The code depends on what is refused and the
  // value is the refused line's position.
  struct Case {
    const char* name;
    const char* before;
    const char* refused;
    int code;
    int32_t value;
  } cases[] = {
      {"signal on a signal", "segnale, 1000, 1,0,0,0, 0, 1, 0,0,0, 0",
       "segnale, 1010, 1,0,0,0, 0, 1, 0,0,0, 0", 16, 1010},
      {"slowdown starting on a signal", "segnale, 3000, 1,0,0,0, 0, 1, 0,0,0, 0",
       "rallentamento, 3000, 60, 500, 0, 0, 0", 18, 3000},
      {"two abatements in one cell", "abbattimento, 1000, 180", "abbattimento, 1020, 100", 7, 1020},
      {"abatement on a station mark", "stazione, 1000, 12, 100, 0,0,0, 0,0,0, 0,0,0, 0, 0,0,0, A",
       "abbattimento, 1000, 100", 7, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_cells(2460);
    // 99 is a mark that the profile tail would overwrite, so finding it in every cell afterwards
    // shows that the tail did not run.
    mark_profiles(99);
    form.codice_errore = 0;
    form.valore_errato = 0;
    form.tabella_stazioni[86].dato_7 = 0;
    read({c.before, c.refused, "sabbia, 9"});
    EXPECT_EQ(form.codice_errore, c.code);
    EXPECT_EQ(form.valore_errato, c.value);
    EXPECT_EQ(form.luogo_errore.sorgente, Sorgente::treno);
    EXPECT_EQ(form.luogo_errore.campo.riga, 3);
    EXPECT_FALSE(description_left());
    EXPECT_EQ(form.tabella_stazioni[86].dato_7, 0);
    EXPECT_CELLS(velocita_limite, 0, 2460, 99);
  }
}

// The fault is looked at only after a signal has been recorded, so the first signal still lands in
// cell 42 and the one meant for cell 62 is never reached. The code stays 15, but the value changes
// from 130000 to the position of the signal where the reading stopped.
TEST_F(TrenoOggetti, FaultLeftByTheLineFileEndsTheReadingAtTheFirstSignal) {
  make_cells(2460);
  mark_profiles(99);
  form.codice_errore = 15;
  form.valore_errato = 130000;
  read({"abbattimento, 500, 100", "segnale, 2050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0",
        "segnale, 3050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0"});
  EXPECT_EQ(form.tratti[10].tipo, abbattimento) << "an abatement line does not look at the fault";
  EXPECT_EQ(form.tratti[42].tipo, segnale) << "the first signal is recorded";
  EXPECT_EQ(form.tratti[62].tipo, libero) << "the second signal is never read";
  EXPECT_EQ(form.codice_errore, 15);
  EXPECT_EQ(form.valore_errato, 2050);
  EXPECT_FALSE(description_left());
  EXPECT_CELLS(velocita_limite, 0, 2460, 99);
}

// Neither an abatement nor a speed line stops on the earlier fault, so the reading reaches its
// end, lays the speed profile and leaves both the code and the value alone.
TEST_F(TrenoOggetti, FaultLeftByTheLineFileStaysAfterACleanEnd) {
  make_cells(100);
  form.codice_errore = 15;
  form.valore_errato = 130000;
  read({"abbattimento, 500, 100", "velocita, 0, 100"});
  EXPECT_EQ(form.codice_errore, 15);
  EXPECT_EQ(form.valore_errato, 130000);
  EXPECT_CELLS(velocita_limite, 0, 97, 20);
}

TEST_F(TrenoOggetti, LineMissingItsLastValuesRunsTheTrap) {
  make_cells(2460);
  // read_text is used because read would add a line end and "[fine]". Here the text ends after ten
  // of the signal's eleven values, and nothing may be recorded from the incomplete line.
  read_text("[generale]\r\nsegnale, 2050, 2, 4, 1, 1, 0, 2, 2, 1, 1");
  EXPECT_TRUE(form.lettura_fallita);
  EXPECT_EQ(form.tratti[42].tipo, libero);
  EXPECT_EQ(form.luogo_errore.campo.riga, 2);
}

}  // namespace
