// scenario compile: the package program's compile, on copies, into a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tools/tests/strumenti_aiuti.h"

namespace fs = std::filesystem;
using prova::Cartella;

namespace {

const std::vector<std::string> compilati = {"Valle_linea.dat", "Valle_R1.sim", "Valle_R1.dat"};

std::map<std::string, std::pair<std::string, fs::file_time_type>> istantanea(
    const std::string& cartella) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> file;
  for (const auto& nome : prova::elenco(cartella)) {
    std::string percorso = cartella + "/" + nome;
    file[nome] = {prova::leggi(percorso), fs::last_write_time(percorso)};
  }
  return file;
}

TEST(Compile, LeavesTheAuthorsFilesAloneAndWritesWhatThePackageProgramWrites) {
  Cartella autore, fuori, esecuzione;
  prova::scrivi_scenario(autore.percorso(), prova::linea_prova(), prova::treno_prova_testo());
  prova::scrivi(autore / "Valle_R1_scheda_treno.txt", "card\r\n");
  auto prima = istantanea(autore.percorso());

  auto esito = prova::scenario({"compile", "-o", fuori.percorso(), autore.percorso()});
  ASSERT_EQ(esito.stato, 0) << esito.errori;
  EXPECT_EQ(esito.uscita + esito.errori, "") << "no output on success";
  EXPECT_EQ(istantanea(autore.percorso()), prima) << "the author's files are untouched";
  EXPECT_EQ(prova::elenco(fuori.percorso()),
            (std::vector<std::string>{"Valle_R1.dat", "Valle_R1.sim", "Valle_linea.dat"}));

  // The same scenario as a Linux package, run where it lies.
  std::string pacchetto = esecuzione / "Valle";
  auto imballo =
      prova::scenario({"pack", "--target", "linux", "-o", pacchetto, "--route", "Valle", "--train",
                       "R1", autore / "Valle_linea.txt", autore / "Valle_R1-.txt"});
  ASSERT_EQ(imballo.stato, 0) << imballo.errori;
  auto corsa = prova::esegui(pacchetto, {});
  ASSERT_EQ(corsa.stato, 0) << corsa.errori;
  for (const auto& nome : compilati) {
    EXPECT_EQ(prova::leggi(fuori / nome), prova::leggi(esecuzione / nome))
        << nome << " is the package program's, byte for byte";
  }
}

TEST(Compile, WithoutThePlanWritesNoGroundPlanAndTheSameTables) {
  Cartella autore, con;
  prova::scrivi_scenario(autore.percorso(), prova::linea_prova(), prova::treno_prova_testo());
  ASSERT_EQ(prova::scenario({"compile", "-o", con.percorso(), autore.percorso()}).stato, 0);
  // --no-profile is the option's older name.
  for (const std::string option : {"--no-plan", "--no-profile"}) {
    SCOPED_TRACE(option);
    Cartella senza;
    auto esito = prova::scenario({"compile", option, "-o", senza.percorso(), "--route", "Valle",
                                  "--train", "R1", autore.percorso()});
    ASSERT_EQ(esito.stato, 0) << esito.errori;
    EXPECT_EQ(prova::elenco(senza.percorso()),
              (std::vector<std::string>{"Valle_R1.dat", "Valle_R1.sim"}));
    EXPECT_EQ(prova::leggi(senza / "Valle_R1.sim"), prova::leggi(con / "Valle_R1.sim"));
    EXPECT_EQ(prova::leggi(senza / "Valle_R1.dat"), prova::leggi(con / "Valle_R1.dat"));
  }
}

TEST(Compile, WritesBesideTheDescriptionsByDefault) {
  Cartella autore;
  prova::scrivi_scenario(autore.percorso(), prova::linea_prova(), prova::treno_prova_testo());
  ASSERT_EQ(prova::scenario({"compile", autore.percorso()}).stato, 0);
  for (const auto& nome : compilati) EXPECT_TRUE(prova::esiste(autore / nome)) << nome;
  EXPECT_EQ(prova::leggi(autore / "Valle_linea.txt"), prova::linea_prova());
}

TEST(Compile, ReportsTheFaultLikeCheckAndExitsWithOne) {
  Cartella autore, fuori;
  std::string linea = prova::linea_prova();
  linea.insert(linea.find("[fine]"), "pendenza, 11901, 0\r\n");
  prova::scrivi_scenario(autore.percorso(), linea, prova::treno_prova_testo());
  auto esito = prova::scenario({"compile", "-o", fuori.percorso(), autore.percorso()});
  EXPECT_EQ(esito.stato, 1);
  std::string atteso = autore / "Valle_linea.txt:19:11: error: the position 11901 m";
  EXPECT_EQ(esito.errori.substr(0, atteso.size()), atteso) << esito.errori;
  EXPECT_EQ(prova::elenco(fuori.percorso()).size(), 3u)
      << "the package program writes what the model holds after error 15";

  // A signal in the first metres: the package program writes nothing.
  Cartella primo, niente;
  std::string treno = prova::treno_prova_testo();
  treno.insert(treno.find("[fine]"), "segnale, 10, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n");
  prova::scrivi_scenario(primo.percorso(), prova::linea_prova(), treno);
  esito = prova::scenario({"compile", "-o", niente.percorso(), primo.percorso()});
  EXPECT_EQ(esito.stato, 1);
  EXPECT_NE(esito.errori.find("error 1250"), std::string::npos) << esito.errori;
  EXPECT_TRUE(prova::elenco(niente.percorso()).empty());
}

}  // namespace
