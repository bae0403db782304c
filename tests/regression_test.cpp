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
std::string linea(const std::string& corpo, int32_t lunghezza = 5000) {
  return "[generale]\r\nlunghezza percorso, " + std::to_string(lunghezza) + "\r\n[corpo]\r\n" +
         corpo + "[fine]\r\n";
}
std::string generale(const std::string& righe) {
  return "[generale]\r\nlunghezza percorso, 5000\r\n" + righe + "[fine]\r\n";
}
std::string treno(const std::string& corpo = "") {
  return "[generale]\r\nvelocita, 0, 100\r\naderenza, 0, 100\r\n" + corpo + "[fine]\r\n";
}

const std::string minimo = "-2147483648";
const std::string massimo = "2147483647";

struct Caso {
  const char* nome;
  std::string linea;
  std::string treno;
  int32_t codice;  // the number recorded, and shown by the error stop
  int32_t valore;  // the position recorded with it
};

TEST(Regressioni, ValoriEstremiInOgniCampo) {
  const Caso casi[] = {
      // The line description.
      {"a length below 0", "[generale]\r\nlunghezza percorso, -7000\r\n[fine]\r\n", treno(), 1, 0},
      {"a second length line", generale("lunghezza percorso, 1000000\r\n"), treno(), 0, 0},
      {"a repetition start of -2^31", generale("ripetizione segnali 4, " + minimo + ", 0\r\n"),
       treno(), 3, 0},
      {"chainage starts that overflow 32 bits when added",
       generale("progressiva chilometrica uno, " + massimo + ", " + massimo +
                ", 1\r\nprogressiva chilometrica due, " + minimo + ", " + minimo +
                ", 1\r\nprogressiva chilometrica tre, " + massimo + ", " + massimo + ", 1\r\n"),
       treno(), 0, 0},
      {"a chainage that 100 more pushes past 2^31 - 1",
       generale("progressiva chilometrica uno, 0, " + massimo + ", 1\r\n"), treno(), 2, 0},
      {"gradients at -2^31 and of -2^31 and 2^31 - 1",
       linea("pendenza, " + minimo + ", " + massimo + "\r\npendenza, 100, " + minimo + "\r\n"),
       treno(), 0, 0},
      {"a curve from -2^31 that ends before the line",
       linea("curvas3, " + minimo + ", " + massimo + "\r\n"), treno(), 0, 0},
      {"a curve of 2^31 - 1 m on the longest line",
       linea("curvas6, 100, " + massimo + "\r\n", 1000000), treno(), 103, 0},
      {"a curve that runs past point 1,000,000", linea("curvas6, 1000, 1006500\r\n", 1000000),
       treno(), 103, 0},
      {"a mountain stretch over the whole range of 32 bits",
       linea("montagna, " + minimo + ", " + massimo + ", " + massimo + "\r\n"), treno(), 0, 0},
      {"a mountain type of -2^31", linea("montagna, 100, 2000, " + minimo + "\r\n"), treno(), 0, 0},
      {"a sign board at -2^31", linea("cartello_indicatore, " + minimo + ", X\r\n"), treno(), 15,
       INT32_MIN},
      {"a speed board at -2^31", linea("indicatori_vmax, " + minimo + ", 1,1,1,1,1,1,1,1\r\n"),
       treno(), 21, INT32_MIN},
      {"speed-board speeds whose product passes 32 bits",
       linea("indicatori_vmax, 3000, " + massimo + ",1,1," + massimo + "," + minimo + ",1,1," +
             minimo + "\r\n"),
       treno(), 25, 0},
      // The train description.
      {"a clock, sand and cars at their limits", linea(""),
       treno("orologio, 32767, -32768, 32767\r\nsabbia, -32768\r\nnumero vetture, " + minimo +
             "\r\n"),
       0, 0},
      {"profile lines at -2^31", linea(""),
       treno("velocita, " + minimo + ", 100\r\naderenza, " + minimo + ", " + massimo +
             "\r\nvelocita, 100, 1277\r\n"),
       0, 0},
      {"a signal at -2^31", linea(""),
       treno("segnale, " + minimo + ", 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"), 16, INT32_MIN},
      {"a signal whose values are all 2^31 - 1", linea(""),
       treno("segnale, 3000" +
             [] {
               std::string v;
               for (int i = 0; i < 10; ++i) v += ", " + massimo;
               return v;
             }() +
             "\r\n"),
       0, 0},
      {"a signal whose values are all -2^31", linea(""),
       treno("segnale, 3000" +
             [] {
               std::string v;
               for (int i = 0; i < 10; ++i) v += ", " + minimo;
               return v;
             }() +
             "\r\n"),
       0, 0},
      {"an abatement point at -2^31", linea(""), treno("abbattimento, " + minimo + ", 5\r\n"), 15,
       INT32_MIN},
      {"a station near -2^31 with a zone of nearly 2^31", linea(""),
       treno("stazione, -2147483600, 12, 2147483600, 0,0,0,0,0,0,0,0,0,0, " + massimo + ", " +
             massimo + ", " + massimo + ", X\r\n"),
       24, 0},
      {"a station whose zone end passes 2^31 - 1", linea(""),
       treno("stazione, 4000, 8, 2147483600, 0,0,0,0,0,0,0,0,0,0, 1, 1, 1, X\r\n"), 15, 4000},
      {"a station with a zone of -2^31 + 48", linea(""),
       treno("stazione, 4000, 12, -2147483600, 0,0,0,0,0,0,0,0,0,0, 1, 1, 1, X\r\n"), 24, 0},
      {"a slowdown from -2^31", linea(""),
       treno("rallentamento, " + minimo + ", 60, " + massimo + ", 1, 1, 1\r\n"), 18, INT32_MIN},
      {"a slowdown of 2^31 - 1 m", linea(""),
       treno("rallentamento, 2000, 60, " + massimo + ", 1, 1, 1\r\n"), 19, 2000},
      {"a slowdown of -2^31 m", linea(""),
       treno("rallentamento, 5000, 60, " + minimo + ", 1, 1, 1\r\n"), 19, 5000},
      {"a slowdown whose end lies beyond the cells", linea(""),
       treno("rallentamento, 11800, 60, 100000, 1, 1, 1\r\n"), 19, 11800},
      // The checks walk to the last cell without finding an end: 13 at the
      // start cell (61 x 50), slow or fast.
      {"a slow slowdown of 0 m", linea(""), treno("rallentamento, 3000, 60, 0, 1, 1, 1\r\n"), 13,
       3050},
      {"a fast slowdown of 0 m", linea(""), treno("rallentamento, 3000, 120, 0, 1, 1, 1\r\n"), 13,
       3050},
      // Refused with 20 by the recorder, then the walk from its start cell 32
      // finds no end: the later 13 replaces the 20.
      {"a slowdown of 0 m whose warning and pre-warning cells meet", linea(""),
       treno("rallentamento, 1575, 60, 0, 1, 1, 1\r\n"), 13, 1600},
      {"a signal on the end of a slowdown at the last cells", linea(""),
       treno("rallentamento, 11850, 60, 50, 1, 1, 1\r\nsegnale, 11900, 2, 4, 1, 1, 0, 2, 2, 1, 1, "
             "0\r\n"),
       16, 11900},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TestScenario prova;
    prova.write_descriptions(c.linea, c.treno);
    const int32_t j = 1;
    prova.form.memorizza_percorso(j);
    EXPECT_EQ(prova.form.codice_errore, c.codice) << "the number recorded";
    if (c.codice != 0) {
      EXPECT_EQ(prova.form.valore_errato, c.valore) << "the position recorded";
      ASSERT_FALSE(prova.platform.stops.empty()) << "the number must be shown";
      EXPECT_EQ(prova.platform.stops.back(), " Errore n. " + std::to_string(c.codice));
    } else {
      EXPECT_TRUE(prova.platform.stops.empty()) << "a clean compile shows nothing";
    }
  }
}

}  // namespace
