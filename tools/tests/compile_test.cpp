// scenario compile: the package program's compile, on copies, into a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/support/files.h"
#include "tools/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace fs = std::filesystem;
namespace {

const std::vector<std::string> compiled_files = {"Valle_linea.dat", "Valle_R1.sim", "Valle_R1.dat"};

std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshot(
    const std::string& folder) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& name : folder_entries(folder)) {
    const std::string path = (fs::path(folder) / name).string();
    files[name] = {read_file(path), fs::last_write_time(path)};
  }
  return files;
}

TEST(Compile, LeavesTheAuthorsFilesAloneAndWritesWhatThePackageProgramWrites) {
  TempFolder author, out, run_folder;
  tool_test::write_scenario(author.path(), tool_test::test_line(), tool_test::test_train_text());
  write_file(author / "Valle_R1_scheda_treno.txt", "card\r\n");
  auto before = snapshot(author.path());

  auto outcome = tool_test::run_scenario({"compile", "-o", out.path(), author.path()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out + outcome.err, "") << "no output on success";
  EXPECT_EQ(snapshot(author.path()), before) << "the author's files are untouched";
  EXPECT_EQ(folder_entries(out.path()),
            (std::vector<std::string>{"Valle_R1.dat", "Valle_R1.sim", "Valle_linea.dat"}));

  // The same scenario as a Linux package, run where it lies.
  std::string package = run_folder / "Valle";
  auto packing = tool_test::run_scenario({"pack", "--target", "linux", "-o", package, "--route",
                                          "Valle", "--train", "R1", author / "Valle_linea.txt",
                                          author / "Valle_R1-.txt"});
  ASSERT_EQ(packing.status, 0) << packing.err;
  auto launch = tool_test::run(package, {});
  ASSERT_EQ(launch.status, 0) << launch.err;
  for (const auto& name : compiled_files) {
    EXPECT_EQ(read_file(out / name), read_file(run_folder / name))
        << name << " is the package program's, byte for byte";
  }
}

TEST(Compile, WithoutThePlanWritesNoGroundPlanAndTheSameTables) {
  TempFolder author, with_plan;
  tool_test::write_scenario(author.path(), tool_test::test_line(), tool_test::test_train_text());
  ASSERT_EQ(tool_test::run_scenario({"compile", "-o", with_plan.path(), author.path()}).status, 0);
  // --no-profile is the option's older name.
  for (const std::string option : {"--no-plan", "--no-profile"}) {
    SCOPED_TRACE(option);
    TempFolder without_plan;
    auto outcome = tool_test::run_scenario({"compile", option, "-o", without_plan.path(), "--route",
                                            "Valle", "--train", "R1", author.path()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(folder_entries(without_plan.path()),
              (std::vector<std::string>{"Valle_R1.dat", "Valle_R1.sim"}));
    EXPECT_EQ(read_file(without_plan / "Valle_R1.sim"), read_file(with_plan / "Valle_R1.sim"));
    EXPECT_EQ(read_file(without_plan / "Valle_R1.dat"), read_file(with_plan / "Valle_R1.dat"));
  }
}

TEST(Compile, WritesBesideTheDescriptionsByDefault) {
  TempFolder author;
  tool_test::write_scenario(author.path(), tool_test::test_line(), tool_test::test_train_text());
  ASSERT_EQ(tool_test::run_scenario({"compile", author.path()}).status, 0);
  for (const auto& name : compiled_files) EXPECT_TRUE(file_exists(author / name)) << name;
  EXPECT_EQ(read_file(author / "Valle_linea.txt"), tool_test::test_line());
}

TEST(Compile, ReportsTheFaultLikeCheckAndExitsWithOne) {
  TempFolder author, out;
  std::string line = tool_test::test_line();
  line.insert(line.find("[fine]"), "pendenza, 11901, 0\r\n");
  tool_test::write_scenario(author.path(), line, tool_test::test_train_text());
  auto outcome = tool_test::run_scenario({"compile", "-o", out.path(), author.path()});
  EXPECT_EQ(outcome.status, 1);
  std::string expected = author / "Valle_linea.txt:19:11: error: the position 11901 m";
  EXPECT_EQ(outcome.err.substr(0, expected.size()), expected) << outcome.err;
  EXPECT_EQ(folder_entries(out.path()).size(), 3u)
      << "the package program writes what the model holds after error 15";

  // A signal in the first metres: the package program writes nothing.
  TempFolder early, nothing;
  std::string train = tool_test::test_train_text();
  train.insert(train.find("[fine]"), "segnale, 10, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n");
  tool_test::write_scenario(early.path(), tool_test::test_line(), train);
  outcome = tool_test::run_scenario({"compile", "-o", nothing.path(), early.path()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("error 1250"), std::string::npos) << outcome.err;
  EXPECT_TRUE(folder_entries(nothing.path()).empty());
}

}  // namespace

namespace {

// With its temporary folder on a full disk, compile fails with a message
// instead of reporting success with nothing written. The disk is a tiny
// tmpfs in a mount namespace of the test's own where the system allows one,
// else a limit on the size of the files the tool may write.
TEST(Compile, ATemporaryFolderOnAFullDiskFailsWithAMessage) {
  TempFolder author, out, small;
  tool_test::write_scenario(author.path(), tool_test::test_line(), tool_test::test_train_text());
  const std::vector<std::string> places = {small.path(), SCENARIO_PATH, out.path(), author.path()};
  const std::string compile = "TMPDIR=\"$1\" exec \"$2\" compile -o \"$3\" \"$4\"";
  std::vector<std::string> args;
  if (tool_test::run("/bin/sh", {"-c", "unshare -rm true 2>/dev/null"}).status == 0) {
    args = {"-c", "exec unshare -rm sh -c \"$0\" sh \"$@\"",
            "mount -t tmpfs -o size=64k tmpfs \"$1\" && " + compile};
  } else {
    args = {"-c", "trap '' XFSZ; ulimit -f 64; " + compile, "sh"};
  }
  args.insert(args.end(), places.begin(), places.end());
  const auto outcome = tool_test::run("/bin/sh", args);
  EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
  EXPECT_NE(outcome.err.find("cannot write"), std::string::npos) << outcome.err;
  EXPECT_TRUE(folder_entries(out.path()).empty());
}

}  // namespace
