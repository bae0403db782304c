// The three compiled files, byte for byte, against layouts worked out by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/form1.h"
#include "tests/plan_reference.h"
#include "tests/support/bytes.h"
#include "tests/test_scenario.h"

namespace {

class Scrittura : public ::testing::Test {
 protected:
  TestScenario s;
};

TEST_F(Scrittura, TheClearedStationTableIs87RecordsOf34ZeroBytes) {
  EXPECT_EQ(s.written_by(&Form1::scrivi_stazioni), std::string(size_t{87} * 34, '\0'))
      << "a cleared record is 34 zero bytes";
}

TEST_F(Scrittura, TheSamplesFirstStationTakes45Bytes) {
  stazione& r = s.form.tabella_stazioni[1];
  r.tipo = 8;
  r.inizio_zona = -300;
  r.fine_zona = 300;
  r.posizione = 0;
  r.nome = "VERONA P.N.";
  r.dato_7 = 1;
  r.dato_8 = 1;
  r.dato_10 = 4;
  r.dato_11 = 1;
  r.dato_12 = 1;
  r.dato_13 = 1;
  r.orario = 39180;  // 10:53:00
  s.form.tabella_stazioni[85].nome = "Verona_Bologna";
  s.form.tabella_stazioni[86].nome = "IR2255";

  const std::string file = s.written_by(&Form1::scrivi_stazioni);
  const std::string record_1 = bytes_of({0x08, 0xd4, 0xfe, 0xff, 0xff, 0x2c, 0x01, 0x00, 0x00, 0x00,
                                         0x00, 0x00, 0x00, 0x00, 0x0b, 0x00}) +
                               "VERONA P.N." +
                               bytes_of({0x01, 0x00, 0x01, 0x00, 0x04, 0x00, 0x01, 0x00, 0x01, 0x00,
                                         0x00, 0x01, 0x00, 0x00, 0x0c, 0x99, 0x00, 0x00});
  ASSERT_EQ(record_1.size(), 45u);
  EXPECT_EQ(file.size(), 2958u + 11 + 14 + 6) << "87 x 34 bytes plus the three names";
  EXPECT_EQ(file.substr(0, 34), std::string(34, '\0')) << "record 0 stays cleared";
  EXPECT_EQ(file.substr(34, 45), record_1);
  // Records 85 and 86 end the file: a record with a name has it at offset 14.
  const std::string record_86 = file.substr(file.size() - 40);
  EXPECT_EQ(record_86.substr(0, 16), std::string(14, '\0') + bytes_of({0x06, 0x00}));
  EXPECT_EQ(record_86.substr(16, 6), "IR2255");
  EXPECT_EQ(record_86.substr(22), std::string(18, '\0'));
}

TEST_F(Scrittura, ANameBeyond65535BytesKeepsOnlyTheFirst65535) {
  const std::string first(65535, 'a');
  for (const std::string rest : {"", "b", "bcdefgh"}) {
    SCOPED_TRACE(rest.size());
    s.form.tabella_stazioni[1].nome = first + rest;
    s.form.tabella_stazioni[1].dato_7 = 7;
    const std::string file = s.written_by(&Form1::scrivi_stazioni);
    ASSERT_EQ(file.size(), 87u * 34 + 65535);
    const std::string record_1 = std::string(14, '\0') + bytes_of({0xff, 0xff}) + first +
                                 bytes_of({0x07, 0x00}) + std::string(16, '\0');
    EXPECT_TRUE(file.substr(34, record_1.size()) == record_1) << "length 65535 and the first bytes";
    EXPECT_EQ(file.substr(34 + record_1.size(), 34), std::string(34, '\0')) << "record 2 follows";
  }
}

TEST_F(Scrittura, TheCellsOfA116000MetreLineWithASignalInCell42) {
  s.form.tratti.assign(2461, tratto{});
  tratto& c = s.form.tratti[42];
  c.tipo = segnale;
  c.valore_1 = 42;
  c.valore_2 = 11;
  c.valore_3 = 11;
  c.valore_4 = 8;
  c.velocita_limite = 40;
  c.pendenza = 100;
  c.aderenza = 100;
  s.form.tratti[2460].valore_1 = -2;
  s.form.tratti[2460].tempo_segnale = 0xff;

  const std::string file = s.written_by(&Form1::scrivi_tratti);
  EXPECT_EQ(file.size(), 36915u) << "2461 cells of 15 bytes";
  EXPECT_EQ(file.substr(630, 15), bytes_of({0x01, 0x2a, 0x00, 0x0b, 0x00, 0x0b, 0x00, 0x08, 0x00,
                                            0x00, 0x00, 0x00, 0x28, 0x64, 0x64}));
  EXPECT_EQ(file.substr(615, 15), std::string(15, '\0'));
  EXPECT_EQ(file.substr(size_t{15} * 2460, 15),
            bytes_of({0x00, 0xfe, 0xff, 0, 0, 0, 0, 0, 0, 0xff, 0, 0, 0, 0, 0}))
      << "the last cell, with -2 in two's complement";
}

// Every field of a cell at its own offset, in the cell that starts 4 bytes
// before the end of the first 256 KiB of a 1,000 km line's 20,000 cells.
TEST_F(Scrittura, EveryCellFieldIsInPlaceAlsoBeyondTheFirst256KiB) {
  s.form.tratti.assign(20000, tratto{});
  s.form.tratti[17476] = tratto{.tipo = 0x01,
                                .valore_1 = 0x1234,
                                .valore_2 = -3,
                                .valore_3 = 0x5678,
                                .valore_4 = 0x7abc,
                                .tempo_segnale = 0x21,
                                .codice_avvicinamento = 0x32,
                                .tipo_montagna = 0x43,
                                .velocita_limite = 0x54,
                                .pendenza = 0x65,
                                .aderenza = 0x76};

  const std::string file = s.written_by(&Form1::scrivi_tratti);
  EXPECT_EQ(file.size(), 300000u);
  EXPECT_EQ(file.substr(262140, 15), bytes_of({0x01, 0x34, 0x12, 0xfd, 0xff, 0x78, 0x56, 0xbc, 0x7a,
                                               0x21, 0x32, 0x43, 0x54, 0x65, 0x76}));
  EXPECT_EQ(file.substr(262125, 15), std::string(15, '\0'));
  EXPECT_EQ(file.substr(262155, 15), std::string(15, '\0'));
}

TEST_F(Scrittura, ASmallPlanWithEveryKindOfValue) {
  // Points 0 to 4: 0 and 1 integers, 2 a double, 3 and 4 never reached.
  // Point 2 is the step (0, 1) turned by -1.5: (0 + (0 - 1.5 * 1), 1 + (1 + 1.5 * 0)).
  s.form.profilo.crea(4);
  s.form.profilo.avvia();
  s.form.profilo.estendi(2, PassoCurvo{-1.5});
  const std::string x_half =
      bytes_of({0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00,
                0x00, 0x00, 0x00, 0x00, 0x00, 0xf8, 0xbf, 0x00, 0x00, 0x00, 0x00});
  const std::string y_half =
      bytes_of({0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x05, 0x00, 0x00,
                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00});
  EXPECT_EQ(s.written_by(&Form1::scrivi_profilo), x_half + y_half)
      << "all first coordinates, then all second ones; empty elements are 00 00 alone";
}

TEST_F(Scrittura, ThePlanOfA116000MetreLine) {
  const int32_t last = 123000;
  s.form.profilo.crea(last);
  s.form.profilo.avvia();
  s.form.profilo.estendi(last - 2, PassoDritto{});  // point k at (0, k)
  const std::string file = s.written_by(&Form1::scrivi_profilo);
  ASSERT_EQ(file.size(), 2459964u) << "20 x 123000 - 36 bytes with the last two points empty";
  EXPECT_EQ(file.substr(0, 18), bytes_of({0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x05,
                                          0x00, 0, 0, 0, 0, 0, 0, 0, 0}));
  const std::string second_half = file.substr(file.size() / 2);
  EXPECT_EQ(second_half.substr(0, 18), bytes_of({0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00,
                                                 0x05, 0x00, 0, 0, 0, 0, 0, 0, 0, 0x40}));
  EXPECT_EQ(second_half.substr(second_half.size() - 4), std::string(4, '\0'));
  // Every computed second coordinate in place, across every buffer refill:
  // point k starts at 8 + 10 (k - 2) and holds 05 00 and the double k.
  for (int32_t k = 2; k <= last - 2; ++k) {
    const size_t offset = 8 + 10 * static_cast<size_t>(k - 2);
    const double v = k;
    std::string expected = bytes_of({0x05, 0x00});
    expected.append(reinterpret_cast<const char*>(&v), 8);
    ASSERT_EQ(second_half.substr(offset, 10), expected) << "point " << k;
  }
}

TEST_F(Scrittura, AJustStartedPlanHasALongTailOfEmptyElements) {
  // 5 points reached out of 40001: each series is 2 integers (4 bytes each),
  // 3 doubles (10 bytes each) and 39996 empty elements (2 bytes each).
  s.form.profilo.crea(40000);
  s.form.profilo.avvia();
  s.form.profilo.estendi(4, PassoDritto{});
  const std::string file = s.written_by(&Form1::scrivi_profilo);
  const size_t series = 8 + 30 + 2 * 39996;
  ASSERT_EQ(file.size(), 2 * series);
  EXPECT_EQ(file.substr(38, series - 38), std::string(series - 38, '\0'));
  EXPECT_EQ(file.substr(series, 4), bytes_of({0x02, 0x00, 0x00, 0x00}));
  EXPECT_EQ(file.substr(series + 38), std::string(series - 38, '\0'));
}

// The plan file as the plain reference lays it, for plans of every shape up
// to the longest: runs that end in the middle of the writer's stretches and
// buffers, a plan that ends early, a curve to the last point.
TEST_F(Scrittura, EveryPlanHasThePlainReferenceBytes) {
  struct Case {
    const char* what;
    int32_t last_point;
    int32_t curves;  // curved runs before the last straight
    int32_t end;     // the last point computed; -1: the plan is never started
  } cases[] = {
      {"the longest plan, read to its end, in many runs", 1007000, 29, 1006998},
      {"the longest plan in one run", 1007000, 0, 1006998},
      {"a plan that ends early, as after an error exit", 300000, 7, 150000},
      {"a curve runs to the last point", 300000, 3, 300000},
      {"a plan that holds only points 0 and 1", 300, 0, 1},
      {"a plan never started", 300, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestScenario scenario;
    Profilo& plan = scenario.form.profilo;
    plan.crea(c.last_point);
    if (c.end >= 0) plan.avvia();
    for (int32_t k = 1; k <= c.curves; ++k) {
      plan.estendi(c.end / (c.curves + 1) * k, PassoCurvo{k % 2 ? 0.001 : -0.003});
    }
    if (c.end >= 2) plan.estendi(c.end, PassoDritto{});
    const std::string file = scenario.written_by(&Form1::scrivi_profilo);
    const std::string expected = reference_plan_file(plan.tappe(), c.last_point, c.end >= 0);
    ASSERT_EQ(file.size(), expected.size());
    EXPECT_TRUE(file == expected) << "the writer lays other bytes than the reference";
  }
}

}  // namespace
