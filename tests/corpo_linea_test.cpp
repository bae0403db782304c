// The body of the line description: gradients, curves and the ground plan,
// mountain stretches, speed boards and sign boards, the position check, the
// error exits and the end steps.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/line_fixture.h"
#include "tests/support/files.h"

namespace {

using CorpoLinea = LineFixture;

// The gradient value of cells first to last (inclusive), or "" when all hold
// the expected value; else the first cell that does not.
std::string gradient_mismatch(const Form1& f, int64_t first, int64_t last, int expected) {
  for (int64_t i = first; i <= last; ++i) {
    const int actual = f.tratti.at(static_cast<size_t>(i)).pendenza;
    if (actual != expected) {
      return "cell " + std::to_string(i) + " holds gradient byte " + std::to_string(actual) +
             ", expected " + std::to_string(expected);
    }
  }
  return "";
}

TEST_F(CorpoLinea, GradientFills) {
  struct Stretch {
    int64_t first, last;  // -1 in last: N - 3
    int value;
  };
  struct Case {
    const char* lines;
    std::vector<Stretch> expected;
  };
  // Length 5000: N = 240, so the tail ends at cell 237.
  const Case cases[] = {
      {"pendenza,   0,    0\r\n", {{0, -1, 100}, {238, 240, 0}}},
      {"pendenza, 1000, 5\r\npendenza, 2000, -3\r\n",
       {{0, 19, 100}, {20, 39, 105}, {40, -1, 97}, {238, 240, 0}}},
      {"pendenza, 1000, 3\r\npendenza, 1000, 5\r\n",
       {{0, 19, 100}, {20, 20, 103}, {21, -1, 105}, {238, 240, 0}}},
      {"pendenza, 25, 7\r\n", {{0, -1, 107}}},               // n = 0: no fill
      {"pendenza, 26, 7\r\n", {{0, 0, 100}, {1, -1, 107}}},  // n = 1: cell 0
      {"pendenza, 0, -101\r\n", {{0, -1, 255}}},             // -1 keeps its low 8 bits
      {"pendenza, 0, 156\r\n", {{0, -1, 0}}},                // 256 wraps to 0
  };
  for (const auto& c : cases) {
    TestScenario s;
    s.write_descriptions(line_with(5000, c.lines), minimal_train);
    s.form.memorizza_dati();
    ASSERT_EQ(s.form.codice_errore, 0) << c.lines;
    for (const auto& t : c.expected) {
      const int64_t last = t.last < 0 ? 237 : t.last;
      EXPECT_EQ(gradient_mismatch(s.form, t.first, last, t.value), "") << c.lines;
    }
  }
}

TEST_F(CorpoLinea, GradientsPushedPastTheLastCellRunTheTrap) {
  // Length 1000: N = 160; 7900 is the last position allowed, n = 158 = N - 2.
  std::string three;
  for (int i = 0; i < 3; ++i) three += "pendenza, 7900, 1\r\n";
  read(line_with(1000, three));
  EXPECT_EQ(form.codice_errore, 0) << "three lines at the far end fill up to cell N";
  EXPECT_EQ(cell(160).pendenza, 101);

  TestScenario s;
  s.write_descriptions(line_with(1000, three + "pendenza, 7900, 1\r\n"), minimal_train);
  s.form.memorizza_dati();
  EXPECT_EQ(s.form.codice_errore, 25) << "a fourth line leaves the tail no cell";
  EXPECT_FALSE(file_exists(s.form.percorso_treno_txt()));

  TestScenario t;
  t.write_descriptions(line_with(1000, three + "pendenza, 7900, 1\r\npendenza, 7900, 1\r\n"),
                       minimal_train);
  t.form.memorizza_dati();
  EXPECT_EQ(t.form.codice_errore, 25) << "a fifth line has no cell to write";
  EXPECT_FALSE(file_exists(t.form.percorso_linea_txt()));
  EXPECT_FALSE(file_exists(t.form.percorso_treno_txt()));
}

TEST_F(CorpoLinea, GradientOutOfOrderIsTold) {
  read(line_with(5000, "pendenza, 2000, 1\r\npendenza, 1000, 2\r\npendenza, 0, 3\r\n"));
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(listener.texts(Avviso::pendenza_fuori_ordine, Sorgente::linea),
            (std::vector<std::string>{"pendenza"}));
  EXPECT_EQ(cell(40).pendenza, 101)
      << "the out-of-order line still writes one cell, with the gradient in force before it";
}

// ---- The ground plan ----

// The first point whose coordinates differ from the expected ones in any
// bit, as text; "" when all agree.
std::string point_mismatch(const Profilo& plan,
                           const std::vector<std::pair<double, double>>& expected,
                           const std::vector<int32_t>& points) {
  const PuntiPiano laid = punti_del_piano(plan);
  for (int32_t k : points) {
    const auto [x, y] = expected.at(static_cast<size_t>(k));
    if (std::bit_cast<uint64_t>(laid.x.at(static_cast<size_t>(k))) != std::bit_cast<uint64_t>(x) ||
        std::bit_cast<uint64_t>(laid.y.at(static_cast<size_t>(k))) != std::bit_cast<uint64_t>(y)) {
      return "point " + std::to_string(k) + " is not bit for bit the one the formulas give";
    }
  }
  return "";
}

TEST_F(CorpoLinea, TheSampleFirstCurve) {
  read(line_with(5000, "curvas3,  1250,  1250\r\n"), minimal_train, 1);
  ASSERT_EQ(form.codice_errore, 0);
  const Profilo& plan = form.profilo;
  ASSERT_TRUE(plan.esiste());
  const PuntiPiano points = punti_del_piano(plan);
  ASSERT_EQ(points.x.size(), 11999u);
  EXPECT_EQ(plan.tag(0), formati::intero);
  EXPECT_EQ(plan.tag(1), formati::intero);
  EXPECT_EQ(points.x[1], 0.0);
  EXPECT_EQ(points.y[1], 1.0);
  for (size_t k = 2; k <= 1250; ++k) {
    ASSERT_EQ(points.x[k], 0.0) << "point " << k << " lies on the y axis";
    ASSERT_EQ(points.y[k], static_cast<double>(k)) << "point " << k;
    ASSERT_EQ(plan.tag(static_cast<int32_t>(k)), formati::reale);
  }
  // The first curved point, by hand: (0 + (0 + (-0.0004) * 1), 1250 + (1 - c * 0)).
  EXPECT_EQ(std::bit_cast<uint64_t>(points.x[1251]), std::bit_cast<uint64_t>(-0.0004));
  EXPECT_EQ(std::bit_cast<uint64_t>(points.y[1251]), std::bit_cast<uint64_t>(1251.0));
  EXPECT_NEAR(points.x[2500], -306.304, 0.0005);
  EXPECT_NEAR(points.y[2500], 2448.561, 0.0005);

  const auto expected = expected_plan(12000, {{1250, 1250, -0.0004}});
  EXPECT_EQ(point_mismatch(plan, expected, {1252, 1300, 2000, 2499, 2500, 2501, 7000, 11998}), "");
  // The tail runs straight on to E - 2; E - 1 and E stay empty.
  EXPECT_EQ(plan.prossimo(), 11999);
  EXPECT_EQ(plan.tag(11998), formati::reale);
  EXPECT_EQ(plan.tag(11999), formati::vuoto);
  EXPECT_EQ(plan.tag(12000), formati::vuoto);
}

TEST_F(CorpoLinea, SideLetterAndOverlappingCurves) {
  // "S" in capitals turns left like "s"; without an s the curve turns right.
  // The second right curve starts before the last computed point and goes on
  // from it; the third ends before it and adds nothing.
  read(line_with(3000,
                 "curvaS2, 100, 100\r\ncurvad5, 300, 200\r\nCURVA4, 450, 100\r\n"
                 "curva1, 100, 50\r\n"),
       minimal_train, 1);
  ASSERT_EQ(form.codice_errore, 0);
  const auto expected = expected_plan(
      10000, {{100, 100, -0.0002}, {300, 200, 0.002}, {450, 100, 0.001}, {100, 50, 0.0001}});
  EXPECT_EQ(point_mismatch(form.profilo, expected, {101, 150, 200, 301, 500, 501, 550, 551, 9998}),
            "");
  const PuntiPiano points = punti_del_piano(form.profilo);
  EXPECT_LT(points.x.at(150), 0.0) << "\"curvaS2\" turns left";
  EXPECT_GT(points.x.at(500), 0.0) << "\"curvad5\" turns right";
  EXPECT_EQ(listener.texts(Avviso::curva_sovrapposta, Sorgente::linea),
            (std::vector<std::string>{"CURVA4", "curva1"}));
}

TEST_F(CorpoLinea, ACurveBeyondTheEndOfThePlanKeepsThePointsThatExist) {
  // Length 1000: E = 8000, N = 160; position 7900 passes the check.
  read(line_with(1000, "curvad6, 7900, 5000\r\n"), minimal_train, 1);
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(form.profilo.prossimo(), 8001);
  EXPECT_EQ(form.profilo.tag(8000), formati::reale) << "the curve reaches point E";
  const auto expected = expected_plan(8000, {{7900, 5000, 0.003}});
  EXPECT_EQ(point_mismatch(form.profilo, expected, {7901, 7999, 8000}), "");
}

TEST_F(CorpoLinea, CurveErrors103) {
  struct Case {
    int32_t length;
    const char* line;
  };
  const Case cases[] = {
      {5000, "curvas, 100, 100\r\n"},   // no class digit
      {5000, "curvad7, 100, 100\r\n"},  // 7 is no class
      {5000, "curvad0, 100, 100\r\n"},
      {1000000, "curvas3, 1000500, 10\r\n"},  // the lead-in passes point 1,000,000
      {1000000, "curvas3, 999990, 100\r\n"},  // the curve itself passes it
  };
  for (const auto& c : cases) {
    TestScenario s;
    s.form.profilo_attivo = 1;
    s.write_descriptions(line_with(c.length, c.line), minimal_train);
    s.form.memorizza_dati();
    EXPECT_EQ(s.form.codice_errore, 103) << c.line;
    EXPECT_FALSE(file_exists(s.form.percorso_linea_txt()));
    EXPECT_TRUE(file_exists(s.form.percorso_treno_txt())) << "the train is not read after 103";
    EXPECT_EQ(s.form.luogo_errore.campo.riga, 4) << "the curve line";
  }
}

TEST_F(CorpoLinea, TheTailAloneMayRunPastAMillionPoints) {
  read(line_with(1000000, ""), minimal_train, 1);
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(form.profilo.prossimo(), 1006999) << "points up to 1,006,998";
}

TEST_F(CorpoLinea, WithoutThePlanCurveNumbersAreKeywordFields) {
  read(line_with(5000, "curvas3, 1250, 1250\r\ncurvax, 7, 7\r\n"));
  EXPECT_EQ(form.codice_errore, 0) << "no class digit needed when no plan is built";
  EXPECT_FALSE(form.profilo.esiste());
  EXPECT_EQ(listener.texts(Avviso::campo_senza_parola_chiave, Sorgente::linea),
            (std::vector<std::string>{"[curve]", "curvas3", "1250", "1250", "curvax", "7", "7"}));
}

// ---- Mountain stretches ----

TEST_F(CorpoLinea, MountainStretches) {
  // A speed board at 10300 holds cell 207, where a marker would go.
  read(line_with(20000,
                 "indicatori_vmax, 10300, 100, 100, 100, 0, 100, 100, 100, 0\r\n"
                 "montagna, 10000, 12000, 12\r\nmontagna, 12100, 13000, 1\r\n"));
  ASSERT_EQ(form.codice_errore, 0);
  for (int i = 200; i <= 239; ++i) {
    EXPECT_EQ(cell(i).tipo_montagna, 2) << "cell " << i;
    const bool marker = (i - 200 + 1) % 4 == 0 && i != 207;
    EXPECT_EQ(cell(i).tipo, marker ? montagna : (i == 207 ? indicatore_vmax : libero))
        << "cell " << i;
  }
  EXPECT_EQ(cell(207).valore_1, 2020) << "the board keeps its values";
  EXPECT_EQ(cell(199).tipo_montagna, 0);
  EXPECT_EQ(cell(240).tipo_montagna, 0);
  for (int i = 242; i <= 259; ++i) EXPECT_EQ(cell(i).tipo_montagna, 3) << "cell " << i;
  EXPECT_EQ(form.numero_montagne, 2);
}

TEST_F(CorpoLinea, TheEightyFirstMountainLineIs27) {
  std::string lines;
  for (int i = 0; i < 81; ++i) {
    lines +=
        "montagna, " + std::to_string(i * 1000) + ", " + std::to_string(i * 1000 + 500) + ", 1\r\n";
  }
  read(line_with(100000, lines));
  EXPECT_EQ(form.codice_errore, 27);
  EXPECT_EQ(form.valore_errato, 80000);
  EXPECT_EQ(form.numero_montagne, 80);
  EXPECT_EQ(cell(1600).tipo_montagna, 0) << "the refused stretch writes nothing";
  EXPECT_FALSE(line_file_left());
  EXPECT_TRUE(train_file_left());
  EXPECT_EQ(form.luogo_errore.campo.riga, 4 + 80);
}

// ---- Speed boards ----

TEST_F(CorpoLinea, SpeedBoards) {
  read(line_with(116000,
                 "indicatori_vmax,  17350,  145,  150,  160,  2,  145,  150,  160,  2\r\n"
                 "indicatori_vmax,  1300,  115,  120,  130,  0,  115,  120,  130,  0\r\n"
                 "INDICATORI_VMAX, 5000, 100, 100, 100, 0, 12, 13, 0, 1\r\n"));
  ASSERT_EQ(form.codice_errore, 0);
  struct ExpectedBoard {
    int cell_index;
    int16_t v1, v2, v3, v4;
  };
  const ExpectedBoard expected[] = {
      {348, 2929, 3030, 3232, 22}, {27, 2323, 2424, 2626, 0}, {101, 2002, 2003, 2000, 1}};
  for (const auto& a : expected) {
    const tratto& c = cell(a.cell_index);
    EXPECT_EQ(c.tipo, indicatore_vmax) << "cell " << a.cell_index;
    EXPECT_EQ((std::vector<int16_t>{c.valore_1, c.valore_2, c.valore_3, c.valore_4}),
              (std::vector<int16_t>{a.v1, a.v2, a.v3, a.v4}))
        << "cell " << a.cell_index;
  }
}

TEST_F(CorpoLinea, SpeedBoardRefusedOrOutOf16Bits) {
  read(line_with(5000,
                 "indicatori_vmax, 1000, 100, 100, 100, 0, 100, 100, 100, 0\r\n"
                 "indicatori_vmax, 1010, 90, 90, 90, 0, 90, 90, 90, 0\r\n"));
  EXPECT_EQ(form.codice_errore, 21) << "a second board in cell 21";
  EXPECT_EQ(form.valore_errato, 1010);
  EXPECT_EQ(form.luogo_errore.campo.riga, 5);
  EXPECT_FALSE(line_file_left());
  EXPECT_TRUE(train_file_left());

  TestScenario s;
  s.write_descriptions(
      line_with(5000, "indicatori_vmax, 1000, 2000, 100, 100, 0, 0, 100, 100, 0\r\n"),
      minimal_train);
  s.form.memorizza_dati();
  EXPECT_EQ(s.form.codice_errore, 25) << "40000 does not fit 16 bits";
  EXPECT_FALSE(file_exists(s.form.percorso_linea_txt()));
  EXPECT_FALSE(file_exists(s.form.percorso_treno_txt()));
  EXPECT_EQ(s.form.luogo_errore.campo.riga, 4);
}

// ---- Sign boards ----

TEST_F(CorpoLinea, TheSampleSignBoards) {
  read(line_with(116000,
                 "cartello_indicatore,  1050,   (DEVIATOIO       )(MILANO - BOLZANO)\r\n"
                 "cartello_indicatore,  2600,   (BIVIO S.LUCIA)(KM 111 + 400 )(KM 94 + 100  )\r\n"
                 "cartello_indicatore,  45600,   (INIZIO PONTE)(F. PO       )(KM 68 + 500 )\r\n"
                 "cartello_indicatore,  46500,   (FINE PONTE)\r\n"));
  ASSERT_EQ(form.codice_errore, 0);
  const int board_cells[] = {22, 53, 913, 931};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cell(board_cells[i]).tipo, cartello_indicatore) << "cell " << board_cells[i];
    EXPECT_EQ(cell(board_cells[i]).valore_1, 80 - i) << "cell " << board_cells[i];
  }
  EXPECT_EQ(form.indice_cartello, 76);
  EXPECT_EQ(record(80).nome, "(DEVIATOIO       )(MILANO - BOLZANO)");
  EXPECT_EQ(record(79).nome, "(BIVIO S.LUCIA)(KM 111 + 400 )(KM 94 + 100  )");
  EXPECT_EQ(record(77).nome, "(FINE PONTE)");
  EXPECT_EQ(record(80).posizione, 0) << "only the text is written";
}

TEST_F(CorpoLinea, SignBoardCellsAndTexts) {
  read(line_with(5000,
                 "cartello_indicatore, 1075, A\r\ncartello_indicatore, 1125, B\r\n"
                 "montagna, 2000, 3000, 11\r\ncartello_indicatore, 2100, C\r\n"
                 "cartello_indicatore, 3300, (D), pendenza, 0, 5\r\n"
                 "cartello_indicatore, 3500, \"(E, F)\"\r\n"));
  ASSERT_EQ(form.codice_errore, 0);
  EXPECT_EQ(cell(22).valore_1, 80) << "1075 rounds to cell 22";
  EXPECT_EQ(cell(24).valore_1, 79) << "1125 rounds to cell 24";
  EXPECT_EQ(cell(43).tipo, cartello_indicatore) << "a board replaces a mountain marker";
  EXPECT_EQ(cell(47).tipo, montagna);
  EXPECT_EQ(record(77).nome, "(D)") << "a comma ends the text";
  EXPECT_EQ(cell(0).pendenza, 105) << "what follows the comma is read as a line";
  EXPECT_EQ(record(76).nome, "(E, F)") << "a quoted text keeps its comma";
}

TEST_F(CorpoLinea, QuotedFieldsAcrossLines) {
  // Lines 4 and 5: a board text across a line end; 6 and 7: a quoted
  // gradient keyword across one; 8: a position past the far end (error 15).
  read(line_with(5000,
                 "cartello_indicatore, 1075, \"(BIVIO)\r\n(KM 9 + 400 )\" dropped\r\n"
                 "\"pendenza\r\n(ponte)\", 2000, 5\r\n"
                 "cartello_indicatore, 99999, X\r\n"));
  EXPECT_EQ(form.codice_errore, 15);
  EXPECT_EQ(form.luogo_errore.campo.riga, 8) << "lines are counted inside the quotes";
  EXPECT_EQ(form.luogo_errore.campo.colonna, 1);
  EXPECT_EQ(record(80).nome, "(BIVIO)\r\n(KM 9 + 400 )");
  EXPECT_EQ(cell(22).tipo, cartello_indicatore);
  EXPECT_EQ(cell(39).pendenza, 100);
  EXPECT_EQ(cell(40).pendenza, 105) << "the quoted keyword field is a gradient line";
  const auto told = listener.of(Avviso::virgolette_su_piu_righe);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].where.riga, 4);
  EXPECT_EQ(told[0].where.colonna, 28);
  EXPECT_EQ(told[1].where.riga, 6);
  EXPECT_EQ(told[1].where.colonna, 1);
}

TEST_F(CorpoLinea, AQuoteNeverClosedTakesInTheRestOfTheFile) {
  // A keyword field: the last field of the file, never interpreted.
  read(line_with(5000, "\"pendenza, 2000, 5\r\n"));
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(cell(40).pendenza, 100);
  EXPECT_EQ(listener.texts(Avviso::ultimo_campo_non_letto, Sorgente::linea),
            (std::vector<std::string>{"pendenza, 2000, 5\r\n[fine]\r\n"}));

  // A board text: the board takes the rest of the file, and the file ends.
  TestScenario s;
  s.write_descriptions(
      line_with(5000, "cartello_indicatore, 1075, \"(BIVIO\r\npendenza, 2000, 5\r\n"),
      minimal_train);
  s.form.memorizza_dati();
  EXPECT_EQ(s.form.codice_errore, 0);
  EXPECT_EQ(s.form.tabella_stazioni[80].nome, "(BIVIO\r\npendenza, 2000, 5\r\n[fine]\r\n");
  EXPECT_EQ(s.form.tratti.at(40).pendenza, 100) << "the gradient line belongs to the text";
  EXPECT_EQ(s.form.tratti.at(22).tipo, cartello_indicatore);
}

TEST_F(CorpoLinea, SignBoardRefusals) {
  struct Case {
    const char* lines;
    int32_t error;
    int32_t bad_value;
  };
  const Case cases[] = {
      {"indicatori_vmax, 1300, 115, 120, 130, 0, 115, 120, 130, 0\r\n"
       "cartello_indicatore, 1300, X\r\n",
       6, 1300},
      {"cartello_indicatore, 1000, X\r\ncartello_indicatore, 1010, Y\r\n", 6, 1010},
      {"cartello_indicatore, -76, X\r\n", 15, -76},    // cell below 0
      {"cartello_indicatore, 8901, X\r\n", 15, 8901},  // beyond the far end
  };
  for (const auto& c : cases) {
    TestScenario s;
    s.write_descriptions(line_with(2000, c.lines), minimal_train);  // N = 180
    s.form.memorizza_dati();
    EXPECT_EQ(s.form.codice_errore, c.error) << c.lines;
    EXPECT_EQ(s.form.valore_errato, c.bad_value) << c.lines;
  }
}

TEST_F(CorpoLinea, TheEightyFirstSignBoardIs26) {
  std::string lines;
  for (int i = 0; i < 81; ++i) {
    lines += "cartello_indicatore, " + std::to_string(100 * i) + ", T" + std::to_string(i) + "\r\n";
  }
  read(line_with(10000, lines));
  EXPECT_EQ(form.codice_errore, 26);
  EXPECT_EQ(form.valore_errato, 8000);
  EXPECT_EQ(record(1).nome, "T79");
  EXPECT_EQ(record(0).nome, "") << "record 0 stays cleared";
  EXPECT_EQ(cell(161).tipo, libero) << "the refused board marks no cell";
  EXPECT_FALSE(line_file_left());
}

TEST_F(CorpoLinea, TheEightyFirstSignBoardMeetsTheOtherChecksFirst) {
  // N = 340: positions up to 16900 pass the position check.
  struct Case {
    int32_t position;
    int32_t error;
  };
  const Case cases[] = {
      {7900, 6},    // the cell of the 80th board, 159
      {16901, 15},  // beyond the far end
      {-76, 15},    // a cell below 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    std::string lines;
    for (int i = 0; i < 80; ++i) {
      lines +=
          "cartello_indicatore, " + std::to_string(100 * i) + ", T" + std::to_string(i) + "\r\n";
    }
    lines += "cartello_indicatore, " + std::to_string(c.position) + ", T80\r\n";
    TestScenario s;
    s.write_descriptions(line_with(10000, lines), minimal_train);
    s.form.memorizza_dati();
    EXPECT_EQ(s.form.codice_errore, c.error);
    EXPECT_EQ(s.form.valore_errato, c.position);
    EXPECT_EQ(s.form.tabella_stazioni[0].nome, "") << "record 0 stays cleared";
    EXPECT_EQ(s.form.tratti[159].valore_1, 1) << "the 80th board keeps its cell";
  }
}

TEST_F(CorpoLinea, SignBoardBelowTheFirstCellEndsTheLineFileEarly) {
  // -76 gives cell -1. As beyond the far end, the gradient line after it is
  // never read, the end steps still run and the train file is still read.
  read(line_with(116000, "cartello_indicatore, -76, X\r\npendenza, 100, 9\r\n"), minimal_train, 1);
  EXPECT_EQ(form.codice_errore, 15);
  EXPECT_EQ(form.valore_errato, -76);
  EXPECT_EQ(form.luogo_errore.campo.riga, 4);
  EXPECT_EQ(form.indice_cartello, 80) << "no record taken";
  EXPECT_EQ(record(80).nome, "");
  EXPECT_EQ(cell(0).pendenza, 100);
  EXPECT_EQ(cell(2457).pendenza, 100);
  EXPECT_EQ(cell(2458).pendenza, 0);
  EXPECT_EQ(form.profilo.prossimo(), 122999);
  EXPECT_FALSE(line_file_left());
  EXPECT_FALSE(train_file_left()) << "the train file is read";
}

// ---- The position check and the end of the line file ----

TEST_F(CorpoLinea, PositionCheckAtTheFarEnd) {
  // N = 2460: 122900 passes, 122901 ends the line file early with 15.
  for (std::string pattern :
       {"cartello_indicatore, P, X", "pendenza, P, 1", "curvas1, P, 10", "montagna, P, 122950, 1",
        "indicatori_vmax, P, 100, 100, 100, 0, 100, 100, 100, 0"}) {
    for (int32_t p : {122900, 122901}) {
      std::string line = pattern;
      line.replace(line.find('P'), 1, std::to_string(p));
      TestScenario s;
      s.form.profilo_attivo = 1;
      s.write_descriptions(line_with(116000, line + "\r\npendenza, 100, 9\r\n"), minimal_train);
      s.form.memorizza_dati();
      if (p == 122900) {
        EXPECT_EQ(s.form.codice_errore, 0) << line;
        continue;
      }
      EXPECT_EQ(s.form.codice_errore, 15) << line;
      EXPECT_EQ(s.form.valore_errato, 122901) << line;
      EXPECT_EQ(s.form.luogo_errore.campo.riga, 4) << line;
      // The line ends early: the gradient line after it is never read, the
      // end steps still run and the train file is still read.
      EXPECT_EQ(s.form.tratti[0].pendenza, 100) << line;
      EXPECT_EQ(s.form.tratti[2457].pendenza, 100) << line;
      EXPECT_EQ(s.form.profilo.prossimo(), 122999) << line;
      EXPECT_FALSE(file_exists(s.form.percorso_linea_txt())) << line;
      EXPECT_FALSE(file_exists(s.form.percorso_treno_txt())) << "the train file is read " << line;
    }
  }
}

TEST_F(CorpoLinea, ATrainFileFailureAfterTheLineRunsTheTrap) {
  // A missing train file: the line file is already gone, 25 all the same.
  read(line_with(1000, ""), "");
  EXPECT_EQ(form.codice_errore, 25);
  EXPECT_FALSE(line_file_left());
  EXPECT_FALSE(train_file_left());
  EXPECT_EQ(form.tratti.size(), 161u) << "the model keeps what was read";
}

TEST_F(CorpoLinea, BodyLoopCommentsAndTheLastField) {
  // Two comment replacements in a row, then the third comment is taken as it
  // is; a keyword at the very end is never interpreted.
  read(line_with(5000,
                 "- a\r\n- b\r\npendenza, 1000, 5\r\n"
                 "- a\r\n- b\r\n- pendenza, 2000, 6\r\n") +
       "pendenza");
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(cell(19).pendenza, 100);
  EXPECT_EQ(cell(20).pendenza, 105);
  EXPECT_EQ(cell(40).pendenza, 106) << "\"- pendenza\" as third comment is a gradient line";
  EXPECT_EQ(listener.texts(Avviso::ultimo_campo_non_letto, Sorgente::linea),
            (std::vector<std::string>{"pendenza"}));
}

TEST_F(CorpoLinea, AFieldTakenAsTheThirdCommentIsACommentAgainWhenItComesBack) {
  // The keywords of a field that comes again are not looked for twice; a
  // comment taken as it is must still count as a comment the next time.
  read(line_with(5000,
                 "- a\r\n- b\r\n- pendenza, 1000, 5\r\n"
                 "- pendenza, 2000, 6\r\npendenza, 3000, 7\r\n"));
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(cell(19).pendenza, 100);
  EXPECT_EQ(cell(20).pendenza, 105);
  EXPECT_EQ(cell(59).pendenza, 105) << "the second \"- pendenza\" is a comment, 2000 no gradient";
  EXPECT_EQ(cell(60).pendenza, 107);
}

TEST_F(CorpoLinea, AFieldOfTheSameLengthAsTheOneBeforeIsLookedAtAnew) {
  // The keywords of a field are looked for again unless it holds the same
  // bytes as the field before: fields of one length that differ at their
  // start, at their end, in their middle, short and long.
  const struct {
    const char* gradient;
    const char* mountain;
  } cases[] = {
      {"pendenza", "montagna"},
      {"pendenzaxxxxxxxx", "montagnaxxxxxxxx"},
      {"xxxxxxxxpendenza", "xxxxxxxxmontagna"},
      {"xxpendenzaxx", "xxmontagnaxx"},
      {"xxxxxxxxxpendenza", "xxxxxxxxxmontagna"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gradient);
    TestScenario s;
    s.write_descriptions(line_with(5000, std::string(c.gradient) + ", 1000, 5\r\n" + c.mountain +
                                             ", 2000, 2900, 12\r\n" + c.gradient + ", 3000, 7\r\n"),
                         minimal_train);
    s.form.memorizza_dati();
    ASSERT_EQ(s.form.codice_errore, 0);
    EXPECT_EQ(s.form.numero_montagne, 1) << "the mountain line is a mountain stretch";
    EXPECT_EQ(s.form.tratti.at(20).pendenza, 105);
    EXPECT_EQ(s.form.tratti.at(60).pendenza, 107) << "the gradient after it is a gradient";
  }
}

}  // namespace
