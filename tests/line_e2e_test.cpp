// End to end: a package whose line description uses every kind of line, with
// comments and quoted texts, compiled by the real package program; its line
// file, station table and cells checked against bytes worked out by hand. And
// a sign board whose quoted text runs over two lines.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "tests/line_fixture.h"
#include "tests/package_run.h"
#include "tests/support/bytes.h"

namespace {

// 10,000 m: E = 17000, N = 340.
const std::string line_description =
    "-- Test line, 10 km, every kind of line\r\n"
    "[generale]\r\n"
    "-- general settings\r\n"
    "lunghezza percorso,   10000\r\n"
    "progressiva chilometrica uno,  0,  12000,  1\r\n"
    "progressiva chilometrica due,  0,  0,  0\r\n"
    "progressiva chilometrica tre,  0,  0,  0\r\n"
    "sfondo uno,  2\r\n"
    "sfondo due,  1\r\n"
    "sfondo tre,  3\r\n"
    "ripetizione segnali 4 codici,  1000,  9000\r\n"
    "[curve]\r\n"
    "- a left curve, then a right one\r\n"
    "curvas3,  1000,  500\r\n"
    "curvad4,  3000,  200\r\n"
    "[pendenze]\r\n"
    "pendenza,  0,  0\r\n"
    "pendenza,  2000,  5\r\n"
    "pendenza,  6000,  -3\r\n"
    "[montagne]\r\n"
    "montagna,  4000,  5000,  12\r\n"
    "[cartelli]\r\n"
    "indicatori_vmax,  1300,  115,  120,  130,  0,  115,  120,  130,  0\r\n"
    "indicatori_vmax,  4100,  100,  100,  100,  2,  12,  13,  100,  1\r\n"
    "[indicazioni]\r\n"
    "cartello_indicatore,  1050,  (DEVIATOIO       )(MILANO - BOLZANO)\r\n"
    "cartello_indicatore,  2600,  \"(BIVIO, S.LUCIA)(KM 9 + 400 )\"\r\n"
    "[fine]\r\n";

const std::string train_description =
    "[generale]\r\n"
    "numero vetture, 6\r\n"
    "percentuale massa frenata, 120\r\n"
    "orologio, 10, 52, 45\r\n"
    "[aderenze]\r\n"
    "aderenza, 0, 100\r\n"
    "[vel_limite]\r\n"
    "velocita, 0, 200\r\n"
    "[fine]\r\n";

const std::string train_card = "Scheda treno T1\r\n";

// A tagged double as written in the line file: 05 00 and its eight bytes.
std::string tagged_double(double v) {
  uint64_t bits = std::bit_cast<uint64_t>(v);
  std::string s = bytes_of({5, 0});
  for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  return s;
}

constexpr size_t half_size = 4 + 4 + 10 * (17000 - 3) + 2 + 2;  // one coordinate, points 0 to E
size_t offset_x(size_t k) { return 8 + 10 * (k - 2); }
size_t offset_y(size_t k) { return half_size + offset_x(k); }

// The records of the station table, found by walking their lengths.
std::vector<std::string> station_records(const std::string& sim) {
  std::vector<std::string> r;
  size_t at = 0;
  for (int i = 0; i < 87; ++i) {
    if (at + 34 > sim.size()) return r;
    const size_t n = static_cast<uint8_t>(sim[at + 14]) | (static_cast<uint8_t>(sim[at + 15]) << 8);
    r.push_back(sim.substr(at, 34 + n));
    at += 34 + n;
  }
  EXPECT_EQ(at, sim.size()) << "the station table ends after record 86";
  return r;
}

class LineE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    TestPackage p;
    p.route = "Linea";
    p.train = "T1";
    p.files = {{"Linea_linea.txt", line_description},
               {"Linea_T1-.txt", train_description},
               {"Linea_T1_scheda_treno.txt", train_card}};
    run = run_package(p);
  }
  std::string cell(size_t c) { return run.after["Linea_T1.dat"].substr(15 * c, 15); }

  PackageRun run;
};

TEST_F(LineE2e, CompilesAndLeavesTheDriverDocument) {
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.after.count("Linea_linea.txt"), 0u) << "the line description is deleted";
  EXPECT_EQ(run.after.count("Linea_T1-.txt"), 0u) << "the train description is deleted";
  EXPECT_EQ(run.after["Linea_T1_scheda_treno.txt"], train_card);
  EXPECT_EQ(run.after["Linea_linea.dat"].size(), 20u * 17000 - 36);
  EXPECT_EQ(run.after["Linea_T1.dat"].size(), 15u * 341);
}

TEST_F(LineE2e, TheLineFileHoldsThePlanPointByPoint) {
  const std::string& dat = run.after["Linea_linea.dat"];
  ASSERT_EQ(dat.size(), 2 * half_size);
  // Points 0 and 1 are integers (0, 0) and (0, 1); the straight start lies
  // on the y axis up to the first curve at 1000 m.
  EXPECT_EQ(dat.substr(0, 8), bytes_of({2, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(dat.substr(half_size, 8), bytes_of({2, 0, 0, 0, 2, 0, 1, 0}));
  EXPECT_EQ(dat.substr(offset_x(2), 10), bytes_of({5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(dat.substr(offset_y(2), 10), bytes_of({5, 0, 0, 0, 0, 0, 0, 0, 0, 0x40}));  // 2.0
  EXPECT_EQ(dat.substr(offset_y(1000), 10),
            bytes_of({5, 0, 0, 0, 0, 0, 0, 0x40, 0x8f, 0x40}));  // 1000.0
  // The first curved point: (0 + (0 + (-0.0004) * 1), 1000 + (1 - (-0.0004) * 0)).
  EXPECT_EQ(dat.substr(offset_x(1001), 10), tagged_double(-0.0004));
  EXPECT_EQ(dat.substr(offset_y(1001), 10),
            bytes_of({5, 0, 0, 0, 0, 0, 0, 0x48, 0x8f, 0x40}));  // 1001.0
  // The rest from the formulas, evaluated independently, bit for bit.
  const auto expected = expected_plan(17000, {{1000, 500, -0.0004}, {3000, 200, 0.001}});
  for (size_t k : {1002u, 1250u, 1500u, 1501u, 3000u, 3001u, 3200u, 3201u, 10000u, 16998u}) {
    EXPECT_EQ(dat.substr(offset_x(k), 10), tagged_double(expected[k].first))
        << "first coordinate of " << k;
    EXPECT_EQ(dat.substr(offset_y(k), 10), tagged_double(expected[k].second))
        << "second coordinate of " << k;
  }
  // Points E - 1 and E are empty: 00 00 each, at the end of both halves.
  EXPECT_EQ(dat.substr(half_size - 4, 4), bytes_of({0, 0, 0, 0}));
  EXPECT_EQ(dat.substr(2 * half_size - 4, 4), bytes_of({0, 0, 0, 0}));
}

TEST_F(LineE2e, TheCellsHoldGradientsMountainAndBoards) {
  ASSERT_EQ(run.after["Linea_T1.dat"].size(), 15u * 341);
  // kind, values 1 to 4, signal time, approach code, mountain type, speed code 40,
  // gradient + 100, adhesion 100.
  struct ExpectedCell {
    size_t cell;
    std::string bytes;
  };
  const ExpectedCell expected_cells[] = {
      // Sign board at 1050: record 80.
      {22, bytes_of({14, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 100, 100})},
      // Speed board at 1300: 2323, 2424, 2626, 0.
      {27, bytes_of({6, 0x13, 0x09, 0x78, 0x09, 0x42, 0x0a, 0, 0, 0, 0, 0, 40, 100, 100})},
      {39, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 100, 100})},
      {40, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 105, 100})},
      // Sign board at 2600: record 79.
      {53, bytes_of({14, 79, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 105, 100})},
      // The mountain stretch 4000 to 5000, type 12: type 2 in cells 80 to 99,
      // a marker every fourth cell; the speed board at 4100 takes the marker
      // cell 83: 2002, 2003, 2020, 21.
      {79, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 105, 100})},
      {80, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 40, 105, 100})},
      {83, bytes_of({6, 0xd2, 0x07, 0xd3, 0x07, 0xe4, 0x07, 21, 0, 0, 0, 2, 40, 105, 100})},
      {87, bytes_of({11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 40, 105, 100})},
      {99, bytes_of({11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 40, 105, 100})},
      {100, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 105, 100})},
      {119, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 105, 100})},
      {120, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 97, 100})},
      {337, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 97, 100})},
      {338, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {340, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
  };
  for (const auto& c : expected_cells) EXPECT_EQ(cell(c.cell), c.bytes) << "cell " << c.cell;
}

TEST_F(LineE2e, TheStationTableHoldsTheLineSettingsAndBoardTexts) {
  const auto r = station_records(run.after["Linea_T1.sim"]);
  ASSERT_EQ(r.size(), 87u);
  const std::string empty(34, '\0');
  EXPECT_EQ(r[0], empty);
  EXPECT_EQ(r[78], empty);
  const std::string text_79 = "(BIVIO, S.LUCIA)(KM 9 + 400 )";
  const std::string text_80 = "(DEVIATOIO       )(MILANO - BOLZANO)";
  EXPECT_EQ(r[79], std::string(14, '\0') + bytes_of({static_cast<int>(text_79.size()), 0}) +
                       text_79 + std::string(18, '\0'))
      << "a quoted text keeps its comma";
  EXPECT_EQ(r[80], std::string(14, '\0') + bytes_of({static_cast<int>(text_80.size()), 0}) +
                       text_80 + std::string(18, '\0'));
  // Chainage "uno" first, its falling chainage 12000 shifted to 12100.
  EXPECT_EQ(r[81], bytes_of({0, 0, 0, 0, 0, 0x44, 0x2f, 0, 0, 1, 0, 0, 0}) + std::string(21, '\0'));
  EXPECT_EQ(r[82], empty);
  EXPECT_EQ(r[83], empty);
  // Braked mass 120, length 10000, 6 cars.
  EXPECT_EQ(r[84],
            bytes_of({0, 120, 0, 0, 0, 0x10, 0x27, 0, 0, 6, 0, 0, 0}) + std::string(21, '\0'));
  // Backgrounds "uno" 2, "tre" 3, "due" 1; the route name; the fixed mark.
  EXPECT_EQ(r[85].substr(0, 25), bytes_of({0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 5, 0}) +
                                     "Linea" + bytes_of({0x54, 0x53, 0, 0}));
  // Repetition from 1000 to 9000 with 4 codes; the train name; the clock.
  EXPECT_EQ(r[86], bytes_of({0, 0xe8, 3, 0, 0, 0x28, 0x23, 0, 0, 4, 0, 0, 0, 0, 2, 0}) + "T1" +
                       bytes_of({0, 0, 0, 0, 10, 0, 52, 0, 45, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// A sign board whose quoted text runs over two lines: the line end belongs to
// the text, and the next board is read from the line after the closing quote.
TEST(LineE2eQuotedText, ASignBoardTextOverTwoLines) {
  TestPackage p;
  p.files = {{"Linea_linea.txt",
              "[generale]\r\nlunghezza percorso, 1000\r\n[indicazioni]\r\n"
              "cartello_indicatore,  300,  \"(BIVIO, S.LUCIA)\r\n(KM 9 + 400 )\" dropped\r\n"
              "cartello_indicatore,  600,  (FINE)\r\n[fine]\r\n"},
             {"Linea_T1-.txt", train_description}};
  const PackageRun run = run_package(p);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& sim = run.after.at("Linea_T1.sim");
  // Records 0 to 78 are cleared, 34 bytes each. Record 79 holds the second
  // board's text (6 bytes), record 80 the first board's: 31 bytes, CR LF
  // included; the name's length, then the name, stand between 14 and 18
  // zero bytes.
  const std::string expected = std::string(14, '\0') + bytes_of({6, 0}) + "(FINE)" +
                               std::string(18, '\0') + std::string(14, '\0') + bytes_of({31, 0}) +
                               "(BIVIO, S.LUCIA)" + bytes_of({0x0d, 0x0a}) + "(KM 9 + 400 )" +
                               std::string(18, '\0');
  ASSERT_GE(sim.size(), 79 * 34 + expected.size());
  EXPECT_EQ(sim.substr(0, 79 * 34), std::string(79 * 34, '\0'));
  EXPECT_EQ(sim.substr(79 * 34, expected.size()), expected);
  // 8,000 m of cells: N = 160. The boards at 300 and 600 m lie in cells 7 and
  // 13: kind 14, the record, speed code 40, gradient 0 + 100, adhesion 100.
  const std::string& dat = run.after.at("Linea_T1.dat");
  ASSERT_EQ(dat.size(), 15u * 161);
  EXPECT_EQ(dat.substr(15 * 7, 15), bytes_of({14, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 100, 100}));
  EXPECT_EQ(dat.substr(15 * 13, 15),
            bytes_of({14, 79, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 100, 100}));
}

}  // namespace
