// End-to-end runs of the real package program in a temporary folder.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "tests/package_run.h"
#include "tests/support/bytes.h"

namespace {

const std::string linea =
    "[generale]\r\nlunghezza percorso, 116000\r\nsfondo uno, 1\r\n[curve]\r\n[fine]\r\n";
const std::string treno = "[generale]\r\nnumero vetture, 6\r\n[fine]\r\n";
const std::string rallentamenti = "Modulo dei rallentamenti: nessuno.\r\n";
const std::string scheda = "Scheda treno IR2255\r\n";

// The sample's names with a line that holds only a general section.
TestPackage esempio(const std::string& descrizione_linea = linea) {
  TestPackage p;
  p.route = "Verona_Bologna";
  p.train = "IR2255";
  p.file_name = "Verona_Bologna_IR2255";
  p.files = {{"Verona_Bologna_linea.txt", descrizione_linea},
             {"Verona_Bologna_IR2255-.txt", treno},
             {"Verona_Bologna_IR2255_rallentamenti.txt", rallentamenti},
             {"Verona_Bologna_IR2255_scheda_treno.txt", scheda}};
  return p;
}

TEST(PacchettoE2e, IlProgrammaDelPacchettoStaDavantiAlContenuto) {
  EXPECT_LT(package_program().size(), contenitore::spazio_programma)
      << "the package program must end before the route name field at the payload offset";
}

TEST(PacchettoE2e, UnPacchettoPulitoScriveITreFileELasciaIDocumenti) {
  PackageRun e = run_package(esempio());
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.err, "Attendere\n");
  EXPECT_EQ(e.out, "");
  EXPECT_TRUE(e.package_intact);
  ASSERT_EQ(e.after.size(), 5u) << "three compiled files and the two driver documents";
  EXPECT_EQ(e.after["Verona_Bologna_linea.dat"].size(), 2459964u);
  EXPECT_EQ(e.after["Verona_Bologna_IR2255.dat"].size(), 36915u);
  EXPECT_EQ(e.after["Verona_Bologna_IR2255_rallentamenti.txt"], rallentamenti);
  EXPECT_EQ(e.after["Verona_Bologna_IR2255_scheda_treno.txt"], scheda);
  const std::string& sim = e.after["Verona_Bologna_IR2255.sim"];
  ASSERT_EQ(sim.size(), 2958u + 14 + 6);
  // Record 85 follows 85 records of 34 bytes: background 1, the route name,
  // the mark 21332 (0x5354) and the weighted code 13410 (0x3462).
  EXPECT_EQ(sim.substr(85 * 34, 48),
            bytes_of({0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0e, 0x00}) +
                "Verona_Bologna" +
                bytes_of({0x54, 0x53, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x62, 0x34, 0x00, 0x00}));
}

TEST(PacchettoE2e, UnFileEsistentePiuLungoESostituitoPerIntero) {
  TestPackage p = esempio();
  p.existing = {{"Verona_Bologna_IR2255_scheda_treno.txt", std::string(10000, 'x')},
                {"Verona_Bologna_IR2255.dat", std::string(100000, 'y')},
                {"estraneo.txt", "non toccare"}};
  PackageRun e = run_package(p);
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.after["Verona_Bologna_IR2255_scheda_treno.txt"], scheda)
      << "nothing of the older, longer document may survive";
  EXPECT_EQ(e.after["Verona_Bologna_IR2255.dat"].size(), 36915u);
  EXPECT_EQ(e.after["estraneo.txt"], "non toccare");
}

TEST(PacchettoE2e, UnPacchettoGuastoONonSicuroNonScriveNulla) {
  using Altera = std::function<void(std::string&)>;
  auto aggiungi = [](std::string record) -> Altera {
    return [record](std::string& byte) { byte += record; };
  };
  auto nome = [](uint64_t inizio, std::string campo) -> Altera {
    return [inizio, campo](std::string& byte) { put_name_field(byte, inizio, campo); };
  };
  const uint64_t primo_record = contenitore::inizio_record;
  struct Caso {
    const char* cosa;
    Altera altera;
  } casi[] = {
      {"a file shorter than 50,199 bytes", [](std::string& byte) { byte.resize(50198); }},
      {"an empty route name", nome(contenitore::inizio_percorso, "")},
      {"a route name field without a zero byte",
       nome(contenitore::inizio_percorso, std::string(100, 'r'))},
      {"a train name field without a zero byte",
       nome(contenitore::inizio_treno, std::string(100, 't'))},
      {"a route name with a folder", nome(contenitore::inizio_percorso, "../fuori")},
      {"a train name with a colon", nome(contenitore::inizio_treno, "C:treno")},
      {"a route name ending with a dot", nome(contenitore::inizio_percorso, "Verona.")},
      {"an empty file name", nome(primo_record, "")},
      {"a file name field without a zero byte", nome(primo_record, std::string(100, 'n'))},
      {"a file name with a folder", nome(primo_record, "sotto/file.txt")},
      {"a file name with a backslash", nome(primo_record, "..\\file.txt")},
      {"a file named ..", nome(primo_record, "..")},
      {"a file name with a control character", nome(primo_record, "a\x01.txt")},
      {"a file name ending with a space", nome(primo_record, "file.txt ")},
      {"a device name", aggiungi(raw_record("NUL.txt", 1, "x"))},
      {"a device name without extension", aggiungi(raw_record("com1", 1, "x"))},
      {"a record cut short in its name", aggiungi(std::string(60, 'n'))},
      {"a record cut short in its length", aggiungi(std::string("f.txt") + std::string(97, '\0'))},
      {"a record cut short in its content",
       [](std::string& byte) { byte.resize(byte.size() - 1); }},
      {"a content length of 0", aggiungi(raw_record("zero.txt", 0, ""))},
      {"a negative content length", aggiungi(raw_record("meno.txt", -5, "abcde"))},
      {"a content length beyond the file", aggiungi(raw_record("lungo.txt", 0x7fffffff, "a"))},
  };
  for (const Caso& c : casi) {
    TestPackage p = esempio();
    p.existing = {{"Verona_Bologna_IR2255_scheda_treno.txt", "vecchia scheda"}};
    p.alter = c.altera;
    PackageRun e = run_package(p);
    EXPECT_EQ(e.status, 1) << c.cosa;
    EXPECT_EQ(e.err, "Attendere\n Errore n. 1252\n") << c.cosa;
    EXPECT_EQ(e.after, e.before) << c.cosa << ": the folder must stay exactly as it was";
    EXPECT_TRUE(e.folders_after.empty()) << c.cosa;
    EXPECT_TRUE(e.package_intact) << c.cosa;
  }
}

TEST(PacchettoE2e, UnFileColNomeDelProgrammaNonLoSostituisce) {
  TestPackage p = esempio();
  p.file_name = "scenario";
  p.files.push_back({"SCENARIO", "non un programma"});
  PackageRun e = run_package(p);
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.err, "Attendere\n Errore n. 1252\n");
  EXPECT_EQ(e.after, e.before);
  EXPECT_TRUE(e.package_intact) << "the running program must not be replaced";
}

TEST(PacchettoE2e, UnPacchettoSenzaFileSiFermaCon101) {
  TestPackage p = esempio();
  p.files.clear();
  PackageRun e = run_package(p);
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.err, "Attendere\n Errore n. 101\n");
  EXPECT_TRUE(e.after.empty()) << "no line description, so no compiled file";
}

TEST(PacchettoE2e, UnFileCheNonSiPuoScrivereFerma1253ELasciaIPrecedenti) {
  struct Caso {
    const char* cosa;
    bool sola_lettura;
  } casi[] = {{"a read-only file", true}, {"a folder", false}};
  for (const Caso& c : casi) {
    TestPackage p = esempio();
    const std::string bloccato = "Verona_Bologna_IR2255_rallentamenti.txt";
    if (c.sola_lettura) {
      p.existing = {{bloccato, "protetto"}};
      p.read_only = {bloccato};
    } else {
      p.subfolders = {bloccato};
    }
    PackageRun e = run_package(p);
    EXPECT_EQ(e.status, 1) << c.cosa;
    EXPECT_EQ(e.err, "Attendere\n Errore n. 1253\n") << c.cosa;
    std::map<std::string, std::string> atteso = {{"Verona_Bologna_linea.txt", linea},
                                                 {"Verona_Bologna_IR2255-.txt", treno}};
    if (c.sola_lettura) atteso[bloccato] = "protetto";
    EXPECT_EQ(e.after, atteso) << c.cosa
                               << ": the files before it stay, nothing after it is written";
  }
}

TEST(PacchettoE2e, IlPrimoMetroOccupatoFermaSenzaFileCompilati) {
  struct Caso {
    const char* cosa;
    const char* riga;
    const char* messaggio;
  } casi[] = {
      {"a speed board at 0 m", "indicatori_vmax, 0, 100, 100, 100, 0, 100, 100, 100, 0",
       " Errore n. 1250"},
      {"a sign board at 10 m", "cartello_indicatore, 10, (INIZIO LINEA)", " Errore n. 1250"},
      {"a speed board with only second values", "indicatori_vmax, 0, 0, 5, 0, 0, 0, 0, 0, 0",
       " Errore n. 1251"},
  };
  // A line of 300 km has its plan written while it is read: the stop drops
  // that file too.
  for (const char* lunghezza : {"116000", "300000"}) {
    for (const Caso& c : casi) {
      TestPackage p = esempio("[generale]\r\nlunghezza percorso, " + std::string(lunghezza) +
                              "\r\n[cartelli]\r\n" + std::string(c.riga) + "\r\n[fine]\r\n");
      PackageRun e = run_package(p);
      EXPECT_EQ(e.status, 1) << c.cosa << ", " << lunghezza << " m";
      EXPECT_EQ(e.err, "Attendere\n" + std::string(c.messaggio) + "\n") << c.cosa;
      EXPECT_EQ(e.after, (std::map<std::string, std::string>{
                             {"Verona_Bologna_IR2255_rallentamenti.txt", rallentamenti},
                             {"Verona_Bologna_IR2255_scheda_treno.txt", scheda}}))
          << c.cosa << ", " << lunghezza
          << " m: the descriptions are read and gone, no compiled file is written";
    }
  }
}

TEST(PacchettoE2e, UnGuastoDelLettoreEMostratoDopoIFileCompilati) {
  // The line ends early at a position beyond its cells: the files still hold
  // what was read, and the number is shown.
  TestPackage p = esempio(
      "[generale]\r\nlunghezza percorso, 1000\r\n[cartelli]\r\n"
      "cartello_indicatore, 900000, (FUORI)\r\n[fine]\r\n");
  PackageRun e = run_package(p);
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.err, "Attendere\n Errore n. 15\n");
  EXPECT_EQ(e.after["Verona_Bologna_IR2255.dat"].size(), 15u * 161);
  EXPECT_EQ(e.after.count("Verona_Bologna_linea.dat"), 1u);
  EXPECT_EQ(e.after.count("Verona_Bologna_IR2255.sim"), 1u);
  EXPECT_EQ(e.after.count("Verona_Bologna_linea.txt"), 0u);
  EXPECT_EQ(e.after.count("Verona_Bologna_IR2255-.txt"), 0u);
}

}  // namespace
