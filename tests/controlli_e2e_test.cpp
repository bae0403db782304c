// End-to-end runs of packages whose slowdowns lie near signals: the compiled
// track cells carry the abatement points that the checks add.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "tests/package_run.h"
#include "tests/support/bytes.h"

namespace {

// A line of 10,000 m: cells 0 to 340, gradient 0 throughout.
const std::string linea =
    "[generale]\r\n"
    "lunghezza percorso, 10000\r\n"
    "[pendenze]\r\n"
    "pendenza, 0, 0\r\n"
    "[fine]\r\n";

std::string treno_con(const std::string& righe) {
  return "[generale]\r\n"
         "numero vetture, 6\r\n"
         "percentuale massa frenata, 120\r\n"
         "orologio, 10, 52, 45\r\n"
         "[aderenze]\r\n"
         "aderenza, 0, 100\r\n"
         "[vel_limite]\r\n"
         "velocita, 0, 200\r\n" +
         righe + "[fine]\r\n";
}

TestPackage pacchetto_con(const std::string& righe_treno) {
  TestPackage p;
  p.route = "Linea";
  p.train = "T1";
  p.files = {{"Linea_linea.txt", linea}, {"Linea_T1-.txt", treno_con(righe_treno)}};
  return p;
}

// 15 bytes a cell. A plain cell of this line carries speed code 40 (200 km/h),
// gradient 0 (100) and adhesion 100; the last three cells are not filled.
const std::string cella_piana = bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x28, 0x64, 0x64});
const std::string abbattimento_180 =
    bytes_of({12, 0xb4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x28, 0x64, 0x64});
// Signal 2, 4, 1, 1, 0, 2, 2, 1, 1, 0: values 42, 11, 11, 8.
const std::string segnale_42 = bytes_of({1, 42, 0, 11, 0, 11, 0, 8, 0, 0, 0, 0, 0x28, 0x64, 0x64});

std::string con_codice(std::string cella, int codice) {
  cella[10] = static_cast<char>(codice);
  return cella;
}

// The whole cell file as worked out: plain cells, the given cells replaced.
std::string file_celle(int32_t ultima, const std::map<int, std::string>& celle) {
  std::string file;
  for (int32_t c = 0; c <= ultima; ++c) {
    auto trovata = celle.find(c);
    if (trovata != celle.end()) {
      file += trovata->second;
    } else {
      file += c <= ultima - 3 ? cella_piana : std::string(15, '\0');
    }
  }
  return file;
}

std::string descrivi_differenze(const std::string& attesi, const std::string& reali) {
  if (attesi.size() != reali.size()) {
    return "expected " + std::to_string(attesi.size()) + " bytes, found " +
           std::to_string(reali.size());
  }
  std::string testo;
  for (size_t i = 0; i < attesi.size(); i += 15) {
    if (attesi.compare(i, 15, reali, i, 15) == 0) continue;
    testo.append("\ncell ").append(std::to_string(i / 15)).append(":");
    for (size_t b = 0; b < 15; ++b) {
      testo.append(" ").append(std::to_string(static_cast<uint8_t>(attesi[i + b])));
      testo.append("/").append(std::to_string(static_cast<uint8_t>(reali[i + b])));
    }
  }
  return testo.empty() ? testo : "expected/found bytes:" + testo;
}

TEST(ControlliE2e, SlowdownsBelowAndAbove110NearSignalsGetTheirAbatements) {
  // A slow slowdown from cell 101 to 121 with its warning in 77 and
  // pre-warning cells 76 to 73; a fast one from 161 to 171, warned in 137.
  // Signals in 71 (before the first warning), 126 (after the first end, and
  // before the second warning), 131 (before the second warning) and 179
  // (after the second end).
  PackageRun e =
      run_package(pacchetto_con("[segnali]\r\n"
                                "segnale, 3500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
                                "segnale, 6250, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
                                "segnale, 6500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
                                "segnale, 8900, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
                                "[rallentamenti]\r\n"
                                "rallentamento, 5000, 60, 1000, 1, 1, 0\r\n"
                                "rallentamento, 8000, 120, 500, 2, 0, 0\r\n"));
  ASSERT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.err, "Attendere\n");
  ASSERT_TRUE(e.after.count("Linea_T1.dat")) << "the cell file is written";
  std::string reali = e.after.at("Linea_T1.dat");

  const auto punto = [](int tipo, int velocita, int f_tt, int valore_1_pre = -1) {
    int v = valore_1_pre >= 0 ? valore_1_pre : velocita;
    return bytes_of({tipo, v & 0xff, v >> 8, 0, 0, f_tt, 0, 0, 0, 0, 0, 0, 0x28, 0x64, 0x64});
  };
  std::map<int, std::string> celle = {
      // First slowdown, 60 km/h: warning, pre-warnings 1 to 4, start, end.
      {77, punto(4, 60, 0)},
      {76, punto(5, 0, 0, 1)},
      {75, punto(5, 0, 0, 2)},
      {74, punto(5, 0, 0, 3)},
      {73, punto(5, 0, 0, 4)},
      {101, punto(3, 60, 1)},
      {121, punto(2, 60, 1)},
      // Second slowdown, 120 km/h, no pre-warning cells; the end cell also
      // carries the approach code 84 of the signal in 179.
      {137, punto(4, 120, 0)},
      {161, punto(3, 120, 2)},
      {171, con_codice(punto(2, 120, 2), 84)},
      // Signals and their approach codes 81 to 84, 2 to 8 cells before them.
      {71, segnale_42},
      {69, con_codice(cella_piana, 81)},
      {67, con_codice(cella_piana, 82)},
      {65, con_codice(cella_piana, 83)},
      {63, con_codice(cella_piana, 84)},
      {126, segnale_42},
      {122, con_codice(cella_piana, 82)},
      {120, con_codice(cella_piana, 83)},
      {118, con_codice(cella_piana, 84)},
      {131, segnale_42},
      {129, con_codice(cella_piana, 81)},
      {127, con_codice(cella_piana, 82)},
      {123, con_codice(cella_piana, 84)},
      {179, segnale_42},
      {177, con_codice(cella_piana, 81)},
      {175, con_codice(cella_piana, 82)},
      {173, con_codice(cella_piana, 83)},
      // Abatements of 180. In front of the signal in 71, before the first
      // warning point.
      {70, abbattimento_180},
      // 250, 550 and 900 m before the first start.
      {96, abbattimento_180},
      {90, abbattimento_180},
      {83, abbattimento_180},
      // Every 8 cells inside the slow slowdown.
      {109, abbattimento_180},
      {117, abbattimento_180},
      // In front of the first signal after the slow slowdown's end (cell 125,
      // where the signal in 131 also has its code 83).
      {125, con_codice(abbattimento_180, 83)},
      // Before the second warning point: in front of the signal in 131, and
      // the second cell in front of the signal in 126, whose nearer cell
      // already holds an abatement (124 carries that signal's code 81).
      {130, abbattimento_180},
      {124, con_codice(abbattimento_180, 81)},
      // 250, 550 and 900 m before the second start.
      {156, abbattimento_180},
      {150, abbattimento_180},
      {143, abbattimento_180},
      // In front of the first signal after the fast slowdown's end.
      {178, abbattimento_180},
  };
  std::string attesi = file_celle(340, celle);
  // Cell 1 carries the fixed mark 21586 and the route's code, which is not
  // worked out here.
  attesi[15 + 1] = 0x52;
  attesi[15 + 2] = 0x54;
  ASSERT_EQ(reali.size(), attesi.size());
  attesi[15 + 3] = reali[15 + 3];
  attesi[15 + 4] = reali[15 + 4];
  EXPECT_EQ(descrivi_differenze(attesi, reali), "");
}

TEST(ControlliE2e, AbatementBeforeAStartInCell8) {
  // The slowdown starts at 350 m, in cell 8: the abatement 250 to 350 m before
  // it goes to the first free cell of 3, 2 and 1.
  struct Caso {
    const char* nome;
    const char* segnali;
    bool fermata;
  } casi[] = {
      {"cells 3 and 2 hold signals: the abatement in cell 1 stops the package",
       "segnale, 100, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
       "segnale, 50, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n",
       true},
      {"cell 3 holds a signal: the abatement goes to cell 2",
       "segnale, 100, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n", false},
  };
  for (const auto& c : casi) {
    PackageRun e = run_package(
        pacchetto_con(std::string(c.segnali) + "rallentamento, 350, 60, 100, 1, 1, 0\r\n"));
    if (c.fermata) {
      EXPECT_EQ(e.status, 1) << c.nome;
      EXPECT_EQ(e.err, "Attendere\n Errore n. 1250\n") << c.nome;
      for (const char* nome : {"Linea_linea.dat", "Linea_T1.sim", "Linea_T1.dat"}) {
        EXPECT_EQ(e.after.count(nome), 0u) << c.nome << ": " << nome << " is not written";
      }
    } else {
      ASSERT_EQ(e.status, 0) << c.nome << ": " << e.err;
      ASSERT_TRUE(e.after.count("Linea_T1.dat")) << c.nome;
      EXPECT_EQ(e.after.at("Linea_T1.dat").substr(2 * 15, 15), abbattimento_180)
          << c.nome << ": cell 2 holds the abatement of 180";
    }
    EXPECT_EQ(e.after.count("Linea_linea.txt") + e.after.count("Linea_T1-.txt"), 0u)
        << c.nome << ": both descriptions are read and deleted";
  }
}

}  // namespace
