// The ground plan is kept as its runs: the runs as the reader laid them, and
// the points laid from them bit for bit as the step formulas give them.
#include "model/profilo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "tests/plan_reference.h"

namespace {

// Straights and curves either way, a run of one point, and a run that asks
// for nothing new.
void lay_runs(Profilo& p) {
  p.crea(60000);
  p.avvia();
  p.estendi(999, PassoDritto{});
  p.estendi(21000, PassoCurvo{0.003});
  p.estendi(21001, PassoCurvo{-0.0001});
  p.estendi(20500, PassoDritto{});  // already laid: nothing
  p.estendi(40000, PassoCurvo{-0.002});
  p.estendi(59998, PassoDritto{});
}

const std::vector<Tappa> expected_runs = {
    {999, 0, 0.0}, {21000, 1, 0.003}, {21001, 1, -0.0001}, {40000, 1, -0.002}, {59998, 0, 0.0}};

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

TEST(Profilo, KeepsItsRunsAndItsTags) {
  Profilo p;
  lay_runs(p);
  EXPECT_EQ(p.prossimo(), 59999);
  EXPECT_EQ(p.tag(0), Profilo::intero);
  EXPECT_EQ(p.tag(1), Profilo::intero);
  EXPECT_EQ(p.tag(2), Profilo::reale);
  EXPECT_EQ(p.tag(59998), Profilo::reale);
  EXPECT_EQ(p.tag(59999), Profilo::vuoto);
  ASSERT_EQ(p.tappe().size(), expected_runs.size());
  for (size_t t = 0; t < expected_runs.size(); ++t) {
    EXPECT_EQ(p.tappe()[t].fine, expected_runs[t].fine) << "run " << t;
    EXPECT_EQ(p.tappe()[t].curva, expected_runs[t].curva) << "run " << t;
    EXPECT_EQ(p.tappe()[t].c, expected_runs[t].c) << "run " << t;
  }

  p.crea(100);
  EXPECT_TRUE(p.tappe().empty()) << "a plan created anew has no runs";
  EXPECT_EQ(p.prossimo(), 0);
  EXPECT_EQ(p.tag(0), Profilo::vuoto) << "points 0 and 1 come with avvia()";
}

// The points, however many a stretch of the walk takes: stretches that end
// inside a run, on its last point, or hold many runs.
TEST(Profilo, ItsPointsAreTheFormulasBitForBitInStretchesOfAnySize) {
  Profilo p;
  lay_runs(p);
  std::vector<double> x, y;
  reference_points(expected_runs, x, y);
  ASSERT_EQ(x.size(), 59999u);

  const PuntiPiano all = punti_del_piano(p);
  ASSERT_EQ(all.x.size(), x.size());
  for (const int32_t stretch : {1, 3, 1000, 4096, 59999, 70000}) {
    SCOPED_TRACE("stretches of " + std::to_string(stretch) + " points");
    CamminoPiano walk(p);
    std::vector<double> wx(static_cast<size_t>(stretch)), wy(static_cast<size_t>(stretch));
    size_t k = 0;
    while (const int32_t n = walk.avanti(wx.data(), wy.data(), stretch)) {
      ASSERT_LE(n, stretch);
      for (int32_t i = 0; i < n; ++i, ++k) {
        ASSERT_LT(k, x.size()) << "the walk goes beyond the computed points";
        ASSERT_EQ(bits(wx[static_cast<size_t>(i)]), bits(x[k])) << "x of point " << k;
        ASSERT_EQ(bits(wy[static_cast<size_t>(i)]), bits(y[k])) << "y of point " << k;
      }
    }
    EXPECT_EQ(k, x.size()) << "every computed point is walked";
  }
  for (size_t k = 0; k < x.size(); ++k) {
    ASSERT_EQ(bits(all.x[k]), bits(x[k])) << "x of point " << k;
    ASSERT_EQ(bits(all.y[k]), bits(y[k])) << "y of point " << k;
  }
}

TEST(Profilo, APlanNotStartedHasNoPoints) {
  Profilo p;
  EXPECT_TRUE(punti_del_piano(p).x.empty());
  p.crea(10);
  EXPECT_TRUE(punti_del_piano(p).x.empty());
  p.avvia();
  EXPECT_EQ(punti_del_piano(p).y, (std::vector<double>{0.0, 1.0}));
}

}  // namespace
