// scenario pack, list and extract: packages written, read back and refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/files.h"
#include "tools/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace fs = std::filesystem;
namespace {

struct Scenario {
  TempFolder cartella;
  std::string linea = cartella / "Valle_linea.txt";
  std::string treno = cartella / "Valle_R1-.txt";
  std::string scheda = cartella / "Valle_R1_scheda_treno.txt";
  Scenario() {
    write_file(linea, tool_test::test_line());
    write_file(treno, tool_test::test_train_text());
    write_file(scheda, "Train card of R1\r\n");
  }
};

tool_test::Outcome impacchetta(const std::string& uscita, const std::vector<std::string>& file,
                               std::vector<std::string> altro = {"--target", "linux"}) {
  std::vector<std::string> argomenti = {"pack", "-o", uscita, "--route", "Valle", "--train", "R1"};
  argomenti.insert(argomenti.end(), altro.begin(), altro.end());
  argomenti.insert(argomenti.end(), file.begin(), file.end());
  return tool_test::run_scenario(argomenti);
}

TEST(Pack, ThenListThenExtractGivesBackEveryByte) {
  Scenario s;
  TempFolder fuori;
  std::string pacchetto = fuori / "Valle";
  auto esito = impacchetta(pacchetto, {s.linea, s.treno, s.scheda});
  ASSERT_EQ(esito.status, 0) << esito.err;
  EXPECT_EQ(esito.err, "") << "no warning: both descriptions are carried";
  EXPECT_NE(esito.out.find("Valle_linea.txt"), std::string::npos) << "pack says what it packed";

  // The container: the program zero-padded to 49,999 bytes, the two names,
  // then the records one after the other.
  std::string byte = read_file(pacchetto);
  std::string programma = read_file(PACCHETTO_PATH);
  EXPECT_EQ(byte.substr(0, programma.size()), programma);
  EXPECT_EQ(byte.substr(49999, 6), std::string("Valle\0", 6));
  EXPECT_EQ(byte.substr(50099, 3), std::string("R1\0", 3));
  size_t l1 = tool_test::test_line().size(), l2 = tool_test::test_train_text().size();
  size_t secondo = 50199 + 104 + l1, terzo = secondo + 104 + l2;
  EXPECT_EQ(byte.size(), terzo + 104 + 18);
  EXPECT_TRUE(fs::status(pacchetto).permissions() ==
              (fs::status(pacchetto).permissions() | fs::perms::owner_exec))
      << "the package can be run";

  auto elenco = tool_test::run_scenario({"list", pacchetto});
  ASSERT_EQ(elenco.status, 0) << elenco.err;
  auto riga = [](size_t offset, size_t size, const std::string& nome) {
    char testo[200];
    std::snprintf(testo, sizeof testo, "%10zu%11zu  %s\n", offset, size, nome.c_str());
    return std::string(testo);
  };
  EXPECT_EQ(elenco.out, "route: Valle\ntrain: R1\nfiles: 3\n    offset       size  name\n" +
                            riga(50199, l1, "Valle_linea.txt") +
                            riga(secondo, l2, "Valle_R1-.txt") +
                            riga(terzo, 18, "Valle_R1_scheda_treno.txt"));

  TempFolder destinazione;
  std::string dir = destinazione / "nuova";
  auto estratto = tool_test::run_scenario({"extract", pacchetto, dir});
  ASSERT_EQ(estratto.status, 0) << estratto.err;
  EXPECT_EQ(estratto.out, "") << "no output on success";
  EXPECT_EQ(
      folder_entries(dir),
      (std::vector<std::string>{"Valle_R1-.txt", "Valle_R1_scheda_treno.txt", "Valle_linea.txt"}));
  for (const auto& f : {s.linea, s.treno, s.scheda}) {
    EXPECT_EQ(read_file(dir + "/" + fs::path(f).filename().string()), read_file(f))
        << "extract gives back the bytes of " << f;
  }
}

TEST(Pack, WarnsWhenADescriptionThePackageLooksForIsMissing) {
  Scenario s;
  TempFolder fuori;
  auto esito = impacchetta(fuori / "p", {s.scheda});
  EXPECT_EQ(esito.status, 0);
  EXPECT_NE(esito.err.find("\"Valle_linea.txt\""), std::string::npos) << esito.err;
  EXPECT_NE(esito.err.find("\"Valle_R1-.txt\""), std::string::npos) << esito.err;

  // Found on Windows, whose folders ignore case, but not on Linux.
  write_file(fuori / "valle_linea.txt", tool_test::test_line());
  write_file(fuori / "VALLE_R1-.txt", tool_test::test_train_text());
  auto in_maiuscolo =
      impacchetta(fuori / "q", {fuori / "valle_linea.txt", fuori / "VALLE_R1-.txt"});
  EXPECT_EQ(in_maiuscolo.status, 0) << in_maiuscolo.err;
  for (const std::string nome : {"valle_linea.txt", "VALLE_R1-.txt"}) {
    EXPECT_NE(in_maiuscolo.err.find("\"" + nome + "\" differs in case"), std::string::npos)
        << in_maiuscolo.err;
  }
}

struct Rifiuto {
  std::string caso;
  std::function<std::vector<std::string>(const TempFolder&)> prepara;  // the pack arguments
  std::string offende;                                                 // what the message must name
  std::string uscita = "uscita";                                       // the package, in the folder
};

// A case that carries one file of that name (inside the folder's
// subfolders, created first, when the name has a slash).
std::function<std::vector<std::string>(const TempFolder&)> un_file(const std::string& nome,
                                                                   const std::string& byte = "x") {
  return [nome, byte](const TempFolder& c) {
    const fs::path percorso = c / nome;
    fs::create_directories(percorso.parent_path());
    write_file(percorso.string(), byte);
    return std::vector<std::string>{percorso.string()};
  };
}

TEST(Pack, RefusesAndNamesTheOffendingFile) {
  std::vector<Rifiuto> rifiuti = {
      {"a name a folder cannot hold", un_file("a:b.txt"), "a:b.txt"},
      {"a device name", un_file("CON.txt"), "CON.txt"},
      {"not a plain file",
       [](const TempFolder& c) {
         fs::create_directory(c / "cartella");
         return std::vector<std::string>{c / "cartella"};
       },
       "cartella"},
      {"a missing file", [](const TempFolder& c) { return std::vector<std::string>{c / "manca"}; },
       "manca"},
      {"an empty file", un_file("vuoto.txt", ""), "vuoto.txt"},
      {"two files with one name",
       [](const TempFolder& c) {
         fs::create_directory(c / "a");
         fs::create_directory(c / "b");
         write_file(c / "a/doc.txt", "1");
         write_file(c / "b/doc.txt", "2");
         return std::vector<std::string>{c / "a/doc.txt", c / "b/doc.txt"};
       },
       "b/doc.txt"},
      {"two names that differ only in case",
       [](const TempFolder& c) {
         write_file(c / "Doc.txt", "1");
         write_file(c / "doc.txt", "2");
         return std::vector<std::string>{c / "Doc.txt", c / "doc.txt"};
       },
       "doc.txt"},
      {"a name over 99 bytes", un_file(std::string(96, 'x') + ".txt"),
       std::string(96, 'x') + ".txt\" cannot be carried: is longer than 99 bytes"},
      {"a name with a control character", un_file("a\tb.txt"),
       "a\tb.txt\" cannot be carried: holds a control character"},
      // Extracted, it would replace the running package program.
      {"the package's own name in another case", un_file("sub/USCITA"),
       "sub/USCITA: the name \"USCITA\" is the package's own name \"uscita\""},
      {"the package's own name with its extension", un_file("VALLE.EXE"),
       "\"VALLE.EXE\" is the package's own name \"Valle.exe\"", "out/Valle.exe"},
      {"a stub too large",
       [](const TempFolder& c) {
         write_file(c / "grande", std::string(49999, 'x'));
         write_file(c / "doc.txt", "1");
         return std::vector<std::string>{"--stub", c / "grande", c / "doc.txt"};
       },
       "grande"},
  };
  for (const auto& r : rifiuti) {
    SCOPED_TRACE(r.caso);
    TempFolder c;
    auto argomenti = r.prepara(c);
    auto esito = impacchetta(c / r.uscita, argomenti);
    EXPECT_EQ(esito.status, 1) << esito.err;
    EXPECT_NE(esito.err.find(r.offende), std::string::npos)
        << "the message names the offending file: " << esito.err;
    EXPECT_FALSE(file_exists(c / r.uscita)) << "nothing is written";
  }
  struct NomeRifiutato {
    std::string percorso, treno;
    std::string offende;  // what the message must say
  };
  const std::string lungo(100, 'R');
  std::vector<NomeRifiutato> nomi = {
      {"Val/le", "R1", "route name \"Val/le\""},
      {"Valle", "R:1", "train name \"R:1\" cannot be used: holds a character"},
      {"Valle", lungo, "train name \"" + lungo + "\" cannot be used: is longer than 99 bytes"},
      {"Val\x01le", "R1", "route name \"Val\x01le\" cannot be used: holds a control character"},
  };
  for (const auto& n : nomi) {
    SCOPED_TRACE(n.offende);
    Scenario s;
    auto esito = tool_test::run_scenario(
        {"pack", "-o", s.cartella / "p", "--route", n.percorso, "--train", n.treno, s.linea});
    EXPECT_EQ(esito.status, 1);
    EXPECT_NE(esito.err.find(n.offende), std::string::npos) << esito.err;
    EXPECT_FALSE(file_exists(s.cartella / "p")) << "nothing is written";
  }
}

// A tool installed as bin/scenario finds the package programs beside it or
// in lib/scenario; Windows is the default target.
TEST(Pack, FindsThePackageProgramBesideTheToolOrInItsLibFolder) {
  Scenario s;
  TempFolder radice;
  fs::create_directories(radice / "bin");
  fs::create_directories(radice / "lib/scenario");
  fs::copy_file(SCENARIO_PATH, radice / "bin/scenario");
  write_file(radice / "lib/scenario/pacchetto.exe", "MZ windows program");
  write_file(radice / "bin/pacchetto", "linux program");
  for (const std::string target : {"windows", "linux"}) {
    SCOPED_TRACE(target);
    std::vector<std::string> argomenti = {"pack",    "-o", radice / target, "--route", "Valle",
                                          "--train", "R1", s.linea,         s.treno};
    if (target == "linux") argomenti.insert(argomenti.begin() + 1, {"--target", "linux"});
    auto esito = tool_test::run(radice / "bin/scenario", argomenti);
    ASSERT_EQ(esito.status, 0) << esito.err;
    std::string inizio = read_file(radice / target).substr(0, 6);
    EXPECT_EQ(inizio, target == "windows" ? "MZ win" : "linux ");
  }
}

TEST(Pack, WithoutAWindowsProgramSuggestsPackingForLinux) {
  if (file_exists(PACCHETTO_WINDOWS_IN_TREE)) GTEST_SKIP() << "a Windows build exists";
  Scenario s;
  TempFolder radice;
  fs::copy_file(SCENARIO_PATH, radice / "scenario");
  auto esito = tool_test::run(radice / "scenario", {"pack", "-o", radice / "p", "--route", "Valle",
                                                    "--train", "R1", s.linea});
  EXPECT_EQ(esito.status, 1);
  EXPECT_NE(esito.err.find("--target linux"), std::string::npos)
      << "a missing Windows program suggests packing for Linux: " << esito.err;
}

TEST(Pack, InstallPutsTheToolAndThePackageProgramsWhereItFindsThem) {
  Scenario s;
  TempFolder prefisso;
  auto installa =
      tool_test::run(CMAKE_COMMAND, {"--install", BUILD_DIR, "--prefix", prefisso.path()});
  ASSERT_EQ(installa.status, 0) << installa.out << installa.err;
  auto esito = tool_test::run(prefisso / "bin/scenario",
                              {"pack", "--target", "linux", "-o", s.cartella / "p", "--route",
                               "Valle", "--train", "R1", s.linea, s.treno});
  ASSERT_EQ(esito.status, 0) << esito.err;
  EXPECT_NE(esito.out.find(prefisso / "bin/pacchetto"), std::string::npos) << esito.out;
  if (file_exists(PACCHETTO_WINDOWS_IN_TREE)) {
    EXPECT_TRUE(file_exists(prefisso / "lib/scenario/pacchetto.exe"));
    auto windows =
        tool_test::run(prefisso / "bin/scenario", {"pack", "-o", s.cartella / "p.exe", "--route",
                                                   "Valle", "--train", "R1", s.linea, s.treno});
    ASSERT_EQ(windows.status, 0) << windows.err;
    EXPECT_NE(windows.out.find(prefisso / "lib/scenario/pacchetto.exe"), std::string::npos)
        << "Windows is the default target: " << windows.out;
    EXPECT_EQ(read_file(s.cartella / "p.exe").substr(0, 2), "MZ");
  }
}

// Damaged packages, each cut or spoilt by hand from a good one, with the
// offset where the container breaks.
TEST(ListAndExtract, ReportWhereADamagedPackageBreaksAndWriteNothing) {
  Scenario s;
  std::string buono_file = s.cartella / "buono";
  ASSERT_EQ(impacchetta(buono_file, {s.linea, s.scheda}).status, 0);
  const std::string buono = read_file(buono_file);
  const size_t secondo = 50199 + 104 + tool_test::test_line().size();
  struct Danno {
    std::string caso;
    std::string byte;
    size_t offset;
  };
  std::string lunghezza_zero = buono;
  lunghezza_zero.replace(secondo + 100, 4, std::string(4, '\0'));
  std::string nome_insicuro = buono;
  nome_insicuro.replace(secondo, 7, std::string("..\\evil", 7));
  std::vector<Danno> danni = {
      {"cut inside the names", buono.substr(0, 50050), 50050},
      {"cut inside the last record's content", buono.substr(0, buono.size() - 1), secondo},
      {"a content length of 0", lunghezza_zero, secondo},
      {"a name that is not a plain file name", nome_insicuro, secondo},
      {"a few bytes after the last record", buono + "xyz", buono.size()},
  };
  for (const auto& d : danni) {
    SCOPED_TRACE(d.caso);
    TempFolder c;
    write_file(c / "p", d.byte);
    std::string atteso = "damaged package at offset " + std::to_string(d.offset);
    auto elenco = tool_test::run_scenario({"list", c / "p"});
    EXPECT_EQ(elenco.status, 1);
    EXPECT_NE(elenco.err.find(atteso), std::string::npos) << elenco.err;
    auto estratto = tool_test::run_scenario({"extract", c / "p", c / "fuori"});
    EXPECT_EQ(estratto.status, 1);
    EXPECT_NE(estratto.err.find(atteso), std::string::npos) << estratto.err;
    EXPECT_FALSE(file_exists(c / "fuori")) << "a damaged package writes nothing";
  }
}

TEST(Extract, NeverHarmsWhatItCannotReplace) {
  Scenario s;
  std::string pacchetto = s.cartella / "p";
  ASSERT_EQ(impacchetta(pacchetto, {s.linea, s.scheda}).status, 0);
  TempFolder c;
  fs::create_directory(c / "Valle_R1_scheda_treno.txt");
  write_file(c / "Valle_R1_scheda_treno.txt/dentro", "kept");
  auto esito = tool_test::run_scenario({"extract", pacchetto, c.path()});
  EXPECT_EQ(esito.status, 1);
  EXPECT_NE(esito.err.find("Valle_R1_scheda_treno.txt"), std::string::npos) << esito.err;
  EXPECT_EQ(read_file(c / "Valle_R1_scheda_treno.txt/dentro"), "kept");
}

}  // namespace
