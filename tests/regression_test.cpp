// Regression cases for the reliability work: the extremes that random
// descriptions reach (32-bit limits in every field, positions before the
// line's start and far beyond its end, slowdowns without an end) compiled
// in-process, so that the sanitizer build checks them for overflow and for
// reads and writes out of bounds, each with the number it must record.
// Findings of the fuzz targets (scripts/fuzz) are added here as new rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/test_scenario.h"

namespace {

// 5,000 m of line: cells 0 to 240, positions accepted up to 11,900 m.
std::string line(const std::string& body, int32_t length = 5000) {
  return "[generale]\r\nlunghezza percorso, " + std::to_string(length) + "\r\n[corpo]\r\n" + body +
         "[fine]\r\n";
}
std::string general(const std::string& lines) {
  return "[generale]\r\nlunghezza percorso, 5000\r\n" + lines + "[fine]\r\n";
}
std::string train(const std::string& body = "") {
  return "[generale]\r\nvelocita, 0, 100\r\naderenza, 0, 100\r\n" + body + "[fine]\r\n";
}

const std::string lowest = "-2147483648";
const std::string highest = "2147483647";

struct Case {
  const char* name;
  std::string line;
  std::string train;
  int32_t code;   // the number recorded, and shown by the error stop
  int32_t value;  // the position recorded with it
};

TEST(Regression, ExtremeValuesInEveryField) {
  const Case cases[] = {
      // The line description.
      {"a length below 0", "[generale]\r\nlunghezza percorso, -7000\r\n[fine]\r\n", train(), 1, 0},
      {"a second length line", general("lunghezza percorso, 1000000\r\n"), train(), 0, 0},
      {"a repetition start of -2^31", general("ripetizione segnali 4, " + lowest + ", 0\r\n"),
       train(), 3, 0},
      {"chainage starts that overflow 32 bits when added",
       general("progressiva chilometrica uno, " + highest + ", " + highest +
               ", 1\r\nprogressiva chilometrica due, " + lowest + ", " + lowest +
               ", 1\r\nprogressiva chilometrica tre, " + highest + ", " + highest + ", 1\r\n"),
       train(), 0, 0},
      {"a chainage that 100 more pushes past 2^31 - 1",
       general("progressiva chilometrica uno, 0, " + highest + ", 1\r\n"), train(), 2, 0},
      {"gradients at -2^31 and of -2^31 and 2^31 - 1",
       line("pendenza, " + lowest + ", " + highest + "\r\npendenza, 100, " + lowest + "\r\n"),
       train(), 0, 0},
      {"a curve from -2^31 that ends before the line",
       line("curvas3, " + lowest + ", " + highest + "\r\n"), train(), 0, 0},
      {"a curve of 2^31 - 1 m on the longest line",
       line("curvas6, 100, " + highest + "\r\n", 1000000), train(), 103, 0},
      {"a curve that runs past point 1,000,000", line("curvas6, 1000, 1006500\r\n", 1000000),
       train(), 103, 0},
      {"a mountain stretch over the whole range of 32 bits",
       line("montagna, " + lowest + ", " + highest + ", " + highest + "\r\n"), train(), 0, 0},
      {"a mountain type of -2^31", line("montagna, 100, 2000, " + lowest + "\r\n"), train(), 0, 0},
      {"a sign board at -2^31", line("cartello_indicatore, " + lowest + ", X\r\n"), train(), 15,
       INT32_MIN},
      {"a speed board at -2^31", line("indicatori_vmax, " + lowest + ", 1,1,1,1,1,1,1,1\r\n"),
       train(), 21, INT32_MIN},
      {"speed-board speeds whose product passes 32 bits",
       line("indicatori_vmax, 3000, " + highest + ",1,1," + highest + "," + lowest + ",1,1," +
            lowest + "\r\n"),
       train(), 25, 0},
      // The train description.
      {"a clock, sand and cars at their limits", line(""),
       train("orologio, 32767, -32768, 32767\r\nsabbia, -32768\r\nnumero vetture, " + lowest +
             "\r\n"),
       0, 0},
      {"profile lines at -2^31", line(""),
       train("velocita, " + lowest + ", 100\r\naderenza, " + lowest + ", " + highest +
             "\r\nvelocita, 100, 1277\r\n"),
       0, 0},
      {"a signal at -2^31", line(""),
       train("segnale, " + lowest + ", 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"), 16, INT32_MIN},
      {"a signal whose values are all 2^31 - 1", line(""),
       train("segnale, 3000" +
             [] {
               std::string v;
               for (int i = 0; i < 10; ++i) v += ", " + highest;
               return v;
             }() +
             "\r\n"),
       0, 0},
      {"a signal whose values are all -2^31", line(""),
       train("segnale, 3000" +
             [] {
               std::string v;
               for (int i = 0; i < 10; ++i) v += ", " + lowest;
               return v;
             }() +
             "\r\n"),
       0, 0},
      {"an abatement point at -2^31", line(""), train("abbattimento, " + lowest + ", 5\r\n"), 15,
       INT32_MIN},
      {"a station near -2^31 with a zone of nearly 2^31", line(""),
       train("stazione, -2147483600, 12, 2147483600, 0,0,0,0,0,0,0,0,0,0, " + highest + ", " +
             highest + ", " + highest + ", X\r\n"),
       24, 0},
      {"a station whose zone end passes 2^31 - 1", line(""),
       train("stazione, 4000, 8, 2147483600, 0,0,0,0,0,0,0,0,0,0, 1, 1, 1, X\r\n"), 15, 4000},
      {"a station with a zone of -2^31 + 48", line(""),
       train("stazione, 4000, 12, -2147483600, 0,0,0,0,0,0,0,0,0,0, 1, 1, 1, X\r\n"), 24, 0},
      {"a slowdown from -2^31", line(""),
       train("rallentamento, " + lowest + ", 60, " + highest + ", 1, 1, 1\r\n"), 18, INT32_MIN},
      {"a slowdown of 2^31 - 1 m", line(""),
       train("rallentamento, 2000, 60, " + highest + ", 1, 1, 1\r\n"), 19, 2000},
      {"a slowdown of -2^31 m", line(""),
       train("rallentamento, 5000, 60, " + lowest + ", 1, 1, 1\r\n"), 19, 5000},
      {"a slowdown whose end lies beyond the cells", line(""),
       train("rallentamento, 11800, 60, 100000, 1, 1, 1\r\n"), 19, 11800},
      // The checks walk to the last cell without finding an end: 13 at the
      // start cell (61 x 50), slow or fast.
      {"a slow slowdown of 0 m", line(""), train("rallentamento, 3000, 60, 0, 1, 1, 1\r\n"), 13,
       3050},
      {"a fast slowdown of 0 m", line(""), train("rallentamento, 3000, 120, 0, 1, 1, 1\r\n"), 13,
       3050},
      // Refused with 20 by the recorder, then the walk from its start cell 32
      // finds no end: the later 13 replaces the 20.
      {"a slowdown of 0 m whose warning and pre-warning cells meet", line(""),
       train("rallentamento, 1575, 60, 0, 1, 1, 1\r\n"), 13, 1600},
      {"a signal on the end of a slowdown at the last cells", line(""),
       train("rallentamento, 11850, 60, 50, 1, 1, 1\r\nsegnale, 11900, 2, 4, 1, 1, 0, 2, 2, 1, 1, "
             "0\r\n"),
       16, 11900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestScenario scenario;
    scenario.write_descriptions(c.line, c.train);
    const int32_t j = 1;
    scenario.form.memorizza_percorso(j);
    EXPECT_EQ(scenario.form.codice_errore, c.code) << "the number recorded";
    if (c.code != 0) {
      EXPECT_EQ(scenario.form.valore_errato, c.value) << "the position recorded";
      ASSERT_FALSE(scenario.platform.stops.empty()) << "the number must be shown";
      EXPECT_EQ(scenario.platform.stops.back(), " Errore n. " + std::to_string(c.code));
    } else {
      EXPECT_TRUE(scenario.platform.stops.empty()) << "a clean compile shows nothing";
    }
  }
}

}  // namespace
