// The viewer's timetable legs against check's warnings: the page draws the
// run of the same running-time calculation that check warns from, so a leg
// the page marks as one that cannot be met is one check warns about at its
// station's line, with the same earliest arrival and the same limiting
// stretch, and no other leg is either.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/tool_run.h"
#include "tools/view/live_scenario.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The clock as check's message writes it.
std::string check_clock(int64_t seconds) {
  const int64_t day = 86400;
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld%s",
                static_cast<long long>(seconds % day / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                seconds >= day ? " of the next day" : "");
  return text;
}

// The page's legs and check's warnings on the scenario in folder.
// The train is the one that options set, on check's command line and in
// the viewer's input.
struct Comparison {
  explicit Comparison(const std::string& folder, const RunningTimeSettings& settings = {},
                      const std::vector<std::string>& options = {}) {
    std::optional<TempFolder> extracted;
    const json data = json::parse(compile_view_data({folder, "", "", settings}, extracted));
    legs = data["legs"];
    for (const auto& s : data["stations"]) {
      if (s["src"].is_array()) line_of_record[s["record"].get<int>()] = s["src"][1].get<int>();
    }
    std::vector<std::string> args = {"check", "--json"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(folder);
    auto outcome = tool_test::run_scenario(args);
    EXPECT_NE(outcome.status, 2) << outcome.err;
    check_output = outcome.out;
    const json report = json::parse(outcome.out);
    for (const auto& d : report["diagnostics"]) {
      if (d["kind"] == "timetable-cannot-be-met") warnings[d["line"].get<int>()] = d["message"];
    }
  }
  Comparison(const Comparison&) = delete;
  Comparison(Comparison&&) = delete;
  Comparison& operator=(const Comparison&) = delete;
  Comparison& operator=(Comparison&&) = delete;
  ~Comparison() = default;

  json legs;                            // the page's
  std::map<int, std::string> warnings;  // check's, by the station's line
  std::map<int, int> line_of_record;    // the train description's line of each station record
  std::string check_output;
};

// Every leg the page marks is warned about at its station, with its earliest
// arrival and its limiting stretch; every other leg is not. The number of
// legs the page marks.
int expect_agreement(const Comparison& c) {
  int late = 0;
  for (const auto& leg : c.legs) {
    const int to = leg["to_record"].get<int>();
    if (c.line_of_record.count(to) == 0) {
      ADD_FAILURE() << "no line for " << leg.dump();
      continue;
    }
    const auto warning = c.warnings.find(c.line_of_record.at(to));
    if (leg["can_be_met"].get<bool>()) {
      EXPECT_EQ(warning, c.warnings.end()) << leg.dump() << "\n" << warning->second;
      continue;
    }
    ++late;
    if (warning == c.warnings.end()) {
      ADD_FAILURE() << "no warning for " << leg.dump();
      continue;
    }
    const std::string& m = warning->second;
    const std::string earliest = check_clock(leg["earliest_s"].get<int64_t>());
    EXPECT_NE(m.find("gets there at " + earliest + " at the earliest"), std::string::npos)
        << earliest << "\n"
        << m;
    if (leg["limiting"]["source"] != "none") {
      EXPECT_NE(m.find(leg["limiting"]["words"].get<std::string>()), std::string::npos)
          << leg.dump() << "\n"
          << m;
    }
  }
  EXPECT_EQ(late, static_cast<int>(c.warnings.size())) << c.check_output;
  return late;
}

TEST(ViewTimetable, TheSamplesLegsAreCheckedAsCheckDoes) {
  const Comparison on_time(SAMPLE_PATH);
  EXPECT_EQ(on_time.legs.size(), 19U);
  EXPECT_EQ(expect_agreement(on_time), 0);

  // VILLAFOSCA, 7,200 m after ARVENA SAN ROCCO (7:18:00), due 30 s after it.
  TempFolder folder;
  for (const auto& [name, bytes] : folder_files(SAMPLE_PATH)) {
    std::string text = bytes;
    const std::string due = "1,   7, 24,  0,  VILLAFOSCA";
    if (const size_t at = text.find(due); at != std::string::npos) {
      text.replace(at, due.size(), "1,   7, 18, 30,  VILLAFOSCA");
    }
    write_plain_file((fs::path(folder.path()) / name).string(), text);
  }
  const Comparison c(folder.path());
  EXPECT_EQ(expect_agreement(c), 1);
  for (const auto& leg : c.legs) {
    // The run is drawn from its thinned profile: from the departure to the
    // arrival, no point farther apart than the calculation's 50 m where it
    // bends, and a hold at one speed in few points.
    const json& run = leg["profile"];
    ASSERT_GE(run.size(), 2U);
    EXPECT_EQ(run.front()[0], leg["from_m"]);
    EXPECT_EQ(run.front()[2], 0);
    EXPECT_EQ(run.back()[0], leg["to_m"]);
    EXPECT_NEAR(run.back()[2].get<double>(), leg["running_s"].get<double>(), 0.1);
    const double metres = leg["to_m"].get<double>() - leg["from_m"].get<double>();
    EXPECT_LT(run.size(), metres / 50 / 2) << leg.dump();
  }
}

// A leg past midnight held back by a slowdown in its middle, with an untimed
// point in it, and a leg after it that can be met. A and B stop at 650 and
// 3,650 m; the slowdown of 30 km/h over 2,000-2,500 m alone takes 60 s, and
// the whole leg some 227 s (the running-time tests work it out): from
// 23:58:00, B's 0:01:00 cannot be met, the train is there at about 0:01:47.
// C, 1,200 m on at 4,850 m, is due 4 minutes after B.
TEST(ViewTimetable, ALegPastMidnightHeldBackByASlowdownAgreesWithCheck) {
  auto station = [](int position, const std::string& time, const std::string& name) {
    return "stazione, " + std::to_string(position) + ", 12, 400, 0,0,0, 0,0,0, 0,0,0,0, " + time +
           name + "\r\n";
  };
  const std::string train = tool_test::base_train + station(500, "23,58,0, ", "A") +
                            station(1500, "0,0,0, ", "U") + station(3500, "0,1,0, ", "B") +
                            station(4700, "0,5,0, ", "C") +
                            "rallentamento, 2000, 30, 500, 1, 0, 0\r\n[fine]\r\n";
  TempFolder folder;
  tool_test::write_scenario(folder.path(), tool_test::base_line + "[fine]\r\n", train);
  const Comparison c(folder.path());
  ASSERT_EQ(c.legs.size(), 2U) << c.legs.dump(1);
  EXPECT_EQ(expect_agreement(c), 1);
  const json& late = c.legs[0];
  EXPECT_EQ(late["from_record"], 1);
  EXPECT_EQ(late["to_record"], 3);  // U, record 2, is no part of the timetable
  EXPECT_EQ(late["scheduled_s"], 180);
  EXPECT_NEAR(late["earliest_s"].get<double>(), 86400 + 107, 5);
  EXPECT_EQ(late["limiting"]["words"], "the slowdown at 2,000-2,500 m (30 km/h)");
  // The run's slowest stretch is the slowdown's 30 km/h, held over it.
  double slowest = 1e9;
  for (const auto& p : late["profile"]) {
    if (p[0] >= 2000 && p[0] <= 2500) slowest = std::min(slowest, p[1].get<double>());
  }
  EXPECT_NEAR(slowest, 30, 0.1);
  EXPECT_TRUE(c.legs[1]["can_be_met"].get<bool>());
}

// A leg of 8,000 m under a board of 60 km/h for rank a, 100 for b and 140
// for c, due in 6 minutes: rank a holds 60 km/h for most of it, some 510 s
// from stop to stop, and cannot keep the time; rank b (some 340 s) and rank
// c (some 285 s) can. An acceleration of 0.1 m/s² needs 1,389 m to reach
// 60 km/h, and the leg takes some 450 s, late at rank c too; braking at
// 0.2 m/s² with an acceleration of 1.2 takes some 320 s. Check and the
// viewer run the train the options set, and agree on every leg.
TEST(ViewTimetable, TheOptionsSetTheTrainThatCheckAndTheViewerRun) {
  const std::string train =
      "[generale]\r\nvelocita, 0, 150\r\naderenza, 0, 100\r\n"
      "stazione, 500, 12, 400, 0,0,0, 0,0,0, 0,0,0,0, 9,0,0, A\r\n"
      "stazione, 8500, 12, 400, 0,0,0, 0,0,0, 0,0,0,0, 9,6,0, B\r\n"
      "[fine]\r\n";
  const std::string line =
      "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\n"
      "indicatori_vmax, 100, 60, 100, 140, 0, 60, 100, 140, 0\r\n[fine]\r\n";
  TempFolder folder;
  tool_test::write_scenario(folder.path(), line, train);
  struct Case {
    std::vector<std::string> options;
    RunningTimeSettings settings;
    int late;
  };
  auto with = [](Rank rank, double acceleration, double braking) {
    RunningTimeSettings s;
    s.rank = rank;
    s.acceleration = acceleration;
    s.braking_at_100 = braking;
    return s;
  };
  const Case cases[] = {
      {{}, {}, 0},
      {{"--rank", "c"}, with(Rank::c, 0.5, 0.6), 0},
      {{"--rank", "b"}, with(Rank::b, 0.5, 0.6), 0},
      {{"--rank", "a"}, with(Rank::a, 0.5, 0.6), 1},
      {{"--acceleration", "0.1"}, with(Rank::c, 0.1, 0.6), 1},
      {{"--braking", "0.2", "--acceleration", "1.2"}, with(Rank::c, 1.2, 0.2), 0},
  };
  std::vector<double> running;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    const Comparison compared(folder.path(), c.settings, c.options);
    ASSERT_EQ(compared.legs.size(), 1U);
    EXPECT_EQ(expect_agreement(compared), c.late);
    running.push_back(compared.legs[0]["running_s"].get<double>());
  }
  // By hand, rank a: 33 s and 278 m up to 60 km/h, 28 s and 231 m braking
  // from it, the 7,491 m between at 60 km/h in 449 s.
  EXPECT_NEAR(running[3], 510, 3);
  EXPECT_LT(running[0], 300);
  EXPECT_EQ(running[0], running[1]);
  EXPECT_GT(running[2], running[1]);
  EXPECT_GT(running[4], 360);
  EXPECT_GT(running[5], running[0]);
  EXPECT_LT(running[5], 360);
  // The page written by view --html draws the run of the options too.
  const std::string page = (fs::path(folder.path()) / "page.html").string();
  for (const char* rank : {"a", "c"}) {
    const auto outcome =
        tool_test::run_scenario({"view", "--html", page, "--rank", rank, folder.path()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(read_file(page).find("\"can_be_met\":false") != std::string::npos,
              std::string(rank) == "a");
  }
}

// A value that no train has, or one written otherwise than the option reads
// it, is refused before the command runs, with the range and the mend.
TEST(ViewTimetable, ABadRunningTimeOptionIsRefusedWithItsRange) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(), tool_test::base_line + "[fine]\r\n",
                            tool_test::base_train + "[fine]\r\n");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--rank", "d"}, "--rank: \"d\" is no rank: give a, b or c"},
      {{"--rank", "C"}, "--rank: \"C\" is no rank: give a, b or c"},
      {{"--acceleration", "0,8"}, "--acceleration: \"0,8\": write the decimals with a point, 0.8"},
      {{"--acceleration", "2"},
       "--acceleration: 2 m/s² is beyond what a train does: give the acceleration from a stand "
       "from 0.1 to 1.5 m/s²"},
      {{"--acceleration", "0.05"}, "from 0.1 to 1.5 m/s²"},
      {{"--braking", "0.1"},
       "--braking: 0.1 m/s² is beyond what a train does: give the service braking for a braked "
       "mass of 100 % from 0.2 to 1.5 m/s²"},
      {{"--braking", "fast"}, "--braking: \"fast\" is not a number"},
      {{"--braking", "nan"}, "--braking: \"nan\" is not a number"},
  };
  for (const auto& [options, message] : cases) {
    for (const char* command : {"check", "view"}) {
      SCOPED_TRACE(std::string(command) + " " + testing::PrintToString(options));
      std::vector<std::string> args = {command};
      if (std::string(command) == "view") {
        args.insert(args.end(), {"--html", (fs::path(folder.path()) / "page.html").string()});
      }
      args.insert(args.end(), options.begin(), options.end());
      args.push_back(folder.path());
      const auto outcome = tool_test::run_scenario(args);
      EXPECT_EQ(outcome.status, 2);
      EXPECT_NE(outcome.err.find(message), std::string::npos) << outcome.err;
      EXPECT_FALSE(fs::exists(fs::path(folder.path()) / "page.html"));
    }
  }
}

}  // namespace
