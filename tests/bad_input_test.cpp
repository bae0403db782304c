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
#include "tools/system/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A small scenario that compiles without a fault: 5,000 m of line (points 0
// to 12,000, cells 0 to 240), one curve, one signal.
const std::string minimal_line =
    "[generale]\r\n"
    "lunghezza percorso, 5000\r\n"
    "[curve]\r\n"
    "curvad3, 1000, 500\r\n"
    "[fine]\r\n";
const std::string minimal_train =
    "[generale]\r\n"
    "velocita, 0, 100\r\n"
    "aderenza, 0, 100\r\n"
    "segnale, 2050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
    "[fine]\r\n";
const std::string train_card = "Scheda treno T1\r\nVetture: 6\r\n";

const std::string line_txt = "Linea_linea.txt";
const std::string train_txt = "Linea_T1-.txt";
const std::string train_card_txt = "Linea_T1_scheda_treno.txt";
const std::string line_dat = "Linea_linea.dat";
const std::string sim = "Linea_T1.sim";
const std::string dat = "Linea_T1.dat";
const std::set<std::string> compiled = {line_dat, sim, dat};

// Files of the user's that stand in every folder and that no run may touch.
const std::map<std::string, std::string> user_files = {
    {"altro.txt", "da non toccare\r\n"},
    {"Linea_linea.txt.bak", "copia di riserva"},
    {"LEGGIMI", std::string("\0\x01\xff\r\n", 5)},
};
const std::string subfolder = "archivio";
const std::string outside_file = "fuori_dal_recinto.txt";

TestPackage package_with(std::string line, std::string train) {
  TestPackage p;
  if (!line.empty()) p.files.push_back({line_txt, std::move(line)});
  if (!train.empty()) p.files.push_back({train_txt, std::move(train)});
  p.files.push_back({train_card_txt, train_card});
  p.existing = user_files;
  p.subfolders = {subfolder};
  return p;
}

TestPackage base_package() { return package_with(minimal_line, minimal_train); }

struct Expected {
  int status = 0;
  int32_t number = 0;             // the error number shown; 0 for none
  std::set<std::string> present;  // files besides the user's after the run
  // Pre-existing files that the package replaces or deletes.
  std::set<std::string> replaced = {};
};

Expected damaged() { return {1, 1252, {}}; }
Expected clean() { return {0, 0, {line_dat, sim, dat, train_card_txt}}; }

std::set<std::string> names(const std::map<std::string, std::string>& files) {
  std::set<std::string> n;
  for (const auto& [name, bytes] : files) n.insert(name);
  return n;
}

void check(const PackageRun& e, const TestPackage& p, const Expected& a, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_FALSE(e.timed_out) << "the package must end by itself";
  std::string message = "Attendere\n";
  if (a.number != 0) message += " Errore n. " + std::to_string(a.number) + "\n";
  EXPECT_EQ(e.err, message) << "the error number shown";
  EXPECT_EQ(e.status, a.status) << "the exit status";
  EXPECT_TRUE(e.package_intact) << "the package file itself must stay as it was";

  std::set<std::string> expected_names = a.present;
  for (const auto& [name, bytes] : e.before) {
    if (a.replaced.count(name)) continue;
    expected_names.insert(name);
    auto found = e.after.find(name);
    if (found == e.after.end()) {
      ADD_FAILURE() << "the user's file " << name << " is gone";
    } else {
      EXPECT_TRUE(found->second == bytes) << "the user's file " << name << " was changed";
    }
  }
  EXPECT_EQ(names(e.after), expected_names) << "the files in the folder after the run";
  std::set<std::string> folders = p.subfolders;
  EXPECT_EQ(e.folders_after, folders) << "the folders in the folder after the run";
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / outside_file))
      << "a file was written outside the scenario's folder";
}

void run_and_check(const TestPackage& p, const Expected& a, const std::string& what) {
  check(run_package(p), p, a, what);
}

// Offsets of the records of base_package(): line, train, train card.
struct Record {
  uint64_t start;
  uint64_t length;
  uint64_t content() const { return start + contenitore::testa_record; }
  uint64_t end() const { return content() + length; }
};
std::vector<Record> base_records() {
  std::vector<Record> r;
  uint64_t start = contenitore::inizio_record;
  for (const std::string* c : {&minimal_line, &minimal_train, &train_card}) {
    r.push_back({start, c->size()});
    start = r.back().end();
  }
  return r;
}

TEST(BadInput, ASoundPackageCompilesAndReplacesOnlyItsOwnFiles) {
  TestPackage p = base_package();
  PackageRun e = run_package(p);
  check(e, p, clean(), "a sound package");
  ASSERT_TRUE(e.after.count(dat) && e.after.count(sim) && e.after.count(line_dat));
  EXPECT_EQ(e.after.at(line_dat).size(), 20u * 12000 - 36) << "points 0 to 12,000";
  EXPECT_EQ(e.after.at(dat).size(), 15u * 241) << "cells 0 to 240";
  EXPECT_EQ(e.after.at(sim).size(), 87u * 34 + 5 + 2) << "87 records, route and train names";
  EXPECT_EQ(e.after.at(train_card_txt), train_card);
}

TEST(BadInput, PackagesCutAtEveryBoundaryAndInsideEveryField) {
  const std::vector<Record> r = base_records();
  const uint64_t route = contenitore::inizio_percorso, train = contenitore::inizio_treno;
  struct Case {
    std::string name;
    uint64_t cut;  // the package's new size
    Expected expected;
  };
  const Expected line_only = {1, 25, compiled};  // no train description: the trap
  const Expected no_train_card = {0, 0, compiled};
  std::vector<Case> cases = {
      {"before the route name", route, damaged()},
      {"inside the route name", route + 1, damaged()},
      {"at the route name's last byte", train - 1, damaged()},
      {"before the train name", train, damaged()},
      {"inside the train name", train + 50, damaged()},
      {"at the train name's last byte", contenitore::inizio_record - 1, damaged()},
      {"before the first record", contenitore::inizio_record, {1, 101, {}}},
  };
  const char* record_names[] = {"line description", "train description", "train card"};
  const Expected after_record[] = {line_only, no_train_card, clean()};
  for (size_t i = 0; i < r.size(); ++i) {
    std::string n = record_names[i];
    cases.push_back({"inside the name of the " + n, r[i].start + 1, damaged()});
    cases.push_back({"at the last byte of the name of the " + n, r[i].start + 99, damaged()});
    cases.push_back({"before the length of the " + n, r[i].start + 100, damaged()});
    cases.push_back({"inside the length of the " + n, r[i].start + 102, damaged()});
    cases.push_back({"before the content of the " + n, r[i].content(), damaged()});
    cases.push_back({"inside the content of the " + n, r[i].content() + 1, damaged()});
    cases.push_back({"one byte short of the end of the " + n, r[i].end() - 1, damaged()});
    cases.push_back({"right after the " + n, r[i].end(), after_record[i]});
  }
  for (const Case& c : cases) {
    TestPackage p = base_package();
    p.alter = [cut = c.cut](std::string& bytes) { bytes.resize(cut); };
    run_and_check(p, c.expected, "cut " + c.name + " (" + std::to_string(c.cut) + " bytes)");
  }
}

TEST(BadInput, UnsafeNamesStopThePackageBeforeItWrites) {
  struct Case {
    const char* field;
    uint64_t start;
    std::string name;
  };
  const uint64_t route = contenitore::inizio_percorso, train = contenitore::inizio_treno;
  const uint64_t file = contenitore::inizio_record;
  std::vector<Case> cases;
  for (auto [field, start] : {std::pair{"route", route}, std::pair{"train", train}}) {
    for (const std::string& n :
         std::vector<std::string>{"", "a/b", "a\\b", "..", ".", "C:linea",
                                  std::string("a\x01"
                                              "b"),
                                  std::string("a\tb"), "linea.", "linea ", std::string(100, 'x')}) {
      cases.push_back({field, start, n});
    }
  }
  for (const std::string& n : std::vector<std::string>{
           "", "../" + outside_file, "sotto/x.txt", "sotto\\x.txt", "/tmp/" + outside_file,
           "C:" + outside_file, "C:\\" + outside_file, "\\\\server\\x.txt", "..", ".",
           std::string("a\x1f"
                       "b.txt"),
           std::string("a\rb"), "x.", "x ", "CON", "nul.txt", "COM1.log", "LPT9",
           std::string(100, 'y')}) {
    cases.push_back({"file", file, n});
  }
  // A carried file under the package's own name would replace the program.
  cases.push_back({"file", file, "pacchetto_prova"});
  cases.push_back({"file", file, "PACCHETTO_PROVA"});
  for (const Case& c : cases) {
    TestPackage p = base_package();
    p.alter = [c](std::string& bytes) {
      // A name of 100 bytes fills its field and leaves no terminating zero.
      std::string field = c.name.substr(0, contenitore::lunghezza_campo_nome);
      put_name_field(bytes, c.start, field);
    };
    run_and_check(p, damaged(), std::string(c.field) + " name \"" + c.name + "\"");
  }
}

TEST(BadInput, ImpossibleContentLengths) {
  const std::vector<Record> r = base_records();
  for (int64_t length : {int64_t{0}, int64_t{-1}, int64_t{INT32_MIN}, int64_t{INT32_MAX}}) {
    for (size_t i : {size_t{0}, size_t{2}}) {
      TestPackage p = base_package();
      p.alter = [&, i, length](std::string& bytes) {
        uint32_t u = static_cast<uint32_t>(length);
        for (int k = 0; k < 4; ++k) bytes[r[i].start + 100 + k] = static_cast<char>(u >> (8 * k));
      };
      run_and_check(
          p, damaged(),
          "content length " + std::to_string(length) + " in record " + std::to_string(i + 1));
    }
  }
}

TEST(BadInput, HugeDescriptions) {
  {
    // 10 MB of lines that hold no keyword, in the body of the line description.
    std::string line = "[generale]\r\nlunghezza percorso, 5000\r\n[curve]\r\n";
    while (line.size() < 10'000'000) line += "nota, riga di riempimento senza parola chiave\r\n";
    line += "curvad3, 1000, 500\r\n[fine]\r\n";
    TestPackage p = package_with(line, minimal_train);
    PackageRun e = run_package(p);
    check(e, p, clean(), "a 10 MB line description");
    if (e.after.count(line_dat)) {
      EXPECT_EQ(e.after.at(line_dat).size(), 20u * 12000 - 36);
    }
  }
  {
    GeneratedDescriptions d = generate_long_line(1000);
    EXPECT_GT(d.line_count + d.train_count, 20000);
    TestPackage p = package_with(d.line, d.train);
    PackageRun e = run_package(p);
    check(e, p, clean(), "a 1,000,000 m line with tens of thousands of lines");
    // Points 0 to 1,007,000, the last two empty; cells 0 to 20,140.
    if (e.after.count(line_dat)) {
      EXPECT_EQ(e.after.at(line_dat).size(), 20u * 1007000 - 36);
      // The runs of the plan, as the reader lays them, give the bytes of the
      // plain reference.
      TestScenario s("Linea", "T1");
      s.write_descriptions(d.line, d.train);
      s.form.memorizza_percorso(1);
      EXPECT_TRUE(e.after.at(line_dat) ==
                  reference_plan_file(s.form.profilo.tappe(), s.form.profilo.ultimo_punto()))
          << "the package program's line file differs from the plain reference";
    }
    if (e.after.count(dat)) {
      EXPECT_EQ(e.after.at(dat).size(), 15u * 20141);
    }
  }
}

std::string lines(int n, const std::function<std::string(int)>& line) {
  std::string t;
  for (int i = 1; i <= n; ++i) t += line(i) + "\r\n";
  return t;
}

TEST(BadInput, StationsSignBoardsAndMountainsAtTheLimit) {
  const std::string line_head = "[generale]\r\nlunghezza percorso, 100000\r\n[corpo]\r\n";
  const std::string train_head = "[generale]\r\nvelocita, 0, 100\r\naderenza, 0, 100\r\n";
  auto stations = [&](int n) {
    // Junctions (kind 25) mark no cell: only the count matters.
    return train_head +
           lines(n,
                 [](int i) {
                   // Position, kind, zone length, values 4 to 13, hours, minutes,
                   // seconds, name.
                   return "stazione, " + std::to_string(1000 * i) +
                          ", 25, 200, 0,0,0,0,0,0,0,0,0,0, 8, " + std::to_string(i % 60) +
                          ", 0, P" + std::to_string(i);
                 }) +
           "[fine]\r\n";
  };
  auto sign_boards = [&](int n) {
    return line_head +
           lines(n,
                 [](int i) {
                   return "cartello_indicatore, " + std::to_string(1000 * i) + ", (KM " +
                          std::to_string(i) + ")";
                 }) +
           "[fine]\r\n";
  };
  auto mountains = [&](int n) {
    return line_head +
           lines(n,
                 [](int i) {
                   return "montagna, " + std::to_string(1000 * i) + ", " +
                          std::to_string(1000 * i + 500) + ", 1";
                 }) +
           "[fine]\r\n";
  };
  const std::string train_without_stations = train_head + "[fine]\r\n";
  // After an error exit of the line reader the train description is not read
  // and stays in the folder.
  std::set<std::string> with_train = compiled;
  with_train.insert(train_txt);
  struct Case {
    std::string name;
    std::string line, train;
    Expected expected;
  };
  const Case cases[] = {
      {"78 stations", line_head + "[fine]\r\n", stations(78), clean()},
      {"79 stations", line_head + "[fine]\r\n", stations(79), {1, 10, compiled}},
      {"80 stations", line_head + "[fine]\r\n", stations(80), {1, 10, compiled}},
      {"81 stations", line_head + "[fine]\r\n", stations(81), {1, 10, compiled}},
      {"80 sign boards", sign_boards(80), train_without_stations, clean()},
      {"81 sign boards", sign_boards(81), train_without_stations, {1, 26, with_train}},
      {"80 mountain lines", mountains(80), train_without_stations, clean()},
      {"81 mountain lines", mountains(81), train_without_stations, {1, 27, with_train}},
  };
  for (const Case& c : cases) {
    Expected a = c.expected;
    a.present.insert(train_card_txt);
    run_and_check(package_with(c.line, c.train), a, c.name);
  }
}

// Bytes from a fixed generator, leaving out the characters in `excluded`.
std::string garbage(size_t n, uint32_t seed, std::string_view excluded = "[]") {
  std::string t;
  while (t.size() < n) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    char c = static_cast<char>(seed & 0xFF);
    if (excluded.find(c) == std::string_view::npos) t.push_back(c);
  }
  return t;
}

TEST(BadInput, BinaryGarbageDescriptions) {
  std::set<std::string> train_only = {train_txt, train_card_txt};
  struct Case {
    std::string name;
    std::string line, train;
    Expected expected;
  };
  const Case cases[] = {
      {"a line description of garbage", garbage(65536, 1), minimal_train, {1, 102, train_only}},
      // Without hyphens, the section reads to the end of the file: the comment
      // rule there reads on without looking for the end.
      {"a general section of garbage",
       "[generale]\r\n" + garbage(65536, 2, "[]-"),
       minimal_train,
       {1, 104, train_only}},
      {"a general section of garbage ending in comments",
       "[generale]\r\nx\r\n-a\r\n-b",
       minimal_train,
       {1, 25, {train_card_txt}}},
      {"a train description of garbage", minimal_line, garbage(65536, 3), clean()},
  };
  for (const Case& c : cases) run_and_check(package_with(c.line, c.train), c.expected, c.name);
}

TEST(BadInput, FoldersAndReadOnlyFilesInTheWay) {
  struct Case {
    std::string name;
    TestPackage package;
    Expected expected;
  };
  std::vector<Case> cases;
  {
    // Not carried: the folder stands where the line description is looked for.
    TestPackage p = package_with("", minimal_train);
    p.subfolders.insert(line_txt);
    cases.push_back({"a line description that is a folder", p, {1, 25, {train_card_txt}}});
  }
  {
    TestPackage p = package_with(minimal_line, "");
    p.subfolders.insert(train_txt);
    std::set<std::string> present = compiled;
    present.insert(train_card_txt);
    cases.push_back({"a train description that is a folder", p, {1, 25, present}});
  }
  {
    // Carried: a folder where the line description is to be extracted.
    TestPackage p = base_package();
    p.subfolders.insert(line_txt);
    cases.push_back({"a folder in the way of a carried file", p, {1, 1253, {}}});
  }
  {
    TestPackage p = base_package();
    p.subfolders.insert(dat);
    cases.push_back(
        {"a folder in the way of a compiled file", p, {1, 1253, {line_dat, sim, train_card_txt}}});
  }
  {
    TestPackage p = base_package();
    p.existing[sim] = "vecchio";
    p.read_only = {sim};
    cases.push_back(
        {"a read-only compiled file in the way", p, {1, 1253, {line_dat, train_card_txt}}});
  }
  {
    TestPackage p = base_package();
    p.existing[train_card_txt] = "vecchia scheda";
    p.read_only = {train_card_txt};
    // The descriptions were extracted before the refused file and are never read.
    cases.push_back({"a read-only carried file in the way", p, {1, 1253, {line_txt, train_txt}}});
  }
  for (const Case& c : cases) run_and_check(c.package, c.expected, c.name);
}

TEST(BadInput, ASymbolicLinkDoesNotLeadOutOfTheFolder) {
  // A link under a compiled file's name pointing outside the folder: the
  // package refuses to write through it, and the file it points to is kept.
  TempFolder elsewhere;
  const std::string target = elsewhere / "bersaglio.dat";
  write_plain_file(target, "fuori dal recinto");
  TestPackage p = base_package();
  // The shell takes the package's path, added last, as $0: move it first.
  std::vector<std::string> command = {
      "sh", "-c", "ln -s \"$0\" \"$(dirname \"$1\")/" + dat + "\" && exec \"$1\"", target};
  PackageRun e = run_in_folder(p, build_package(p, package_program()), p.file_name, command);
  EXPECT_EQ(e.err, "Attendere\n Errore n. 1253\n");
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(read_file(target), "fuori dal recinto") << "the file outside the folder was changed";
  EXPECT_TRUE(e.after.count(line_dat) && e.after.count(sim))
      << "the compiled files before the link are written";
}

TEST(BadInput, AFolderFullOfOlderFiles) {
  TestPackage p = base_package();
  // Older and longer versions of every file the package writes or carries.
  for (const std::string& name : {line_txt, train_txt, train_card_txt, line_dat, sim, dat}) {
    p.existing[name] = std::string(300000, 'v');
  }
  p.existing["Linea_T2.sim"] = "another train's station table";
  p.existing["Altra_linea.dat"] = "another route's line";
  Expected a = clean();
  a.replaced = {line_txt, train_txt, train_card_txt, line_dat, sim, dat};
  PackageRun e = run_package(p);
  check(e, p, a, "a folder with older files of every name");
  if (e.after.count(dat)) {
    EXPECT_EQ(e.after.at(dat).size(), 15u * 241) << "nothing of the old tail";
  }
  if (e.after.count(train_card_txt)) {
    EXPECT_EQ(e.after.at(train_card_txt), train_card);
  }
}

}  // namespace
