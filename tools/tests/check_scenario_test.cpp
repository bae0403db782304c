// scenario check reads on past every fault: all the faults of both
// descriptions in one run, in file order, each at the keyword line it
// belongs to, with the numbers needed to mend it; and its options.
#include "tools/check/check_scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "tests/support/files.h"
#include "tools/description/scenario_folder.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/guide_blocks.h"
#include "tools/tests/tool_run.h"

namespace {

using tool_test::guide_file;

void write_guide_scenario(const TempFolder& folder, const std::string& line,
                          const std::string& train) {
  write_plain_file(folder / "Borgo_Lago_linea.txt", line);
  write_plain_file(folder / "Borgo_Lago_R10-.txt", train);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

nlohmann::json check_json(const TempFolder& folder, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"check", "--json"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(folder.path());
  return nlohmann::json::parse(tool_test::run_scenario(args).out);
}

TEST(CheckScenario, TheGuidesSmallScenarioIsCleanUnderStrict) {
  TempFolder folder;
  write_guide_scenario(folder, guide_file("Borgo_Lago_linea.txt"),
                       guide_file("Borgo_Lago_R10-.txt"));
  auto outcome = tool_test::run_scenario({"check", "--strict", folder.path()});
  EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(outcome.out,
            "Borgo_Lago / R10: no errors; checked a line of 12,000 m with 3 stations, 4 signals, "
            "1 slowdown, 3 speed boards and 1 sign board\n");
}

// Five mistakes at once in the guide's scenario, three in the line
// description and two in the train description, as the guide tells them:
// the curve short of its length, the gradient beyond the cells, the sign
// board on the speed board's cell, the station too close to the first, the
// signal short of its time.
void write_five_mistakes(const std::string& folder) {
  std::string line = guide_file("Borgo_Lago_linea.txt");
  line = replaced(line, "curvas3,    2000,   800", "curvas3,    2000");
  line = replaced(line, "pendenza,   7000,   -6", "pendenza,   70000,   -6");
  line = replaced(line, "cartello_indicatore,   4000,", "cartello_indicatore,   6000,");
  std::string train = guide_file("Borgo_Lago_R10-.txt");
  train = replaced(train, "stazione,   5500,", "stazione,    500,");
  train = replaced(train, "segnale,   6200,   2,   2, 1, 0,   0,   1,   2, 1, 0,   0",
                   "segnale,   6200,   2,   2, 1, 0,   0,   1,   2, 1, 0");
  write_plain_file(folder + "/Borgo_Lago_linea.txt", line);
  write_plain_file(folder + "/Borgo_Lago_R10-.txt", train);
}

// One run shows all five.
TEST(CheckScenario, EveryFaultOfBothDescriptionsInOneRunInFileOrder) {
  TempFolder folder;
  write_five_mistakes(folder.path());
  auto report = check_json(folder);
  using Fault = std::tuple<std::string, int, int, int>;  // file, line, column, number
  std::vector<Fault> faults;
  for (const auto& d : report["diagnostics"]) {
    if (d["severity"] != "error") continue;
    std::string file = d["file"];
    faults.emplace_back(file.substr(file.rfind('/') + 1), d["line"], d["column"], d["number"]);
  }
  const std::vector<Fault> expected = {
      {"Borgo_Lago_linea.txt", 8, 17, 25},   // the curve short of its length
      {"Borgo_Lago_linea.txt", 13, 13, 15},  // the gradient beyond the cells
      {"Borgo_Lago_linea.txt", 21, 24, 6},   // the sign board on the speed board's cell
      {"Borgo_Lago_R10-.txt", 14, 14, 22},   // the station too close to the first
      {"Borgo_Lago_R10-.txt", 21, 53, 25},   // the signal short of its time
  };
  EXPECT_EQ(faults, expected) << report.dump(1);
  EXPECT_EQ(report["errors"], 5);
}

// The guide shows that run's output in full: it must be what check prints.
TEST(CheckScenario, TheGuidesRunWithFiveMistakesIsWhatCheckPrints) {
  std::ifstream in(GUIDE_DOC_PATH);
  std::string line;
  std::string shown;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line == "    $ scenario check Borgo_Lago") {
      inside = true;
    } else if (inside && line.starts_with("    ")) {
      shown += line.substr(4) + "\n";
    } else if (inside) {
      break;
    }
  }
  ASSERT_FALSE(shown.empty()) << "no run of check on Borgo_Lago in the guide";

  TempFolder parent;
  const std::string folder = parent / "Borgo_Lago";
  std::filesystem::create_directory(folder);
  write_five_mistakes(folder);
  auto outcome = tool_test::run_scenario({"check", "Borgo_Lago"}, parent.path());
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, shown);
}

struct Mistake {
  std::string what;
  std::string line;   // the line description
  std::string train;  // the train description
  bool in_train;
  int number;
  int line_no;
  int column;
  std::string says;  // the message, or a part of it
};

using tool_test::base_line;
using tool_test::base_train;
const std::string station_a = "stazione,  1000,  12,  400,  0,0,0, 0,0,0, 0,0,0,0, 8,0,0, A\r\n";

// One row per message that tells a fault at its cause.
std::vector<Mistake> mistakes() {
  const std::string L = base_line, T = base_train;
  return {
      {"a value missing: the next line's keyword read as it",
       L + "curvas4, 100\r\ncurvad5, 200, 300\r\n[fine]\r\n", T, false, 25, 4, 13,
       "`curvas4` on line 4 needs 2 values: a position and a length in metres; the line ends "
       "after 1 value, so the next field, `curvad5` on line 5, was read as its length"},
      {"a line of semicolons, as a spreadsheet writes it",
       L + "curvas4; 100; 200\r\ncurvad5, 300, 300\r\n[fine]\r\n", T, false, 25, 4, 18,
       "`curvas4; 100; 200` on line 4 needs 2 values: a position and a length in metres; the "
       "line gives none, so the next field, `curvad5` on line 5, was read as its position; the "
       "fields of line 4 are parted by semicolons, and the descriptions part them by commas: "
       "write each \";\" as \",\""},
      {"a line of tabs, as a spreadsheet writes it",
       L + "pendenza\t100\t5\r\ncurvad5, 300, 300\r\n[fine]\r\n", T, false, 25, 4, 15,
       "; the fields of line 4 are parted by tabs, and the descriptions part them by commas: "
       "write a comma between fields"},
      {"numbers in double quotes, as a spreadsheet quotes every field",
       L + "curvas4,\"100\",\"200\"\r\n[fine]\r\n", T, false, 25, 4, 9,
       "the position of `curvas4` is `\"100\"`, not a number: it must be whole metres; write the "
       "number without its double quotes"},
      {"a number written with its unit", L, T + "velocita, 0, 90km/h\r\n[fine]\r\n", true, 25, 4,
       14, "is `90km/h`, not a number: it must be "},
      {"a number written with its unit: the mend", L, T + "velocita, 0, 90km/h\r\n[fine]\r\n", true,
       25, 4, 14, "; write the number alone, without \"km/h\""},
      {"a value missing at the end of the file", L + "pendenza, 100", T, false, 25, 4, 14,
       "`pendenza` on line 4 needs 2 values: a position in metres and a gradient per mille; "
       "the line ends after 1 value, and the description ends before its gradient"},
      {"the comma after a keyword left out: its first value in the keyword field",
       L + "pendenza   1000,  5\r\n[fine]\r\n", T, false, 25, 4, 20,
       "; the comma after the keyword is missing: `pendenza   1000` is one field, the keyword "
       "field, so `1000` is part of it and not read as values: write `pendenza, 1000`"},
      {"the comma after a keyword left out: all its values in the keyword field", L,
       T + "orologio  7 10 0\r\n[fine]\r\n", true, 25, 4, 17,
       "so `7 10 0` is part of it and not read as values: write `orologio, 7 10 0`"},
      {"the comma after a station's keyword left out: every value a place early", L,
       T + "stazione  1000,  12,  400,  0,0,0, 0,0,0, 0,0,0,0, 8,0,0, A\r\n[fine]\r\n", true, 8, 4,
       18,
       "the station's position 12 m is not a multiple of 50 m: write 0 m or 50 m; the comma "
       "after the keyword is missing: `stazione  1000` is one field, the keyword field, so "
       "`1000` is part of it and not read as values: write `stazione, 1000`"},
      {"a keyword's own digit after a blank is no value left in the keyword field",
       "[generale]\r\nlunghezza percorso, 12000\r\nripetizione segnali 4, 1025, "
       "11000\r\n[fine]\r\n",
       T, false, 3, 3, 24, "is not a multiple of 50 m: write 1000 m or 1050 m"},
      {"a note without its hyphen, read as the keyword it names", L,
       T + "nota: velocita ridotta per lavori in galleria\r\n[fine]\r\n", true, 25, 4, 46,
       "; is line 4 a note? It holds the keyword's words among others, so it is read as a "
       "keyword line: start a note with a hyphen, \"- \", and keep commas out of it"},
      {"a value that is not a number", L + "pendenza, 1000, cinque\r\n[fine]\r\n", T, false, 25, 4,
       17, "the gradient of `pendenza` is `cinque`, not a number: it must be "},
      {"an empty value", L + "montagna, 1000, , 2\r\n[fine]\r\n", T, false, 25, 4, 17,
       "the end of `montagna` is empty: it must be whole metres"},
      {"a time written with colons", L, T + "orologio, 8:15:0\r\n[fine]\r\n", true, 25, 4, 11,
       "the hours of `orologio` is `8:15:0`, not a number"},
      {"a station one value short: its name read as a number", L,
       T + "stazione, 1000, 12, 400, 0,0,0, 0,0,0, 0,0,0, 8,0,0, BORGO\r\n[fine]\r\n", true, 25, 4,
       54, "`stazione` needs 17 values: a position in metres, a kind, "},
      {"a third comment line read as a keyword line",
       L + "- one\r\n- two\r\n- pendenza in salita\r\npendenza, 100, 5\r\n[fine]\r\n", T, false, 25,
       6, 21,
       "this comment is read as a `pendenza` line, because only two comment lines in a row are "
       "skipped here"},
      {"a third comment line read as a curve line",
       L + "- one\r\n- two\r\n- curva a destra, 100, 100\r\n[fine]\r\n", T, false, 103, 6, 1,
       "this comment is read as a `curva` line, because only two comment lines in a row are "
       "skipped here; the curve names no curvature class"},
      {"a speed with no code", L,
       "[generale]\r\nvelocita, 0, 1300\r\naderenza, 0, 100\r\n[fine]\r\n", true, 25, 2, 1,
       "a speed is stored as its fifth, which must lie in 0 to 255"},
      {
          "a station zone too close",
          L,
          T + station_a +
              "stazione,  1500,  12,  400,  0,0,0, 0,0,0, 0,0,0,0, 8,0,0, B\r\n[fine]\r\n",
          true,
          22,
          5,
          12,
          "the zone of the station at 1500 m begins at 1300 m, less than 350 m after the end of "
          "the "
          "previous station's zone at 1200 m (",
      },
      {"the lowest position that would pass", L,
       T + station_a + "stazione,  1500,  12,  400,  0,0,0, 0,0,0, 0,0,0,0, 8,0,0, B\r\n[fine]\r\n",
       true, 22, 5, 12,
       "Valle_R1-.txt:4): the zone must begin at 1550 m or later, so the lowest position that "
       "would pass is 1750 m"},
      {"a signal on a taken cell", L,
       T + "segnale, 2050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\nsegnale, 2050, 2, 4, 1, 1, 0, 2, 2, 1, "
           "1, "
           "0\r\n[fine]\r\n",
       true, 16, 5, 10, "which already holds a signal put there by "},
      {"the free cells nearest to a signal on a taken cell", L,
       T + "segnale, 2050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\nsegnale, 2050, 2, 4, 1, 1, 0, 2, 2, 1, "
           "1, 0\r\n[fine]\r\n",
       true, 16, 5, 10,
       "; the nearest cells still free are 41 (at 2000 m) and 43 (at 2100 m): move the signal to "
       "one of them, or move what holds cell 42"},
      // Cell 1 holds the compile's mark: no cell before cell 2 is offered.
      {"the one free cell nearest to a signal on a taken cell", L,
       T + "segnale, 50, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\nsegnale, 50, 2, 4, 1, 1, 0, 2, 2, 1, 1, "
           "0\r\n[fine]\r\n",
       true, 16, 5, 10,
       "; the nearest cell still free is 3 (at 100 m): move the signal there, or move what holds "
       "cell 2"},
      {"a slowdown's end on a taken cell", L,
       T + "segnale, 5500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\nrallentamento, 5000, 60, 500, 0, 0, "
           "0\r\n[fine]\r\n",
       true, 19, 5, 16,
       "the end of the slowdown that starts at 5000 m, at 5500 m, falls on track cell 111, which "
       "already holds a signal put there by "},
      {"the lengths that would put a slowdown's end on a free cell", L,
       T + "segnale, 5500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\nrallentamento, 5000, 60, 500, 0, 0, "
           "0\r\n[fine]\r\n",
       true, 19, 5, 16,
       "; the nearest cells still free are 110 (a length of 450 m) and 112 (a length of 550 m): "
       "give the slowdown one of those lengths, or move what holds cell 111"},
      {"the positions that would put a slowdown's warning point on a free cell", L,
       T + "segnale, 3800, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\nrallentamento, 5000, 60, 500, 0, 0, "
           "0\r\n[fine]\r\n",
       true, 17, 5, 16,
       "Valle_R1-.txt:4; the nearest cells still free are 76 (with the slowdown at 4950 m) and 78 "
       "(with the slowdown at 5050 m): move the slowdown to one of those positions, or move what "
       "holds cell 77"},
      {"a slowdown's pre-warning cell taken", L,
       T + "segnale, 3700, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\nrallentamento, 5000, 60, 500, 0, 1, "
           "0\r\n[fine]\r\n",
       true, 20, 5, 16,
       "pre-warning cell 2 in front of the warning point of the slowdown at 5000 m falls on track "
       "cell 75, which already holds a signal put there by "},
      {"a sign board on a speed board's cell",
       L + "indicatori_vmax, 1300, 95, 100, 110, 0, 95, 100, 110, 0\r\ncartello_indicatore, 1300, "
           "(X)\r\n[fine]\r\n",
       T, false, 6, 5, 22, "Valle_linea.txt:4"},
      {"a station off the 50 m steps", L,
       T + "stazione, 125, 12, 400, 0,0,0, 0,0,0, 0,0,0,0, 8,0,0, S\r\n[fine]\r\n", true, 8, 4, 11,
       "the station's position 125 m is not a multiple of 50 m: write 100 m or 150 m"},
      {"a zone length off the 100 m steps", L,
       T + "stazione, 1000, 12, 350, 0,0,0, 0,0,0, 0,0,0,0, 8,0,0, S\r\n[fine]\r\n", true, 9, 4, 21,
       "the zone length of the station at 1000 m, 350 m, is not a multiple of 100 m: write 300 m "
       "or 400 m"},
      {"a signal repetition off the 50 m steps",
       "[generale]\r\nlunghezza percorso, 5000\r\nripetizione segnali 4 codici, 50, 1025\r\n", T,
       false, 4, 3, 35,
       "the end of the signal repetition, 1025 m, is not a multiple of 50 m: write 1000 m or 1050 "
       "m"},
      {"a position beyond the cells", L + "pendenza, 11901, 0\r\n[fine]\r\n", T, false, 15, 4, 11,
       "the last position accepted is 11900 m"},
      {"a chainage off the 50 m steps",
       "[generale]\r\nlunghezza percorso, 5000\r\nprogressiva chilometrica uno, 0, 1020, "
       "0\r\n[curve]\r\n",
       T, false, 2, 3, 34, "not a multiple of 50"},
  };
}

TEST(CheckScenario, EachFaultAtTheLineItBelongsToWithWhatMendsIt) {
  for (const auto& mistake : mistakes()) {
    SCOPED_TRACE(mistake.what);
    TempFolder folder;
    tool_test::write_scenario(folder.path(), mistake.line, mistake.train);
    auto report = check_json(folder);
    ASSERT_GE(report["errors"].get<int>(), 1) << report.dump(1);
    const auto& fault = report["diagnostics"][0];
    std::string file = fault["file"];
    std::string expected = mistake.in_train ? "Valle_R1-.txt" : "Valle_linea.txt";
    EXPECT_EQ(file.substr(file.size() - expected.size()), expected);
    EXPECT_EQ(fault["number"], mistake.number);
    EXPECT_EQ(fault.value("line", 0), mistake.line_no);
    EXPECT_EQ(fault.value("column", 0), mistake.column);
    EXPECT_NE(fault["message"].get<std::string>().find(mistake.says), std::string::npos)
        << fault["message"];
  }
}

// A description that ends before anything can be read from it: an empty
// train description (a file saved before anything was written in it), a
// read failure with nothing to owe a value, and a line description that ends
// at its "[generale]", which the reader never takes, as the file's last field.
TEST(CheckScenario, ADescriptionThatEndsBeforeItsFirstLineIsToldWhatItLacks) {
  struct Case {
    std::string line;
    std::string train;
    int number;
    std::string message;
  };
  const Case cases[] = {
      {base_line + "[fine]\r\n", "", 25,
       "the train description is empty: start it with \"[generale]\" and its \"velocita\" "
       "and \"aderenza\" lines"},
      {"- Valle\r\n[generale]\r\n", base_train + "[fine]\r\n", 102,
       "the line description ends right after its \"[generale]\", which the reader takes as "
       "no \"[generale]\" at all: write the general section's lines after it, as "
       "\"lunghezza percorso, 12000\", and end the file with \"[fine]\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempFolder folder;
    write_plain_file(folder.path() + "/Valle_linea.txt", c.line);
    write_plain_file(folder.path() + "/Valle_R1-.txt", c.train);
    auto report = check_json(folder);
    ASSERT_EQ(report["errors"], 1) << report.dump(1);
    EXPECT_EQ(report["diagnostics"][0]["number"], c.number);
    EXPECT_EQ(report["diagnostics"][0]["message"], c.message);
  }
}

TEST(CheckScenario, ReadsOnPastAFaultAsIfItsLineWereNotThere) {
  // A gradient beyond the cells no longer stops the train description at its
  // first signal, and the train's own fault after it shows.
  TempFolder folder;
  tool_test::write_scenario(
      folder.path(), base_line + "pendenza, 11901, 0\r\n[fine]\r\n",
      base_train + "segnale, 700, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n" + station_a +
          "stazione,  1025,  12,  400,  0,0,0, 0,0,0, 0,0,0,0, 8,0,0, B\r\n[fine]\r\n");
  auto report = check_json(folder);
  std::vector<int> numbers;
  for (const auto& d : report["diagnostics"]) {
    if (d["severity"] == "error") numbers.push_back(d.value("number", 0));
    EXPECT_NE(d["kind"], "train-stopped");
  }
  EXPECT_EQ(numbers, (std::vector<int>{15, 8})) << report.dump(1);
}

// What check read on with is what the viewer draws: the compile of the
// descriptions with the lines at fault blank, those lines named, and the
// descriptions as read; a clean scenario leaves nothing out.
TEST(CheckScenario, ReadsOnWithTheLinesAtFaultLeftOutAndNamesThem) {
  TempFolder folder;
  // Line 4 of the line description and line 6 of the train's are at fault.
  tool_test::write_scenario(folder.path(), base_line + "pendenza, 1000, x\r\n[fine]\r\n",
                            base_train + station_a +
                                "segnale, 700, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n" +
                                "segnale, 710, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n[fine]\r\n");
  const ScenarioFolder scenario = locate_scenario(folder.path(), "", "");
  const CheckReport report = check_and_recover(scenario);
  ASSERT_NE(report.run, nullptr);
  ASSERT_EQ(report.left_out.size(), 2u);
  EXPECT_EQ(report.left_out[0].file, scenario.shown_path(scenario.line_name));
  EXPECT_EQ(report.left_out[0].line, 4);
  EXPECT_EQ(report.left_out[1].file, scenario.shown_path(scenario.train_name));
  EXPECT_EQ(report.left_out[1].line, 6);
  EXPECT_EQ(report.recovered_line_text, base_line + "\r\n[fine]\r\n");
  EXPECT_EQ(
      report.recovered_train_text,
      base_train + station_a + "segnale, 700, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n\r\n[fine]\r\n");
  // The signal kept, the station after the fault read.
  int signals = 0;
  for (const tratto& c : report.run->form->tratti) signals += c.tipo == segnale;
  EXPECT_EQ(signals, 1);

  TempFolder clean;
  tool_test::write_scenario(clean.path(), base_line + "[fine]\r\n",
                            base_train + station_a + "[fine]\r\n");
  const CheckReport none = check_and_recover(locate_scenario(clean.path(), "", ""));
  ASSERT_NE(none.run, nullptr);
  EXPECT_TRUE(none.left_out.empty());
  EXPECT_EQ(none.recovered, nullptr);
}

// A line left out to read on takes nothing of its neighbours with it: its
// quoted text that runs on to the next line goes with it (so the rest of that
// text is not taken for a keyword) and it keeps its warnings; left out
// between a lone CR and an LF, as an editor may leave mixed line ends, it
// keeps the lines after it where they are, so the next fault is found at its
// own line.
TEST(CheckScenario, ALineLeftOutToReadOnLeavesTheOtherLinesAsTheyAre) {
  using Found = std::vector<std::tuple<std::string, int>>;  // kind, line
  struct Case {
    std::string what;
    std::string body;
    Found found;
  };
  const Case cases[] = {
      {"a quoted text running on",
       "indicatori_vmax, 1300, 95, 100, 110, 0, 95, 100, 110, 0\r\n"
       "cartello_indicatore, 1300, \"(A\r\nB)\"\r\n",
       {{"error-6", 5}, {"quote-spans-lines", 5}}},
      {"between a lone CR and an LF",
       "curvad3, 1000, 100\rcurvad3, 2000, x\ncurvad3, 3000, y\r\n",
       {{"error-25", 5}, {"error-25", 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    tool_test::write_scenario(folder.path(), base_line + c.body + "[fine]\r\n",
                              base_train + "[fine]\r\n");
    auto report = check_json(folder);
    Found found;
    for (const auto& d : report["diagnostics"]) found.emplace_back(d["kind"], d["line"]);
    EXPECT_EQ(found, c.found) << report.dump(1);
  }
}

// The track cell checks record one number, the last: every slowdown without
// its abatement cells is reported all the same.
TEST(CheckScenario, ReportsEveryFaultOfTheTrackCellChecks) {
  auto boards = [](int from) {
    std::string text;
    for (int p = from; p > from - 150; p -= 50) {
      text += "indicatori_vmax, " + std::to_string(p) + ", 95, 100, 110, 0, 95, 100, 110, 0\r\n";
    }
    return text;
  };
  TempFolder folder;
  tool_test::write_scenario(
      folder.path(),
      "[generale]\r\nlunghezza percorso, 9000\r\n[cartelli]\r\n" + boards(4750) + boards(7750) +
          "[fine]\r\n",
      base_train +
          "rallentamento, 5000, 120, 500, 0, 0, 0\r\nrallentamento, 8000, 120, 500, 0, 0, "
          "0\r\n[fine]\r\n");
  auto report = check_json(folder);
  std::vector<std::pair<int, int>> faults;  // number, line
  // The boards 50 m apart are warned about as no railway's spacing: the
  // errors are what this is about.
  for (const auto& d : report["diagnostics"]) {
    if (d["severity"] == "error") faults.emplace_back(d.value("number", 0), d["line"]);
  }
  EXPECT_EQ(faults, (std::vector<std::pair<int, int>>{{12, 4}, {12, 5}})) << report.dump(1);
}

TEST(CheckScenario, StatesTheCapWhenItIsReached) {
  std::string line = base_line;
  for (int i = 0; i < 120; ++i) line += "pendenza, abc, 0\r\n";
  TempFolder folder;
  tool_test::write_scenario(folder.path(), line + "[fine]\r\n", base_train);
  auto report = check_json(folder);
  EXPECT_EQ(report["errors"], 100);
  bool stated = false;
  for (const auto& d : report["diagnostics"]) stated = stated || d["kind"] == "error-cap";
  EXPECT_TRUE(stated) << "the report says that the check stopped at 100 errors";
}

// A quoted word where a number belongs is no quoted number, even on a line
// whose other numbers are quoted: it gets no word about quotes.
TEST(CheckScenario, OnlyANumberInQuotesIsToldToLoseThem) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(), base_line + "curvas4,\"lungo\",\"200\"\r\n[fine]\r\n",
                            base_train + "[fine]\r\n");
  auto report = check_json(folder);
  ASSERT_EQ(report["errors"], 1) << report.dump(1);
  const std::string message = report["diagnostics"][0]["message"];
  EXPECT_NE(message.find("the position of `curvas4` is `\"lungo\"`, not a number"),
            std::string::npos)
      << message;
  EXPECT_EQ(message.find("double quotes"), std::string::npos) << message;
}

TEST(CheckScenario, StrictFailsOnWarningsAndAllowSilencesAKind) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(), base_line + "pendenze, 1000, 5\r\n[fine]\r\n",
                            base_train + "[fine]\r\n");
  EXPECT_EQ(tool_test::run_scenario({"check", folder.path()}).status, 0);
  EXPECT_EQ(tool_test::run_scenario({"check", "--strict", folder.path()}).status, 1);
  auto allowed = tool_test::run_scenario({"check", "--strict", "--allow", "unknown-keyword",
                                          "--allow", "curve-overlap", folder.path()});
  EXPECT_EQ(allowed.status, 0) << allowed.out;
  EXPECT_EQ(allowed.out.find("unknown-keyword"), std::string::npos) << allowed.out;
  auto report = check_json(folder, {"--strict"});
  EXPECT_FALSE(report["passed"].get<bool>());
  EXPECT_EQ(report["checked"]["length_m"], 5000);
  auto unknown = tool_test::run_scenario({"check", "--allow", "no-such-kind", folder.path()});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown-keyword"), std::string::npos)
      << "the usage error lists the kinds: " << unknown.err;
}

}  // namespace
