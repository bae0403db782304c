// Rounding to the nearest whole number and the cell of a position.
#include "model/numeri.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

TEST(Numeri, TheCellOfAPositionRoundsHalfToEven) {
  struct Case {
    int64_t p;
    int64_t cell;
  } cases[] = {{0, 1},   {24, 1},    {25, 2},    {50, 2},    {75, 2},
               {125, 4}, {2025, 42}, {2075, 42}, {2100, 43}, {2125, 44}};
  for (auto c : cases) EXPECT_EQ(cella_di(c.p), c.cell) << "position " << c.p;
}

// The whole number nearest, a half to the even neighbour, as the maths
// library's nearbyint in the default rounding mode gives it; only the sign of
// a zero result may differ.
TEST(Numeri, NearestWholeNumberAsNearbyint) {
  const double two_to_52 = 4503599627370496.0;
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                1.5,
                                2.5,
                                -0.5,
                                -1.5,
                                -2.5,
                                0.49999999999999994,
                                -0.49999999999999994,
                                2.4999999999999996,
                                1e15 + 0.5,
                                1e15 + 1.5,
                                two_to_52 - 0.5,
                                two_to_52 - 1.5,
                                -(two_to_52 - 0.5),
                                two_to_52,
                                two_to_52 + 1,
                                2 * two_to_52 + 2,
                                -2 * two_to_52,
                                1e300,
                                -1e300,
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                2147483647.5,
                                -2147483648.5,
                                12.5,
                                13.5};
  // And a spread of values of every size, from a fixed sequence.
  uint64_t state = 0x9e3779b97f4a7c15u;
  for (int i = 0; i < 200000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const double fraction = static_cast<double>(state >> 11) / 9007199254740992.0;
    const double scale = std::ldexp(1.0, static_cast<int>((state >> 3) % 64) - 8);
    values.push_back((state & 1 ? -1 : 1) * fraction * scale);
    values.push_back(std::floor(values.back()) + 0.5);  // an exact half
  }
  for (double v : values) {
    const double expected = std::nearbyint(v);
    const double r = al_intero_vicino(v);
    EXPECT_TRUE(r == expected || (std::isnan(r) && std::isnan(expected))) << std::hexfloat << v;
  }
  EXPECT_TRUE(std::isnan(al_intero_vicino(std::numeric_limits<double>::quiet_NaN())));
}
