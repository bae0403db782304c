// The command itself: help, version and bad usage.
#include <gtest/gtest.h>

#include "tools/tests/tool_run.h"

namespace {

// Keeps the command's own help text from the first run as the reference for the later ones: a bare
// "help" must print the same text, and so must a run without arguments, though on the other stream
// and with another status.
TEST(Command, HelpForTheCommandAndEachSubcommand) {
  auto help = tool_test::run_scenario({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* sub : {"pack", "list", "extract", "compile", "check", "dump", "plot"}) {
    EXPECT_NE(help.out.find(std::string("  ") + sub + " "), std::string::npos)
        << "the help lists " << sub;
    // The two forms must agree to the letter, and each must open its usage line with the
    // subcommand's name.
    auto a = tool_test::run_scenario({"help", sub});
    auto b = tool_test::run_scenario({sub, "--help"});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(b.status, 0);
    EXPECT_NE(a.out.find(std::string("Usage: scenario ") + sub), std::string::npos) << a.out;
    EXPECT_EQ(a.out, b.out) << "help " << sub << " and " << sub << " --help agree";
  }
  EXPECT_EQ(tool_test::run_scenario({"help", "nessuno"}).status, 2);
  auto topicless = tool_test::run_scenario({"help"});
  EXPECT_EQ(topicless.status, 0);
  EXPECT_EQ(topicless.out, help.out) << "help with no subcommand is the command's own help";
  auto nothing = tool_test::run_scenario({});
  // Help that was not asked for counts as a usage fault, so the status is 2 where --help gives 0.
  EXPECT_EQ(nothing.status, 2);
  EXPECT_EQ(nothing.err, help.out) << "no arguments show the command's help on standard error";
}

TEST(Command, VersionAndBadUsage) {
  auto version = tool_test::run_scenario({"--version"});
  EXPECT_EQ(version.status, 0);
  // A prefix test that leaves the version number itself open.
  EXPECT_EQ(version.out.rfind("scenario ", 0), 0u) << version.out;
  auto outcome = tool_test::run_scenario(
      {"pack", "--target", "dos", "-o", "x", "--route", "a", "--train", "b", "f"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "") << "errors go to standard error";
  EXPECT_NE(outcome.err.find("--target"), std::string::npos);
  EXPECT_EQ(tool_test::run_scenario({"dump", "--json", "--csv", "x.sim"}).status, 2);
  EXPECT_EQ(tool_test::run_scenario({"list"}).status, 2);
  // Well-formed arguments with a path that does not exist: a failure of the work, so 1.
  EXPECT_EQ(tool_test::run_scenario({"list", "/nonexistent/package"}).status, 1);
}

}  // namespace
