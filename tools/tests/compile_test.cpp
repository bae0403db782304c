// scenario compile: the package program's compile, on copies, into a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/support/files.h"
#include "tools/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace fs = std::filesystem;
namespace {

const std::vector<std::string> compilati = {"Valle_linea.dat", "Valle_R1.sim", "Valle_R1.dat"};

std::map<std::string, std::pair<std::string, fs::file_time_type>> istantanea(
    const std::string& cartella) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> file;
  for (const auto& nome : folder_entries(cartella)) {
    std::string percorso = cartella + "/" + nome;
    file[nome] = {read_file(percorso), fs::last_write_time(percorso)};
  }
  return file;
}

TEST(Compile, LeavesTheAuthorsFilesAloneAndWritesWhatThePackageProgramWrites) {
  TempFolder autore, fuori, esecuzione;
  tool_test::write_scenario(autore.path(), tool_test::test_line(), tool_test::test_train_text());
  write_file(autore / "Valle_R1_scheda_treno.txt", "card\r\n");
  auto prima = istantanea(autore.path());

  auto esito = tool_test::run_scenario({"compile", "-o", fuori.path(), autore.path()});
  ASSERT_EQ(esito.status, 0) << esito.err;
  EXPECT_EQ(esito.out + esito.err, "") << "no output on success";
  EXPECT_EQ(istantanea(autore.path()), prima) << "the author's files are untouched";
  EXPECT_EQ(folder_entries(fuori.path()),
            (std::vector<std::string>{"Valle_R1.dat", "Valle_R1.sim", "Valle_linea.dat"}));

  // The same scenario as a Linux package, run where it lies.
  std::string pacchetto = esecuzione / "Valle";
  auto imballo = tool_test::run_scenario({"pack", "--target", "linux", "-o", pacchetto, "--route",
                                          "Valle", "--train", "R1", autore / "Valle_linea.txt",
                                          autore / "Valle_R1-.txt"});
  ASSERT_EQ(imballo.status, 0) << imballo.err;
  auto corsa = tool_test::run(pacchetto, {});
  ASSERT_EQ(corsa.status, 0) << corsa.err;
  for (const auto& nome : compilati) {
    EXPECT_EQ(read_file(fuori / nome), read_file(esecuzione / nome))
        << nome << " is the package program's, byte for byte";
  }
}

TEST(Compile, WithoutThePlanWritesNoGroundPlanAndTheSameTables) {
  TempFolder autore, con;
  tool_test::write_scenario(autore.path(), tool_test::test_line(), tool_test::test_train_text());
  ASSERT_EQ(tool_test::run_scenario({"compile", "-o", con.path(), autore.path()}).status, 0);
  // --no-profile is the option's older name.
  for (const std::string option : {"--no-plan", "--no-profile"}) {
    SCOPED_TRACE(option);
    TempFolder senza;
    auto esito = tool_test::run_scenario({"compile", option, "-o", senza.path(), "--route", "Valle",
                                          "--train", "R1", autore.path()});
    ASSERT_EQ(esito.status, 0) << esito.err;
    EXPECT_EQ(folder_entries(senza.path()),
              (std::vector<std::string>{"Valle_R1.dat", "Valle_R1.sim"}));
    EXPECT_EQ(read_file(senza / "Valle_R1.sim"), read_file(con / "Valle_R1.sim"));
    EXPECT_EQ(read_file(senza / "Valle_R1.dat"), read_file(con / "Valle_R1.dat"));
  }
}

TEST(Compile, WritesBesideTheDescriptionsByDefault) {
  TempFolder autore;
  tool_test::write_scenario(autore.path(), tool_test::test_line(), tool_test::test_train_text());
  ASSERT_EQ(tool_test::run_scenario({"compile", autore.path()}).status, 0);
  for (const auto& nome : compilati) EXPECT_TRUE(file_exists(autore / nome)) << nome;
  EXPECT_EQ(read_file(autore / "Valle_linea.txt"), tool_test::test_line());
}

TEST(Compile, ReportsTheFaultLikeCheckAndExitsWithOne) {
  TempFolder autore, fuori;
  std::string linea = tool_test::test_line();
  linea.insert(linea.find("[fine]"), "pendenza, 11901, 0\r\n");
  tool_test::write_scenario(autore.path(), linea, tool_test::test_train_text());
  auto esito = tool_test::run_scenario({"compile", "-o", fuori.path(), autore.path()});
  EXPECT_EQ(esito.status, 1);
  std::string atteso = autore / "Valle_linea.txt:19:11: error: the position 11901 m";
  EXPECT_EQ(esito.err.substr(0, atteso.size()), atteso) << esito.err;
  EXPECT_EQ(folder_entries(fuori.path()).size(), 3u)
      << "the package program writes what the model holds after error 15";

  // A signal in the first metres: the package program writes nothing.
  TempFolder primo, niente;
  std::string treno = tool_test::test_train_text();
  treno.insert(treno.find("[fine]"), "segnale, 10, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n");
  tool_test::write_scenario(primo.path(), tool_test::test_line(), treno);
  esito = tool_test::run_scenario({"compile", "-o", niente.path(), primo.path()});
  EXPECT_EQ(esito.status, 1);
  EXPECT_NE(esito.err.find("error 1250"), std::string::npos) << esito.err;
  EXPECT_TRUE(folder_entries(niente.path()).empty());
}

}  // namespace
