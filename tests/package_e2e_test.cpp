// End-to-end runs of the real package program in a temporary folder.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "tests/package_run.h"
#include "tests/support/bytes.h"

namespace {

// The length of 116000 m and the background 1 come back in the compiled files: the size 36915 and
// the start of record 85 checked below depend on them, so a change here needs new numbers there.
const std::string line =
    "[generale]\r\nlunghezza percorso, 116000\r\nsfondo uno, 1\r\n[curve]\r\n[fine]\r\n";
const std::string train = "[generale]\r\nnumero vetture, 6\r\n[fine]\r\n";
// The two driver documents are compared as whole strings, so they must arrive byte for byte,
// carriage returns included.
const std::string slowdowns = "Modulo dei rallentamenti: nessuno.\r\n";
const std::string train_card = "Scheda treno IR2255\r\n";

// The sample's names with a line that holds only a general section.
TestPackage sample(const std::string& line_description = line) {
  TestPackage p;
  p.route = "Verona_Bologna";
  p.train = "IR2255";
  p.file_name = "Verona_Bologna_IR2255";
  // The order matters: the test of the unwritable file blocks the third entry and expects the
  // first two to be written and the fourth not. Each name starts with the route, and all but the
  // line's also carry the train, which is how the expected names in the tests are formed.
  p.files = {{"Verona_Bologna_linea.txt", line_description},
             {"Verona_Bologna_IR2255-.txt", train},
             {"Verona_Bologna_IR2255_rallentamenti.txt", slowdowns},
             {"Verona_Bologna_IR2255_scheda_treno.txt", train_card}};
  return p;
}

// The payload sits at fixed offsets, so a program that grew past spazio_programma could not be
// packed in front of it. The comparison is strict: a program of exactly that size fails too.
TEST(PackageE2e, TheProgramEndsBeforeThePayload) {
  EXPECT_LT(package_program().size(), contenitore::spazio_programma)
      << "the package program must end before the route name field at the payload offset";
}

// Four files go in and five come out. The two descriptions are used up and give way to three
// compiled files, while the two documents stay as they were packed.
TEST(PackageE2e, ACleanPackageWritesTheThreeFilesAndKeepsTheDocuments) {
  PackageRun e = run_package(sample());
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.err, "Attendere\n");
  EXPECT_EQ(e.out, "");
  EXPECT_TRUE(e.package_intact);
  // The count must be checked before the lookups below, because operator[] on a map adds an empty
  // entry for a name it does not find. Five entries, all five then matched by name, also prove
  // that the two descriptions are gone.
  ASSERT_EQ(e.after.size(), 5u) << "three compiled files and the two driver documents";
  EXPECT_EQ(e.after["Verona_Bologna_linea.dat"].size(), 2459964u);
  EXPECT_EQ(e.after["Verona_Bologna_IR2255.dat"].size(), 36915u);
  EXPECT_EQ(e.after["Verona_Bologna_IR2255_rallentamenti.txt"], slowdowns);
  EXPECT_EQ(e.after["Verona_Bologna_IR2255_scheda_treno.txt"], train_card);
  const std::string& sim = e.after["Verona_Bologna_IR2255.sim"];
  // 2958 is 87 records of 34 bytes; 14 and 6 are the lengths of "Verona_Bologna" and "IR2255". The
  // assertion ends the test on a short file, since substr throws when its start lies past the end.
  // The 48 bytes compared below are 16 before the name, whose last two (0x0e, 0x00) give its
  // length 14, then the 14 of the name and 18 after it.
  ASSERT_EQ(sim.size(), 2958u + 14 + 6);
  // Record 85 follows 85 records of 34 bytes: background 1, the route name,
  // the mark 21332 (0x5354) and the weighted code 13410 (0x3462).
  EXPECT_EQ(sim.substr(85 * 34, 48),
            bytes_of({0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0e, 0x00}) +
                "Verona_Bologna" +
                bytes_of({0x54, 0x53, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x62, 0x34, 0x00, 0x00}));
}

// Both old files are longer than what replaces them (10000 bytes against a card of 21, 100000
// against 36915), so writing over them without cutting them off would leave a tail and fail here.
// The third file has nothing to do with the package and must not change.
TEST(PackageE2e, ALongerExistingFileIsReplacedWhole) {
  TestPackage p = sample();
  p.existing = {{"Verona_Bologna_IR2255_scheda_treno.txt", std::string(10000, 'x')},
                {"Verona_Bologna_IR2255.dat", std::string(100000, 'y')},
                {"estraneo.txt", "non toccare"}};
  PackageRun e = run_package(p);
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.after["Verona_Bologna_IR2255_scheda_treno.txt"], train_card)
      << "nothing of the older, longer document may survive";
  EXPECT_EQ(e.after["Verona_Bologna_IR2255.dat"].size(), 36915u);
  EXPECT_EQ(e.after["estraneo.txt"], "non toccare");
}

TEST(PackageE2e, ADamagedOrUnsafePackageWritesNothing) {
  using Alter = std::function<void(std::string&)>;
  // Adds a record behind the four good ones. Such a case passes only if the whole package is
  // checked before the first file is written. The record is captured by value because the returned
  // function runs long after this call has ended.
  auto append = [](std::string record) -> Alter {
    return [record](std::string& bytes) { bytes += record; };
  };
  // Overwrites a name field in place and leaves the length and content behind it alone, so the
  // name is the only thing wrong. A field of 100 letters fills all 100 bytes and leaves no room
  // for the closing zero.
  auto name = [](uint64_t start, std::string field) -> Alter {
    return [start, field](std::string& bytes) { put_name_field(bytes, start, field); };
  };
  const uint64_t first_record = contenitore::inizio_record;
  // The cut records stop inside one part each: 60 bytes end within the 100-byte name, and "f.txt"
  // with 97 zeros makes 102 bytes, a whole name and two of the four length bytes. Dropping the
  // last byte of the package shortens the content of the last good record.
  struct Case {
    const char* what;
    Alter alter;
  } cases[] = {
      {"a file shorter than 50,199 bytes", [](std::string& bytes) { bytes.resize(50198); }},
      {"an empty route name", name(contenitore::inizio_percorso, "")},
      {"a route name field without a zero byte",
       name(contenitore::inizio_percorso, std::string(100, 'r'))},
      {"a train name field without a zero byte",
       name(contenitore::inizio_treno, std::string(100, 't'))},
      {"a route name with a folder", name(contenitore::inizio_percorso, "../fuori")},
      {"a train name with a colon", name(contenitore::inizio_treno, "C:treno")},
      {"a route name ending with a dot", name(contenitore::inizio_percorso, "Verona.")},
      {"an empty file name", name(first_record, "")},
      {"a file name field without a zero byte", name(first_record, std::string(100, 'n'))},
      {"a file name with a folder", name(first_record, "sotto/file.txt")},
      {"a file name with a backslash", name(first_record, "..\\file.txt")},
      {"a file named ..", name(first_record, "..")},
      {"a file name with a control character", name(first_record, "a\x01.txt")},
      {"a file name ending with a space", name(first_record, "file.txt ")},
      {"a device name", append(raw_record("NUL.txt", 1, "x"))},
      {"a device name without extension", append(raw_record("com1", 1, "x"))},
      {"a record cut short in its name", append(std::string(60, 'n'))},
      {"a record cut short in its length", append(std::string("f.txt") + std::string(97, '\0'))},
      {"a record cut short in its content",
       [](std::string& bytes) { bytes.resize(bytes.size() - 1); }},
      {"a content length of 0", append(raw_record("zero.txt", 0, ""))},
      {"a negative content length", append(raw_record("meno.txt", -5, "abcde"))},
      {"a content length beyond the file", append(raw_record("lungo.txt", 0x7fffffff, "a"))},
  };
  for (const Case& c : cases) {
    TestPackage p = sample();
    // This file has the name of the package's fourth file, so a write that began before the damage
    // was found would show as changed content and not only as an extra file.
    p.existing = {{"Verona_Bologna_IR2255_scheda_treno.txt", "vecchia scheda"}};
    p.alter = c.alter;
    PackageRun e = run_package(p);
    EXPECT_EQ(e.status, 1) << c.what;
    EXPECT_EQ(e.err, "Attendere\n Errore n. 1252\n") << c.what;
    EXPECT_EQ(e.after, e.before) << c.what << ": the folder must stay exactly as it was";
    EXPECT_TRUE(e.folders_after.empty()) << c.what;
    EXPECT_TRUE(e.package_intact) << c.what;
  }
}

// The names differ only in case. Linux would keep them as two files, yet the package must be
// refused. The clashing record is the last one, so it has to be found before the four good files
// are written.
TEST(PackageE2e, AFileNamedLikeTheProgramDoesNotReplaceIt) {
  TestPackage p = sample();
  p.file_name = "scenario";
  p.files.push_back({"SCENARIO", "non un programma"});
  PackageRun e = run_package(p);
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.err, "Attendere\n Errore n. 1252\n");
  EXPECT_EQ(e.after, e.before);
  EXPECT_TRUE(e.package_intact) << "the running program must not be replaced";
}

// An empty package is well formed, so it gets past the checks that give 1252 and fails later, for
// want of a line description.
TEST(PackageE2e, APackageWithoutFilesStopsWith101) {
  TestPackage p = sample();
  p.files.clear();
  PackageRun e = run_package(p);
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.err, "Attendere\n Errore n. 101\n");
  EXPECT_TRUE(e.after.empty()) << "no line description, so no compiled file";
}

// Unlike a damaged package, this fault appears only while writing. The third of four files is
// blocked, so the two descriptions are already in the folder and remain there uncompiled, and the
// fourth file is missing.
TEST(PackageE2e, AnUnwritableFileStopsWith1253AndKeepsTheEarlierOnes) {
  struct Case {
    const char* what;
    bool read_only;
  } cases[] = {{"a read-only file", true}, {"a folder", false}};
  for (const Case& c : cases) {
    TestPackage p = sample();
    const std::string blocked = "Verona_Bologna_IR2255_rallentamenti.txt";
    if (c.read_only) {
      p.existing = {{blocked, "protetto"}};
      p.read_only = {blocked};
    } else {
      p.subfolders = {blocked};
    }
    PackageRun e = run_package(p);
    EXPECT_EQ(e.status, 1) << c.what;
    EXPECT_EQ(e.err, "Attendere\n Errore n. 1253\n") << c.what;
    std::map<std::string, std::string> expected = {{"Verona_Bologna_linea.txt", line},
                                                   {"Verona_Bologna_IR2255-.txt", train}};
    // The protected file is listed with its old content. The folder of the second case needs no
    // entry, since the map holds regular files only.
    if (c.read_only) expected[blocked] = "protetto";
    EXPECT_EQ(e.after, expected) << c.what
                                 << ": the files before it stay, nothing after it is written";
  }
}

TEST(PackageE2e, ABoardAtTheLineStartStopsWithoutCompiledFiles) {
  struct Case {
    const char* what;
    const char* line;
    // The leading space belongs to the program's output line, so it is kept in the expected text.
    const char* message;
  } cases[] = {
      {"a speed board at 0 m", "indicatori_vmax, 0, 100, 100, 100, 0, 100, 100, 100, 0",
       " Errore n. 1250"},
      {"a sign board at 10 m", "cartello_indicatore, 10, (INIZIO LINEA)", " Errore n. 1250"},
      {"a speed board with only second values", "indicatori_vmax, 0, 0, 5, 0, 0, 0, 0, 0, 0",
       " Errore n. 1251"},
  };
  // A line of 300 km has its plan written while it is read: the stop drops
  // that file too.
  for (const char* length : {"116000", "300000"}) {
    for (const Case& c : cases) {
      TestPackage p = sample("[generale]\r\nlunghezza percorso, " + std::string(length) +
                             "\r\n[cartelli]\r\n" + std::string(c.line) + "\r\n[fine]\r\n");
      PackageRun e = run_package(p);
      EXPECT_EQ(e.status, 1) << c.what << ", " << length << " m";
      EXPECT_EQ(e.err, "Attendere\n" + std::string(c.message) + "\n") << c.what;
      // The parentheses keep the macro from splitting its arguments at the commas inside the map's
      // type and braces.
      EXPECT_EQ(e.after, (std::map<std::string, std::string>{
                             {"Verona_Bologna_IR2255_rallentamenti.txt", slowdowns},
                             {"Verona_Bologna_IR2255_scheda_treno.txt", train_card}}))
          << c.what << ", " << length
          << " m: the descriptions are read and gone, no compiled file is written";
    }
  }
}

// Here status 1 does not mean that nothing was compiled, unlike a board at the line start: error
// 15 is reported once all three compiled files are in place.
TEST(PackageE2e, AReaderFaultIsShownAfterTheCompiledFiles) {
  // The line ends early at a position beyond its cells: the files still hold
  // what was read, and the number is shown.
  TestPackage p = sample(
      "[generale]\r\nlunghezza percorso, 1000\r\n[cartelli]\r\n"
      "cartello_indicatore, 900000, (FUORI)\r\n[fine]\r\n");
  PackageRun e = run_package(p);
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.err, "Attendere\n Errore n. 15\n");
  // The size follows the line length: 1000 m gives 161 groups of 15 bytes, the 116000 m of the
  // sample 2461. The 115000 m between them add 2300 groups, one for every 50 m.
  EXPECT_EQ(e.after["Verona_Bologna_IR2255.dat"].size(), 15u * 161);
  // count is used because it leaves the map unchanged, while operator[] would add the name it is
  // asked for.
  EXPECT_EQ(e.after.count("Verona_Bologna_linea.dat"), 1u);
  EXPECT_EQ(e.after.count("Verona_Bologna_IR2255.sim"), 1u);
  EXPECT_EQ(e.after.count("Verona_Bologna_linea.txt"), 0u);
  EXPECT_EQ(e.after.count("Verona_Bologna_IR2255-.txt"), 0u);
}

}  // namespace
