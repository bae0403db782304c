// A new author's scenario, written apart from the tests' own fixtures: a
// 52 km line with 10 stations and 18 signals, and 31 mistakes of the kinds a
// new author makes, each told at its line by check, and what it tells of
// them alone: the follower of a cascade stands under its cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "tools/tests/tool_run.h"

namespace {

enum File { line, train };

struct Slip {
  File file;
  int line;
  std::string what;
};

TEST(NewAuthor, EachMistakeIsToldAtItsLine) {
  const Slip slips[] = {
      {line, 2, "line length 520000 where all ends by 51,500"},
      {line, 8, "comment with comma naming a keyword"},
      {line, 11, "gradient with a decimal comma"},
      {line, 12, "gradient of 120 per mille (ten times)"},
      {line, 14, "curve end written as its length"},
      {line, 16, "curve naming no side"},
      {line, 20, "overlapping mountain stretch"},
      {line, 21, "mountain type 25"},
      {line, 23, "speed board right side 700/750/800"},
      {line, 24, "speed board 112 not multiple of 5"},
      {line, 25, "text after closing quote"},
      {line, 26, "sign board text cut at comma"},
      {line, 27, "keyword with a hyphen"},
      {train, 2, "braked mass 1100 (ten times)"},
      {train, 3, "80 cars"},
      {train, 6, "speed limit lines swapped: told at the second"},
      {train, 8, "second adhesion at one position"},
      {train, 9, "clock hours 25"},
      {train, 12, "station name saved as UTF-8"},
      {train, 13, "station zone 4000"},
      {train, 15, "station position off 50 m steps"},
      {train, 17, "time backwards"},
      {train, 18, "6 km in one minute"},
      {train, 19, "zone not multiple of 100"},
      {train, 28, "thousands point in a position"},
      {train, 31, "aspect 12"},
      {train, 33, "misspelled keyword"},
      {train, 35, "semicolon separated line"},
      {train, 37, "signal position in km"},
      {train, 39, "slowdown speed and length swapped"},
      {train, 40, "slowdown 30 m long"},
  };
  auto outcome = tool_test::run_scenario({"check", "--json", NEW_AUTHOR_PATH});
  const nlohmann::json report = nlohmann::json::parse(outcome.out);
  std::set<std::pair<File, int>> told;
  for (const auto& d : report["diagnostics"]) {
    const std::string name = std::filesystem::path(d["file"].get<std::string>()).filename();
    told.insert({name.ends_with("_linea.txt") ? line : train, d.value("line", 0)});
    // Nothing is told on a line without a mistake but what follows from one.
    if (d.contains("follows")) continue;
    bool on_a_slip = d.value("line", 0) == 0;
    for (const Slip& s : slips) {
      on_a_slip = on_a_slip || (s.line == d.value("line", 0) &&
                                (s.file == line) == name.ends_with("_linea.txt"));
    }
    EXPECT_TRUE(on_a_slip) << "told where no mistake stands: " << d;
  }
  for (const Slip& s : slips) {
    EXPECT_TRUE(told.contains({s.file, s.line}))
        << (s.file == line ? "line" : "train") << " description, line " << s.line << ": " << s.what
        << " is not told\n"
        << report.dump(1);
  }
}

}  // namespace
