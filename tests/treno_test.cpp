// The train description: finding "[generale]", the keyword dispatch, the
// general settings, the speed-limit and adhesion profiles, and the end of
// reading with its tails and chainage test.
#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/train_fixture.h"

namespace {

using Treno = TrainFixture;

// Runs a whole description with every section header present. Headers such as "[stazioni]" hold no
// data here and must not disturb the fields around them.
TEST_F(Treno, SampleRunFillsSettingsSpeedAndAdhesion) {
  // Positions become cells of 50 m, so the last line at 86400 starts at cell 1728. With 2460 cells
  // it stays well inside the range the reader accepts.
  make_cells(2460);
  read({"numero vetture,                6", "percentuale massa frenata,     120",
        "sabbia,                        200", "orologio,      10              52            45",
        "[aderenze]", "aderenza,     0,  100", "aderenza, 84450,   70", "aderenza, 85400,   80",
        "aderenza, 86400,  100", "[vel_limite]", "velocita,     0,  200", "[stazioni]",
        "[rallentamenti]", "[segnali]", "[codici]"});
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_FALSE(form.lettura_fallita);
  EXPECT_FALSE(description_left()) << "the train file is deleted at the end of reading";
  const stazione& record_84 = form.tabella_stazioni[84];
  EXPECT_EQ(record_84.posizione, 6) << "number of cars";
  EXPECT_EQ(record_84.inizio_zona, 120) << "braked-mass percentage";
  const stazione& record_86 = form.tabella_stazioni[86];
  EXPECT_EQ(record_86.dato_7, 200) << "sand";
  EXPECT_EQ(record_86.dato_10, 10) << "clock hours";
  EXPECT_EQ(record_86.dato_11, 52) << "clock minutes";
  EXPECT_EQ(record_86.dato_12, 45) << "clock seconds";
  // A limit is stored as km/h divided by 5, so 200 becomes 40. The single speed line sets no end,
  // so the tail carries it up to cell N - 3 = 2457.
  EXPECT_CELLS(velocita_limite, 0, 2457, 40);
  // The tail stops three cells short of the end, so the last three keep the zero that make_cells
  // gave them.
  EXPECT_CELLS(velocita_limite, 2458, 2460, 0);
  EXPECT_CELLS(aderenza, 0, 1688, 100);
  // 84450 / 50 = 1689 is the first cell with 70, and 85400 / 50 = 1708 is the first with 80. Each
  // value therefore ends one cell before the next line's own cell.
  EXPECT_CELLS(aderenza, 1689, 1707, 70);
  EXPECT_CELLS(aderenza, 1708, 1727, 80);
  EXPECT_CELLS(aderenza, 1728, 2457, 100);
  EXPECT_CELLS(aderenza, 2458, 2460, 0);
}

// When the search for the header reaches the end of the file, no setting is read, yet the tails
// still run. They write the starting value 0 into both profiles, and this counts as a normal end,
// not as a failure.
TEST_F(Treno, FileWithoutGeneralSectionStillFillsTheCellsWithTheStartingValues) {
  // The cells start at zero, so without a mark a written 0 could not be told from an untouched
  // cell.
  mark_profiles(99);
  read_text("numero vetture, 6\r\nvelocita, 0, 200\r\n[fine]\r\n");
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_FALSE(form.lettura_fallita);
  EXPECT_FALSE(description_left());
  EXPECT_EQ(form.tabella_stazioni[84].posizione, 0) << "nothing is read before [generale]";
  EXPECT_CELLS(velocita_limite, 0, 97, 0);
  EXPECT_CELLS(velocita_limite, 98, 100, 99);
  EXPECT_CELLS(aderenza, 0, 97, 0);
}

// The header only has to occur somewhere in a field, in upper or lower case. The field before it
// is skipped by the search.
TEST_F(Treno, GeneralHeaderIsFoundWhateverItsCaseAndSurroundings) {
  read_text("; intro\r\nSEZIONE [GENERALE] DEL TRENO\r\nnumero vetture, 9\r\n[fine]\r\n");
  EXPECT_EQ(form.tabella_stazioni[84].posizione, 9);
}

// A line at position p: the cells from the fill point up to round(p / 50) - 1
// take the speed in force before it.
TEST_F(Treno, SpeedLineFillsUpToTheCellOfItsPositionRoundedHalfToEven) {
  struct Case {
    const char* position;
    int64_t cells_before;  // cells that get the first line's speed
  } cases[] = {{"0", 0}, {"25", 0}, {"26", 1}, {"75", 2}, {"125", 2}, {"1000", 20}};
  // Halves go to the even cell: 25 / 50 = 0.5 gives 0, 75 / 50 = 1.5 gives 2 and 125 / 50 = 2.5
  // gives 2 again, while 26 / 50 = 0.52 gives 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("second line at ") + c.position);
    make_cells(100);
    read({"velocita, 0, 50", std::string("velocita, ") + c.position + ", 100"});
    if (c.cells_before > 0) {
      EXPECT_CELLS(velocita_limite, 0, c.cells_before - 1, 10);
    }
    EXPECT_CELLS(velocita_limite, c.cells_before, 97, 20);
  }
}

// 1000 and 1010 both round to cell 20. The third line still writes the cell at the fill point with
// the limit in force, so cell 20 gets 100 / 5 = 20 and the limit of 150 starts at cell 21, not 20.
TEST_F(Treno, SecondLineOnTheSameCellWritesOneMoreCellWithTheFirstLimit) {
  read({"velocita, 0, 50", "velocita, 1000, 100", "velocita, 1010, 150"});
  EXPECT_CELLS(velocita_limite, 0, 19, 10);
  EXPECT_EQ(form.tratti[20].velocita_limite, 20) << "cell 20 carries the limit of the line at 1000";
  EXPECT_CELLS(velocita_limite, 21, 97, 30);
}

// The fill point never moves back. The line at 500 belongs to cell 10, but cells 0 to 39 are
// already written, so it only puts the pending 20 into cell 40, and its own 30 runs from cell 41.
TEST_F(Treno, LinesInDescendingOrderWriteOneCellEach) {
  read({"aderenza, 0, 10", "aderenza, 2000, 20", "aderenza, 500, 30"});
  EXPECT_CELLS(aderenza, 0, 39, 10);
  EXPECT_EQ(form.tratti[40].aderenza, 20);
  EXPECT_CELLS(aderenza, 41, 97, 30);
}

// Before the first line of a profile the value in force is 0, so a first line at 500 writes 0 into
// cells 0 to 9. The reader accepts this and tells the listener, naming the profile and the place
// of the keyword.
TEST_F(Treno, ProfileStartingFurtherOnFillsTheCellsBeforeItWithZero) {
  mark_profiles(99);
  read({"velocita, 500, 100", "aderenza, 0, 90"});
  EXPECT_CELLS(velocita_limite, 0, 9, 0);
  EXPECT_CELLS(velocita_limite, 10, 97, 20);
  EXPECT_CELLS(aderenza, 0, 97, 90);
  auto warnings = listener.of(Avviso::profilo_treno_non_da_zero);
  ASSERT_EQ(warnings.size(), 1u) << "only the speed profile starts further on";
  EXPECT_EQ(warnings[0].text, "velocita");
  EXPECT_EQ(warnings[0].where.riga, 2);
  EXPECT_EQ(warnings[0].where.colonna, 1);
}

// With N = 100 the last position accepted is 50 x 100 - 100 = 4900.
TEST_F(Treno, ProfilePositionBeyondTheCellsStopsTheReadingWithError15) {
  for (const char* keyword : {"velocita", "aderenza"}) {
    SCOPED_TRACE(keyword);
    for (int32_t position : {4900, 4901}) {
      SCOPED_TRACE(position);
      make_cells(100);
      // The form is shared by all passes. The pass with 4900 leaves 7 in record 84, and the one
      // with 4901 leaves an error behind, so both are cleared to make the checks speak of this
      // pass alone.
      form.codice_errore = 0;
      form.valore_errato = 0;
      azzera(form.tabella_stazioni[84]);
      read({std::string(keyword) + ", 0, 50", std::string(keyword) + ", 1000, 60",
            std::string(keyword) + ", " + std::to_string(position) + ", 100", "numero vetture, 7"});
      EXPECT_FALSE(description_left());
      // 4900 is the last position accepted: the reading goes on to the number of cars and ends
      // without an error.
      if (position == 4900) {
        EXPECT_EQ(form.codice_errore, 0);
        EXPECT_EQ(form.tabella_stazioni[84].posizione, 7);
        continue;
      }
      EXPECT_EQ(form.codice_errore, 15);
      EXPECT_EQ(form.valore_errato, 4901);
      EXPECT_EQ(form.luogo_errore.sorgente, Sorgente::treno);
      EXPECT_EQ(form.luogo_errore.campo.riga, 4) << "the refused line";
      EXPECT_EQ(form.tabella_stazioni[84].posizione, 0) << "the rest of the file is not read";
      // The tail still runs, with the value in force before the refused line.
      const uint8_t expected = std::string(keyword) == "velocita" ? 12 : 60;
      // The line at 1000 put 60 in force from cell 20. As a speed it is stored as 60 / 5 = 12, as
      // adhesion it is stored unchanged.
      if (expected == 12) {
        EXPECT_CELLS(velocita_limite, 20, 97, 12);
      } else {
        EXPECT_CELLS(aderenza, 20, 97, 60);
      }
    }
  }
}

// The code is the speed divided by 5 and rounded, and it must fit 0 to 255. 1277 gives 255.4,
// hence 255, while 1278 gives 255.6, hence 256, which does not fit. -2 gives -0.4, hence 0, while
// -3 gives -0.6, hence -1.
TEST_F(Treno, SpeedCodeOutsideOneByteRunsTheTrapWhenItIsWritten) {
  struct Case {
    int32_t speed;
    bool fails;
    int code;
  } cases[] = {
      {1277, false, 255}, {1278, true, 0}, {-2, false, 0}, {-3, true, 0}, {202, false, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    make_cells(100);
    form.lettura_fallita = false;
    read({"velocita, 0, " + std::to_string(c.speed)});
    EXPECT_EQ(form.lettura_fallita, c.fails);
    EXPECT_EQ(form.codice_errore, 0) << "the caller's trap records 25, not the train reader";
    if (c.fails) {
      // The failure comes only when the tail writes the speed, after the last line, but the place
      // recorded is that of the speed's own line.
      EXPECT_EQ(form.luogo_errore.campo.riga, 2) << "the line of the speed that has no code";
    } else {
      EXPECT_CELLS(velocita_limite, 0, 97, c.code);
    }
  }
}

// The code is worked out when a cell is written, not when the line is read. 20 / 50 = 0.4 rounds
// to cell 0, so the second line has no cell to fill and replaces 1278 before it is used.
TEST_F(Treno, SpeedWithoutCodeThatIsNeverWrittenDoesNoHarm) {
  read({"velocita, 0, 1278", "velocita, 20, 100"});
  EXPECT_FALSE(form.lettura_fallita);
  EXPECT_CELLS(velocita_limite, 0, 97, 20);
}

TEST_F(Treno, SpeedWithoutCodeFailsAtTheNextFillKeepingTheCellsBefore) {
  mark_profiles(99);
  // 1278 is in force from cell 10 and is first needed when the line at 1000 fills cells 10 to 19.
  // The failure stops the reading there, so the tail does not run and the mark stays from cell 10
  // to the end.
  read({"velocita, 0, 100", "velocita, 500, 1278", "velocita, 1000, 50"});
  EXPECT_TRUE(form.lettura_fallita);
  EXPECT_CELLS(velocita_limite, 0, 9, 20);
  EXPECT_CELLS(velocita_limite, 10, 100, 99);
  EXPECT_EQ(form.luogo_errore.campo.riga, 3);
}

TEST_F(Treno, AdhesionKeepsItsLowEightBits) {
  // Unlike a speed, an adhesion that does not fit one byte is cut, not refused: 300 - 256 = 44,
  // and -1 becomes 255.
  read({"aderenza, 0, 300", "aderenza, 100, -1"});
  EXPECT_FALSE(form.lettura_fallita);
  EXPECT_CELLS(aderenza, 0, 1, 44);
  EXPECT_CELLS(aderenza, 2, 97, 255);
}

// A run of blanks and tabs around a comma counts as one separator, so the three forms give the
// same hours, minutes and seconds.
TEST_F(Treno, ClockNumbersEndAtCommasOrBlanks) {
  for (const char* clock_line :
       {"orologio, 7, 5, 30", "orologio,7 5 30", "orologio, 7  ,\t5   30"}) {
    SCOPED_TRACE(clock_line);
    // All passes expect the same numbers, so without this reset a pass that stored nothing would
    // still succeed on the values of the one before.
    azzera(form.tabella_stazioni[86]);
    read({clock_line});
    EXPECT_FALSE(form.lettura_fallita);
    EXPECT_EQ(form.tabella_stazioni[86].dato_10, 7);
    EXPECT_EQ(form.tabella_stazioni[86].dato_11, 5);
    EXPECT_EQ(form.tabella_stazioni[86].dato_12, 30);
  }
}

TEST_F(Treno, LaterSettingReplacesTheEarlierOne) {
  read({"numero vetture, 6", "sabbia, 10", "numero vetture, 8", "Sabbia, 20"});
  EXPECT_EQ(form.tabella_stazioni[84].posizione, 8);
  EXPECT_EQ(form.tabella_stazioni[86].dato_7, 20);
}

// 32768 is one above the largest signed 16-bit number and 2147483648 one above the largest signed
// 32-bit one. Such values are not cut to size as an adhesion is: they set lettura_fallita.
TEST_F(Treno, SettingsOutsideTheirWidthRunTheTrap) {
  for (const char* line :
       {"sabbia, 32768", "orologio, 1, 2, 70000", "numero vetture, 2147483648"}) {
    SCOPED_TRACE(line);
    form.lettura_fallita = false;
    read({line});
    EXPECT_TRUE(form.lettura_fallita);
    EXPECT_TRUE(description_left()) << "the caller's trap deletes it";
    EXPECT_EQ(form.luogo_errore.sorgente, Sorgente::treno);
    EXPECT_EQ(form.luogo_errore.campo.riga, 2);
  }
}

// A field is tested against each keyword group in turn, and each group that matches reads its own
// values. In the third line the speed group takes 0 and 100 first, then the adhesion group takes 0
// and 70.
TEST_F(Treno, KeywordGroupsAreSubstringsAndAFieldMayServeSeveral) {
  read({"MASSA frenata %, 90",                 // both words, any case
        "frenata, 1",                          // one word only: ignored, "1" ignored too
        "velocita e aderenza, 0, 100, 0, 70",  // two groups, each with its values
        "vetture del treno, 5"});
  EXPECT_FALSE(form.lettura_fallita);
  // "frenata" without "massa" selects nothing, so its 1 does not replace the 90.
  EXPECT_EQ(form.tabella_stazioni[84].inizio_zona, 90);
  EXPECT_EQ(form.tabella_stazioni[84].posizione, 5);
  EXPECT_CELLS(velocita_limite, 0, 97, 20);
  EXPECT_CELLS(aderenza, 0, 97, 70);
}

// A field that begins with "-" is a comment and is replaced by the field after it, at most twice.
// After that the field is searched for keywords whatever it begins with.
TEST_F(Treno, AtMostTwoCommentFieldsInARowAreReplaced) {
  // Three comments: the third is interpreted as it is and holds a keyword.
  read({"- uno,- due,- tre numero vetture, 7"});
  EXPECT_EQ(form.tabella_stazioni[84].posizione, 7);
  // Two comments: both are replaced, and the value after them is no keyword.
  azzera(form.tabella_stazioni[84]);
  read({"- uno,- due numero vetture, 7", "percentuale massa frenata, 95"});
  // The second comment's words are dropped with it, and the 7 that takes its place matches no
  // keyword, so the number of cars stays 0.
  EXPECT_EQ(form.tabella_stazioni[84].posizione, 0);
  EXPECT_EQ(form.tabella_stazioni[84].inizio_zona, 95);
}

// Reading ends on reaching the last field, before any keyword is looked for. Were "numero vetture"
// interpreted here, its value would be missing and the reading would fail; instead the listener is
// told which field was left out.
TEST_F(Treno, LastFieldOfTheFileIsNeverInterpreted) {
  read_text("[generale]\r\nnumero vetture, 6\r\nnumero vetture");
  EXPECT_FALSE(form.lettura_fallita);
  EXPECT_EQ(form.tabella_stazioni[84].posizione, 6);
  auto warnings = listener.of(Avviso::ultimo_campo_non_letto);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text, "numero vetture");
  EXPECT_EQ(warnings[0].where.riga, 3);
}

TEST_F(Treno, ValueMissingAtTheEndOfTheFileRunsTheTrap) {
  mark_profiles(99);
  read_text("[generale]\r\nvelocita, 0, 50\r\nvelocita, 2000");
  EXPECT_TRUE(form.lettura_fallita);
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_TRUE(description_left()) << "the caller's trap deletes it";
  EXPECT_EQ(form.luogo_errore.sorgente, Sorgente::treno);
  EXPECT_EQ(form.luogo_errore.campo.riga, 3);
  // A line fills cells only once both its numbers are read, so the line at 2000 writes nothing.
  // The failure also skips the tail, and even the complete first line leaves no trace.
  EXPECT_CELLS(velocita_limite, 0, 100, 99);
}

TEST_F(Treno, MissingTrainFileSetsTheFailureState) {
  form.leggi_treno();
  EXPECT_TRUE(form.lettura_fallita);
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(form.luogo_errore.sorgente, Sorgente::treno);
  // With no field read there is no place in the file to point to, so the line stays 0.
  EXPECT_EQ(form.luogo_errore.campo.riga, 0);
}

TEST_F(Treno, UnknownFieldsAndHeadersAreToldAndPassedOver) {
  read({"[stazioni]", "locomotiva, E464"});
  std::vector<std::string> texts;
  for (const ReaderEvent& a : listener.of(Avviso::campo_senza_parola_chiave)) {
    EXPECT_EQ(a.source, Sorgente::treno);
    texts.push_back(a.text);
  }
  // The listener is told once per field, not per line: "locomotiva" and "E464" come separately, in
  // file order.
  EXPECT_EQ(texts, (std::vector<std::string>{"[stazioni]", "locomotiva", "E464"}));
  std::vector<std::string> missing;
  for (const ReaderEvent& a : listener.of(Avviso::profilo_treno_assente)) {
    missing.push_back(a.text);
  }
  // A profile without a line is told by name, the speed before the adhesion.
  EXPECT_EQ(missing, (std::vector<std::string>{"velocita", "aderenza"}));
}

// Records 81 to 83 hold the chainage definitions: start a, chainage b.
TEST_F(Treno, ChainageOffTheCellsGivesError2AfterTheWholeFile) {
  struct Case {
    int record;
    int32_t a, b;
    int32_t direction;
    int expected;
  } cases[] = {{81, 25, 0, 0, 2}, {82, 0, 1010, 0, 2}, {83, -50, 100, 7, 0}, {83, -25, 100, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // All three records are cleared, since a definition left by an earlier pass would raise the
    // error again.
    for (int r = 81; r <= 83; ++r) azzera(form.tabella_stazioni[r]);
    form.tabella_stazioni[c.record].inizio_zona = c.a;
    form.tabella_stazioni[c.record].fine_zona = c.b;
    form.tabella_stazioni[c.record].posizione = c.direction;
    form.codice_errore = 0;
    read({"numero vetture, 3"});
    EXPECT_EQ(form.codice_errore, c.expected);
    EXPECT_EQ(form.tabella_stazioni[84].posizione, 3);
    EXPECT_FALSE(description_left());
  }
}

// 9000 is above the limit of 4900 and stops the reading with error 15. The chainage test still
// runs after the tails, finds the start 30 off the cells and puts 2 in place of 15. The refused
// position stays in valore_errato, but the line goes back to 0.
TEST_F(Treno, Error2ReplacesARangeStopAndKeepsItsPosition) {
  form.tabella_stazioni[82].inizio_zona = 30;
  read({"velocita, 0, 100", "velocita, 9000, 50"});
  EXPECT_EQ(form.codice_errore, 2);
  EXPECT_EQ(form.valore_errato, 9000);
  EXPECT_EQ(form.luogo_errore.sorgente, Sorgente::treno);
  EXPECT_EQ(form.luogo_errore.campo.riga, 0);
  EXPECT_CELLS(velocita_limite, 0, 97, 20);
}

TEST_F(Treno, EmptyTrainFileRunsTheTrap) {
  read_text(" ");
  EXPECT_FALSE(form.lettura_fallita) << "a field of blanks is read and is the last one";
  EXPECT_FALSE(description_left());
  // The first reading ended normally and deleted its file, so the file has to be created again for
  // the second.
  write_plain_file(form.percorso_treno_txt(), "");
  form.leggi_treno();
  EXPECT_TRUE(form.lettura_fallita) << "nothing to read where the search reads its first field";
}

}  // namespace

// The train reader inside the whole reading call, after a short line file:
// 5000 m, so the cells 0 to 240.
class TrenoAfterLineFile : public ::testing::Test {
 protected:
  // The extra line text goes between the route length and "[curve]". memorizza_dati then reads the
  // line file and the train file in turn, and a failure in either ends in its trap, which records
  // 25.
  void read(const std::string& more_line_text, const std::string& train_text) {
    scenario.write_descriptions(
        "[generale]\r\nlunghezza percorso, 5000\r\n" + more_line_text + "[curve]\r\n[fine]\r\n",
        train_text);
    form.memorizza_dati();
  }
  bool exists(const std::string& path) const { return file_exists(path); }

  TestScenario scenario;
  // The reference is bound to a member of scenario, so scenario must stay declared before it.
  Form1& form = scenario.form;
};

TEST_F(TrenoAfterLineFile, MissingTrainFileRunsTheTrap) {
  read("", "");
  EXPECT_EQ(form.codice_errore, 25);
  EXPECT_EQ(form.luogo_errore.sorgente, Sorgente::treno);
  EXPECT_FALSE(exists(form.percorso_linea_txt()));
  EXPECT_EQ(form.tratti.size(), 241u) << "the model keeps what the line file gave";
}

// The same kind of failure leaves codice_errore at 0 and the file in place when leggi_treno is
// called alone. Here the trap around it does both jobs, and keeps the place the reader recorded.
TEST_F(TrenoAfterLineFile, ValueMissingAtTheEndOfTheTrainFileRecords25AndDeletesIt) {
  read("", "[generale]\r\nsabbia, 7\r\nvelocita, 0, 100\r\nvelocita, 1000");
  EXPECT_EQ(form.codice_errore, 25);
  EXPECT_FALSE(exists(form.percorso_treno_txt()));
  EXPECT_EQ(form.tabella_stazioni[86].dato_7, 7) << "what was read before the failure stays";
  EXPECT_EQ(form.luogo_errore.sorgente, Sorgente::treno);
  EXPECT_EQ(form.luogo_errore.campo.riga, 4);
}

TEST_F(TrenoAfterLineFile, SpeedWithoutCodeRecords25AndDeletesBothDescriptions) {
  // 1278 km/h has no one-byte code: the tail that writes it fails.
  read("", "[generale]\r\nvelocita, 0, 1278\r\nsabbia, 7\r\n[fine]\r\n");
  EXPECT_EQ(form.codice_errore, 25);
  EXPECT_EQ(form.luogo_errore.sorgente, Sorgente::treno);
  EXPECT_EQ(form.luogo_errore.campo.riga, 2) << "the line of the speed";
  EXPECT_EQ(form.tabella_stazioni[86].dato_7, 7) << "the file was read to its end";
  EXPECT_EQ(form.tratti[0].velocita_limite, 0) << "no cell gets the speed";
  EXPECT_FALSE(exists(form.percorso_linea_txt()));
  EXPECT_FALSE(exists(form.percorso_treno_txt()));
}

// The board at 20000 lies beyond the 5000 m route and leaves error 15 pending. The train reader
// starts all the same and stores the number of cars. The first signal is where it notices the
// error and stops, so the sand after it is not read.
TEST_F(TrenoAfterLineFile, Error15OfTheLineFileEndsTheTrainFileAtItsFirstSignal) {
  read("[indicazioni]\r\nindicatori_vmax, 20000, 145, 150, 160, 2, 145, 150, 160, 2\r\n",
       "[generale]\r\nnumero vetture, 4\r\nsegnale, 2050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
       "sabbia, 9\r\n[fine]\r\n");
  EXPECT_EQ(form.codice_errore, 15);
  EXPECT_EQ(form.valore_errato, 2050) << "the signal's position replaces the board's";
  EXPECT_EQ(form.tabella_stazioni[84].posizione, 4);
  // The signal at 2050 is found in cell 42, one above 2050 / 50 = 41.
  EXPECT_EQ(form.tratti[42].tipo, segnale) << "the signal is recorded before the reading ends";
  EXPECT_EQ(form.tabella_stazioni[86].dato_7, 0);
  EXPECT_FALSE(exists(form.percorso_treno_txt()));
  EXPECT_EQ(form.tratti[0].velocita_limite, 0);
}

// The definition comes from the line file, but it is tested only when the train file has been
// read. 1025 is no multiple of 50, hence error 2.
TEST_F(TrenoAfterLineFile, ChainageOffTheCellsGivesError2AtTheEndOfTheTrainFile) {
  read("progressiva chilometrica uno, 0, 1025, 0\r\n",
       "[generale]\r\nvelocita, 0, 100\r\nnumero vetture, 4\r\n[fine]\r\n");
  EXPECT_EQ(form.codice_errore, 2);
  EXPECT_EQ(form.tabella_stazioni[84].posizione, 4);
  // With N = 240 the tail ends at cell 240 - 3 = 237, so this is the last cell it writes, with 100
  // / 5 = 20.
  EXPECT_EQ(form.tratti[237].velocita_limite, 20) << "the tails ran before the test";
  EXPECT_FALSE(exists(form.percorso_treno_txt()));
}
