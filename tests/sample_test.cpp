// The sample scenario Arvena_Colmaggio with the train R3417, packed and run
// with the real package program. Every expected value below was worked out by
// hand from the two descriptions in samples/Arvena_Colmaggio: the line is
// 128,000 m long (extent 135,000 m, cells 0 to 2700), the route name has 16
// characters and the train name 5.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tests/package_run.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"

namespace {

// SOURCE_DIR has to expand to a string literal, because it is joined to the rest of the path by
// literal concatenation before the std::string is built.
const std::string sample_folder = SOURCE_DIR "/samples/Arvena_Colmaggio";
// The seven names below are also the keys under which written() looks files up after the run, so
// they carry no folder.
const std::string line_description = "Arvena_Colmaggio_linea.txt";
const std::string train_description = "Arvena_Colmaggio_R3417-.txt";
const std::string slowdown_list = "Arvena_Colmaggio_R3417_rallentamenti.txt";
const std::string train_card = "Arvena_Colmaggio_R3417_scheda_treno.txt";
const std::string line_file = "Arvena_Colmaggio_linea.dat";
const std::string station_file = "Arvena_Colmaggio_R3417.sim";
const std::string cell_file = "Arvena_Colmaggio_R3417.dat";

constexpr int64_t extent = 135000;   // line length + 7000: the last plan point
// This index is inclusive, so the cell file holds 2701 cells and a loop over them runs to c <=
// last_cell.
constexpr int64_t last_cell = 2700;  // 135000 / 50

// Turns bytes into spaced pairs of digits, so that a failed comparison prints something that can
// be read against the byte lists in the tests. The bytes 0xfe 0x0b become "fe 0b", and an empty
// string stays empty.
std::string hex(const std::string& b) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  // The loop variable is unsigned because plain char may be signed: a byte such as 0xfe would then
  // shift to a negative number and index in front of the digits.
  for (unsigned char c : b) {
    if (!text.empty()) text += ' ';
    text += digits[c >> 4];
    text += digits[c & 15];
  }
  return text;
}

// Reads a little-endian 16-bit value. The casts to uint8_t keep a low byte of 0x80 or more from
// being sign-extended over the high byte; fe ff gives 0xfffe and so -2. The caller must keep at +
// 1 inside the string.
int16_t int16_at(const std::string& b, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// The records of the station table, read in order by their name lengths.
std::vector<std::string> station_records(const std::string& sim) {
  // A record is 16 bytes, then a name of n bytes, then 18 bytes, so where it starts depends on
  // every name before it and the table has to be walked from the front. Record 0 without a name
  // fills bytes 0 to 33; record 1 with the 15 letters of "ARVENA CENTRALE" fills 34 to 82, and
  // record 2 starts at 83.
  std::vector<std::string> records;
  size_t at = 0;
  while (at < sim.size()) {
    // This comes before the name length is read, since bytes 14 and 15 exist for certain once 34
    // bytes are left. The subtraction cannot wrap, because the loop condition keeps at below the
    // size.
    if (sim.size() - at < 34) throw std::runtime_error("station record cut short");
    size_t n = static_cast<uint8_t>(sim[at + 14]) | static_cast<uint8_t>(sim[at + 15]) << 8;
    // Without this test substr would quietly return a shorter record at the end of the file, and
    // the cut would show up later as a wrong name or value.
    if (sim.size() - at < 34 + n) throw std::runtime_error("station name cut short");
    records.push_back(sim.substr(at, 34 + n));
    at += 34 + n;
  }
  return records;
}

// The size less the 34 fixed bytes is the name length, so the length field need not be read again.
// The record must hold at least 34 bytes, or the subtraction wraps; with exactly 34 the name is
// empty.
std::string record_name(const std::string& record) { return record.substr(16, record.size() - 34); }

// A cell of the compiled cell file, the bytes it must hold and why.
struct CellCase {
  // Counted from 0, so the cell starts at byte 15 times this number.
  int64_t cell;
  std::string expected;
  const char* why;
};

// Runs the package once for the whole suite and lets every test read the same result. The helpers
// build on one another: written() finds a file of the run, cell() and station_record() cut a piece
// out of it, and expect_cells() compares such pieces. They hand out const references or copies, so
// no test can change what the next one sees.
class Sample : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite, which is why the result lives
  // in a static member and not in the fixture object that is built anew for each test.
  static void SetUpTestSuite() {
    TestPackage package;
    package.route = "Arvena_Colmaggio";
    package.train = "R3417";
    package.file_name = "Arvena_Colmaggio_R3417";
    // Each description and document goes in under its bare name, while its content is read from
    // the sample folder.
    for (const std::string& name :
         {line_description, train_description, slowdown_list, train_card}) {
      package.files.push_back({name, read_file(sample_folder + "/" + name)});
    }
    run_ = std::make_unique<PackageRun>(run_package(package));
  }
  // Frees the result after the last test; the references given out by run() and written() end
  // here.
  static void TearDownTestSuite() { run_.reset(); }

  static const PackageRun& run() { return *run_; }
  // A file that the run did not leave reads as an empty string, so a size check fails with a
  // message instead of the lookup crashing. The empty string is static because a reference to it
  // is returned.
  static const std::string& written(const std::string& name) {
    static const std::string nothing;
    auto found = run_->after.find(name);
    return found == run_->after.end() ? nothing : found->second;
  }
  // Cell 1385, for example, is bytes 20775 to 20789. If the file ends before the cell starts,
  // substr throws std::out_of_range and the test fails there; this is also what happens when the
  // cell file is absent and a cell other than 0 is asked for.
  static std::string cell(int64_t c) { return written(cell_file).substr(15 * c, 15); }
  // Goes on after a mismatch, so one run reports every wrong cell of the table with its reason.
  static void expect_cells(std::span<const CellCase> cases) {
    for (const CellCase& c : cases) {
      EXPECT_EQ(hex(cell(c.cell)), hex(c.expected)) << "cell " << c.cell << ": " << c.why;
    }
  }
  // Cuts the whole table into records on each call, so a table with a broken length field throws
  // even when the wanted record lies before the damage. A record number beyond the table throws as
  // well.
  static std::string station_record(size_t r) {
    return station_records(written(station_file)).at(r);
  }

 private:
  static std::unique_ptr<PackageRun> run_;
};

std::unique_ptr<PackageRun> Sample::run_;

// Checks the exit status first and stops there on a fault, because the lists and contents below
// mean little after a failed run. The standard error is printed with the failure, as it holds the
// reason.
TEST_F(Sample, CompilesWithoutFaultsAndLeavesTheDriverDocuments) {
  ASSERT_EQ(run().status, 0) << "the sample must compile without any fault; standard error: "
                             << run().err;
  EXPECT_EQ(run().err, "Attendere\n");
  // The whole list of names is compared, so a file too many fails the test just as a missing one
  // does. The expected order is the byte order of the names: '.' sorts before '_', and 'R' before
  // the small 'l' of "linea".
  std::vector<std::string> names;
  for (const auto& [name, content] : run().after) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{cell_file, station_file, slowdown_list, train_card,
                                             line_file}))
      << "the descriptions are deleted once read, the driver documents stay beside the "
         "compiled files";
  for (const std::string& document : {slowdown_list, train_card}) {
    EXPECT_EQ(written(document), read_file(sample_folder + "/" + document))
        << document << " must be extracted unchanged";
  }
}

TEST_F(Sample, TheCompiledFilesHaveTheExpectedSizes) {
  // Ground plan: points 0 and 1 as integers (4 bytes), 2 to E - 2 as doubles
  // (10 bytes), E - 1 and E empty (2 bytes), for each of the two coordinates.
  EXPECT_EQ(written(line_file).size(), 2u * (4 + 4 + 10 * (extent - 3) + 2 + 2));
  // Points 2 to 134998 are 134997 doubles, so one coordinate takes 8 + 1349970 + 4 = 1349982 bytes
  // and the two together 2699964.
  EXPECT_EQ(written(line_file).size(), 2699964u);
  // Track cells: 2701 cells of 15 bytes.
  EXPECT_EQ(written(cell_file).size(), 15u * 2701);
  // Station table: 87 records of 34 bytes plus every name in it.
  size_t name_bytes = 0;
  for (const char* name : {"ARVENA CENTRALE", "ARVENA SAN ROCCO",
                           "VILLAFOSCA",      "CASCINE BRUSA",
                           "POGGIO ALTARE",   "BORGO ORMA",
                           "FONTEGRIGIA",     "P.M. VALICO DEI LARI",
                           "CASTELVERNO",     "MALPASSO",
                           "BIVIO FERRASCO",  "FERRASCO",
                           "PIANSECCO",       "SANT'ELMO DI VALLE",
                           "CORNALETTO",      "TORRE BASSANA",
                           "P.M. LE GRAZIE",  "VALMORA",
                           "COLMAGGIO PONTE", "COLMAGGIO"}) {
    name_bytes += std::strlen(name);
  }
  // Checked before the other names are added, so that a slip in the station list is told apart
  // from one in the sign boards.
  EXPECT_EQ(name_bytes, 244u) << "the 20 station names";
  for (const char* text :
       {"(ARVENA)(KM 128 + 200 )", "(INIZIO PONTE)(T. ORMA)(KM 94 + 700 )",
        "(FINE PONTE)(T. ORMA)(KM 93 + 600 )", "(IMBOCCO GALLERIA)(VALICO DEI LARI)(KM 86 + 000 )",
        "(USCITA GALLERIA)(VALICO DEI LARI)(KM 84 + 300 )", "(BIVIO FERRASCO)(KM 62 + 400 )",
        "(LINEA DI FERRASCO)(KM 43 + 000 )", "(INIZIO PONTE)(F. SERENNA)(KM 64 + 500 )",
        "(FINE PONTE)(F. SERENNA)(KM 65 + 100 )", "(P.M. LE GRAZIE)(DEVIATOIO, KM 79 + 300 )",
        "(COLMAGGIO)(KM 96 + 000 )"}) {
    name_bytes += std::strlen(text);
  }
  name_bytes += std::strlen("Arvena_Colmaggio") + std::strlen("R3417");
  // The 87 fixed parts take 2958 bytes. The names add 244 for the stations, 399 for the eleven
  // sign boards and 16 + 5 for the route and the train, 664 in all, which gives 3622.
  EXPECT_EQ(written(station_file).size(), 87 * 34 + name_bytes);
  EXPECT_EQ(written(station_file).size(), 3622u);
}

TEST_F(Sample, StationRecordsAreWrittenByteForByte) {
  // Each expected record is written as its 16 leading bytes, the name and the 18 closing bytes.
  // Numbers are little-endian: in record 1 the bytes 70 fe ff ff are the zone start -400, and 40
  // 65 near the end are 0x6540 = 25920 seconds. Records 81 to 86 use the same fields for other
  // data, so in record 84 the place of the zone end holds the line length 128000 and the place of
  // the position holds the 5 cars.
  struct Case {
    size_t record;
    std::string expected;
    const char* why;
  } cases[] = {
      {1,
       bytes_of({0x08, 0x70, 0xfe, 0xff, 0xff, 0x90, 0x01, 0, 0, 0, 0, 0, 0, 0x02, 0x0f, 0}) +
           "ARVENA CENTRALE" +
           bytes_of({0x01, 0, 0, 0, 0x03, 0, 0x01, 0, 0, 0, 0, 0x01, 0, 0, 0x40, 0x65, 0, 0}),
       "first station, kind 8: zone -400 to 400, value 5 cleared, 07:12:00 = 25920 s"},
      {11,
       bytes_of({0x19, 0x0c, 0x11, 0x01, 0, 0xd4, 0x11, 0x01, 0, 0x70, 0x11, 0x01, 0, 0, 0x0e, 0}) +
           "BIVIO FERRASCO" +
           bytes_of({0, 0, 0, 0, 0x03, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0xaa, 0x73, 0, 0}),
       "junction, kind 25 at 70000: zone 69900 to 70100, 08:13:30 = 29610 s"},
      {12,
       bytes_of(
           {0x17, 0x74, 0x21, 0x01, 0, 0xc6, 0x24, 0x01, 0, 0x04, 0x23, 0x01, 0, 0x03, 0x08, 0}) +
           "FERRASCO" +
           bytes_of({0x01, 0, 0, 0, 0x03, 0, 0x01, 0, 0, 0, 0, 0x01, 0x01, 0x01, 0xb8, 0x74, 0, 0}),
       "kind 23 at 74500, zone 800 m lengthened by 50 m: 74100 to 74950, 08:18:00 = 29880 s"},
      {81,
       bytes_of({0, 0x70, 0x11, 0x01, 0, 0x10, 0xa4, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
           std::string(18, '\0'),
       "the chainage from 70000 (42000, rising) comes first: it starts furthest"},
      {82,
       bytes_of({0, 0, 0, 0, 0, 0xe4, 0, 0x02, 0, 0x01, 0, 0, 0, 0, 0, 0}) + std::string(18, '\0'),
       "the falling chainage from 0 (131200) follows, with 100 added: 131300"},
      {83, std::string(34, '\0'), "the third chainage is empty"},
      {84,
       bytes_of({0, 0x73, 0, 0, 0, 0, 0xf4, 0x01, 0, 0x05, 0, 0, 0, 0, 0, 0}) +
           std::string(18, '\0'),
       "braked mass 115 %, line length 128000, 5 cars"},
      {85,
       bytes_of({0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0x10, 0}) + "Arvena_Colmaggio" +
           bytes_of({0x54, 0x53, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x14, 0x35, 0, 0}),
       "backgrounds 2, 0, 1; route name; mark 21332; code 13588 of \"r3417arvena_colm\""},
      {86,
       bytes_of({0, 0xb8, 0x0b, 0, 0, 0xc0, 0xd4, 0x01, 0, 0x04, 0, 0, 0, 0, 0x05, 0}) + "R3417" +
           bytes_of({0x96, 0, 0, 0, 0x07, 0, 0x0a, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       "repetition of signals 3000 to 120000 with 4 codes; train name; sand 150; clock 07:10:00"},
  };
  // The comparison goes through hex(), since the records contain zero bytes and would be
  // unreadable as text.
  for (const Case& c : cases) {
    EXPECT_EQ(hex(station_record(c.record)), hex(c.expected))
        << "record " << c.record << ": " << c.why;
  }
}

TEST_F(Sample, StationZonesFollowTheirKind) {
  // The expected limits follow from the position of the station and its kind: record 4 stands at
  // 19800, so its zone runs from 19800 - 300 = 19500 to 19800 + 150 = 19950.
  struct Case {
    size_t record;
    int32_t start, end;
  } cases[] = {
      {4, 19500, 19950},    // kind 5 halt: 300 m before, 150 m after the position
      {5, 26150, 26850},    // kind 23: half the 700 m zone on each side
      {8, 47800, 48000},    // signal box, kind 26
      {20, 127700, 128300}  // last station, kind 2
  };
  for (const Case& c : cases) {
    std::string r = station_record(c.record);
    int32_t start, end;
    // The zone limits start at the odd offsets 1 and 5, so they are copied out and not read
    // through an int32_t pointer, which would be misaligned. The copy takes the bytes in the order
    // of the host and so expects a little-endian machine.
    std::memcpy(&start, r.data() + 1, 4);
    std::memcpy(&end, r.data() + 5, 4);
    EXPECT_EQ(start, c.start) << "zone start of record " << c.record;
    EXPECT_EQ(end, c.end) << "zone end of record " << c.record;
  }
  auto records = station_records(written(station_file));
  // An assertion that stops the test, because the lines below index the vector up to record 80
  // without a bounds check.
  ASSERT_EQ(records.size(), 87u);
  EXPECT_EQ(record_name(records[20]), "COLMAGGIO");
  EXPECT_EQ(record_name(records[80]), "(ARVENA)(KM 128 + 200 )") << "first sign board";
  EXPECT_EQ(record_name(records[71]), "(P.M. LE GRAZIE)(DEVIATOIO, KM 79 + 300 )")
      << "the quoted sign-board text keeps its comma";
  // Sign boards are numbered downwards from record 80: the first is 80, the tenth 71 and the
  // eleventh 80 - 10 = 70. Stations count upwards from record 1, so the two groups grow towards
  // each other.
  EXPECT_EQ(record_name(records[70]), "(COLMAGGIO)(KM 96 + 000 )") << "eleventh sign board";
  // Record 0 lies before the first station. Records 21 and 69 border the gap between the last
  // station in 20 and the last sign board in 70, and 45 samples its middle.
  for (size_t r : {size_t{0}, size_t{21}, size_t{45}, size_t{69}}) {
    EXPECT_EQ(records[r], std::string(34, '\0')) << "record " << r << " stays cleared";
  }
}

// A cell as its 15 bytes: kind, four 16-bit values, signal time, approach
// code, mountain type, speed code, gradient + 100, adhesion.
std::string expected_cell(int kind, int v1, int v2, int v3, int v4, int time, int code,
                          int mountain, int speed, int gradient, int adhesion) {
  // The four values are split low byte first: 1480 is 0x05c8 and becomes c8 05. The remaining
  // arguments go in unsplit, so each must fit in one byte; the gradient is given with its 100
  // already added.
  return bytes_of({kind, v1 & 255, (v1 >> 8) & 255, v2 & 255, (v2 >> 8) & 255, v3 & 255,
                   (v3 >> 8) & 255, v4 & 255, (v4 >> 8) & 255, time, code, mountain, speed,
                   gradient, adhesion});
}

TEST_F(Sample, CellsOfSignalsBoardsAndStations) {
  // A signal or board at position p belongs to cell p / 50 + 1: 100500 gives 2011 and 3000 gives
  // 61. A station mark is counted from the end of the zone instead, at end / 50 - 1, so 74950
  // gives 1498. The speed boards write each speed divided by 5 twice in one decimal number: 120
  // km/h is 24 on both sides and so 2424, and 60 km/h is 1212.
  const CellCase cases[] = {
      {1, expected_cell(0, 21586, 1480, 0, 0, 0, 0, 0, 28, 100, 100),
       "cell 1: the mark and the code 1480 of \"r3417arvena_colm\""},
      {2011, expected_cell(1, 33, 11, 11, 18, 101, 0, 0, 28, 97, 100),
       "entry signal of Torre Bassana at 100500: time 60 becomes 101"},
      {2541, expected_cell(1, 33, 11, 11, 18, 150, 0, 0, 28, 96, 0x64),
       "entry signal of Colmaggio at 127000: time 150 kept"},
      {1385, expected_cell(1, 44, 22, 11, 26, 0, 0, 0, 28, 100, 100),
       "protection signal of the junction at 69200, left type 1: no signal time"},
      {707, expected_cell(1, 11, 0, 0, 4, 0, 0, 2, 24, 112, 100),
       "block signal at 35300 over a mountain marker"},
      {1413, expected_cell(6, 2424, 2626, 2828, 0, 0, 0, 0, 28, 100, 100),
       "speed board at 70600: 120, 130 and 140 km/h on both sides"},
      {1371, expected_cell(6, 1212, 1212, 1212, 11, 0, 0, 0, 28, 100, 100),
       "middle board of three at 68500: 60 km/h, one stripe on each side"},
      {1381, expected_cell(6, 1212, 1212, 1212, 0, 0, 62, 0, 28, 100, 100),
       "last board of three at 69000, with the approach code of the signal two cells on"},
      {2147, expected_cell(14, 71, 0, 0, 0, 0, 0, 0, 28, 102, 100),
       "quoted sign board at 107300: its text in record 71"},
      {61, expected_cell(14, 80, 0, 0, 0, 0, 0, 0, 28, 103, 100),
       "first sign board at 3000: record 80"},
      {1498, expected_cell(10, 12, 0, 0, 0, 0, 0, 0, 28, 100, 100),
       "station mark of Ferrasco, station 12: zone end 74950 / 50 - 1"},
      {7, expected_cell(10, 1, 0, 0, 0, 0, 0, 0, 28, 100, 100), "station mark of Arvena Centrale"},
      {398, expected_cell(10, 4, 0, 0, 0, 0, 0, 0, 28, 105, 100),
       "station mark of the halt Cascine Brusa: (19800 + 150) / 50 - 1"},
  };
  expect_cells(cases);
}

TEST_F(Sample, ApproachCodesLeadUpToSignalsAndStations) {
  // The last digit tells how far off the target is. Before a signal it rises by one every two
  // cells, or 100 m: cell 2009 is two cells before 2011 and has 81, cell 2003 is eight before it
  // and has 84. Before a station mark it rises with each cell: 1497 and 1494 are one and four
  // cells before 1498 and have 81 and 84.
  struct Case {
    int64_t cell;
    int code;
    const char* why;
  } cases[] = {
      {2009, 81, "entry signal in cell 2011, 100 m before it"},
      {2007, 82, "entry signal in cell 2011, 200 m before it"},
      {2003, 84, "entry signal in cell 2011, 400 m before it"},
      {1497, 81, "next to the station mark of Ferrasco"},
      {1494, 84, "fourth cell before the station mark of Ferrasco"},
      {1383, 61, "junction protection signal in cell 1385, left 1 and right 3"},
      {15, 71, "exit signal of Arvena Centrale in cell 17, 100 m before it"},
      {9, 74, "exit signal of Arvena Centrale, 400 m before it"},
      {6, 81, "next to the station mark of Arvena Centrale"},
      {5, 82, "station code of Arvena Centrale"},
      {3, 84, "station code of Arvena Centrale, 400 m before its mark"},
      {2, 0, "nothing 500 m before the mark of Arvena Centrale"},
      {761, 43, "end of the slow slowdown, 300 m before the block signal in cell 767"},
  };
  for (const Case& c : cases) {
    // Byte 10 follows the kind, the eight bytes of the four values and the signal time.
    EXPECT_EQ(static_cast<uint8_t>(cell(c.cell)[10]), c.code)
        << "approach code of cell " << c.cell << ": " << c.why;
  }
}

TEST_F(Sample, SlowdownsAndAbatementPointsOfTheTrainDescription) {
  // The slowdown points use position / 50 + 1: 37000 gives the start cell 741, 38000 the end cell
  // 761, and the warning 1200 m ahead at 35800 gives 717. The pre-warnings hold their distance
  // from the warning cell, so 713 has 717 - 713 = 4. Abatement lines use position / 50 without the
  // 1, which puts 60900 into cell 1218, right before a signal at the same position in cell 1219.
  const CellCase cases[] = {
      // Slowdown at 37000 for 1000 m at 60 km/h, with pre-warning cells.
      {717, expected_cell(4, 60, 0, 0, 0, 0, 0, 2, 24, 112, 100), "warning point at 35800"},
      {716, expected_cell(5, 1, 0, 0, 0, 0, 0, 2, 24, 112, 100), "pre-warning next to it"},
      {715, expected_cell(5, 2, 0, 0, 0, 0, 0, 2, 24, 112, 100),
       "pre-warning over a mountain marker"},
      {713, expected_cell(5, 4, 0, 0, 0, 0, 0, 2, 24, 112, 100), "farthest pre-warning"},
      {741, expected_cell(3, 60, 0, 1, 0, 0, 0, 3, 24, 116, 100), "start at 37000"},
      {761, expected_cell(2, 60, 0, 1, 0, 0, 43, 3, 24, 116, 100), "end at 38000"},
      // Slowdown at 98000 for 1500 m at 120 km/h, without pre-warning cells.
      {1937, expected_cell(4, 120, 0, 0, 0, 0, 0, 0, 28, 97, 100), "warning point at 96800"},
      {1936, expected_cell(0, 0, 0, 0, 0, 0, 0, 0, 28, 97, 100), "no pre-warning asked for"},
      {1961, expected_cell(3, 120, 0, 1, 0, 0, 0, 0, 28, 97, 100), "start at 98000"},
      {1991, expected_cell(2, 120, 0, 1, 0, 0, 44, 0, 28, 97, 100), "end at 99500"},
      // Abatement lines of the train description: position / 50.
      {1218, expected_cell(12, 90, 0, 0, 0, 0, 0, 0, 24, 91, 100),
       "abatement of 90 km/h at 60900, just before the signal in cell 1219"},
      {1733, expected_cell(13, 0, 0, 0, 0, 0, 0, 0, 28, 104, 100),
       "abatement without a speed at 86650, just before the signal in cell 1734"},
  };
  expect_cells(cases);
}

TEST_F(Sample, TheChecksAddAbatementsAroundSlowdowns) {
  // The places are counted from the start cell of each slowdown. For the start in 741, the cells
  // 5, 11 and 18 before it are 736, 730 and 723, and the walk inside adds 8 and 16 to reach 749
  // and 757. The kind and the value 180 are the same in every case, so the table lists just the
  // profile bytes that the abatement must leave as they were.
  struct Case {
    int64_t cell;
    int mountain, speed, gradient;
    const char* why;
  } cases[] = {
      {706, 2, 24, 112, "in front of the block signal in cell 707, 10 cells before the warning"},
      {736, 3, 24, 116, "5 cells before the start in cell 741"},
      {730, 3, 24, 116, "11 cells before the start"},
      {723, 3, 24, 116, "18 cells before the start"},
      {749, 3, 24, 116, "8th cell inside the 60 km/h slowdown"},
      {757, 3, 24, 116, "16th cell inside the 60 km/h slowdown"},
      {766, 3, 24, 116, "in front of the first signal after its end, in cell 767"},
      {1926, 0, 28, 97, "in front of the block signal in cell 1927, 10 cells before the warning"},
      {1956, 0, 28, 97, "5 cells before the start in cell 1961"},
      {1950, 0, 28, 97, "11 cells before the start"},
      {1943, 0, 28, 97, "18 cells before the start"},
      {1998, 0, 28, 97, "in front of the first signal after the 120 km/h slowdown, cell 1999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hex(cell(c.cell)),
              hex(expected_cell(12, 180, 0, 0, 0, 0, 0, c.mountain, c.speed, c.gradient, 100)))
        << "abatement of 180 km/h in cell " << c.cell << ": " << c.why;
  }
  // No walk inside the 120 km/h slowdown, and nothing else in the cells
  // around the groups.
  for (int64_t c : {1969, 1977, 1985, 735, 1955, 765}) {
    // Cells 1969, 1977 and 1985 are where steps of 8 from the start in 1961 would fall. Cells 735
    // and 1955 lie next to a placed abatement, and 765 is the third step of 8 from 741, already
    // past the end in 761.
    EXPECT_EQ(static_cast<uint8_t>(cell(c)[0]), 0) << "cell " << c << " must stay free";
  }
  // The tables above look at chosen cells; this count goes over the whole line and so catches an
  // abatement placed anywhere else. A comparison adds 1 when it is true.
  int abatements = 0, without_speed = 0;
  for (int64_t c = 0; c <= last_cell; ++c) {
    uint8_t kind = static_cast<uint8_t>(cell(c)[0]);
    abatements += kind == 12;
    without_speed += kind == 13;
  }
  EXPECT_EQ(abatements, 13) << "12 placed by the checks and one from the train description";
  EXPECT_EQ(without_speed, 1);
}

TEST_F(Sample, SpeedGradientAdhesionAndMountainProfiles) {
  // cell, speed code, gradient + 100, adhesion, mountain type
  struct Case {
    // Most cells come in pairs on the two sides of a change, so a stretch that starts or ends one
    // cell off is caught: adhesion is still 70 in cell 909 and becomes 85 in 910. Cells 720 and
    // 721 are the short gap between two mountain stretches. The cases for 2698 and 2700 expect
    // zeros, as the profiles end with cell 2697.
    int64_t cell;
    int speed, gradient, adhesion, mountain;
  } cases[] = {
      {0, 28, 100, 100, 0},    {49, 28, 100, 100, 0},   {50, 28, 103, 100, 0},
      {180, 28, 98, 100, 0},   {300, 28, 105, 100, 0},  {439, 28, 105, 100, 0},
      {440, 28, 112, 100, 2},  {599, 28, 112, 100, 2},  {600, 24, 112, 100, 2},
      {719, 24, 112, 100, 2},  {720, 24, 116, 100, 0},  {721, 24, 116, 100, 0},
      {722, 24, 116, 100, 3},  {879, 24, 116, 100, 3},  {880, 24, 108, 70, 3},
      {909, 24, 108, 70, 3},   {910, 24, 108, 85, 3},   {939, 24, 108, 85, 3},
      {940, 24, 108, 100, 3},  {969, 24, 108, 100, 3},  {970, 24, 86, 100, 0},
      {983, 24, 86, 100, 0},   {984, 24, 86, 100, 1},   {1199, 24, 86, 100, 1},
      {1200, 24, 91, 100, 0},  {1319, 24, 91, 100, 0},  {1320, 28, 91, 100, 0},
      {1340, 28, 100, 100, 0}, {1600, 28, 104, 100, 0}, {1840, 28, 97, 100, 0},
      {2080, 28, 102, 100, 0}, {2300, 28, 100, 100, 0}, {2459, 28, 100, 100, 0},
      {2460, 28, 96, 100, 0},  {2697, 28, 96, 100, 0},  {2698, 0, 0, 0, 0},
      {2700, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::string bytes = cell(c.cell);
    EXPECT_EQ(static_cast<uint8_t>(bytes[12]), c.speed) << "speed code of cell " << c.cell;
    EXPECT_EQ(static_cast<uint8_t>(bytes[13]), c.gradient) << "gradient of cell " << c.cell;
    EXPECT_EQ(static_cast<uint8_t>(bytes[14]), c.adhesion) << "adhesion of cell " << c.cell;
    EXPECT_EQ(static_cast<uint8_t>(bytes[11]), c.mountain) << "mountain type of cell " << c.cell;
  }
  // Markers every fourth cell of the stretches that ask for them.
  EXPECT_EQ(static_cast<uint8_t>(cell(443)[0]), 11) << "first marker of the stretch from 22000";
  // The stretch from 49200 starts in cell 49200 / 50 = 984, and its first marker stands three
  // cells further on, as 443 does after the start in 440.
  EXPECT_EQ(static_cast<uint8_t>(cell(987)[0]), 11) << "first marker of the stretch from 49200";
  EXPECT_EQ(static_cast<uint8_t>(cell(444)[0]), 0);
  // This is 722 + 3, the cell that would hold the first marker if the stretch asked for them.
  EXPECT_EQ(static_cast<uint8_t>(cell(725)[0]), 0) << "the stretch from 36100 has no markers";
}

// The ground plan: x of point k at 8 + 10 (k - 2), y in the second half, for
// the points 2 to E - 2 (each a tag 5 and a double).
class PlanPoints {
 public:
  // Keeps a reference and no copy of the file, so the string must outlive this object. The tests
  // pass what written() returns, which stays valid until the suite ends; a temporary string would
  // leave the reference dangling.
  explicit PlanPoints(const std::string& file) : file_(file) {}
  // Valid for k from 2 to extent - 2. Point 4200 is at 8 + 10 * 4198 = 41988.
  double x(int64_t k) const { return value(8 + 10 * (k - 2)); }
  double y(int64_t k) const { return value(half + 8 + 10 * (k - 2)); }
  // The size of one coordinate series and so the offset at which y begins: 1350000 - 18 = 1349982,
  // half of the 2699964 bytes of the file.
  static constexpr int64_t half = 10 * extent - 18;

 private:
  // Checks the tag before taking the eight bytes behind it, so an offset that does not meet a
  // double throws instead of giving a meaningless number.
  double value(int64_t at) const {
    if (int16_at(file_, at) != 5) throw std::runtime_error("point is not a double");
    double v;
    std::memcpy(&v, file_.data() + at + 2, 8);
    return v;
  }
  const std::string& file_;
};

// Lets the tests compare doubles bit for bit: there is no tolerance, and 0.0 differs from -0.0.
std::string double_bytes(double v) {
  std::string b(8, '\0');
  std::memcpy(b.data(), &v, 8);
  return b;
}

TEST_F(Sample, TheGroundPlanStartsAndEndsAsLaidOut) {
  const std::string& line = written(line_file);
  // Has to hold before the fixed offsets below are used, since substr throws when it starts beyond
  // the end.
  ASSERT_EQ(line.size(), 2699964u);
  EXPECT_EQ(hex(line.substr(0, 18)),
            hex(bytes_of({2, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0})))
      << "x of points 0 and 1 as integers 0, point 2 as the double 0.0";
  EXPECT_EQ(hex(line.substr(PlanPoints::half, 18)),
            hex(bytes_of({2, 0, 0, 0, 2, 0, 1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0x40})))
      << "y of points 0 and 1 as integers 0 and 1, point 2 as the double 2.0";
  EXPECT_EQ(line.substr(PlanPoints::half - 4, 4), std::string(4, '\0'))
      << "x of the last two points is empty";
  EXPECT_EQ(line.substr(line.size() - 4), std::string(4, '\0'))
      << "y of the last two points is empty";
  // The last point computed, E - 2, is a double.
  EXPECT_EQ(int16_at(line, PlanPoints::half - 14), 5);
}

TEST_F(Sample, TheFirstCurveAndTheStraightBeforeIt) {
  PlanPoints points(written(line_file));
  // Straight along y up to 4200, where "curvad2" (right, 0.0002 per metre)
  // begins: its first point is (0.0002, 4201) exactly.
  EXPECT_EQ(double_bytes(points.x(4200)), double_bytes(0.0));
  EXPECT_EQ(double_bytes(points.y(4200)), double_bytes(4200.0));
  // The step before the curve is (0, 1). Turned by 0.0002 it becomes (0 + 0.0002 * 1, 1 - 0.0002 *
  // 0) = (0.0002, 1), and added to (0, 4200) it gives this point.
  EXPECT_EQ(double_bytes(points.x(4201)), double_bytes(0.0002));
  EXPECT_EQ(double_bytes(points.y(4201)), double_bytes(4201.0));
  // The second curved point from the step (0.0002, 1).
  EXPECT_EQ(double_bytes(points.x(4202)), double_bytes(0.0002 + (0.0002 + 0.0002 * 1.0)));
  // The brackets follow the order of the calculation, first the turned step and then its sum with
  // the point, because another grouping could round differently and the comparison is exact.
  EXPECT_EQ(double_bytes(points.y(4202)), double_bytes(4201.0 + (1.0 - 0.0002 * 0.0002)));
}

TEST_F(Sample, EveryCurveTurnsTheStepByItsRateAndStraightsRunOn) {
  PlanPoints points(written(line_file));
  // The first point of each curve is the previous step turned by the curve's
  // rate: right curves positive, left curves ("s") negative.
  struct Curve {
    // The last point before the turn; the first turned one is start + 1.
    int64_t start;
    double c;
  } curves[] = {
      {4200, 0.0002},  {9600, -0.0004},  {15300, 0.0001},  {21800, -0.0001}, {27600, 0.001},
      {29200, -0.001}, {33900, -0.0002}, {38900, 0.0004},  {43600, -0.002},  {50200, 0.002},
      {52400, 0.003},  {55600, -0.003},  {58700, -0.002},  {63000, 0.001},   {69300, -0.0004},
      {78000, 0.0001}, {88200, -0.0002}, {104500, 0.0002}, {115400, -0.001}, {121000, 0.0004},
  };
  for (const Curve& curve : curves) {
    int64_t k = curve.start + 1;
    // The step is taken back from the two points before k, so each curve is checked by itself and
    // needs no sum over the line from its beginning. For the curve at 4200 these are points 4200
    // and 4199.
    double dx = points.x(k - 1) - points.x(k - 2);
    double dy = points.y(k - 1) - points.y(k - 2);
    EXPECT_EQ(double_bytes(points.x(k)), double_bytes(points.x(k - 1) + (dx + curve.c * dy)))
        << "x of the first point of the curve at " << curve.start;
    // Uses the dx from before the turn, as the x line uses the old dy; putting the new dx in here
    // would give another curve.
    EXPECT_EQ(double_bytes(points.y(k)), double_bytes(points.y(k - 1) + (dy - curve.c * dx)))
        << "y of the first point of the curve at " << curve.start;
  }
  // Points on straights after curves repeat the last step; the tail runs on
  // to E - 2.
  for (int64_t k : {9000, 27000, 47000, 60000, 100000, 134998}) {
    // The points lie on straights at different headings, and 134998 is the last one that holds a
    // double, so the final stretch is checked up to its end.
    double dx = points.x(k - 1) - points.x(k - 2);
    double dy = points.y(k - 1) - points.y(k - 2);
    // With a dx of 0 the x comparison below would hold for any line still running along y, whether
    // the curves were applied or not.
    EXPECT_NE(dx, 0.0) << "the line no longer runs along y at point " << k;
    EXPECT_EQ(double_bytes(points.x(k)), double_bytes(points.x(k - 1) + dx))
        << "x of straight point " << k;
    EXPECT_EQ(double_bytes(points.y(k)), double_bytes(points.y(k - 1) + dy))
        << "y of straight point " << k;
  }
}

}  // namespace
