// The compile driver: the marks and codes with their stops, what is written
// and what is shown after each way the reading can end.
#include "compile/memorizza_percorso.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/form1.h"
#include "tests/long_line.h"
#include "tests/plan_reference.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/test_scenario.h"

namespace {

// The sizes expected below follow from this length: the last plan point is E = 116000 + 7000 =
// 123000 and the last cell N = 123000 / 50 = 2460. The line file then has 20 * 123000 - 36 =
// 2459964 bytes and the cell file 15 * 2461 = 36915, so a new length here changes both numbers in
// every test that uses it.
const char* const minimal_line =
    "[generale]\r\nlunghezza percorso, 116000\r\n[curve]\r\n[fine]\r\n";
const char* const minimal_train = "[generale]\r\nnumero vetture, 6\r\n[fine]\r\n";

// A model with track cells and the sample's names, as the reader leaves it.
struct ModelAsRead {
  ModelAsRead() {
    // The marks and codes go into cell 1, so a few blank cells are enough; the list must hold at
    // least two.
    s.form.tratti.assign(10, tratto{});
    // Record 86 carries the train's name and record 85 the route's.
    s.form.tabella_stazioni[86].nome = "IR2255";
    s.form.tabella_stazioni[85].nome = "Verona_Bologna";
  }
  TestScenario s;
};

// The model is a base of its own, apart from the gtest fixture, so that a test can also build a
// fresh one for each case of a table.
struct PiantaSegniECodici : ::testing::Test, ModelAsRead {};

TEST_F(PiantaSegniECodici, ACleanModelReceivesMarksAndCodes) {
  ASSERT_TRUE(pianta_segni_e_codici(s.form));
  EXPECT_TRUE(s.platform.stops.empty());
  // 21332 is 0x5354, stored low byte first as 54 53: the two bytes that follow the route name in
  // record 85 of the station table.
  EXPECT_EQ(s.form.tabella_stazioni[85].dato_7, 21332);
  EXPECT_EQ(s.form.tratti[1].valore_1, 21586);
  EXPECT_EQ(s.form.tabella_stazioni[85].orario, 13410) << "the weighted code of the sample";
  EXPECT_EQ(s.form.tratti[1].valore_2, 1488) << "the plain code of the sample";
}

// Two checks run in order, and the first to fail gives the only stop. A value in either place of
// the marks gives 1250, even when a code place is taken as well; with both mark places at zero, a
// value in either code place gives 1251.
TEST_F(PiantaSegniECodici, ATakenPlaceStopsTheProgram) {
  struct Case {
    const char* what;
    int16_t record_dato_7, cell_valore_1, cell_valore_2;
    int32_t record_orario;
    const char* message;
  } cases[] = {
      {"cell 1 holds a first value", 0, 7, 0, 0, " Errore n. 1250"},
      {"record 85 holds a mark", 1, 0, 0, 0, " Errore n. 1250"},
      {"cell 1 holds both values", 0, 7, 9, 0, " Errore n. 1250"},
      {"cell 1 holds a second value only", 0, 0, 9, 0, " Errore n. 1251"},
      {"record 85 holds a code", 0, 0, 0, 5, " Errore n. 1251"},
  };
  for (const Case& c : cases) {
    ModelAsRead model;
    model.s.form.tabella_stazioni[85].dato_7 = c.record_dato_7;
    model.s.form.tratti[1].valore_1 = c.cell_valore_1;
    model.s.form.tratti[1].valore_2 = c.cell_valore_2;
    model.s.form.tabella_stazioni[85].orario = c.record_orario;
    EXPECT_FALSE(pianta_segni_e_codici(model.s.form)) << c.what;
    EXPECT_EQ(model.s.platform.stops, std::vector<std::string>{c.message}) << c.what;
    // The cell's second value must be what the case put there, 9 or 0: a refused model gets no
    // code.
    EXPECT_EQ(model.s.form.tratti[1].valore_2, c.cell_valore_2) << c.what << ": no code planted";
  }
}

// Runs the driver over the two descriptions.
struct Compilation {
  // The readers delete the descriptions, so both are written anew before each run. A j of 0 leaves
  // out the ground plan.
  void compile(const std::string& line, const std::string& train, int32_t j = 1) {
    s.write_descriptions(line, train);
    s.form.memorizza_percorso(j);
  }
  bool exists(const std::string& path) const { return file_exists(path); }
  TestScenario s{"Verona_Bologna", "IR2255"};
};

struct MemorizzaPercorso : ::testing::Test, Compilation {};

TEST_F(MemorizzaPercorso, AGeneralSectionWritesTheThreeCompiledFiles) {
  compile(minimal_line, minimal_train);
  // The streamed front() is evaluated only when the expectation fails, and then the list has an
  // element.
  EXPECT_TRUE(s.platform.stops.empty()) << s.platform.stops.front();
  EXPECT_EQ(folder_entries(s.folder.path()),
            (std::vector<std::string>{"Verona_Bologna_IR2255.dat", "Verona_Bologna_IR2255.sim",
                                      "Verona_Bologna_linea.dat"}))
      << "the compiled files, and the descriptions deleted by their readers";
  EXPECT_EQ(read_file(s.form.percorso_linea_dat()).size(), 2459964u);
  // The station table is 87 records of 34 bytes, 2958 in all, plus the letters of the two names:
  // 14 for "Verona_Bologna" and 6 for "IR2255".
  EXPECT_EQ(read_file(s.form.percorso_sim()).size(), 2958u + 14 + 6);
  const std::string cells = read_file(s.form.percorso_dat());
  ASSERT_EQ(cells.size(), 36915u);
  // Cell 1 holds the mark 21586 (0x5452) and the plain code 1488 (0x05d0).
  EXPECT_EQ(cells.substr(15, 5), std::string("\x00\x52\x54\xd0\x05", 5));
}

TEST_F(MemorizzaPercorso, WithoutThePlanTheLineFileIsNotWritten) {
  compile(minimal_line, minimal_train, 0);
  EXPECT_TRUE(s.platform.stops.empty());
  EXPECT_FALSE(exists(s.form.percorso_linea_dat()));
  EXPECT_TRUE(exists(s.form.percorso_sim()));
  EXPECT_TRUE(exists(s.form.percorso_dat()));
}

// In all these cases the reading ends before a usable length is known. The line description is
// gone every time; the train description goes too only after the failed read of "molti".
TEST_F(MemorizzaPercorso, WithoutCellsNothingIsWrittenAndTheReadersFaultIsShown) {
  struct Case {
    const char* what;
    std::string line;
    const char* message;
    bool line_stays, train_stays;
  } cases[] = {
      {"no line description", "", " Errore n. 101", false, true},
      {"no general section", "lunghezza percorso, 116000\r\n[fine]\r\n", " Errore n. 102", false,
       true},
      {"a length over 1,000,000 m", "[generale]\r\nlunghezza percorso, 1000001\r\n[fine]\r\n",
       " Errore n. 1", false, true},
      {"a negative length", "[generale]\r\nlunghezza percorso, -1\r\n[fine]\r\n", " Errore n. 1",
       false, true},
      {"no length line", "[generale]\r\nsfondo uno, 1\r\n[curve]\r\n[fine]\r\n", " Errore n. 104",
       false, true},
      {"a read failure before the length", "[generale]\r\nlunghezza percorso, molti\r\n[fine]\r\n",
       " Errore n. 25", false, false},
  };
  for (const Case& c : cases) {
    // A new scenario for each case, so that no file or stop of the case before can be taken for a
    // result of this one.
    Compilation run;
    run.compile(c.line, minimal_train);
    EXPECT_EQ(run.s.platform.stops, std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(run.exists(run.s.form.percorso_linea_txt()), c.line_stays) << c.what;
    EXPECT_EQ(run.exists(run.s.form.percorso_treno_txt()), c.train_stays) << c.what;
    EXPECT_FALSE(run.exists(run.s.form.percorso_linea_dat())) << c.what << ": no compiled file";
    EXPECT_FALSE(run.exists(run.s.form.percorso_sim())) << c.what << ": no compiled file";
    EXPECT_FALSE(run.exists(run.s.form.percorso_dat())) << c.what << ": no compiled file";
  }
}

TEST_F(MemorizzaPercorso, ARecordedFaultIsShownAfterTheFilesAreWritten) {
  // A chainage start of 25 m is refused at the end of the train description.
  compile(
      "[generale]\r\nlunghezza percorso, 116000\r\n"
      "progressiva chilometrica uno, 25, 114000, 1\r\n[curve]\r\n[fine]\r\n",
      minimal_train);
  EXPECT_EQ(s.platform.stops, std::vector<std::string>{" Errore n. 2"});
  EXPECT_TRUE(exists(s.form.percorso_linea_dat()));
  EXPECT_TRUE(exists(s.form.percorso_sim()));
  // The cell file has its full size: unlike the faults met before the length is known, this one
  // does not hold back the output.
  EXPECT_EQ(read_file(s.form.percorso_dat()).size(), 36915u);
}

TEST_F(MemorizzaPercorso, AnExistingCompiledFileIsReplacedWhole) {
  // The old file must be longer than the new 36915 bytes, or a write that fails to cut off the old
  // tail would go unnoticed.
  write_plain_file(s.form.percorso_dat(), std::string(100000, 'v'));
  compile(minimal_line, minimal_train);
  EXPECT_EQ(read_file(s.form.percorso_dat()).size(), 36915u)
      << "nothing of the older, longer file may survive";
}

TEST_F(MemorizzaPercorso, AFileThatCannotBeWrittenStopsWith1253AndLeavesTheEarlierOnes) {
  // A folder standing under the station table's name makes that write fail. The table comes
  // second, after the line file and before the cells, so the test sees both sides of the failure.
  std::filesystem::create_directory(s.form.percorso_sim());
  compile(minimal_line, minimal_train);
  EXPECT_EQ(s.platform.stops, std::vector<std::string>{" Errore n. 1253"});
  EXPECT_EQ(read_file(s.form.percorso_linea_dat()).size(), 2459964u)
      << "the file written before the failure stays";
  EXPECT_FALSE(exists(s.form.percorso_dat())) << "the files after the failure are not written";
  // The .sim entry listed here is the folder made above, not a compiled file.
  EXPECT_EQ(folder_entries(s.folder.path()),
            (std::vector<std::string>{"Verona_Bologna_IR2255.sim", "Verona_Bologna_linea.dat"}))
      << "no temporary file is left behind";
}

// A long line through the driver, read to its end or ended otherwise: the
// line file holds the plain reference's bytes of the plan read, and no
// temporary file stays.
TEST_F(MemorizzaPercorso, ALongLinesPlanFileHasThePlainReferenceBytes) {
  const GeneratedDescriptions d = generate_long_line(300);
  struct Case {
    const char* what;
    std::string before_gradients;
    std::vector<std::string> stops;
    std::vector<std::string> folder;
  } cases[] = {
      {"read to its end", "", {}, {"Lunga_T1000.dat", "Lunga_T1000.sim", "Lunga_linea.dat"}},
      {"a curve without a class digit ends the plan early",
       "curvad9, 150500, 300\r\n",
       {" Errore n. 103"},
       {"Lunga_T1000-.txt", "Lunga_T1000.dat", "Lunga_T1000.sim", "Lunga_linea.dat"}},
      {"a curve runs to the last point",
       "curvad3, 299600, 20000\r\n",
       {},
       {"Lunga_T1000.dat", "Lunga_T1000.sim", "Lunga_linea.dat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string line = d.line;
    // The extra line goes in just before the gradients, which makes it the last line of the curve
    // section.
    line.insert(line.find("[pendenze]"), c.before_gradients);
    TestScenario scenario("Lunga", "T1000");
    scenario.write_descriptions(line, d.train);
    scenario.form.memorizza_percorso(1);
    EXPECT_EQ(scenario.platform.stops, c.stops);
    const std::string file = read_file(scenario.form.percorso_linea_dat());
    // The first coordinates of points 0 and 1, both integer zeros, are checked against literal
    // bytes and so do not depend on the reference.
    EXPECT_EQ(file.substr(0, 8), bytes_of({2, 0, 0, 0, 2, 0, 0, 0}));
    // The reference is built from the stages the form itself has read, so it also fits the plan
    // that ended early; what is tested is the file's bytes, not the reading of the curves. A plain
    // comparison inside EXPECT_TRUE keeps a failure from printing some 6 MB of binary data.
    EXPECT_TRUE(file == reference_plan_file(scenario.form.profilo.tappe(),
                                            scenario.form.profilo.ultimo_punto()))
        << "the line file holds other bytes than the reference";
    EXPECT_EQ(folder_entries(scenario.folder.path()), c.folder) << "no temporary file stays";
  }
}

}  // namespace
