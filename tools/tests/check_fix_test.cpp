// scenario check --fix: the sure mends written into the descriptions, each
// said with the line as it was and as it is, then the check run again.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace {

using tool_test::base_train;

// Slips with a sure mend on five lines, one with two, one with a lone LF
// and one with a Windows-1252 letter; and values too many, which --fix leaves.
const std::string slips_line =
    "[generale]\r\n"
    "lunghezza percorso, 5000\r\n"
    "[curve]\r\n"
    "curvxd2, 1000, 100\r\n"
    "montagna, 1.000, 2.000, 3\n"
    "pendenza; 3000; -5\r\n"
    "curvas3, 4000, 100, 300\r\n"
    "cartello-indicatore, 1000, (CAFF\xC8)\r\n"
    "[fine]\r\n";
const std::string mended_line =
    "[generale]\r\n"
    "lunghezza percorso, 5000\r\n"
    "[curve]\r\n"
    "curvad2, 1000, 100\r\n"
    "montagna, 1000, 2000, 3\n"
    "pendenza, 3000, -5\r\n"
    "curvas3, 4000, 100, 300\r\n"
    "cartello_indicatore, 1000, (CAFF\xC8)\r\n"
    "[fine]\r\n";
const std::string slips_train =
    base_train + "segnlae, 2050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n[fine]\r\n";
const std::string mended_train =
    base_train + "segnale, 2050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n[fine]\r\n";

TEST(CheckFix, WritesEachSureMendSaysItAndChecksAgain) {
  TempFolder folder;
  write_plain_file(folder / "Valle_linea.txt", slips_line);
  write_plain_file(folder / "Valle_R1-.txt", slips_train);
  auto outcome = tool_test::run_scenario({"check", "--fix", "."}, folder.path());
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(read_file(folder / "Valle_linea.txt"), mended_line);
  EXPECT_EQ(read_file(folder / "Valle_R1-.txt"), mended_train);
  EXPECT_EQ(outcome.out,
            "fixed Valle_linea.txt:4: Write \"curvad2\"\n"
            "    was: curvxd2, 1000, 100\n"
            "    now: curvad2, 1000, 100\n"
            "fixed Valle_linea.txt:5: Write \"1000\"; Write \"2000\"\n"
            "    was: montagna, 1.000, 2.000, 3\n"
            "    now: montagna, 1000, 2000, 3\n"
            "fixed Valle_linea.txt:6: Write each \";\" as \",\"\n"
            "    was: pendenza; 3000; -5\n"
            "    now: pendenza, 3000, -5\n"
            "fixed Valle_linea.txt:8: Write \"cartello_indicatore\"\n"
            "    was: cartello-indicatore, 1000, (CAFF\xC3\x88)\n"
            "    now: cartello_indicatore, 1000, (CAFF\xC3\x88)\n"
            "fixed Valle_R1-.txt:4: Write \"segnale\"\n"
            "    was: segnlae, 2050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n"
            "    now: segnale, 2050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n"
            // The check again: the values too many are the author's to move or
            // take out.
            "Valle_linea.txt:7:21: warning: this line gives more values than \"curvas3\" reads (2 "
            "values: a position and a length in metres): the reader skips \"300\" as a field "
            "that names no keyword, so it changes nothing; remove it; if it belongs to another "
            "keyword, give it a line of its own with that keyword [extra-value]\n"
            "curvas3, 4000, 100, 300\n"
            "                    ^\n"
            "Valle / R1: no errors (1 warning); checked a line of 5,000 m with 0 stations, 1 "
            "signal, 0 slowdowns, 0 speed boards and 1 sign board\n");

  // A second run finds nothing more to write and leaves the files as they are.
  auto again = tool_test::run_scenario({"check", "--fix", "--json", "."}, folder.path());
  EXPECT_EQ(again.status, 0) << again.err;
  auto report = nlohmann::json::parse(again.out);
  EXPECT_EQ(report["fixed"], nlohmann::json::array());
  EXPECT_EQ(report["warnings"], 1);
  EXPECT_EQ(read_file(folder / "Valle_linea.txt"), mended_line);
}

// A value that the reader takes from the line after its keyword's is mended
// on its own line: the keyword's line stays as it was.
TEST(CheckFix, AValueOnTheLineAfterItsKeywordIsMendedOnItsOwnLine) {
  TempFolder folder;
  const std::string head = "[generale]\r\nlunghezza percorso, 20000\r\n[montagne]\r\n";
  write_plain_file(folder / "Valle_linea.txt", head + "montagna, 1000\r\n15.300, 12\r\n[fine]\r\n");
  write_plain_file(folder / "Valle_R1-.txt", base_train + "[fine]\r\n");
  auto outcome = tool_test::run_scenario({"check", "--fix", "."}, folder.path());
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(read_file(folder / "Valle_linea.txt"),
            head + "montagna, 1000\r\n15300, 12\r\n[fine]\r\n");
}

TEST(CheckFix, TheJsonListsWhatWasWritten) {
  TempFolder folder;
  write_plain_file(folder / "Valle_linea.txt", slips_line);
  write_plain_file(folder / "Valle_R1-.txt", slips_train);
  auto outcome = tool_test::run_scenario({"check", "--fix", "--json", "."}, folder.path());
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  auto report = nlohmann::json::parse(outcome.out);
  ASSERT_EQ(report["fixed"].size(), 5U) << report.dump(1);
  EXPECT_EQ(report["fixed"][1], (nlohmann::json{{"file", "Valle_linea.txt"},
                                                {"line", 5},
                                                {"title", "Write \"1000\"; Write \"2000\""},
                                                {"was", "montagna, 1.000, 2.000, 3"},
                                                {"now", "montagna, 1000, 2000, 3"}}));
  // The report is the check after the fixes.
  EXPECT_EQ(report["warnings"], 1);
  EXPECT_TRUE(report["clean"].get<bool>());
}

// Faults that stop the reader have sure mends too: numbers in double quotes,
// as a spreadsheet quotes every field, a number written with its unit, a
// no-break space pasted for a blank.
TEST(CheckFix, MendsFaultsThatStopTheReader) {
  TempFolder folder;
  write_plain_file(folder / "Valle_linea.txt",
                   tool_test::base_line +
                       "\"curvas3\",\"1000\",\"100\"\r\ncurvad2, 2000m, 100\r\npendenza,\xA0"
                       "0, 2\r\n[fine]\r\n");
  write_plain_file(folder / "Valle_R1-.txt",
                   base_train + "percentuale massa frenata, 110%\r\n[fine]\r\n");
  auto outcome = tool_test::run_scenario({"check", "--fix", "--quiet", "."}, folder.path());
  EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(read_file(folder / "Valle_linea.txt"),
            tool_test::base_line +
                "\"curvas3\",1000,100\r\ncurvad2, 2000, 100\r\npendenza, 0, 2\r\n[fine]\r\n");
  EXPECT_EQ(read_file(folder / "Valle_R1-.txt"),
            base_train + "percentuale massa frenata, 110\r\n[fine]\r\n");
}

// A description is written as the author keeps it: through a link, its
// target; with its permissions; and a read-only one not at all, nor the
// other description with it. Run by the Linux tool alone: wine shows links
// as plain files.
TEST(CheckFix, WritesADescriptionAsTheAuthorKeepsIt) {
  namespace fs = std::filesystem;
  TempFolder top;
  fs::create_directory(top / "kept");
  fs::create_directory(top / "scenario");
  write_plain_file(top / "kept/linea.txt", slips_line);
  fs::create_symlink("../kept/linea.txt", top / "scenario/Valle_linea.txt");
  write_plain_file(top / "scenario/Valle_R1-.txt", slips_train);
  const std::string train = top / "scenario/Valle_R1-.txt";

  fs::permissions(train, fs::perms::owner_read);
  auto refused = tool_test::run(SCENARIO_PATH, {"check", "--fix", "scenario"}, top.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "scenario: scenario/Valle_R1-.txt is read-only: nothing written\n");
  EXPECT_EQ(read_file(top / "kept/linea.txt"), slips_line);
  EXPECT_EQ(read_file(train), slips_train);

  const auto perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(train, perms);
  auto fixed = tool_test::run(SCENARIO_PATH, {"check", "--fix", "scenario"}, top.path());
  EXPECT_EQ(fixed.status, 0) << fixed.err;
  EXPECT_TRUE(fs::is_symlink(top / "scenario/Valle_linea.txt"));
  EXPECT_EQ(read_file(top / "kept/linea.txt"), mended_line);
  EXPECT_EQ(read_file(train), mended_train);
  EXPECT_EQ(fs::status(train).permissions(), perms);
}

}  // namespace
