// The ordering of the three chainage definitions into records 81 to 83.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "tests/test_scenario.h"

namespace {

// Each array holds inizio_zona, fine_zona and posizione in that order. The inputs are listed
// three, two, one because they are loaded into records 81, 82 and 83 that way.
struct OrderCase {
  const char* name;
  std::array<int32_t, 3> three, two, one;  // definitions as read (a, b, c)
  // Where a definition with a third value of 1 is kept, its second value is expected 100 higher:
  // 5000 becomes 5100.
  std::array<int32_t, 3> r81, r82, r83;    // records after the ordering
};

TEST(ProgressiveOrdina, OrdersTheThreeChainageDefinitions) {
  // Different starts go greatest first, so 30, 10, 20 give 30, 20, 10. Equal lower starts put one
  // before two before three, while a tie for the greatest empties all three records. Starts that
  // sum to 0 are expected in the order of the all-at-0 rows: 100, -100, 0 gives 0, -100, 100.
  const OrderCase cases[] = {
      {"sample", {0, 0, 0}, {0, 0, 0}, {0, 114000, 1}, {0, 114100, 1}, {0, 0, 0}, {0, 0, 0}},
      {"all at 0, uno first",
       {0, 7000, 0},
       {0, 5000, 1},
       {0, 3000, 0},
       {0, 3000, 0},
       {0, 5100, 1},
       {0, 7000, 0}},
      {"all at 0, due first",
       {0, 7000, 0},
       {0, 5000, 0},
       {0, 0, 1},
       {0, 5000, 0},
       {0, 7000, 0},
       {0, 100, 1}},
      {"all at 0, tre only",
       {0, 7000, 1},
       {0, 0, 0},
       {0, 0, 0},
       {0, 7100, 1},
       {0, 0, 0},
       {0, 0, 0}},
      {"all at 0, no chainage", {0, 0, 1}, {0, -5, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"starts 30 10 20", {30, 1, 0}, {10, 2, 0}, {20, 3, 0}, {30, 1, 0}, {20, 3, 0}, {10, 2, 0}},
      {"starts 5 10 5", {5, 1, 0}, {10, 2, 0}, {5, 3, 0}, {10, 2, 0}, {5, 3, 0}, {5, 1, 0}},
      {"starts 5 5 10", {5, 1, 0}, {5, 2, 0}, {10, 3, 1}, {10, 103, 1}, {5, 2, 0}, {5, 1, 0}},
      {"two share the greatest start",
       {50, 1, 1},
       {50, 2, 1},
       {10, 3, 1},
       {0, 0, 0},
       {0, 0, 0},
       {0, 0, 0}},
      {"starts summing to 0",
       {100, 1, 0},
       {-100, 2, 0},
       {0, 3, 0},
       {0, 3, 0},
       {-100, 2, 0},
       {100, 1, 0}},
  };
  for (const auto& c : cases) {
    // The ordering rewrites the records in place, so each row needs its own scenario.
    TestScenario s;
    auto put = [&](int r, const std::array<int32_t, 3>& v) {
      s.form.tabella_stazioni[r].inizio_zona = v[0];
      s.form.tabella_stazioni[r].fine_zona = v[1];
      s.form.tabella_stazioni[r].posizione = v[2];
    };
    auto record_at = [&](int r) {
      const stazione& st = s.form.tabella_stazioni[r];
      return std::array<int32_t, 3>{st.inizio_zona, st.fine_zona, st.posizione};
    };
    put(81, c.three);
    put(82, c.two);
    put(83, c.one);
    s.form.progressive_ordina();
    // EXPECT lets the other two records report as well, which shows where a misplaced definition
    // went.
    EXPECT_EQ(record_at(81), c.r81) << c.name << ": record 81";
    EXPECT_EQ(record_at(82), c.r82) << c.name << ": record 82";
    EXPECT_EQ(record_at(83), c.r83) << c.name << ": record 83";
  }
}

}  // namespace
