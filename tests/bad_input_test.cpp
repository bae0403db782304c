// Bad input through the real package program: damaged and unsafe containers,
// huge and garbled descriptions, the limits of the station table and of the
// mountain list, folders and read-only files in the way, a folder full of
// older files. For each case: the exit status and the error number shown,
// the files the run leaves, and that every file that stood in the folder
// before the run and is not one the package replaces is byte for byte intact.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/long_line.h"
#include "tests/package_run.h"
#include "tests/plan_reference.h"
#include "tests/support/files.h"
#include "tests/test_scenario.h"
#include "tools/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A small scenario that compiles without a fault: 5,000 m of line (points 0
// to 12,000, cells 0 to 240), one curve, one signal.
const std::string linea_minima =
    "[generale]\r\n"
    "lunghezza percorso, 5000\r\n"
    "[curve]\r\n"
    "curvad3, 1000, 500\r\n"
    "[fine]\r\n";
const std::string treno_minimo =
    "[generale]\r\n"
    "velocita, 0, 100\r\n"
    "aderenza, 0, 100\r\n"
    "segnale, 2050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
    "[fine]\r\n";
const std::string scheda = "Scheda treno T1\r\nVetture: 6\r\n";

const std::string linea_txt = "Linea_linea.txt";
const std::string treno_txt = "Linea_T1-.txt";
const std::string scheda_txt = "Linea_T1_scheda_treno.txt";
const std::string linea_dat = "Linea_linea.dat";
const std::string sim = "Linea_T1.sim";
const std::string dat = "Linea_T1.dat";
const std::set<std::string> compilati = {linea_dat, sim, dat};

// Files of the user's that stand in every folder and that no run may touch.
const std::map<std::string, std::string> estranei = {
    {"altro.txt", "da non toccare\r\n"},
    {"Linea_linea.txt.bak", "copia di riserva"},
    {"LEGGIMI", std::string("\0\x01\xff\r\n", 5)},
};
const std::string sottocartella = "archivio";
const std::string fuori = "fuori_dal_recinto.txt";

TestPackage pacchetto_con(std::string linea, std::string treno) {
  TestPackage p;
  if (!linea.empty()) p.files.push_back({linea_txt, std::move(linea)});
  if (!treno.empty()) p.files.push_back({treno_txt, std::move(treno)});
  p.files.push_back({scheda_txt, scheda});
  p.existing = estranei;
  p.subfolders = {sottocartella};
  return p;
}

TestPackage pacchetto_base() { return pacchetto_con(linea_minima, treno_minimo); }

struct Atteso {
  int stato = 0;
  int32_t numero = 0;              // the error number shown; 0 for none
  std::set<std::string> presenti;  // files besides the user's after the run
  // Pre-existing files that the package replaces or deletes.
  std::set<std::string> sostituiti = {};
};

Atteso danneggiato() { return {1, 1252, {}}; }
Atteso pulito() { return {0, 0, {linea_dat, sim, dat, scheda_txt}}; }

std::set<std::string> nomi(const std::map<std::string, std::string>& file) {
  std::set<std::string> n;
  for (const auto& [nome, byte] : file) n.insert(nome);
  return n;
}

void verifica(const PackageRun& e, const TestPackage& p, const Atteso& a, const std::string& caso) {
  SCOPED_TRACE(caso);
  ASSERT_FALSE(e.timed_out) << "the package must end by itself";
  std::string messaggio = "Attendere\n";
  if (a.numero != 0) messaggio += " Errore n. " + std::to_string(a.numero) + "\n";
  EXPECT_EQ(e.err, messaggio) << "the error number shown";
  EXPECT_EQ(e.status, a.stato) << "the exit status";
  EXPECT_TRUE(e.package_intact) << "the package file itself must stay as it was";

  std::set<std::string> attesi = a.presenti;
  for (const auto& [nome, byte] : e.before) {
    if (a.sostituiti.count(nome)) continue;
    attesi.insert(nome);
    auto dopo = e.after.find(nome);
    if (dopo == e.after.end()) {
      ADD_FAILURE() << "the user's file " << nome << " is gone";
    } else {
      EXPECT_TRUE(dopo->second == byte) << "the user's file " << nome << " was changed";
    }
  }
  EXPECT_EQ(nomi(e.after), attesi) << "the files in the folder after the run";
  std::set<std::string> cartelle = p.subfolders;
  EXPECT_EQ(e.folders_after, cartelle) << "the folders in the folder after the run";
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / fuori))
      << "a file was written outside the scenario's folder";
}

void esegui_e_verifica(const TestPackage& p, const Atteso& a, const std::string& caso) {
  verifica(run_package(p), p, a, caso);
}

// Offsets of the records of pacchetto_base(): line, train, train card.
struct Record {
  uint64_t inizio;
  uint64_t lunghezza;
  uint64_t contenuto() const { return inizio + contenitore::testa_record; }
  uint64_t fine() const { return contenuto() + lunghezza; }
};
std::vector<Record> record_base() {
  std::vector<Record> r;
  uint64_t inizio = contenitore::inizio_record;
  for (const std::string* c : {&linea_minima, &treno_minimo, &scheda}) {
    r.push_back({inizio, c->size()});
    inizio = r.back().fine();
  }
  return r;
}

TEST(CattiviIngressi, UnPacchettoIntegroCompilaESostituisceSoloIlSuo) {
  TestPackage p = pacchetto_base();
  PackageRun e = run_package(p);
  verifica(e, p, pulito(), "a sound package");
  ASSERT_TRUE(e.after.count(dat) && e.after.count(sim) && e.after.count(linea_dat));
  EXPECT_EQ(e.after.at(linea_dat).size(), 20u * 12000 - 36) << "points 0 to 12,000";
  EXPECT_EQ(e.after.at(dat).size(), 15u * 241) << "cells 0 to 240";
  EXPECT_EQ(e.after.at(sim).size(), 87u * 34 + 5 + 2) << "87 records, route and train names";
  EXPECT_EQ(e.after.at(scheda_txt), scheda);
}

TEST(CattiviIngressi, PacchettiTroncatiAOgniConfineEDentroOgniCampo) {
  const std::vector<Record> r = record_base();
  const uint64_t percorso = contenitore::inizio_percorso, treno = contenitore::inizio_treno;
  struct Caso {
    std::string nome;
    uint64_t taglio;  // the package's new size
    Atteso atteso;
  };
  const Atteso solo_linea = {1, 25, compilati};  // no train description: the trap
  const Atteso senza_scheda = {0, 0, compilati};
  std::vector<Caso> casi = {
      {"before the route name", percorso, danneggiato()},
      {"inside the route name", percorso + 1, danneggiato()},
      {"at the route name's last byte", treno - 1, danneggiato()},
      {"before the train name", treno, danneggiato()},
      {"inside the train name", treno + 50, danneggiato()},
      {"at the train name's last byte", contenitore::inizio_record - 1, danneggiato()},
      {"before the first record", contenitore::inizio_record, {1, 101, {}}},
  };
  const char* nomi_record[] = {"line description", "train description", "train card"};
  const Atteso dopo_il_record[] = {solo_linea, senza_scheda, pulito()};
  for (size_t i = 0; i < r.size(); ++i) {
    std::string n = nomi_record[i];
    casi.push_back({"inside the name of the " + n, r[i].inizio + 1, danneggiato()});
    casi.push_back({"at the last byte of the name of the " + n, r[i].inizio + 99, danneggiato()});
    casi.push_back({"before the length of the " + n, r[i].inizio + 100, danneggiato()});
    casi.push_back({"inside the length of the " + n, r[i].inizio + 102, danneggiato()});
    casi.push_back({"before the content of the " + n, r[i].contenuto(), danneggiato()});
    casi.push_back({"inside the content of the " + n, r[i].contenuto() + 1, danneggiato()});
    casi.push_back({"one byte short of the end of the " + n, r[i].fine() - 1, danneggiato()});
    casi.push_back({"right after the " + n, r[i].fine(), dopo_il_record[i]});
  }
  for (const Caso& c : casi) {
    TestPackage p = pacchetto_base();
    p.alter = [taglio = c.taglio](std::string& byte) { byte.resize(taglio); };
    esegui_e_verifica(p, c.atteso, "cut " + c.nome + " (" + std::to_string(c.taglio) + " bytes)");
  }
}

TEST(CattiviIngressi, NomiNonSicuriFermanoIlPacchettoPrimaDiScrivere) {
  struct Caso {
    const char* campo;
    uint64_t inizio;
    std::string nome;
  };
  const uint64_t percorso = contenitore::inizio_percorso, treno = contenitore::inizio_treno;
  const uint64_t file = contenitore::inizio_record;
  std::vector<Caso> casi;
  for (auto [campo, inizio] : {std::pair{"route", percorso}, std::pair{"train", treno}}) {
    for (const std::string& n :
         std::vector<std::string>{"", "a/b", "a\\b", "..", ".", "C:linea",
                                  std::string("a\x01"
                                              "b"),
                                  std::string("a\tb"), "linea.", "linea ", std::string(100, 'x')}) {
      casi.push_back({campo, inizio, n});
    }
  }
  for (const std::string& n :
       std::vector<std::string>{"", "../" + fuori, "sotto/x.txt", "sotto\\x.txt", "/tmp/" + fuori,
                                "C:" + fuori, "C:\\" + fuori, "\\\\server\\x.txt", "..", ".",
                                std::string("a\x1f"
                                            "b.txt"),
                                std::string("a\rb"), "x.", "x ", "CON", "nul.txt", "COM1.log",
                                "LPT9", std::string(100, 'y')}) {
    casi.push_back({"file", file, n});
  }
  // A carried file under the package's own name would replace the program.
  casi.push_back({"file", file, "pacchetto_prova"});
  casi.push_back({"file", file, "PACCHETTO_PROVA"});
  for (const Caso& c : casi) {
    TestPackage p = pacchetto_base();
    p.alter = [c](std::string& byte) {
      // A name of 100 bytes fills its field and leaves no terminating zero.
      std::string campo = c.nome.substr(0, contenitore::lunghezza_campo_nome);
      put_name_field(byte, c.inizio, campo);
    };
    esegui_e_verifica(p, danneggiato(), std::string(c.campo) + " name \"" + c.nome + "\"");
  }
}

TEST(CattiviIngressi, LunghezzeDiContenutoImpossibili) {
  const std::vector<Record> r = record_base();
  for (int64_t lunghezza : {int64_t{0}, int64_t{-1}, int64_t{INT32_MIN}, int64_t{INT32_MAX}}) {
    for (size_t i : {size_t{0}, size_t{2}}) {
      TestPackage p = pacchetto_base();
      p.alter = [&, i, lunghezza](std::string& byte) {
        uint32_t u = static_cast<uint32_t>(lunghezza);
        for (int k = 0; k < 4; ++k) byte[r[i].inizio + 100 + k] = static_cast<char>(u >> (8 * k));
      };
      esegui_e_verifica(
          p, danneggiato(),
          "content length " + std::to_string(lunghezza) + " in record " + std::to_string(i + 1));
    }
  }
}

TEST(CattiviIngressi, DescrizioniEnormi) {
  {
    // 10 MB of lines that hold no keyword, in the body of the line description.
    std::string linea = "[generale]\r\nlunghezza percorso, 5000\r\n[curve]\r\n";
    while (linea.size() < 10'000'000) linea += "nota, riga di riempimento senza parola chiave\r\n";
    linea += "curvad3, 1000, 500\r\n[fine]\r\n";
    TestPackage p = pacchetto_con(linea, treno_minimo);
    PackageRun e = run_package(p);
    verifica(e, p, pulito(), "a 10 MB line description");
    if (e.after.count(linea_dat)) {
      EXPECT_EQ(e.after.at(linea_dat).size(), 20u * 12000 - 36);
    }
  }
  {
    GeneratedDescriptions d = generate_long_line(1000);
    EXPECT_GT(d.line_count + d.train_count, 20000);
    TestPackage p = pacchetto_con(d.line, d.train);
    PackageRun e = run_package(p);
    verifica(e, p, pulito(), "a 1,000,000 m line with tens of thousands of lines");
    // Points 0 to 1,007,000, the last two empty; cells 0 to 20,140.
    if (e.after.count(linea_dat)) {
      EXPECT_EQ(e.after.at(linea_dat).size(), 20u * 1007000 - 36);
      // The runs of the plan, as the reader lays them, give the bytes of the
      // plain reference.
      TestScenario s("Linea", "T1");
      s.write_descriptions(d.line, d.train);
      s.form.memorizza_percorso(1);
      EXPECT_TRUE(e.after.at(linea_dat) ==
                  reference_plan_file(s.form.profilo.tappe(), s.form.profilo.ultimo_punto()))
          << "the package program's line file differs from the plain reference";
    }
    if (e.after.count(dat)) {
      EXPECT_EQ(e.after.at(dat).size(), 15u * 20141);
    }
  }
}

std::string righe(int n, const std::function<std::string(int)>& riga) {
  std::string t;
  for (int i = 1; i <= n; ++i) t += riga(i) + "\r\n";
  return t;
}

TEST(CattiviIngressi, StazioniCartelliEMontagneAlLimite) {
  const std::string testa_linea = "[generale]\r\nlunghezza percorso, 100000\r\n[corpo]\r\n";
  const std::string testa_treno = "[generale]\r\nvelocita, 0, 100\r\naderenza, 0, 100\r\n";
  auto stazioni = [&](int n) {
    // Junctions (kind 25) mark no cell: only the count matters.
    return testa_treno +
           righe(n,
                 [](int i) {
                   // Position, kind, zone length, values 4 to 13, hours, minutes,
                   // seconds, name.
                   return "stazione, " + std::to_string(1000 * i) +
                          ", 25, 200, 0,0,0,0,0,0,0,0,0,0, 8, " + std::to_string(i % 60) +
                          ", 0, P" + std::to_string(i);
                 }) +
           "[fine]\r\n";
  };
  auto cartelli = [&](int n) {
    return testa_linea +
           righe(n,
                 [](int i) {
                   return "cartello_indicatore, " + std::to_string(1000 * i) + ", (KM " +
                          std::to_string(i) + ")";
                 }) +
           "[fine]\r\n";
  };
  auto montagne = [&](int n) {
    return testa_linea +
           righe(n,
                 [](int i) {
                   return "montagna, " + std::to_string(1000 * i) + ", " +
                          std::to_string(1000 * i + 500) + ", 1";
                 }) +
           "[fine]\r\n";
  };
  const std::string treno_senza_stazioni = testa_treno + "[fine]\r\n";
  // After an error exit of the line reader the train description is not read
  // and stays in the folder.
  std::set<std::string> con_treno = compilati;
  con_treno.insert(treno_txt);
  struct Caso {
    std::string nome;
    std::string linea, treno;
    Atteso atteso;
  };
  const Caso casi[] = {
      {"78 stations", testa_linea + "[fine]\r\n", stazioni(78), pulito()},
      {"79 stations", testa_linea + "[fine]\r\n", stazioni(79), {1, 10, compilati}},
      {"80 stations", testa_linea + "[fine]\r\n", stazioni(80), {1, 10, compilati}},
      {"81 stations", testa_linea + "[fine]\r\n", stazioni(81), {1, 10, compilati}},
      {"80 sign boards", cartelli(80), treno_senza_stazioni, pulito()},
      {"81 sign boards", cartelli(81), treno_senza_stazioni, {1, 26, con_treno}},
      {"80 mountain lines", montagne(80), treno_senza_stazioni, pulito()},
      {"81 mountain lines", montagne(81), treno_senza_stazioni, {1, 27, con_treno}},
  };
  for (const Caso& c : casi) {
    Atteso a = c.atteso;
    a.presenti.insert(scheda_txt);
    esegui_e_verifica(pacchetto_con(c.linea, c.treno), a, c.nome);
  }
}

// Bytes from a fixed generator, leaving out the characters in `senza`.
std::string spazzatura(size_t n, uint32_t seme, std::string_view senza = "[]") {
  std::string t;
  while (t.size() < n) {
    seme ^= seme << 13;
    seme ^= seme >> 17;
    seme ^= seme << 5;
    char c = static_cast<char>(seme & 0xFF);
    if (senza.find(c) == std::string_view::npos) t.push_back(c);
  }
  return t;
}

TEST(CattiviIngressi, DescrizioniDiSpazzaturaBinaria) {
  std::set<std::string> solo_treno = {treno_txt, scheda_txt};
  struct Caso {
    std::string nome;
    std::string linea, treno;
    Atteso atteso;
  };
  const Caso casi[] = {
      {"a line description of garbage", spazzatura(65536, 1), treno_minimo, {1, 102, solo_treno}},
      // Without hyphens, the section reads to the end of the file: the comment
      // rule there reads on without looking for the end.
      {"a general section of garbage",
       "[generale]\r\n" + spazzatura(65536, 2, "[]-"),
       treno_minimo,
       {1, 104, solo_treno}},
      {"a general section of garbage ending in comments",
       "[generale]\r\nx\r\n-a\r\n-b",
       treno_minimo,
       {1, 25, {scheda_txt}}},
      {"a train description of garbage", linea_minima, spazzatura(65536, 3), pulito()},
  };
  for (const Caso& c : casi) esegui_e_verifica(pacchetto_con(c.linea, c.treno), c.atteso, c.nome);
}

TEST(CattiviIngressi, CartelleEFileDiSolaLetturaDiTraverso) {
  struct Caso {
    std::string nome;
    TestPackage pacchetto;
    Atteso atteso;
  };
  std::vector<Caso> casi;
  {
    // Not carried: the folder stands where the line description is looked for.
    TestPackage p = pacchetto_con("", treno_minimo);
    p.subfolders.insert(linea_txt);
    casi.push_back({"a line description that is a folder", p, {1, 25, {scheda_txt}}});
  }
  {
    TestPackage p = pacchetto_con(linea_minima, "");
    p.subfolders.insert(treno_txt);
    std::set<std::string> presenti = compilati;
    presenti.insert(scheda_txt);
    casi.push_back({"a train description that is a folder", p, {1, 25, presenti}});
  }
  {
    // Carried: a folder where the line description is to be extracted.
    TestPackage p = pacchetto_base();
    p.subfolders.insert(linea_txt);
    casi.push_back({"a folder in the way of a carried file", p, {1, 1253, {}}});
  }
  {
    TestPackage p = pacchetto_base();
    p.subfolders.insert(dat);
    casi.push_back(
        {"a folder in the way of a compiled file", p, {1, 1253, {linea_dat, sim, scheda_txt}}});
  }
  {
    TestPackage p = pacchetto_base();
    p.existing[sim] = "vecchio";
    p.read_only = {sim};
    casi.push_back({"a read-only compiled file in the way", p, {1, 1253, {linea_dat, scheda_txt}}});
  }
  {
    TestPackage p = pacchetto_base();
    p.existing[scheda_txt] = "vecchia scheda";
    p.read_only = {scheda_txt};
    // The descriptions were extracted before the refused file and are never read.
    casi.push_back({"a read-only carried file in the way", p, {1, 1253, {linea_txt, treno_txt}}});
  }
  for (const Caso& c : casi) esegui_e_verifica(c.pacchetto, c.atteso, c.nome);
}

TEST(CattiviIngressi, UnCollegamentoSimbolicoNonPortaFuoriDallaCartella) {
  // A link under a compiled file's name pointing outside the folder: the
  // package refuses to write through it, and the file it points to is kept.
  TempFolder altrove;
  const std::string bersaglio = altrove / "bersaglio.dat";
  write_file(bersaglio, "fuori dal recinto");
  TestPackage p = pacchetto_base();
  // The shell takes the package's path, added last, as $0: move it first.
  std::vector<std::string> comando = {
      "sh", "-c", "ln -s \"$0\" \"$(dirname \"$1\")/" + dat + "\" && exec \"$1\"", bersaglio};
  PackageRun e = run_in_folder(p, build_package(p, package_program()), p.file_name, comando);
  EXPECT_EQ(e.err, "Attendere\n Errore n. 1253\n");
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(read_file(bersaglio), "fuori dal recinto") << "the file outside the folder was changed";
  EXPECT_TRUE(e.after.count(linea_dat) && e.after.count(sim))
      << "the compiled files before the link are written";
}

TEST(CattiviIngressi, UnaCartellaPienaDiFileVecchi) {
  TestPackage p = pacchetto_base();
  // Older and longer versions of every file the package writes or carries.
  for (const std::string& nome : {linea_txt, treno_txt, scheda_txt, linea_dat, sim, dat}) {
    p.existing[nome] = std::string(300000, 'v');
  }
  p.existing["Linea_T2.sim"] = "another train's station table";
  p.existing["Altra_linea.dat"] = "another route's line";
  Atteso a = pulito();
  a.sostituiti = {linea_txt, treno_txt, scheda_txt, linea_dat, sim, dat};
  PackageRun e = run_package(p);
  verifica(e, p, a, "a folder with older files of every name");
  if (e.after.count(dat)) {
    EXPECT_EQ(e.after.at(dat).size(), 15u * 241) << "nothing of the old tail";
  }
  if (e.after.count(scheda_txt)) {
    EXPECT_EQ(e.after.at(scheda_txt), scheda);
  }
}

}  // namespace
