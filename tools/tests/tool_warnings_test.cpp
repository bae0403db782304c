// The warnings of pack, dump and plot: diagnostics with a kind of the one
// list, shown as the check shows its own, left out by --allow, in dump's
// JSON and counted in the line that tells what was packed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/system/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace {

// The test scenario with its first chainage definition starting off the
// 50 m steps: error 2, which the compile records after writing its files.
std::string line_with_late_fault() {
  std::string line = tool_test::test_line();
  const std::string chainage = "progressiva chilometrica uno,    0,";
  line.replace(line.find(chainage), chainage.size(), "progressiva chilometrica uno,    25,");
  return line;
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end() - 1, more.begin(), more.end());
  return args;
}

TEST(ToolWarnings, AreDiagnosticsWithAKindThatAllowLeavesOut) {
  TempFolder c;
  tool_test::write_scenario(c.path(), line_with_late_fault(), tool_test::test_train_text());
  const std::string package = c / "pacchetto";
  const std::string said_fault = ": warning: the compile recorded error 2, ";

  // pack: the check's error, packed as --force asks, counted in its last line.
  const std::vector<std::string> pack = {"pack", "--target", "linux", "--force",
                                         "-o",   package,    c.path()};
  auto packed = tool_test::run_scenario(pack);
  ASSERT_EQ(packed.status, 0) << packed.err;
  EXPECT_NE(packed.err.find(package + ": warning: packing a scenario with 1 error, as --force asks "
                                      "[packed-with-errors]\n"),
            std::string::npos)
      << packed.err;
  EXPECT_NE(packed.out.find(" with 1 warning\n"), std::string::npos) << packed.out;
  auto allowed = tool_test::run_scenario(with(pack, {"--allow", "packed-with-errors"}));
  ASSERT_EQ(allowed.status, 0) << allowed.err;
  EXPECT_EQ(allowed.err.find("warning:"), std::string::npos) << allowed.err;
  EXPECT_EQ(allowed.out.find(" warning"), std::string::npos) << allowed.out;

  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string shown;  // on standard error; empty: nothing there
  };
  const Case cases[] = {
      {"plot", {"plot", "-o", c / "line.svg", c.path()}, c.path() + said_fault},
      {"plot allowed", {"plot", "--allow", "compile-fault", "-o", c / "line.svg", c.path()}, ""},
      {"dump", {"dump", package}, package + said_fault},
      {"dump allowed", {"dump", "--allow", "compile-fault", package}, ""},
      {"dump --json", {"dump", "--json", package}, ""},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.what);
    auto outcome = tool_test::run_scenario(test_case.args);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    if (test_case.shown.empty()) {
      EXPECT_EQ(outcome.err, "");
      continue;
    }
    EXPECT_NE(outcome.err.find(test_case.shown), std::string::npos) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with(" [compile-fault]\n")) << outcome.err;
  }

  auto json = nlohmann::json::parse(tool_test::run_scenario({"dump", "--json", package}).out);
  ASSERT_EQ(json["diagnostics"].size(), 1u) << json.dump();
  const auto& d = json["diagnostics"][0];
  EXPECT_EQ(d["kind"], "compile-fault");
  EXPECT_EQ(d["severity"], "warning");
  EXPECT_EQ(d["file"], package);
  EXPECT_FALSE(d.contains("line")) << "about the package as a whole";
  auto quiet = nlohmann::json::parse(
      tool_test::run_scenario({"dump", "--json", "--allow", "compile-fault", package}).out);
  EXPECT_FALSE(quiet.contains("diagnostics")) << quiet.dump();
}

// Each command takes the kinds of the one list and refuses any other as bad
// usage, naming the kinds.
TEST(ToolWarnings, AllowTakesOnlyTheKindsOfTheList) {
  TempFolder c;
  tool_test::write_scenario(c.path(), tool_test::test_line(), tool_test::test_train_text());
  const std::vector<std::vector<std::string>> commands = {
      {"pack", "--target", "linux", "-o", c / "p", c.path()},
      {"dump", c / "p"},
      {"plot", c.path()},
      {"check", c.path()},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.front());
    auto outcome = tool_test::run_scenario(with(command, {"--allow", "compile-faults"}));
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_NE(outcome.err.find("--allow compile-faults: no such kind of warning; the kinds are "
                               "general-keyword-case, "),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find(", compile-fault"), std::string::npos) << outcome.err;
  }
}

}  // namespace
