// The running-time calculation against legs worked out by hand, on track
// cells and station tables built here, so that each case holds only the
// limits it is about. The rates are round numbers: 0.5 m/s^2 of
// acceleration at every speed (full power only above 1,000 km/h) and
// 0.5 m/s^2 of braking (a braked mass of 100 %), unless the case says
// otherwise. Speeds: 45 km/h is 12.5 m/s, 90 km/h 25 m/s, 135 km/h 37.5 m/s.
#include "tools/compiled/running_time.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/compiled/running_time_json.h"

namespace {

struct Fixture {
  std::vector<tratto> cells;
  StationTable stations{};

  // A line of the given length whose train's limit is speed_kmh everywhere.
  Fixture(int64_t metres, int speed_kmh) : cells(static_cast<size_t>(metres / 50 + 1)) {
    for (tratto& c : cells) c.velocita_limite = static_cast<uint8_t>(speed_kmh / 5);
    stations[record_treno_linea].inizio_zona = 100;  // braked mass, %
  }
  tratto& cell_of_placed(int64_t p) { return cells[static_cast<size_t>(p / 50 + 1)]; }
  // A board of the same speeds on both sides, with stripes on both (or, with
  // right_stripes, so many on the right).
  void board(int64_t p, int a, int b, int c, int stripes = 0, int right_stripes = -1) {
    tratto& t = cell_of_placed(p);
    t.tipo = indicatore_vmax;
    auto both = [](int v) { return static_cast<int16_t>(v / 5 * 100 + v / 5); };
    t.valore_1 = both(a);
    t.valore_2 = both(b);
    t.valore_3 = both(c);
    t.valore_4 = static_cast<int16_t>(stripes * 10 + (right_stripes < 0 ? stripes : right_stripes));
  }
  void slowdown(int64_t from, int64_t to, int speed_kmh) {
    cell_of_placed(from).tipo = inizio_rallentamento;
    cell_of_placed(from).valore_1 = static_cast<int16_t>(speed_kmh);
    cell_of_placed(to).tipo = fine_rallentamento;
    cell_of_placed(to).valore_1 = static_cast<int16_t>(speed_kmh);
  }
  // A station whose stopping point is the cell at at_m; kind 25 marks none.
  void station(int record, int64_t at_m, int h, int m, int s, uint8_t kind = 12) {
    stazione& r = stations[static_cast<size_t>(record)];
    r.tipo = kind;
    r.posizione = static_cast<int32_t>(at_m);
    r.orario = (h * 60 + m) * 60 + s;
    if (kind < 25) {
      cells[static_cast<size_t>(at_m / 50)].tipo = fermata;
      cells[static_cast<size_t>(at_m / 50)].valore_1 = static_cast<int16_t>(record);
    }
  }
};

RunningTimeSettings round_rates(Rank rank = Rank::c) {
  RunningTimeSettings s;
  s.rank = rank;
  s.acceleration = 0.5;
  s.full_power_speed_kmh = 1000;
  s.braking_at_100 = 0.5;
  return s;
}

constexpr double tolerance = 0.05;  // s

}  // namespace

TEST(RunningTime, FromAStandToAStopUnderTheTrainsLimit) {
  // 1,000 to 4,000 m at 90 km/h: 0 to 25 m/s takes 50 s over 625 m, 25 to 0
  // the same, and the 1,750 m between at 25 m/s take 70 s: 170 s.
  Fixture f(6000, 90);
  f.station(1, 1000, 8, 0, 0);
  f.station(2, 4000, 8, 2, 50);
  Timetable t = running_times(f.cells, f.stations, round_rates());
  ASSERT_EQ(t.legs.size(), 1U);
  const Leg& leg = t.legs[0];
  EXPECT_NEAR(leg.running_s, 170, tolerance);
  EXPECT_EQ(leg.from_m, 1000);
  EXPECT_EQ(leg.to_m, 4000);
  EXPECT_TRUE(leg.stops);
  EXPECT_EQ(leg.scheduled_s, 170);
  EXPECT_TRUE(leg.can_be_met());
  EXPECT_EQ(leg.earliest_s(), 8 * 3600 + 170);
  EXPECT_EQ(leg.limiting.source, LimitSource::train_limit);
  EXPECT_EQ(limit_words(leg.limiting, Rank::c), "the train's speed limit of 90 km/h at 0-6,050 m");
  // One second less cannot be met.
  f.station(2, 4000, 8, 2, 49);
  EXPECT_FALSE(running_times(f.cells, f.stations, round_rates()).legs[0].can_be_met());
  // A braked mass of 50 % halves the braking: from 25 m/s to a stand at
  // 0.25 m/s^2 takes 100 s over 1,250 m, and the cruise is 1,125 m, 45 s:
  // 50 + 45 + 100 = 195 s.
  f.stations[record_treno_linea].inizio_zona = 50;
  EXPECT_NEAR(running_times(f.cells, f.stations, round_rates()).legs[0].running_s, 195, tolerance);
}

TEST(RunningTime, ASlowdownInTheMiddleOfALeg) {
  // 1,000 to 9,000 m at 90 km/h with a slowdown of 45 km/h over 5,000 to
  // 6,000 m. Up to 25 m/s: 50 s, 625 m (to 1,625 m). Braking from 25 to
  // 12.5 m/s: (625 - 156.25) / (2 * 0.5) = 468.75 m, 25 s, from 4,531.25 m;
  // the 2,906.25 m at 25 m/s before it take 116.25 s. The slowdown: 1,000 m
  // at 12.5 m/s, 80 s. Back up to 25 m/s: 468.75 m, 25 s (to 6,468.75 m);
  // braking to a stand at 9,000 m: 625 m, 50 s, from 8,375 m; the
  // 1,906.25 m at 25 m/s between: 76.25 s. In all 422.5 s.
  Fixture f(10000, 90);
  f.slowdown(5000, 6000, 45);
  f.station(1, 1000, 8, 0, 0);
  f.station(2, 9000, 8, 7, 0);
  Timetable t = running_times(f.cells, f.stations, round_rates());
  ASSERT_EQ(t.legs.size(), 1U);
  EXPECT_NEAR(t.legs[0].running_s, 422.5, tolerance);
  EXPECT_FALSE(t.legs[0].can_be_met());  // 420 s given
  EXPECT_EQ(limit_words(t.legs[0].limiting, Rank::c), "the slowdown at 5,000-6,000 m (45 km/h)");
}

TEST(RunningTime, TheBoardsOfTheTrainsRank) {
  // A train limit of 135 km/h, and from 3,000 m a board of 45, 90 and
  // 135 km/h for ranks a, b and c (announced at 2,500 m by a board with
  // stripes, which sets nothing). From a stand at 1,000 m to a stop at
  // 6,000 m:
  // - rank b: the train cannot reach 37.5 m/s before braking for 25 m/s at
  //   3,000 m. Accelerating over v^2 / (2 * 0.5) = v^2 metres and braking
  //   over v^2 - 625 metres fill the 2,000 m: v^2 = 1,312.5, v = 36.2284
  //   m/s, after 72.4569 s, and braking to 25 m/s takes 22.4569 s. From
  //   3,000 m at 25 m/s: 2,375 m take 95 s and the stop 625 m, 50 s. In all
  //   239.9138 s.
  // - rank a: v^2 + v^2 - 156.25 = 2,000, v = 32.8348 m/s, 65.6696 s up and
  //   40.6696 s down to 12.5 m/s; then 2,843.75 m at 12.5 m/s, 227.5 s, and
  //   the stop, 156.25 m, 25 s. In all 358.8392 s.
  // - rank c: the board's 135 km/h is the train's own: up to 37.5 m/s over
  //   1,406.25 m in 75 s, down the same, and 2,187.5 m at 37.5 m/s between,
  //   58.3333 s. In all 208.3333 s. Neither limit costs time against the
  //   other; the board, named before the train's limit where they are
  //   equal, holds the train longer (from 3,000 m).
  Fixture f(8000, 135);
  f.board(2500, 45, 90, 135, 1);
  f.board(3000, 45, 90, 135);
  f.station(1, 1000, 8, 0, 0);
  f.station(2, 6000, 8, 4, 0);
  struct Case {
    Rank rank;
    double running_s;
    const char* limiting;
  };
  for (const Case& c : {Case{Rank::b, 239.9138, "the 90 km/h board of rank b at 3,000 m"},
                        Case{Rank::a, 358.8392, "the 45 km/h board of rank a at 3,000 m"},
                        Case{Rank::c, 208.3333, "the 135 km/h board of rank c at 3,000 m"}}) {
    SCOPED_TRACE(rank_letter(c.rank));
    Timetable t = running_times(f.cells, f.stations, round_rates(c.rank));
    ASSERT_EQ(t.legs.size(), 1U);
    EXPECT_NEAR(t.legs[0].running_s, c.running_s, tolerance);
    EXPECT_EQ(limit_words(t.legs[0].limiting, c.rank), c.limiting);
  }
}

TEST(RunningTime, ATimedPointWithoutAStopIsPassedAtSpeed) {
  // Stands at 1,000 and 6,000 m, a junction (kind 25, no stopping point)
  // timed at 3,000 m, all at 90 km/h. To the junction: 50 s up to 25 m/s
  // over 625 m, then 1,375 m at 25 m/s, 55 s: 105 s. From it: 2,375 m at
  // 25 m/s, 95 s, and the stop, 50 s: 145 s.
  Fixture f(8000, 90);
  f.station(1, 1000, 8, 0, 0);
  f.station(2, 3000, 8, 1, 45, 25);
  f.station(3, 6000, 8, 4, 10);
  Timetable t = running_times(f.cells, f.stations, round_rates());
  ASSERT_EQ(t.legs.size(), 2U);
  EXPECT_NEAR(t.legs[0].running_s, 105, tolerance);
  EXPECT_FALSE(t.legs[0].stops);
  EXPECT_TRUE(t.legs[0].can_be_met());
  EXPECT_NEAR(t.legs[1].running_s, 145, tolerance);
  EXPECT_TRUE(t.legs[1].stops);
  EXPECT_TRUE(t.legs[1].can_be_met());  // 145 s given
}

TEST(RunningTime, AnUntimedPointIsLeftOutAndARunPastMidnightCountsAcrossIt) {
  // The leg of the first case, 1,000 to 4,000 m, 170 s, with an untimed
  // station at 3,000 m between, through which the train runs: 23:58:00 to
  // 0:01:00 gives 180 s; to 0:00:45, 165 s, and the train gets there at
  // 0:00:50 of the next day.
  Fixture f(6000, 90);
  f.station(1, 1000, 23, 58, 0);
  f.station(2, 3000, 0, 0, 0);
  f.station(3, 4000, 0, 1, 0);
  Timetable t = running_times(f.cells, f.stations, round_rates());
  ASSERT_EQ(t.legs.size(), 1U);
  EXPECT_EQ(t.legs[0].from_record, 1);
  EXPECT_EQ(t.legs[0].to_record, 3);
  EXPECT_NEAR(t.legs[0].running_s, 170, tolerance);
  EXPECT_EQ(t.legs[0].scheduled_s, 180);
  EXPECT_TRUE(t.legs[0].can_be_met());
  f.station(3, 4000, 0, 0, 45);
  t = running_times(f.cells, f.stations, round_rates());
  EXPECT_EQ(t.legs[0].scheduled_s, 165);
  EXPECT_FALSE(t.legs[0].can_be_met());
  EXPECT_EQ(t.legs[0].earliest_s(), 24 * 3600 + 50);
  // A time that goes backwards by less than 12 hours is the timetable's own
  // fault (times-backwards), not this one's.
  f.station(3, 4000, 23, 57, 0);
  EXPECT_TRUE(running_times(f.cells, f.stations, round_rates()).legs[0].can_be_met());
}

TEST(RunningTime, TheDefaultRatesFromAStand) {
  // 0.5 m/s^2 up to 60 km/h (16.6667 m/s): 33.3333 s over 277.7778 m. Then
  // full power, a = 0.5 * 16.6667 / v: up to 120 km/h (33.3333 m/s) takes
  // (33.3333^2 - 16.6667^2) / (2 * 0.5 * 16.6667) = 50 s over
  // (33.3333^3 - 16.6667^3) / (3 * 0.5 * 16.6667) = 1,296.2963 m. So from
  // a stand at 1,000 m, 120 km/h is reached at 2,574.0741 m after
  // 83.3333 s, and the junction at 3,000 m after 425.9259 m more at
  // 33.3333 m/s, 12.7778 s: 96.1111 s.
  Fixture f(30000, 120);
  f.station(1, 1000, 8, 0, 0);
  f.station(2, 3000, 8, 1, 0, 26);
  f.station(3, 20000, 8, 20, 0);
  Timetable t = running_times(f.cells, f.stations, RunningTimeSettings{}, true);
  ASSERT_EQ(t.legs.size(), 2U);
  EXPECT_NEAR(t.legs[0].running_s, 96.1111, tolerance);
  // The profile: every 50 m and at both ends, from 0 s at the start.
  const auto& p = t.legs[0].profile;
  ASSERT_EQ(p.size(), 41U);
  EXPECT_EQ(p.front().position_m, 1000);
  EXPECT_EQ(p.front().time_s, 0);
  EXPECT_EQ(p.back().position_m, 3000);
  EXPECT_NEAR(p.back().time_s, 96.1111, tolerance);
  EXPECT_NEAR(p.back().speed_kmh, 120, 1e-6);
  // 100 m from the stand: v^2 = 2 * 0.5 * 100, 10 m/s, 36 km/h.
  EXPECT_NEAR(p[2].speed_kmh, 36, 0.01);
}

TEST(RunningTime, TheBrakingRateFollowsTheBrakedMass) {
  const RunningTimeSettings s;
  EXPECT_NEAR(braking_rate(s, 100), 0.6, 1e-9);
  EXPECT_NEAR(braking_rate(s, 115), 0.69, 1e-9);
  EXPECT_NEAR(braking_rate(s, 0), 0.6, 1e-9);    // none given: 100 %
  EXPECT_NEAR(braking_rate(s, 10), 0.18, 1e-9);  // taken as 30 %
  EXPECT_NEAR(braking_rate(s, 500), 1.2, 1e-9);  // taken as 200 %
}

TEST(LineLimits, TheLowestLimitInForceAndWhatSetsIt) {
  // The train's 90 km/h, a board of 60 km/h (rank c) from 1,000 m, one of
  // 120 km/h from 3,000 m, and a slowdown of 30 km/h over 2,000 to 2,500 m.
  Fixture f(4000, 90);
  f.board(1000, 40, 50, 60);
  f.board(3000, 100, 110, 120);
  f.slowdown(2000, 2500, 30);
  const std::vector<LimitStretch> limits = line_limits(f.cells, Rank::c);
  struct Expected {
    int64_t from, to;
    int speed;
    LimitSource source;
  };
  const Expected expected[] = {{0, 1000, 90, LimitSource::train_limit},
                               {1000, 2000, 60, LimitSource::board},
                               {2000, 2500, 30, LimitSource::slowdown},
                               {2500, 3000, 60, LimitSource::board},
                               {3000, 4050, 90, LimitSource::train_limit}};
  ASSERT_EQ(limits.size(), std::size(expected));
  for (size_t i = 0; i < limits.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(limits[i].from_m, expected[i].from);
    EXPECT_EQ(limits[i].to_m, expected[i].to);
    EXPECT_EQ(limits[i].speed_kmh, expected[i].speed);
    EXPECT_EQ(limits[i].source, expected[i].source);
  }
  EXPECT_EQ(limits[3].source_from_m, 1000);  // the same board as before the slowdown
  EXPECT_EQ(limits[3].source_to_m, 3000);
}

TEST(RunningTime, TheLegsAsTheViewerTakesThem) {
  // The leg of the slowdown case, 422.5 s, with its run every 50 m.
  Fixture f(10000, 90);
  f.slowdown(5000, 6000, 45);
  f.station(1, 1000, 8, 0, 0);
  f.station(2, 9000, 8, 7, 0);
  const nlohmann::json legs =
      running_time_json(running_times(f.cells, f.stations, round_rates(), true), Rank::c);
  ASSERT_EQ(legs.size(), 1U);
  const nlohmann::json& leg = legs[0];
  EXPECT_EQ(leg["from_record"], 1);
  EXPECT_EQ(leg["to_record"], 2);
  EXPECT_EQ(leg["scheduled_s"], 420);
  EXPECT_FALSE(leg["can_be_met"].get<bool>());
  EXPECT_EQ(leg["limiting"]["source"], "slowdown");
  EXPECT_EQ(leg["limiting"]["from_m"], 5000);
  EXPECT_EQ(leg["limiting"]["to_m"], 6000);
  EXPECT_EQ(leg["limiting"]["speed_kmh"], 45);
  ASSERT_EQ(leg["profile"].size(), 161U);  // 1,000 to 9,000 m every 50 m
  // In the slowdown at 45 km/h, 80 s after braking into it: from 0 s, 50 s
  // up, 116.25 s at 25 m/s, 25 s braking, then 500 m at 12.5 m/s, 40 s.
  const nlohmann::json& middle = leg["profile"][90];  // 5,500 m
  EXPECT_EQ(middle[0], 5500);
  EXPECT_EQ(middle[1], 45);
  EXPECT_NEAR(middle[2].get<double>(), 231.3, 0.1);
}

TEST(LineLimits, BoardsThatAnnounceAndSlowdownsThatOverlap) {
  // Boards of 60 km/h (rank c) announced at 500 and 750 m by boards with 2
  // and 1 stripes, which set nothing; at 2,000 m a board of 50 km/h with
  // stripes on its left only, whose right-hand speed holds; slowdowns of 30
  // km/h over 2,500 to 3,000 m and of 40 km/h over 2,800 to 3,500 m, each
  // to its own end. The train's limit is 90 km/h.
  Fixture f(4000, 90);
  f.board(500, 60, 60, 60, 2);
  f.board(750, 60, 60, 60, 1);
  f.board(1000, 60, 60, 60);
  f.board(2000, 50, 50, 50, 1, 0);
  f.slowdown(2500, 3000, 30);
  f.slowdown(2800, 3500, 40);
  const std::vector<LimitStretch> limits = line_limits(f.cells, Rank::c);
  struct Expected {
    int64_t from, to;
    int speed;
    LimitSource source;
  };
  const Expected expected[] = {
      {0, 1000, 90, LimitSource::train_limit}, {1000, 2000, 60, LimitSource::board},
      {2000, 2500, 50, LimitSource::board},    {2500, 3000, 30, LimitSource::slowdown},
      {3000, 3500, 40, LimitSource::slowdown}, {3500, 4050, 50, LimitSource::board}};
  ASSERT_EQ(limits.size(), std::size(expected));
  for (size_t i = 0; i < limits.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(limits[i].from_m, expected[i].from);
    EXPECT_EQ(limits[i].to_m, expected[i].to);
    EXPECT_EQ(limits[i].speed_kmh, expected[i].speed);
    EXPECT_EQ(limits[i].source, expected[i].source);
  }
  EXPECT_EQ(limits[4].source_from_m, 2800);  // the second slowdown, whole
  EXPECT_EQ(limits[4].source_to_m, 3500);
}

TEST(RunningTime, AShortLegReachesNoLimit) {
  // 500 m between two stands at 90 km/h: the train accelerates over the
  // first 250 m to sqrt(2 * 0.5 * 250) = 15.8114 m/s in 31.6228 s and
  // brakes over the rest as long: 63.2456 s, below the limit all the way.
  Fixture f(3000, 90);
  f.station(1, 1000, 8, 0, 0);
  f.station(2, 1500, 8, 1, 0);
  Timetable t = running_times(f.cells, f.stations, round_rates());
  ASSERT_EQ(t.legs.size(), 1U);
  EXPECT_NEAR(t.legs[0].running_s, 63.2456, 0.1);
  EXPECT_EQ(t.legs[0].limiting.source, LimitSource::none);
}

TEST(RunningTime, APointOffTheCellsIsTakenAtTheirEnd) {
  // A junction timed at -1,000,000,000 m and one far past the cells: the
  // legs run from 0 m and to the cells' end, 3,050 m, and no further.
  Fixture f(3000, 90);
  f.station(1, -1000000000, 8, 0, 0, 25);
  f.station(2, 1000, 8, 1, 0);
  f.station(3, 2000000000, 8, 2, 0, 25);
  Timetable t = running_times(f.cells, f.stations, round_rates());
  ASSERT_EQ(t.legs.size(), 2U);
  EXPECT_EQ(t.legs[0].from_m, 0);
  EXPECT_EQ(t.legs[1].to_m, 3050);
}
