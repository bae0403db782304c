// scenario check: the fault that stopped the compile, where it stands, and
// the warnings about what the readers pass over.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace {

using tool_test::base_line;
using tool_test::base_train;

// Runs check with --json on the folder, with the extra options placed before the path, and hands
// back the parsed report. A wrong exit status is recorded as a failure but lets the caller go on,
// while output that is not JSON makes parse throw, which ends the test.
nlohmann::json check_json(const TempFolder& folder, int expected_status,
                          const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"check", "--json"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(folder.path());
  auto outcome = tool_test::run_scenario(args);
  // Both streams go into the failure text, since usage faults are told on standard error and not
  // in the report.
  EXPECT_EQ(outcome.status, expected_status) << outcome.out << outcome.err;
  return nlohmann::json::parse(outcome.out);
}

// Joins copies of a line, the '@' in copy i becoming first + i * step: 79 copies from 500 by 500
// run from 500 to 39500. A step of 0 gives identical lines, and zero times gives an empty text.
std::string repeat(const std::string& line, int times, int step, int first) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    std::string r = line;
    // Just the first '@' is replaced. A line without one makes find return npos, on which replace
    // throws std::out_of_range.
    r.replace(r.find('@'), 1, std::to_string(first + i * step));
    text += r;
  }
  return text;
}

// Compares the whole text, so a change in a count, in singular or plural, or in the thousands
// comma of "5,000 m" fails here. The same folder is then checked again with --quiet, which must
// keep status 0 and drop the line.
TEST(Check, CleanScenarioPrintsOneLineOfWhatWasChecked) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(), tool_test::test_line(), tool_test::test_train_text());
  auto outcome = tool_test::run_scenario({"check", folder.path()});
  EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(outcome.out,
            "Valle / R1: no errors; checked a line of 5,000 m with 2 stations, 2 signals, 1 "
            "slowdown, 1 speed board and 1 sign board\n");
  auto quiet = tool_test::run_scenario({"check", "--quiet", folder.path()});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "") << "--quiet keeps a clean check silent";
}

// Joining the two streams lets one comparison demand that both are empty, so a sample edited into
// drawing a warning fails here.
TEST(Check, TheBundledSampleIsCleanUnderStrict) {
  auto outcome = tool_test::run_scenario({"check", "--strict", "--quiet", SAMPLE_PATH});
  EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(outcome.out + outcome.err, "") << "the sample gives neither faults nor warnings";
}

// A pair of descriptions and the first diagnostic that check must give for it. The rows are filled
// in field order: a field added in the middle shifts their values, while one at the end with a
// default, like says, leaves them alone.
struct FaultCase {
  // Not unique among the rows: 11 and 13 stand in several, told apart by says.
  int number;
  std::string line;   // whole line description; empty: none
  std::string train;  // whole train description
  bool in_train;      // the fault is reported in the train description
  int line_no;        // 0: the fault concerns the whole file
  // Counted from 1 to the start of the field's text, past the blank after the comma: in "pendenza,
  // 11901, 0" the name fills 1 to 8, the comma is 9 and the value starts at 11.
  int column;
  // An empty string is found at the start of any message, so rows that leave it out demand nothing
  // of the wording.
  std::string says = "";  // part of the message, where one number has two meanings
};

// One faulty scenario per error number that a description can cause, with
// the line and the field where the reader or the checks stopped.
std::vector<FaultCase> fault_cases() {
  const std::string L = base_line, T = base_train;
  const std::string signal = "segnale, @, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n";
  auto signal_at = [&](int p) { return repeat(signal, 1, 0, p); };
  auto speed_board = [](int p) {
    return "indicatori_vmax, " + std::to_string(p) + ", 95, 100, 110, 0, 95, 100, 110, 0\r\n";
  };
  auto station = [](int p, int type, int zone) {
    return "stazione, " + std::to_string(p) + ", " + std::to_string(type) + ", " +
           std::to_string(zone) + ", 0,0,0, 0,0,0, 0,0,0,0, 8,0,0, S\r\n";
  };
  return {
      {1, "[generale]\r\nlunghezza percorso, 1000001\r\n[curve]\r\n", T, false, 2, 21},
      {2,
       "[generale]\r\nlunghezza percorso, 5000\r\nprogressiva chilometrica uno, 25, 1000, "
       "0\r\n[curve]\r\n",
       T, false, 3, 31},
      {3, "[generale]\r\nlunghezza percorso, 5000\r\nripetizione segnali 4 codici, 25, 1000\r\n", T,
       false, 3, 31},
      {4, "[generale]\r\nlunghezza percorso, 5000\r\nripetizione segnali 4 codici, 50, 1025\r\n", T,
       false, 3, 35},
      {5, "[generale]\r\nlunghezza percorso, 5000\r\nripetizione segnali, 50, 1000\r\n", T, false,
       3, 1},
      {6, L + speed_board(1300) + "cartello_indicatore, 1300, (X)\r\n", T, false, 5, 22},
      {7, L, T + "abbattimento, 1000, 50\r\nabbattimento, 1000, 50\r\n", true, 5, 15},
      {8, L, T + station(125, 12, 400), true, 4, 11},
      {9, L, T + station(1000, 12, 350), true, 4, 21},
      {10, "[generale]\r\nlunghezza percorso, 45000\r\n[curve]\r\n",
       T + repeat("stazione, @, 25, 100, 0,0,0, 0,0,0, 0,0,0,0, 8,0,0, S\r\n", 79, 500, 500), true,
       82, 1},
      // A signal whose two front cells hold speed boards, 16 cells before a
      // slowdown's warning point.
      {11, L + speed_board(2950) + speed_board(2900),
       T + signal_at(3000) + "rallentamento, 5000, 120, 500, 0, 0, 0\r\n", true, 4, 10,
       "both cells in front of it are taken: cell 60 holds a speed board put there by "},
      // The two cells named, with the mend.
      {11, L + speed_board(2950) + speed_board(2900),
       T + signal_at(3000) + "rallentamento, 5000, 120, 500, 0, 0, 0\r\n", true, 4, 10,
       "Valle_linea.txt:4, and cell 59 a speed board put there by "},
      {12, L + speed_board(4750) + speed_board(4700) + speed_board(4650),
       T + "rallentamento, 5000, 120, 500, 0, 0, 0\r\n", true, 4, 16},
      {13, L + speed_board(5350) + speed_board(5400) + speed_board(5450),
       T + "rallentamento, 5000, 60, 1000, 0, 0, 0\r\n", true, 4, 16, "no free cell"},
      // A slowdown whose end is lost: its start takes the end's cell, or a
      // station's stopping point does.
      {13, L, T + "rallentamento, 3050, 60, 0, 0, 0, 0\r\n", true, 4, 16, "has no end after it"},
      {13, L, T + "rallentamento, 3000, 120, 500, 0, 0, 0\r\n" + station(3400, 12, 400), true, 4,
       16, "has no end after it"},
      {15, L + "pendenza, 11901, 0\r\n", T, false, 4, 11},
      {16, L, T + signal_at(2050) + signal_at(2050), true, 5, 10},
      // On a slowdown's pre-warning mark: the message names the slowdown's line.
      {16, L, T + "rallentamento, 4000, 60, 500, 1, 1, 0\r\n" + signal_at(2700), true, 5, 10,
       "Valle_R1-.txt:4; the nearest cells"},
      {17, L, T + signal_at(3800) + "rallentamento, 5000, 60, 500, 0, 0, 0\r\n", true, 5, 16},
      {18, L, T + signal_at(5000) + "rallentamento, 5000, 60, 500, 0, 0, 0\r\n", true, 5, 16},
      {19, L, T + signal_at(5500) + "rallentamento, 5000, 60, 500, 0, 0, 0\r\n", true, 5, 16},
      {20, L, T + signal_at(3700) + "rallentamento, 5000, 60, 500, 0, 1, 0\r\n", true, 5, 16},
      {21, L + speed_board(1300) + speed_board(1300), T, false, 5, 18},
      {22, L, T + station(1000, 12, 400) + station(1400, 12, 400), true, 5, 11},
      {24, L, T + station(50, 12, 100), true, 4, 11},
      {25, L + "pendenza, abc, 0\r\n", T, false, 4, 11},
      // A time in one field, as a printed timetable writes it.
      {25, L, T + "orologio, 6:40:00\r\n", true, 4, 11, "write \"6, 40, 0\""},
      // ... in Italian hours.minutes, the line short of the minutes.
      {25, L, T + "orologio, 5.35\r\n[fine]\r\n", true, 4, 15,
       "`5.35` is a time as a timetable prints it"},
      {25, L, T + "stazione, 500, 12, 400, 0,0,0, 0,0,0, 0,0,0,0, 9:10, 0, A\r\n", true, 4, 48,
       "write \"9, 10\""},
      {26,
       "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\n" +
           repeat("cartello_indicatore, @, (X)\r\n", 81, 100, 100),
       T, false, 84, 22},
      {27, L + repeat("montagna, @, 100, 1\r\n", 81, 0, 0), T, false, 84, 11},
      {102, "lunghezza percorso, 5000\r\n", T, false, 0, 0,
       "the line description holds no \"[generale]\""},
      // A header one slip from it is where the author meant the section to begin.
      {102, "- Valle\r\n[ generale ]\r\nlunghezza percorso, 5000\r\n", T, false, 2, 1,
       "\"[ generale ]\" on line 2 is not it: write \"[generale]\""},
      {102, "[generali]\r\nlunghezza percorso, 5000\r\n", T, false, 1, 1,
       "\"[generali]\" on line 1 is not it"},
      {103, L + "curva, 1000, 100\r\n", T, false, 4, 1},
      {104, "[generale]\r\nsfondo uno, 1\r\n[curve]\r\n", T, false, 3, 1,
       "without a line length (\"lunghezza percorso\")"},
      {1250, L, T + signal_at(0), true, 4, 10},
      {1251, L + "indicatori_vmax, 0, 0, 5, 0, 0, 0, 5, 0, 0\r\n", T, false, 4, 18},
  };
}

// Gives each row a folder of its own, so the files of one cannot mix with those of the next. Just
// the first diagnostic is compared; what follows it in the report is not judged.
TEST(Check, FindsEachFaultAndTheFieldThatCausedIt) {
  for (const auto& test_case : fault_cases()) {
    SCOPED_TRACE("error " + std::to_string(test_case.number));
    TempFolder folder;
    tool_test::write_scenario(folder.path(), test_case.line, test_case.train);
    auto report = check_json(folder, 1);
    // An ASSERT leaves the whole test, so the rows after a failing one do not run.
    ASSERT_FALSE(report["clean"].get<bool>());
    const auto& fault = report["diagnostics"][0];
    EXPECT_EQ(fault["severity"], "error");
    EXPECT_EQ(fault["number"], test_case.number) << "the fault reported first";
    // The temporary folder's path is not known in advance, so the tail of the file's path is
    // compared. A path shorter than the expected name would wrap the subtraction and make substr
    // throw.
    std::string file = fault["file"];
    std::string expected = test_case.in_train ? "Valle_R1-.txt" : "Valle_linea.txt";
    EXPECT_EQ(file.substr(file.size() - expected.size()), expected) << "the description at fault";
    // A missing key reads as 0 here, so a fault reported without a line matches a row whose
    // line_no is 0.
    EXPECT_EQ(fault.value("line", 0), test_case.line_no) << "the line of the field at fault";
    EXPECT_EQ(fault.value("column", 0), test_case.column) << "the column of the field at fault";
    EXPECT_NE(fault["message"].get<std::string>().find(test_case.says), std::string::npos)
        << fault["message"];
  }
}

// Reuses the six rows numbered 11 to 13 and searches the whole report, not just its first entry,
// for the warning about unread lines. That warning goes with a fault that stops the reading, such
// as the excessive length in warning_cases.
TEST(Check, TrackCellFaultsLeaveNoLineUnread) {
  // Taken by value, because the train text is extended below.
  for (auto test_case : fault_cases()) {
    if (test_case.number < 11 || test_case.number > 13) continue;
    SCOPED_TRACE("error " + std::to_string(test_case.number) + " " + test_case.says);
    // Puts a line after the one at fault, so that there is something that could be reported as
    // unread.
    test_case.train += "[fine]\r\n";
    TempFolder folder;
    tool_test::write_scenario(folder.path(), test_case.line, test_case.train);
    auto report = check_json(folder, 1);
    for (const auto& d : report["diagnostics"]) {
      EXPECT_NE(d["kind"].get<std::string>(), "lines-unread")
          << "the checks run after both descriptions were read";
    }
  }
}

// The empty text leaves the line description out, and the route is named by option. The missing
// description counts as a fault of the scenario, with status 1, not as a usage fault with 2.
TEST(Check, MissingLineDescriptionIsError101) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(), "", base_train);
  auto report = check_json(folder, 1, {"--route", "Valle"});
  EXPECT_EQ(report["diagnostics"][0]["number"], 101);
}

// Pins the text form of a report down to its blanks. 11901 is the first position refused, as 5000
// + 7000 - 100 = 11900, and the caret follows ten blanks to stand under column 11, the column
// named in the first line.
TEST(Check, ReportsCompilerStyleWithTheSourceLineAndACaret) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(), base_line + "pendenza, 11901, 0\r\n[fine]\r\n",
                            base_train + "[fine]\r\n");
  auto outcome = tool_test::run_scenario({"check", folder.path()});
  EXPECT_EQ(outcome.status, 1);
  std::string file = folder / "Valle_linea.txt";
  // The source line is expected without the carriage return that the file has.
  EXPECT_EQ(outcome.out,
            file +
                ":4:11: error: the position 11901 m lies beyond the track cells: the last "
                "position accepted is 11900 m (the line's length, 5000 m, + 7,000 m, less 100 m) "
                "(error 15)\n"
                "pendenza, 11901, 0\n"
                "          ^\n"
                "Valle / R1: 1 error\n");
}

// The quote opens at column 30: the name and its comma end at 20, the value 1000 fills 23 to 26,
// its comma is 27 and two blanks follow. A warning alone leaves the status at 0.
TEST(Check, AQuotedFieldAcrossLinesIsWarnedAboutWhereItOpens) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(),
                            base_line +
                                "cartello_indicatore,  1000,  \"(BIVIO)\r\n"
                                "(S.LUCIA)\"\r\n[fine]\r\n",
                            base_train + "[fine]\r\n");
  auto outcome = tool_test::run_scenario({"check", folder.path()});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, folder / "Valle_linea.txt" +
                             ":4:30: warning: this quoted field is not closed on its line: it "
                             "runs on to the quote on line 5, and the line ends between belong to "
                             "the field [quote-spans-lines]\n"
                             "cartello_indicatore,  1000,  \"(BIVIO)\n"
                             "                             ^\n"
                             "Valle / R1: no errors (1 warning); checked a line of 5,000 m with 0 "
                             "stations, 0 signals, 0 slowdowns, 0 speed boards and 1 sign board\n");
}

// The counterpart of FaultCase for warnings, found by kind instead of number. It holds no column,
// so the column of these warnings is not tested.
struct WarningCase {
  std::string kind;
  std::string line;
  std::string train;
  bool in_train;
  int line_no;            // 0: about the whole file
  std::string says = "";  // part of the message, where it tells two cases apart
};

// Each thing that the readers pass over silently, shown as a warning at its
// line.
std::vector<WarningCase> warning_cases() {
  const std::string L = base_line, T = base_train;
  return {
      {"general-keyword-case",
       "[generale]\r\nlunghezza percorso, 5000\r\nSfondo Uno, 1\r\n[curve]\r\n", T, false, 3},
      {"general-keyword-after-section", L + "sfondo uno, 1\r\n", T, false, 4,
       "has already ended (at \"[curve]\" on line 3)"},
      // A second "[generale]" that ends the section above its lines is told itself.
      {"general-keyword-after-section",
       "[generale]\r\nlunghezza percorso, 5000\r\n[generale]\r\nsfondo uno, 1\r\n[curve]\r\n", T,
       false, 3, "\"[generale]\" ends the general section, so the general-section line after it"},
      {"unknown-keyword", L + "pendenze, 1000, 5\r\n", T, false, 4,
       "the line is ignored; did you mean \"pendenza\"?"},
      {"unknown-keyword", L, T + "limite di marcia, 0, 100\r\n", true, 4},
      // A keyword of the other description.
      {"unknown-keyword", L + "segnale, 1000, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n", T, false, 4,
       "the line is ignored; it is a keyword of the train description: move the line there"},
      {"unknown-keyword", L, T + "pendenza, 100, 5\r\n", true, 4,
       "it is a keyword of the line description: move the line there"},
      {"unknown-keyword", L, T + "segnlae, 1000, 2, 12, 1, 1, 0, 2, 2, 1, 1, 0\r\n", true, 4,
       "did you mean \"segnale\"?"},
      // A line end inside the field is shown as a mark.
      {"unknown-keyword", L + "\"pendenze\r\nsalita\", 1000, 5\r\n", T, false, 4,
       "\"pendenze\u21b5salita\" matches no keyword"},
      // A decimal comma makes two fields of one number.
      {"extra-value", L + "pendenza, 1000, 2,5\r\n", T, false, 4,
       "the reader skips \"5\" as a field that names no keyword; if \"2,5\" is one number, write "
       "it "
       "with a point: \"2.5\""},
      {"last-field-unread", L + "pendenza, 0, 0\r\npendenza", T, false, 5},
      // A fault that no line can be left out for: the line's length.
      {"lines-unread",
       "[generale]\r\nlunghezza percorso, 1000001\r\n[curve]\r\npendenza, 100, 2\r\n", T, false, 3},
      {"train-unread", "[generale]\r\nlunghezza percorso, -1\r\n[curve]\r\n", T, true, 0},
      {"gradient-out-of-order", L + "pendenza, 2000, 5\r\npendenza, 1000, 3\r\n", T, false, 5},
      // 520,000 m where everything ends by 51,500 m.
      {"line-far-longer",
       "[generale]\r\nlunghezza percorso, 520000\r\n[curve]\r\ncurvas3, 50000, 1500\r\n[fine]\r\n",
       T, false, 2, "ends at 51,500 m"},
      {"curve-overlap", L + "curvad3, 1000, 500\r\ncurvas3, 1200, 100\r\n", T, false, 5},
      // A value a tenth of the others of its kind: a digit lost.
      {"value-out-of-range", L,
       T + "aderenza, 1000, 90\r\naderenza, 2000, 8\r\naderenza, 3000, 100\r\n", true, 5,
       "a tenth of the others on this line (100% in the middle of them): a digit lost? Did you "
       "mean 80%?"},
      // A speed and a bare number in each other's fields.
      {"value-out-of-range", L, T + "rallentamento, 2000, 1, 500, 60, 0, 0\r\n", true, 4,
       "are the slowdown's speed and the value stored with its start and end in each other's "
       "fields?"},
      {"profile-not-from-zero", L, "[generale]\r\nvelocita, 1000, 120\r\naderenza, 0, 100\r\n",
       true, 2, "speed-limit"},
      // 26 m is the first position whose line does not cover the first cell.
      {"profile-not-from-zero", L, "[generale]\r\nvelocita, 0, 120\r\naderenza, 26, 100\r\n", true,
       3, "adhesion"},
      {"profile-missing", L, "[generale]\r\nvelocita, 0, 120\r\n", true, 0, "adhesion"},
      {"profile-missing", L, "[generale]\r\naderenza, 0, 100\r\n", true, 0, "speed-limit"},
      {"station-beyond-line", L,
       T + "stazione, 5500, 12, 400, 0,0,0, 0,0,0, 0,0,0,0, 8,0,0, FUORI\r\n", true, 4},
      {"quote-spans-lines", L + "cartello_indicatore, 1000, \"(BIVIO\r\n\r\nS.LUCIA)\"\r\n", T,
       false, 4, "the quote on line 6"},
      {"quote-spans-lines", L,
       T + "stazione, 100, 12, 400, 0,0,0, 0,0,0, 0,0,0,0, 8,0,0, \"Bivio\r\n[fine]\r\n", true, 4,
       "runs to the end of the file"},
  };
}

// Does not use check_json, which wants one exit status: some rows give a warning alone, others a
// warning beside an error. The status is therefore left unchecked.
TEST(Check, WarnsAboutWhatTheReadersPassOver) {
  for (const auto& test_case : warning_cases()) {
    SCOPED_TRACE(test_case.kind);
    TempFolder folder;
    tool_test::write_scenario(folder.path(), test_case.line, test_case.train);
    auto outcome = tool_test::run_scenario({"check", "--json", folder.path()});
    auto report = nlohmann::json::parse(outcome.out);
    // The warning may stand after an error or among other warnings, so it is searched for by kind
    // and text.
    bool found = false;
    for (const auto& d : report["diagnostics"]) {
      if (d["kind"] != test_case.kind) continue;
      if (d["message"].get<std::string>().find(test_case.says) == std::string::npos) continue;
      found = true;
      // The loop goes on after a match, so a second warning of the same kind and text that points
      // at another line fails the row too.
      EXPECT_EQ(d["severity"], "warning");
      std::string file = d["file"];
      std::string expected = test_case.in_train ? "Valle_R1-.txt" : "Valle_linea.txt";
      EXPECT_EQ(file.substr(file.size() - expected.size()), expected);
      EXPECT_EQ(d.value("line", 0), test_case.line_no) << "the line the warning points at";
    }
    EXPECT_TRUE(found) << "expected a warning of kind " << test_case.kind << " saying \""
                       << test_case.says << "\" in " << report.dump(1);
  }
}

// A profile whose first line stands at 25 m still covers the first cell.
// A value left over after a line's values is told once, as a value too many,
// not as a field that matches no keyword.
TEST(Check, HeadersAndBlankLinesAreNotWarnedAboutNorALeftOverValueAsAKeyword) {
  TempFolder folder;
  // The 7 is the one value left over, since a gradient line takes two. The headers, the blank
  // lines, the comment with a comma and the last line without a line end have to stay silent.
  tool_test::write_scenario(folder.path(),
                            base_line +
                                "\r\n[pendenze]\r\npendenza, 0, 0, 7\r\n"
                                "- a comment, with a comma\r\n[fine]\r\n"
                                // A comment as the last field, never read, loses nothing.
                                "- the end",
                            "[generale]\r\nvelocita,  25,  120\r\naderenza,  25,  100\r\n"
                            "[stazioni]\r\n\r\n[fine]\r\n");
  auto report = check_json(folder, 0);
  // Without this count an empty list would let the loop below pass with nothing compared.
  ASSERT_EQ(report["warnings"], 1) << report.dump(1);
  for (const auto& d : report["diagnostics"]) EXPECT_EQ(d["kind"], "extra-value") << d.dump();
  // Without --strict, clean stays true beside a warning.
  EXPECT_TRUE(report["clean"].get<bool>());
}

// "kind: title: the diagnostic's source line with the mend written".
std::string with_mend(const nlohmann::json& d, const nlohmann::json& mend) {
  // A copy, so applying one choice does not alter the line that the next one starts from.
  std::string line = d["source"];
  // Columns count from 1 and "to" lies just past the replaced text: 11 to 16 takes five characters
  // from index 10, so the text "2500" turns "pendenza, 2.500, 2" into "pendenza, 2500, 2".
  const auto from = mend["from"].get<size_t>();
  line.replace(from - 1, mend["to"].get<size_t>() - from, mend["text"].get<std::string>());
  return d["kind"].get<std::string>() + ": " + mend["title"].get<std::string>() + ": " + line;
}

// The sure mends come with the JSON too, for scripts and editors that read
// it: the columns of the line that the text replaces.
TEST(Check, TheJsonCarriesEachSureMendAsAFix) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(),
                            base_line +
                                "curvxd2, 1000, 100\r\npendenza, 2.500, 2\r\n"
                                "pendenza; 3000; -5\r\n[fine]\r\n",
                            base_train + "[fine]\r\n");
  auto report = check_json(folder, 0);
  // Gathered in report order and compared as a whole, so a missing, extra or reordered mend fails.
  std::vector<std::string> fixes;
  for (const auto& d : report["diagnostics"]) {
    if (!d.contains("fix")) continue;
    EXPECT_EQ(d["severity"], "warning");
    fixes.push_back(with_mend(d, d["fix"]));
  }
  // A fix holds a single span, so the one for the third line has to cover both semicolons and what
  // lies between them.
  EXPECT_EQ(fixes, (std::vector<std::string>{
                       "unknown-keyword: Write \"curvad2\": curvad2, 1000, 100",
                       "thousands-point: Write \"2500\": pendenza, 2500, 2",
                       "semicolon-or-tab-separated: Write each \";\" as \",\": pendenza, 3000, -5",
                   }))
      << report.dump(1);
}

// Where the author must choose (a field as near to one keyword as to
// another, a curve that names no side, two class digits), the JSON offers
// each choice, and no fix.
TEST(Check, TheJsonOffersTheChoicesOfAWarningWithoutASureMend) {
  TempFolder folder;
  // "tue" is one letter away from both "due" and "tre". "curvaz2" keeps its class and is offered
  // both sides. "curva destra 3" leads to one choice, which is still offered as a choice and not
  // as a fix.
  tool_test::write_scenario(folder.path(),
                            "[generale]\r\nlunghezza percorso,    5000\r\nsfondo tue,   1\r\n"
                            "[curve]\r\ncurvaz2, 1000, 100\r\ncurva destra 3, 2000, 100\r\n"
                            "curvas3 r2500, 3000, 100\r\n[fine]\r\n",
                            base_train + "[fine]\r\n");
  auto report = check_json(folder, 0);
  std::vector<std::string> choices;
  for (const auto& d : report["diagnostics"]) {
    // Checked before the filter below, so it also covers diagnostics that offer no choices.
    EXPECT_FALSE(d.contains("fix")) << d.dump();
    if (!d.contains("choices")) continue;
    for (const auto& choice : d["choices"]) choices.push_back(with_mend(d, choice));
  }
  EXPECT_EQ(choices, (std::vector<std::string>{
                         "unknown-keyword: Write \"sfondo due\": sfondo due,   1",
                         "unknown-keyword: Write \"sfondo tre\": sfondo tre,   1",
                         "curve-side: Write \"curvad2\": curvad2, 1000, 100",
                         "curve-side: Write \"curvas2\": curvas2, 1000, 100",
                         "curve-side: Write \"curvad3\": curvad3, 2000, 100",
                         "curve-class: Write \"curvas3\": curvas3, 3000, 100",
                         "curve-class: Write \"curvas2\": curvas2, 3000, 100",
                     }))
      << report.dump(1);
}

TEST(Check, UsageFaultsExitWithTwo) {
  TempFolder folder;
  EXPECT_EQ(tool_test::run_scenario({"check", "--bogus", folder.path()}).status, 2);
  EXPECT_EQ(tool_test::run_scenario({"check"}).status, 2) << "the folder is required";
  EXPECT_EQ(tool_test::run_scenario({}).status, 2) << "a subcommand is required";
  tool_test::write_scenario(folder.path(), base_line, base_train);
  write_plain_file(folder / "Valle_R2-.txt", base_train);
  auto outcome = tool_test::run_scenario({"check", folder.path()});
  EXPECT_EQ(outcome.status, 2) << "two trains for one route: the author must choose";
  EXPECT_NE(outcome.err.find("--train"), std::string::npos) << outcome.err;
}

}  // namespace
