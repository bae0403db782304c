// End-to-end runs of packages whose slowdowns lie near signals: the compiled
// track cells carry the abatement points that the checks add.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "tests/package_run.h"
#include "tests/support/bytes.h"

namespace {

// A line of 10,000 m: cells 0 to 340, gradient 0 throughout.
const std::string line_description =
    "[generale]\r\n"
    "lunghezza percorso, 10000\r\n"
    "[pendenze]\r\n"
    "pendenza, 0, 0\r\n"
    "[fine]\r\n";

std::string train_description_with(const std::string& lines) {
  return "[generale]\r\n"
         "numero vetture, 6\r\n"
         "percentuale massa frenata, 120\r\n"
         "orologio, 10, 52, 45\r\n"
         "[aderenze]\r\n"
         "aderenza, 0, 100\r\n"
         "[vel_limite]\r\n"
         "velocita, 0, 200\r\n" +
         lines + "[fine]\r\n";
}

TestPackage package_with(const std::string& train_lines) {
  TestPackage p;
  p.route = "Linea";
  p.train = "T1";
  p.files = {{"Linea_linea.txt", line_description},
             {"Linea_T1-.txt", train_description_with(train_lines)}};
  return p;
}

// 15 bytes a cell. A plain cell of this line carries speed code 40 (200 km/h),
// gradient 0 (100) and adhesion 100; the last three cells are not filled.
const std::string plain_cell = bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x28, 0x64, 0x64});
const std::string abatement_180 =
    bytes_of({12, 0xb4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x28, 0x64, 0x64});
// Signal 2, 4, 1, 1, 0, 2, 2, 1, 1, 0: values 42, 11, 11, 8.
const std::string signal_42 = bytes_of({1, 42, 0, 11, 0, 11, 0, 8, 0, 0, 0, 0, 0x28, 0x64, 0x64});

std::string with_code(std::string cell, int code) {
  cell[10] = static_cast<char>(code);
  return cell;
}

// The whole cell file as worked out: plain cells, the given cells replaced.
std::string cell_file(int32_t last, const std::map<int, std::string>& cells) {
  std::string file;
  for (int32_t c = 0; c <= last; ++c) {
    auto found = cells.find(c);
    if (found != cells.end()) {
      file += found->second;
    } else {
      file += c <= last - 3 ? plain_cell : std::string(15, '\0');
    }
  }
  return file;
}

std::string describe_differences(const std::string& expected, const std::string& actual) {
  if (expected.size() != actual.size()) {
    return "expected " + std::to_string(expected.size()) + " bytes, found " +
           std::to_string(actual.size());
  }
  std::string text;
  for (size_t i = 0; i < expected.size(); i += 15) {
    if (expected.compare(i, 15, actual, i, 15) == 0) continue;
    text.append("\ncell ").append(std::to_string(i / 15)).append(":");
    for (size_t b = 0; b < 15; ++b) {
      text.append(" ").append(std::to_string(static_cast<uint8_t>(expected[i + b])));
      text.append("/").append(std::to_string(static_cast<uint8_t>(actual[i + b])));
    }
  }
  return text.empty() ? text : "expected/found bytes:" + text;
}

TEST(ChecksE2e, SlowdownsBelowAndAbove110NearSignalsGetTheirAbatements) {
  // A slow slowdown from cell 101 to 121 with its warning in 77 and
  // pre-warning cells 76 to 73; a fast one from 161 to 171, warned in 137.
  // Signals in 71 (before the first warning), 126 (after the first end, and
  // before the second warning), 131 (before the second warning) and 179
  // (after the second end).
  PackageRun run =
      run_package(package_with("[segnali]\r\n"
                               "segnale, 3500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
                               "segnale, 6250, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
                               "segnale, 6500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
                               "segnale, 8900, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
                               "[rallentamenti]\r\n"
                               "rallentamento, 5000, 60, 1000, 1, 1, 0\r\n"
                               "rallentamento, 8000, 120, 500, 2, 0, 0\r\n"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "Attendere\n");
  ASSERT_TRUE(run.after.count("Linea_T1.dat")) << "the cell file is written";
  std::string actual = run.after.at("Linea_T1.dat");

  const auto point = [](int kind, int speed, int f_tt, int first_value = -1) {
    int v = first_value >= 0 ? first_value : speed;
    return bytes_of({kind, v & 0xff, v >> 8, 0, 0, f_tt, 0, 0, 0, 0, 0, 0, 0x28, 0x64, 0x64});
  };
  std::map<int, std::string> cells = {
      // First slowdown, 60 km/h: warning, pre-warnings 1 to 4, start, end.
      {77, point(4, 60, 0)},
      {76, point(5, 0, 0, 1)},
      {75, point(5, 0, 0, 2)},
      {74, point(5, 0, 0, 3)},
      {73, point(5, 0, 0, 4)},
      {101, point(3, 60, 1)},
      {121, point(2, 60, 1)},
      // Second slowdown, 120 km/h, no pre-warning cells; the end cell also
      // carries the approach code 84 of the signal in 179.
      {137, point(4, 120, 0)},
      {161, point(3, 120, 2)},
      {171, with_code(point(2, 120, 2), 84)},
      // Signals and their approach codes 81 to 84, 2 to 8 cells before them.
      {71, signal_42},
      {69, with_code(plain_cell, 81)},
      {67, with_code(plain_cell, 82)},
      {65, with_code(plain_cell, 83)},
      {63, with_code(plain_cell, 84)},
      {126, signal_42},
      {122, with_code(plain_cell, 82)},
      {120, with_code(plain_cell, 83)},
      {118, with_code(plain_cell, 84)},
      {131, signal_42},
      {129, with_code(plain_cell, 81)},
      {127, with_code(plain_cell, 82)},
      {123, with_code(plain_cell, 84)},
      {179, signal_42},
      {177, with_code(plain_cell, 81)},
      {175, with_code(plain_cell, 82)},
      {173, with_code(plain_cell, 83)},
      // Abatements of 180. In front of the signal in 71, before the first
      // warning point.
      {70, abatement_180},
      // 250, 550 and 900 m before the first start.
      {96, abatement_180},
      {90, abatement_180},
      {83, abatement_180},
      // Every 8 cells inside the slow slowdown.
      {109, abatement_180},
      {117, abatement_180},
      // In front of the first signal after the slow slowdown's end (cell 125,
      // where the signal in 131 also has its code 83).
      {125, with_code(abatement_180, 83)},
      // Before the second warning point: in front of the signal in 131, and
      // the second cell in front of the signal in 126, whose nearer cell
      // already holds an abatement (124 carries that signal's code 81).
      {130, abatement_180},
      {124, with_code(abatement_180, 81)},
      // 250, 550 and 900 m before the second start.
      {156, abatement_180},
      {150, abatement_180},
      {143, abatement_180},
      // In front of the first signal after the fast slowdown's end.
      {178, abatement_180},
  };
  std::string expected = cell_file(340, cells);
  // Cell 1 carries the fixed mark 21586 and the route's code, which is not
  // worked out here.
  expected[15 + 1] = 0x52;
  expected[15 + 2] = 0x54;
  ASSERT_EQ(actual.size(), expected.size());
  expected[15 + 3] = actual[15 + 3];
  expected[15 + 4] = actual[15 + 4];
  EXPECT_EQ(describe_differences(expected, actual), "");
}

TEST(ChecksE2e, AbatementBeforeAStartInCell8) {
  // The slowdown starts at 350 m, in cell 8: the abatement 250 to 350 m before
  // it goes to the first free cell of 3, 2 and 1.
  struct Case {
    const char* what;
    const char* signals;
    bool stops;
  } cases[] = {
      {"cells 3 and 2 hold signals: the abatement in cell 1 stops the package",
       "segnale, 100, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
       "segnale, 50, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n",
       true},
      {"cell 3 holds a signal: the abatement goes to cell 2",
       "segnale, 100, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n", false},
  };
  for (const auto& c : cases) {
    PackageRun run = run_package(
        package_with(std::string(c.signals) + "rallentamento, 350, 60, 100, 1, 1, 0\r\n"));
    if (c.stops) {
      EXPECT_EQ(run.status, 1) << c.what;
      EXPECT_EQ(run.err, "Attendere\n Errore n. 1250\n") << c.what;
      for (const char* file : {"Linea_linea.dat", "Linea_T1.sim", "Linea_T1.dat"}) {
        EXPECT_EQ(run.after.count(file), 0u) << c.what << ": " << file << " is not written";
      }
    } else {
      ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
      ASSERT_TRUE(run.after.count("Linea_T1.dat")) << c.what;
      EXPECT_EQ(run.after.at("Linea_T1.dat").substr(2 * 15, 15), abatement_180)
          << c.what << ": cell 2 holds the abatement of 180";
    }
    EXPECT_EQ(run.after.count("Linea_linea.txt") + run.after.count("Linea_T1-.txt"), 0u)
        << c.what << ": both descriptions are read and deleted";
  }
}

}  // namespace
