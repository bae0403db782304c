// The fields of a ground plan series, against bytes worked out by hand.
#include "model/campi_piano.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bytes.h"

namespace {

// Checks the layout of a series by arithmetic and by content. The first test compares offsets and
// a total length with sums of field widths, and the second writes runs of fields one after another
// and compares the raw bytes. In both, the width of a field follows from the point's index.
TEST(CampiPiano, PositionsInTheSeries) {
  struct Case {
    int32_t k, computed;
    uint64_t position;
  } cases[] = {
      // Nothing computed: empty fields of 2 bytes.
      {0, 0, 0},
      {3, 0, 6},
      // Integers of 4 bytes, then doubles of 10, then empty fields.
      {1, 5, 4},
      {2, 5, 8},
      {5, 5, 38},
      {7, 5, 42},
      {1007000, 1006999, 8 + 10 * uint64_t{1006997} + 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(campi_piano::posizione(c.k, c.computed), c.position)
        << "point " << c.k << " of " << c.computed << " computed";
  }
  // Five computed points of eight take 8 + 30 bytes, and the three empty fields add 2 each: 44 in
  // all.
  EXPECT_EQ(campi_piano::lunghezza_serie(5, 8), 8u + 30 + 6);
}

TEST(CampiPiano, IntegersAndDoublesFieldByField) {
  // Points 0 and 1 as 16-bit integers (type 2), the others as doubles
  // (type 5): 1.0, 2.0, -0.5, 0.1 and 3.0.
  const std::vector<double> v = {-3.7, 1.0, 1.0, 2.0, -0.5, 0.1, 3.0};
  // -3.7 becomes 0xfffd, or -3: the fraction is dropped, where rounding would give -4.
  const std::string integers = bytes_of({2, 0, 0xfd, 0xff, 2, 0, 1, 0});
  const std::string doubles[] = {bytes_of({5, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f}),
                                 bytes_of({5, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x40}),
                                 bytes_of({5, 0, 0, 0, 0, 0, 0, 0, 0xe0, 0xbf}),
                                 bytes_of({5, 0, 0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xb9, 0x3f}),
                                 bytes_of({5, 0, 0, 0, 0, 0, 0, 0, 0x08, 0x40})};
  struct Case {
    int32_t from, to;
    std::string expected;
  } cases[] = {
      {0, 7, integers + doubles[0] + doubles[1] + doubles[2] + doubles[3] + doubles[4]},
      {2, 6, doubles[0] + doubles[1] + doubles[2] + doubles[3]},  // a stretch of doubles
      {3, 7, doubles[1] + doubles[2] + doubles[3] + doubles[4]},
      {1, 4, bytes_of({2, 0, 1, 0}) + doubles[0] + doubles[1]},
      {6, 7, doubles[4]},
      {4, 4, ""},
  };
  for (const Case& c : cases) {
    // The 8 spare bytes keep their 0x77 filling unless a field is written too long.
    std::string fields(c.expected.size() + 8, '\x77');
    uint8_t* p = reinterpret_cast<uint8_t*>(fields.data());
    // k counts from the start of the series, not of the stretch, so 1 to 4 gives 4 + 10 + 10
    // bytes.
    for (int32_t k = c.from; k < c.to; ++k) {
      campi_piano::metti_campo(p, k, v[static_cast<size_t>(k)]);
      p += campi_piano::larghezza(k);
    }
    EXPECT_EQ(fields.substr(0, c.expected.size()), c.expected)
        << "points " << c.from << " to " << c.to;
    EXPECT_EQ(fields.substr(c.expected.size()), std::string(8, '\x77'))
        << "points " << c.from << " to " << c.to << ": nothing is laid beyond the fields";
  }
}

}  // namespace
