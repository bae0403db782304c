// The ground plan kept by its runs for an observer that writes it out: the
// runs as the reader laid them, and, once asked for, the very points that a
// plan laid as it grows holds.
#include "model/profilo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

// An observer that takes the plan by its runs and keeps the counts told.
class Seguace final : public Profilo::Osservatore {
 public:
  explicit Seguace(bool segue) : segue_(segue) {}
  bool segue_le_tappe(int32_t) override { return segue_; }
  void pronti(int32_t n) override { annunci.push_back(n); }
  std::vector<int32_t> annunci;

 private:
  bool segue_;
};

// Straights and curves either way, a run of one point, and a run that asks
// for nothing new.
void posa_le_tappe(Profilo& p) {
  p.crea(60000);
  p.avvia();
  p.estendi(999, PassoDritto{});
  p.estendi(21000, PassoCurvo{0.003});
  p.estendi(21001, PassoCurvo{-0.0001});
  p.estendi(20500, PassoDritto{});  // already laid: nothing
  p.estendi(40000, PassoCurvo{-0.002});
  p.estendi(59998, PassoDritto{});
}

uint64_t bit_di(double v) { return std::bit_cast<uint64_t>(v); }

TEST(Profilo, UnPianoTenutoPerTappeLeElencaEPosaGliStessiPuntiBitPerBit) {
  Profilo atteso;
  posa_le_tappe(atteso);

  Seguace seguace(true);
  Profilo p;
  p.rimanda_i_punti(true);
  p.osserva(&seguace);
  posa_le_tappe(p);
  p.osserva(nullptr);

  EXPECT_FALSE(p.punti_posati());
  EXPECT_EQ(p.prossimo(), 59999);
  EXPECT_EQ(p.tag(59998), Profilo::reale);
  EXPECT_EQ(p.tag(59999), Profilo::vuoto);
  const Tappa attese[] = {
      {999, 0, 0.0}, {21000, 1, 0.003}, {21001, 1, -0.0001}, {40000, 1, -0.002}, {59998, 0, 0.0}};
  for (size_t t = 0; t < std::size(attese); ++t) {
    EXPECT_EQ(p.tappe()[t].fine, attese[t].fine) << "run " << t;
    EXPECT_EQ(p.tappe()[t].curva, attese[t].curva) << "run " << t;
    EXPECT_EQ(p.tappe()[t].c, attese[t].c) << "run " << t;
  }
  EXPECT_EQ(seguace.annunci, (std::vector<int32_t>{2, 1000, 21001, 21002, 40001, 59999}))
      << "each run is told whole";

  p.posa_i_punti();
  EXPECT_TRUE(p.punti_posati());
  for (int32_t k = 0; k < atteso.prossimo(); ++k) {
    ASSERT_EQ(bit_di(p.x(k)), bit_di(atteso.x(k))) << "point " << k;
    ASSERT_EQ(bit_di(p.y(k)), bit_di(atteso.y(k))) << "point " << k;
  }
}

TEST(Profilo, UnPianoSeguitoSenzaRinvioOSenzaSeguacePosaIPuntiMentreCresce) {
  Profilo atteso;
  posa_le_tappe(atteso);
  for (const bool segue : {true, false}) {
    SCOPED_TRACE(segue ? "followed by its runs" : "not followed");
    Seguace seguace(segue);
    Profilo p;
    p.rimanda_i_punti(!segue);  // put off only when followed
    p.osserva(&seguace);
    posa_le_tappe(p);
    p.osserva(nullptr);
    EXPECT_TRUE(p.punti_posati());
    EXPECT_EQ(p.tappe() != nullptr, segue);
    for (int32_t k = 0; k < atteso.prossimo(); ++k) {
      ASSERT_EQ(bit_di(p.x(k)), bit_di(atteso.x(k))) << "point " << k;
      ASSERT_EQ(bit_di(p.y(k)), bit_di(atteso.y(k))) << "point " << k;
    }
  }
}

}  // namespace
