// End-to-end runs of packages whose train description carries every kind of
// line, things in the first metres of the line, or a recorded fault.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/package_run.h"
#include "tests/support/bytes.h"

namespace {

// 10000 m of line: cells 0 to 340 (17000 / 50), plan points 0 to 17000.
const std::string line_description =
    "[generale]\r\nlunghezza percorso, 10000\r\nprogressiva chilometrica uno, 0, 10000, 1\r\n"
    "[curve]\r\n[pendenze]\r\npendenza, 0, 0\r\n[fine]\r\n";
const std::string train_card = "Scheda del treno T1\r\n";

const std::string full_train_description =
    "- treno di prova\r\n"
    "[generale]\r\n"
    "numero vetture, 5\r\n"
    "percentuale massa frenata, 110\r\n"
    "sabbia, 150\r\n"
    "orologio, 8 30 0\r\n"
    "[aderenze]\r\n"
    "aderenza, 0, 90\r\n"
    "aderenza, 5000, 60\r\n"
    "[vel_limite]\r\n"
    "velocita, 0, 150\r\n"
    "velocita, 4000, 100\r\n"
    "[stazioni]\r\n"
    "- partenza e arrivo\r\n"
    "stazione, 500, 8, 300, 0, 0, 0, 1,1,0, 4,1,1, 1, 8,30,0, ORIGINE\r\n"
    "stazione, 9000, 2, 400, 0, 3, 0, 0,0,0, 0,0,0, 0, 8,45,30, \"CAPO, LINEA\"\r\n"
    "[rallentamenti]\r\n"
    "rallentamento, 6000, 120, 500, 1, 0, 0\r\n"
    "[segnali]\r\n"
    "segnale, 2050, 2, 4, 1, 1, 0, 2, 2,1,1, 0\r\n"
    "abbattimento, 3000, 150\r\n"
    "[fine]\r\n";

TestPackage package_with(const std::string& train_description) {
  TestPackage p;
  p.route = "Linea";
  p.train = "T1";
  p.file_name = "Linea_T1";
  p.files = {{"Linea_linea.txt", line_description},
             {"Linea_T1-.txt", train_description},
             {"Linea_T1_scheda.txt", train_card}};
  return p;
}

// The 15 bytes of cell c of a compiled cell file.
std::string cell(const std::string& dat, size_t c) { return dat.substr(15 * c, 15); }

TEST(TrainE2e, TrainDescriptionWithEveryKindOfLineCompiles) {
  PackageRun run = run_package(package_with(full_train_description));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "Attendere\n");
  ASSERT_EQ(run.after.size(), 4u) << "three compiled files and the train card";
  EXPECT_EQ(run.after["Linea_T1_scheda.txt"], train_card);
  EXPECT_EQ(run.after["Linea_linea.dat"].size(), 20u * 17000 - 36);

  // Station table: 87 records of 34 bytes and the names ORIGINE, CAPO, LINEA,
  // Linea and T1.
  const std::string& sim = run.after["Linea_T1.sim"];
  ASSERT_EQ(sim.size(), 2958u + 7 + 11 + 5 + 2);
  // Record 1 after the cleared record 0: kind 8, zone 200 to 800, position
  // 500, values 5 and 6 cleared, 8:30:00 = 30600 s.
  EXPECT_EQ(sim.substr(34, 41),
            bytes_of({0x08, 0xc8, 0, 0, 0, 0x20, 0x03, 0, 0, 0xf4, 0x01, 0, 0, 0x00, 0x07, 0x00}) +
                "ORIGINE" +
                bytes_of({0x01, 0, 0x01, 0, 0x04, 0, 0x01, 0, 0x01, 0, 0x00, 0x01, 0x00, 0x00, 0x88,
                          0x77, 0, 0}));
  // Record 2: kind 2, zone 8800 to 9200, value 5 cleared by the short zone,
  // 8:45:30 = 31530 s.
  EXPECT_EQ(
      sim.substr(75, 45),
      bytes_of({0x02, 0x60, 0x22, 0, 0, 0xf0, 0x23, 0, 0, 0x28, 0x23, 0, 0, 0x00, 0x0b, 0x00}) +
          "CAPO, LINEA" + bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2a, 0x7b, 0, 0}));
  // Record 84 after 81 more records, 78 of them cleared: braked mass 110,
  // line length 10000, 5 cars.
  const size_t record_84 = 34 + 41 + 45 + 81 * 34;
  EXPECT_EQ(
      sim.substr(record_84, 34),
      bytes_of({0x00, 0x6e, 0, 0, 0, 0x10, 0x27, 0, 0, 0x05, 0, 0, 0}) + std::string(21, '\0'));
  // Record 86, after record 85 (34 bytes and "Linea"): the train name, sand
  // 150 and the clock 8 30 0.
  EXPECT_EQ(sim.substr(record_84 + 34 + 39, 36),
            std::string(14, '\0') + bytes_of({0x02, 0x00}) + "T1" +
                bytes_of({0x96, 0, 0, 0, 0x08, 0, 0x1e, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  // Track cells: speed code 30 (150 km/h) in cells 0 to 79 and 20 from 80,
  // adhesion 90 in cells 0 to 99 and 60 from 100, gradient 0 + 100; the last
  // three cells keep 0.
  const std::string& dat = run.after["Linea_T1.dat"];
  ASSERT_EQ(dat.size(), 15u * 341);
  const struct {
    size_t cell;
    std::string bytes;
    const char* why;
  } cells[] = {
      {15, bytes_of({0x0a, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1e, 0x64, 0x5a}),
       "mark of station 1"},
      {11, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x54, 0, 0x1e, 0x64, 0x5a}), "approach code 84"},
      {42, bytes_of({0x01, 0x2a, 0, 0x0b, 0, 0x0b, 0, 0x08, 0, 0, 0, 0, 0x1e, 0x64, 0x5a}),
       "the signal"},
      {34, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x54, 0, 0x1e, 0x64, 0x5a}),
       "the signal's fourth approach code"},
      {60, bytes_of({0x0c, 0x96, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1e, 0x64, 0x5a}),
       "the abatement point of the train file"},
      {97, bytes_of({0x04, 0x78, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x14, 0x64, 0x5a}),
       "the slowdown's warning point"},
      {121, bytes_of({0x03, 0x78, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0x14, 0x64, 0x3c}),
       "the slowdown's start"},
      {131, bytes_of({0x02, 0x78, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0x14, 0x64, 0x3c}),
       "the slowdown's end"},
      {116, bytes_of({0x0c, 0xb4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x14, 0x64, 0x3c}),
       "an abatement point the checks place 250 m before the slowdown"},
      {183, bytes_of({0x0a, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x14, 0x64, 0x3c}),
       "mark of station 2"},
      {337, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x14, 0x64, 0x3c}), "a plain cell"},
      {338, std::string(15, '\0'), "one of the last three cells"},
      {340, std::string(15, '\0'), "the last cell"},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(cell(dat, c.cell), c.bytes) << "cell " << c.cell << ": " << c.why;
  }
}

// The driver plants its mark in cell 1's first value and its code in the
// second: what the train file puts there first stops the program.
TEST(TrainE2e, SomethingInCellOneStopsTheProgramWithoutCompiledFiles) {
  struct Case {
    const char* what;
    const char* line;
    const char* message;
  } cases[] = {
      {"a signal at 0 m", "segnale, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0", " Errore n. 1250"},
      {"a signal at 24 m", "segnale, 24, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0", " Errore n. 1250"},
      {"a slowdown at 0 m", "rallentamento, 0, 60, 500, 0, 0, 0", " Errore n. 1250"},
      {"an abatement point at 50 m", "abbattimento, 50, 150", " Errore n. 1250"},
      {"a signal with only second values", "segnale, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0",
       " Errore n. 1251"},
      {"a slowdown at speed 0 with a second speed", "rallentamento, 10, 0, 500, 0, 0, 30",
       " Errore n. 1251"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackageRun run =
        run_package(package_with("[generale]\r\n" + std::string(c.line) + "\r\n[fine]\r\n"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Attendere\n" + std::string(c.message) + "\n");
    EXPECT_EQ(run.after, (std::map<std::string, std::string>{{"Linea_T1_scheda.txt", train_card}}))
        << "the descriptions are read and gone, no compiled file is written";
  }
}

TEST(TrainE2e, RecordedFaultIsShownAfterTheCompiledFilesAreWritten) {
  struct Case {
    const char* what;
    const char* lines;
    const char* message;
  } cases[] = {
      {"a station off the cell grid", "stazione, 525, 12, 400, 0,0,0, 0,0,0, 0,0,0, 0, 0,0,0, X",
       " Errore n. 8"},
      {"a speed limit beyond the cells", "velocita, 0, 100\r\nvelocita, 20000, 50",
       " Errore n. 15"},
      {"two signals in one cell",
       "segnale, 2050, 1, 0,0,0, 0, 1, 0,0,0, 0\r\nsegnale, 2060, 1, 0,0,0, 0, 1, 0,0,0, 0",
       " Errore n. 16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackageRun run =
        run_package(package_with("[generale]\r\n" + std::string(c.lines) + "\r\n[fine]\r\n"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Attendere\n" + std::string(c.message) + "\n");
    EXPECT_EQ(run.after.count("Linea_linea.dat"), 1u);
    EXPECT_EQ(run.after.count("Linea_T1.sim"), 1u);
    EXPECT_EQ(run.after["Linea_T1.dat"].size(), 15u * 341);
    EXPECT_EQ(run.after.count("Linea_T1-.txt"), 0u) << "the train description is deleted";
  }
}

}  // namespace
