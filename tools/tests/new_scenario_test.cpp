// scenario new: the guide's small scenario under the author's names, clean
// as it is, and never written over a description that is there.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/guide_blocks.h"
#include "tools/tests/tool_run.h"

namespace {

using tool_test::guide_file;

TEST(NewScenario, WritesTheGuidesSmallScenarioUnderTheNamesGivenAndItChecksClean) {
  TempFolder here;
  auto outcome = tool_test::run_scenario({"new", "Monte_Rosso", "R7"}, here.path());
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            "wrote Monte_Rosso/Monte_Rosso_linea.txt and Monte_Rosso/Monte_Rosso_R7-.txt: a 12 km "
            "line with three stations to start from, explained line by line in the guide's last "
            "section\n"
            "next: edit them, then scenario check Monte_Rosso, then scenario pack Monte_Rosso\n");
  EXPECT_EQ(read_file(here / "Monte_Rosso/Monte_Rosso_linea.txt"),
            guide_file("Borgo_Lago_linea.txt"));
  EXPECT_EQ(read_file(here / "Monte_Rosso/Monte_Rosso_R7-.txt"), guide_file("Borgo_Lago_R10-.txt"));
  auto check = tool_test::run_scenario({"check", "--strict", "Monte_Rosso"}, here.path());
  EXPECT_EQ(check.status, 0) << check.out;
}

TEST(NewScenario, WritesNothingOverADescriptionOrUnderANameThatCannotBeUsed) {
  TempFolder here;
  write_plain_file(here / "Valle_linea.txt", "the author's own line\r\n");
  // The line description is there: neither file is written.
  auto taken = tool_test::run_scenario({"new", "Valle", "R2", "."}, here.path());
  EXPECT_EQ(taken.status, 1);
  EXPECT_NE(taken.err.find("Valle_linea.txt is there already: nothing written"), std::string::npos)
      << taken.err;
  EXPECT_EQ(read_file(here / "Valle_linea.txt"), "the author's own line\r\n");
  EXPECT_FALSE(std::filesystem::exists(here / "Valle_R2-.txt"));
  // A name that no package can hold.
  auto bad = tool_test::run_scenario({"new", "Valle:Alta", "R2"}, here.path());
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("the route name \"Valle:Alta\" cannot be used"), std::string::npos)
      << bad.err;
  EXPECT_FALSE(std::filesystem::exists(here / "Valle:Alta"));
}

}  // namespace
