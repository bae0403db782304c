// scenario check: the fault that stopped the compile, where it stands, and
// the warnings about what the readers pass over.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/files.h"
#include "tools/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace {

const std::string linea_base =
    "[generale]\r\n"
    "lunghezza percorso,    5000\r\n"
    "[curve]\r\n";
const std::string treno_base =
    "[generale]\r\n"
    "velocita,  0,  120\r\n"
    "aderenza,  0,  100\r\n";

nlohmann::json controlla(const TempFolder& cartella, int stato_atteso,
                         const std::vector<std::string>& altro = {}) {
  std::vector<std::string> argomenti = {"check", "--json"};
  argomenti.insert(argomenti.end(), altro.begin(), altro.end());
  argomenti.push_back(cartella.path());
  auto esito = tool_test::run_scenario(argomenti);
  EXPECT_EQ(esito.status, stato_atteso) << esito.out << esito.err;
  return nlohmann::json::parse(esito.out);
}

std::string ripeti(const std::string& riga, int volte, int passo, int primo) {
  std::string testo;
  for (int i = 0; i < volte; ++i) {
    std::string r = riga;
    r.replace(r.find('@'), 1, std::to_string(primo + i * passo));
    testo += r;
  }
  return testo;
}

TEST(Check, CleanScenarioPrintsNothingAndExitsZero) {
  TempFolder cartella;
  tool_test::write_scenario(cartella.path(), tool_test::test_line(), tool_test::test_train_text());
  auto esito = tool_test::run_scenario({"check", cartella.path()});
  EXPECT_EQ(esito.status, 0) << esito.out << esito.err;
  EXPECT_EQ(esito.out, "") << "a clean scenario gives no output";
}

TEST(Check, TheBundledSampleIsClean) {
  auto esito = tool_test::run_scenario({"check", SAMPLE_PATH});
  EXPECT_EQ(esito.status, 0) << esito.err;
  EXPECT_EQ(esito.out + esito.err, "") << "the sample gives neither faults nor warnings";
}

struct CasoGuasto {
  int numero;
  std::string linea;  // whole line description; empty: none
  std::string treno;  // whole train description
  bool nel_treno;     // the fault is reported in the train description
  int riga;           // 0: the fault concerns the whole file
  int colonna;
  std::string dice = "";  // part of the message, where one number has two meanings
};

// One faulty scenario per error number that a description can cause, with
// the line and the field where the reader or the checks stopped.
std::vector<CasoGuasto> casi_guasto() {
  const std::string L = linea_base, T = treno_base;
  const std::string segnale = "segnale, @, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n";
  auto segnale_a = [&](int p) { return ripeti(segnale, 1, 0, p); };
  auto tabellone = [](int p) {
    return "indicatori_vmax, " + std::to_string(p) + ", 95, 100, 110, 0, 95, 100, 110, 0\r\n";
  };
  auto stazione = [](int p, int tipo, int zona) {
    return "stazione, " + std::to_string(p) + ", " + std::to_string(tipo) + ", " +
           std::to_string(zona) + ", 0,0,0, 0,0,0, 0,0,0,0, 8,0,0, S\r\n";
  };
  return {
      {1, "[generale]\r\nlunghezza percorso, 1000001\r\n[curve]\r\n", T, false, 2, 21},
      {2,
       "[generale]\r\nlunghezza percorso, 5000\r\nprogressiva chilometrica uno, 25, 1000, "
       "0\r\n[curve]\r\n",
       T, false, 0, 0},
      {3, "[generale]\r\nlunghezza percorso, 5000\r\nripetizione segnali 4 codici, 25, 1000\r\n", T,
       false, 3, 31},
      {4, "[generale]\r\nlunghezza percorso, 5000\r\nripetizione segnali 4 codici, 50, 1025\r\n", T,
       false, 3, 35},
      {5, "[generale]\r\nlunghezza percorso, 5000\r\nripetizione segnali, 50, 1000\r\n", T, false,
       3, 1},
      {6, L + tabellone(1300) + "cartello_indicatore, 1300, (X)\r\n", T, false, 5, 22},
      {7, L, T + "abbattimento, 1000, 50\r\nabbattimento, 1000, 50\r\n", true, 5, 15},
      {8, L, T + stazione(125, 12, 400), true, 4, 11},
      {9, L, T + stazione(1000, 12, 350), true, 4, 21},
      {10, "[generale]\r\nlunghezza percorso, 45000\r\n[curve]\r\n",
       T + ripeti("stazione, @, 25, 100, 0,0,0, 0,0,0, 0,0,0,0, 8,0,0, S\r\n", 79, 500, 500), true,
       82, 1},
      // A signal whose two front cells hold speed boards, 16 cells before a
      // slowdown's warning point.
      {11, L + tabellone(2950) + tabellone(2900),
       T + segnale_a(3000) + "rallentamento, 5000, 120, 500, 0, 0, 0\r\n", true, 4, 10},
      {12, L + tabellone(4750) + tabellone(4700) + tabellone(4650),
       T + "rallentamento, 5000, 120, 500, 0, 0, 0\r\n", true, 4, 16},
      {13, L + tabellone(5350) + tabellone(5400) + tabellone(5450),
       T + "rallentamento, 5000, 60, 1000, 0, 0, 0\r\n", true, 4, 16, "no free cell"},
      // A slowdown whose end is lost: its start takes the end's cell, or a
      // station's stopping point does.
      {13, L, T + "rallentamento, 3050, 60, 0, 0, 0, 0\r\n", true, 4, 16, "has no end after it"},
      {13, L, T + "rallentamento, 3000, 120, 500, 0, 0, 0\r\n" + stazione(3400, 12, 400), true, 4,
       16, "has no end after it"},
      {15, L + "pendenza, 11901, 0\r\n", T, false, 4, 11},
      {16, L, T + segnale_a(2050) + segnale_a(2050), true, 5, 10},
      {17, L, T + segnale_a(3800) + "rallentamento, 5000, 60, 500, 0, 0, 0\r\n", true, 5, 16},
      {18, L, T + segnale_a(5000) + "rallentamento, 5000, 60, 500, 0, 0, 0\r\n", true, 5, 16},
      {19, L, T + segnale_a(5500) + "rallentamento, 5000, 60, 500, 0, 0, 0\r\n", true, 5, 16},
      {20, L, T + segnale_a(3700) + "rallentamento, 5000, 60, 500, 0, 1, 0\r\n", true, 5, 16},
      {21, L + tabellone(1300) + tabellone(1300), T, false, 5, 18},
      {22, L, T + stazione(1000, 12, 400) + stazione(1400, 12, 400), true, 5, 11},
      {24, L, T + stazione(50, 12, 100), true, 4, 11},
      {25, L + "pendenza, abc, 0\r\n", T, false, 4, 11},
      {26,
       "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\n" +
           ripeti("cartello_indicatore, @, (X)\r\n", 81, 100, 100),
       T, false, 84, 22},
      {27, L + ripeti("montagna, @, 100, 1\r\n", 81, 0, 0), T, false, 84, 11},
      {102, "lunghezza percorso, 5000\r\n", T, false, 0, 0},
      {103, L + "curva, 1000, 100\r\n", T, false, 4, 1},
      {104, "[generale]\r\nsfondo uno, 1\r\n[curve]\r\n", T, false, 3, 1},
      {1250, L, T + segnale_a(0), true, 4, 10},
      {1251, L + "indicatori_vmax, 0, 0, 5, 0, 0, 0, 5, 0, 0\r\n", T, false, 4, 18},
  };
}

TEST(Check, FindsEachFaultAndTheFieldThatCausedIt) {
  for (const auto& caso : casi_guasto()) {
    SCOPED_TRACE("error " + std::to_string(caso.numero));
    TempFolder cartella;
    tool_test::write_scenario(cartella.path(), caso.linea, caso.treno);
    auto documento = controlla(cartella, 1);
    ASSERT_FALSE(documento["clean"].get<bool>());
    const auto& guasto = documento["diagnostics"][0];
    EXPECT_EQ(guasto["severity"], "error");
    EXPECT_EQ(guasto["number"], caso.numero) << "the fault reported first";
    std::string file = guasto["file"];
    std::string atteso = caso.nel_treno ? "Valle_R1-.txt" : "Valle_linea.txt";
    EXPECT_EQ(file.substr(file.size() - atteso.size()), atteso) << "the description at fault";
    EXPECT_EQ(guasto.value("line", 0), caso.riga) << "the line of the field at fault";
    EXPECT_EQ(guasto.value("column", 0), caso.colonna) << "the column of the field at fault";
    EXPECT_NE(guasto["message"].get<std::string>().find(caso.dice), std::string::npos)
        << guasto["message"];
  }
}

TEST(Check, TrackCellFaultsLeaveNoLineUnread) {
  for (auto caso : casi_guasto()) {
    if (caso.numero < 11 || caso.numero > 13) continue;
    SCOPED_TRACE("error " + std::to_string(caso.numero) + " " + caso.dice);
    caso.treno += "[fine]\r\n";
    TempFolder cartella;
    tool_test::write_scenario(cartella.path(), caso.linea, caso.treno);
    auto documento = controlla(cartella, 1);
    for (const auto& d : documento["diagnostics"]) {
      EXPECT_NE(d["kind"].get<std::string>(), "lines-unread")
          << "the checks run after both descriptions were read";
    }
  }
}

TEST(Check, MissingLineDescriptionIsError101) {
  TempFolder cartella;
  tool_test::write_scenario(cartella.path(), "", treno_base);
  auto documento = controlla(cartella, 1, {"--route", "Valle"});
  EXPECT_EQ(documento["diagnostics"][0]["number"], 101);
}

TEST(Check, ReportsCompilerStyleWithTheSourceLineAndACaret) {
  TempFolder cartella;
  tool_test::write_scenario(cartella.path(), linea_base + "pendenza, 11901, 0\r\n[fine]\r\n",
                            treno_base);
  auto esito = tool_test::run_scenario({"check", cartella.path()});
  EXPECT_EQ(esito.status, 1);
  std::string file = cartella / "Valle_linea.txt";
  EXPECT_EQ(esito.out,
            file +
                ":4:11: error: the position 11901 m lies beyond the track cells: the last "
                "position accepted is 11900 m (line length + 7,000 m, less 100 m) (error 15)\n"
                "pendenza, 11901, 0\n"
                "          ^\n" +
                file +
                ":5:1: warning: 1 line from here to the end of the file was never "
                "read: the description ended at the fault on line 4 [lines-unread]\n"
                "[fine]\n"
                "^\n");
}

struct CasoAvviso {
  std::string tipo;
  std::string linea;
  std::string treno;
  bool nel_treno;
  int riga;               // 0: about the whole file
  std::string dice = "";  // part of the message, where it tells two cases apart
};

// Each thing that the readers pass over silently, shown as a warning at its
// line.
std::vector<CasoAvviso> casi_avviso() {
  const std::string L = linea_base, T = treno_base;
  return {
      {"general-keyword-case",
       "[generale]\r\nlunghezza percorso, 5000\r\nSfondo Uno, 1\r\n[curve]\r\n", T, false, 3},
      {"general-keyword-after-section", L + "sfondo uno, 1\r\n", T, false, 4},
      {"unknown-keyword", L + "pendenze, 1000, 5\r\n", T, false, 4},
      {"unknown-keyword", L, T + "limite di marcia, 0, 100\r\n", true, 4},
      {"last-field-unread", L + "pendenza, 0, 0\r\npendenza", T, false, 5},
      {"lines-unread", L + "pendenza, 99999, 0\r\npendenza, 100, 2\r\n", T, false, 5},
      {"train-unread", L + "curva, 100, 100\r\n", T, true, 0},
      {"train-stopped", L + "pendenza, 11901, 0\r\n",
       T + "segnale, 700, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n", true, 4},
      {"gradient-out-of-order", L + "pendenza, 2000, 5\r\npendenza, 1000, 3\r\n", T, false, 5},
      {"curve-overlap", L + "curvad3, 1000, 500\r\ncurvas3, 1200, 100\r\n", T, false, 5},
      {"profile-not-from-zero", L, "[generale]\r\nvelocita, 1000, 120\r\naderenza, 0, 100\r\n",
       true, 2, "speed-limit"},
      // 26 m is the first position whose line does not cover the first cell.
      {"profile-not-from-zero", L, "[generale]\r\nvelocita, 0, 120\r\naderenza, 26, 100\r\n", true,
       3, "adhesion"},
      {"profile-missing", L, "[generale]\r\nvelocita, 0, 120\r\n", true, 0, "adhesion"},
      {"profile-missing", L, "[generale]\r\naderenza, 0, 100\r\n", true, 0, "speed-limit"},
      {"station-beyond-line", L,
       T + "stazione, 5500, 12, 400, 0,0,0, 0,0,0, 0,0,0,0, 8,0,0, FUORI\r\n", true, 4},
  };
}

TEST(Check, WarnsAboutWhatTheReadersPassOver) {
  for (const auto& caso : casi_avviso()) {
    SCOPED_TRACE(caso.tipo);
    TempFolder cartella;
    tool_test::write_scenario(cartella.path(), caso.linea, caso.treno);
    auto esito = tool_test::run_scenario({"check", "--json", cartella.path()});
    auto documento = nlohmann::json::parse(esito.out);
    bool trovato = false;
    for (const auto& d : documento["diagnostics"]) {
      if (d["kind"] != caso.tipo) continue;
      if (d["message"].get<std::string>().find(caso.dice) == std::string::npos) continue;
      trovato = true;
      EXPECT_EQ(d["severity"], "warning");
      std::string file = d["file"];
      std::string atteso = caso.nel_treno ? "Valle_R1-.txt" : "Valle_linea.txt";
      EXPECT_EQ(file.substr(file.size() - atteso.size()), atteso);
      EXPECT_EQ(d.value("line", 0), caso.riga) << "the line the warning points at";
    }
    EXPECT_TRUE(trovato) << "expected a warning of kind " << caso.tipo << " saying \"" << caso.dice
                         << "\" in " << documento.dump(1);
  }
}

// A profile whose first line stands at 25 m still covers the first cell.
TEST(Check, HeadersBlankLinesAndLeftOverValuesAreNotWarnedAbout) {
  TempFolder cartella;
  tool_test::write_scenario(cartella.path(),
                            linea_base +
                                "\r\n[pendenze]\r\npendenza, 0, 0, 7\r\n"
                                "- a comment, with a comma\r\n[fine]\r\n",
                            "[generale]\r\nvelocita,  25,  120\r\naderenza,  25,  100\r\n"
                            "[stazioni]\r\n\r\n[fine]\r\n");
  auto documento = controlla(cartella, 0);
  EXPECT_EQ(documento["warnings"], 0) << documento.dump(1);
  EXPECT_TRUE(documento["clean"].get<bool>());
}

TEST(Check, UsageFaultsExitWithTwo) {
  TempFolder cartella;
  EXPECT_EQ(tool_test::run_scenario({"check", "--bogus", cartella.path()}).status, 2);
  EXPECT_EQ(tool_test::run_scenario({"check"}).status, 2) << "the folder is required";
  EXPECT_EQ(tool_test::run_scenario({}).status, 2) << "a subcommand is required";
  tool_test::write_scenario(cartella.path(), linea_base, treno_base);
  write_file(cartella / "Valle_R2-.txt", treno_base);
  auto esito = tool_test::run_scenario({"check", cartella.path()});
  EXPECT_EQ(esito.status, 2) << "two trains for one route: the author must choose";
  EXPECT_NE(esito.err.find("--train"), std::string::npos) << esito.err;
}

}  // namespace
