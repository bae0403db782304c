// Straights are laid by whole steps of the bits where no sum rounds: the
// points must be the step formula's bit for bit from any last two points, at
// the edges of the binades, through zero and at the ends of the range.
#include "model/passo_esatto.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "model/passi_piano.h"

namespace {

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

struct Point {
  double x;
  double y;
};

// The straight's formula, point after point, from the last two points.
std::vector<Point> formula(Point before, Point last, size_t count) {
  std::vector<Point> points;
  for (size_t i = 0; i < count; ++i) {
    const Point next{last.x + (last.x - before.x), last.y + (last.y - before.y)};
    points.push_back(next);
    before = last;
    last = next;
  }
  return points;
}

// The straight laid by UltimiDue from the same two points, in pieces of the
// given sizes one after the other, as the writer lays it block by block.
std::vector<Point> laid(Point before, Point last, const std::vector<size_t>& pieces) {
  UltimiDue ultimi;
  ultimi.x2 = before.x;
  ultimi.y2 = before.y;
  ultimi.x1 = last.x;
  ultimi.y1 = last.y;
  std::vector<Point> points;
  size_t k = 2;
  for (size_t n : pieces) {
    ultimi.posa(Tappa{0, 0, 0.0}, k, k + n, [&](size_t index, double x, double y) {
      EXPECT_EQ(index, 2 + points.size()) << "the points come in order, each once";
      points.push_back({x, y});
    });
    k += n;
  }
  return points;
}

void expect_formula(Point before, Point last, const std::vector<size_t>& pieces) {
  size_t count = 0;
  for (size_t n : pieces) count += n;
  const std::vector<Point> expected = formula(before, last, count);
  const std::vector<Point> got = laid(before, last, pieces);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(bits(got[i].x), bits(expected[i].x))
        << "x of point " << i << ": " << got[i].x << " instead of " << expected[i].x;
    ASSERT_EQ(bits(got[i].y), bits(expected[i].y))
        << "y of point " << i << ": " << got[i].y << " instead of " << expected[i].y;
  }
}

TEST(PassoEsatto, StraightsFromChosenPointsAreTheFormulaBitForBit) {
  const double tiny = std::ldexp(1.0, -1073);  // subnormal
  const struct {
    const char* why;
    Point before;
    Point last;
  } cases[] = {
      {"from the start of every plan, along +0", {0.0, 0.0}, {0.0, 1.0}},
      {"up through the binades from 1024 on", {1000.0, 3.0}, {1000.3, 3.0001}},
      {"down to zero and on below it", {5.0, -7.0}, {4.9, -6.9}},
      {"away from zero on the negative side", {-3.0, 2.0}, {-3.7, 2.5}},
      {"standing still off zero", {7.5, -0.25}, {7.5, -0.25}},
      {"-0 repeated, which the formula turns into +0", {-0.0, -0.0}, {-0.0, 1.0}},
      {"+0 then -0, and -0 then +0", {0.0, -0.0}, {-0.0, 0.0}},
      {"a step far below the last place's unit", {1e6, 1e6}, {1e6 + 1e-9, 1e6 - 3e-10}},
      {"a step of the whole binade", {1024.0, 4096.0}, {1536.0, 6144.0}},
      {"on from the last unit of a mantissa", {std::nextafter(2.0, 0.0), 1.0}, {2.0, 1.5}},
      {"subnormal values", {tiny, -tiny}, {2 * tiny, -3 * tiny}},
      {"up to the largest values and beyond", {1e307, -1e307}, {8e307, -8e307}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    expect_formula(c.before, c.last, {3000});
    expect_formula(c.before, c.last, {1, 2, 1, 7, 500, 1, 1000});
  }
}

// Straights as a plan has them, steps of about a metre in any direction, from
// points anywhere on a long line, and steps of other lengths anywhere.
TEST(PassoEsatto, StraightsFromRandomPointsAreTheFormulaBitForBit) {
  std::mt19937_64 random(20261221);
  std::uniform_real_distribution<double> turn(0.0, 6.283185307179586);
  std::uniform_real_distribution<double> place(-1.2e6, 1.2e6);
  std::uniform_int_distribution<int> power(-30, 30);
  for (int round = 0; round < 400; ++round) {
    const double angle = turn(random);
    const double length = round % 2 == 0 ? 1.0 : std::ldexp(1.3, power(random));
    const double scale = round % 4 < 2 ? 1.0 : std::ldexp(1.0, power(random));
    const Point before{place(random) * scale, place(random) * scale};
    const Point last{before.x + length * std::cos(angle), before.y + length * std::sin(angle)};
    SCOPED_TRACE(testing::Message() << "round " << round);
    expect_formula(before, last, {static_cast<size_t>(100 + round * 7), 13, 1});
  }
}

}  // namespace
