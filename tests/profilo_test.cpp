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
  EXPECT_EQ(p.tag(0), formati::intero);
  EXPECT_EQ(p.tag(1), formati::intero);
  EXPECT_EQ(p.tag(2), formati::reale);
  EXPECT_EQ(p.tag(59998), formati::reale);
  EXPECT_EQ(p.tag(59999), formati::vuoto);
  ASSERT_EQ(p.tappe().size(), expected_runs.size());
  for (size_t t = 0; t < expected_runs.size(); ++t) {
    EXPECT_EQ(p.tappe()[t].fine, expected_runs[t].fine) << "run " << t;
    EXPECT_EQ(p.tappe()[t].curva, expected_runs[t].curva) << "run " << t;
    EXPECT_EQ(p.tappe()[t].c, expected_runs[t].c) << "run " << t;
  }

  p.crea(100);
  EXPECT_TRUE(p.tappe().empty()) << "a plan created anew has no runs";
  EXPECT_EQ(p.prossimo(), 0);
  EXPECT_EQ(p.tag(0), formati::vuoto) << "points 0 and 1 come with avvia()";
}

// The points, walked from the runs in order, each once with its index.
TEST(Profilo, ItsPointsAreTheFormulasBitForBit) {
  Profilo p;
  lay_runs(p);
  std::vector<double> x, y;
  reference_points(expected_runs, x, y);
  ASSERT_EQ(x.size(), 59999u);

  size_t next = 0;
  percorri_piano(p, [&](size_t k, double px, double py) {
    ASSERT_EQ(k, next) << "the points come in order, each once";
    ASSERT_LT(k, x.size()) << "the walk goes beyond the computed points";
    ASSERT_EQ(bits(px), bits(x[k])) << "x of point " << k;
    ASSERT_EQ(bits(py), bits(y[k])) << "y of point " << k;
    ++next;
  });
  EXPECT_EQ(next, x.size()) << "every computed point is walked";

  const PuntiPiano all = punti_del_piano(p);
  ASSERT_EQ(all.x.size(), x.size());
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
