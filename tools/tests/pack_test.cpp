// scenario pack, list and extract: packages written, read back and refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace fs = std::filesystem;
namespace {

// Members are initialised in the order they are declared, so folder has to stay first: the three
// paths are built from it. The constructor body runs after them and fills the files, so a test can
// start from a complete scenario and overwrite a file it wants different.
struct Scenario {
  TempFolder folder;
  std::string line = folder / "Valle_linea.txt";
  std::string train = folder / "Valle_R1-.txt";
  std::string card = folder / "Valle_R1_scheda_treno.txt";
  Scenario() {
    write_plain_file(line, tool_test::test_line());
    write_plain_file(train, tool_test::test_train_text());
    write_plain_file(card, "Train card of R1\r\n");
  }
};

// Route Valle and train R1 are fixed here. A caller that passes extra replaces the default instead
// of adding to it, so it must repeat "--target", "linux" or the tool packs for its default target,
// Windows.
tool_test::Outcome run_pack(const std::string& output, const std::vector<std::string>& files,
                            std::vector<std::string> extra = {"--target", "linux"}) {
  std::vector<std::string> args = {"pack", "-o", output, "--route", "Valle", "--train", "R1"};
  // The options go before the files, and files is appended as it stands, so a caller can also slip
  // an option in there, as the "--stub" case below does.
  args.insert(args.end(), extra.begin(), extra.end());
  args.insert(args.end(), files.begin(), files.end());
  return tool_test::run_scenario(args);
}

TEST(Pack, ThenListThenExtractGivesBackEveryByte) {
  Scenario s;
  TempFolder out;
  std::string package = out / "Valle";
  auto outcome = run_pack(package, {s.line, s.train, s.card});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "") << "no warning: both descriptions are carried";
  EXPECT_NE(outcome.out.find("Valle_linea.txt"), std::string::npos) << "pack says what it packed";

  // The container: the program zero-padded to 49,999 bytes, the two names,
  // then the records one after the other.
  std::string bytes = read_file(package);
  std::string program = read_file(PACCHETTO_PATH);
  EXPECT_EQ(bytes.substr(0, program.size()), program);
  // The explicit length 6 keeps the zero byte in the expected string. Built from the literal
  // alone, the string would stop before it and the end of the name would go unchecked.
  EXPECT_EQ(bytes.substr(49999, 6), std::string("Valle\0", 6));
  EXPECT_EQ(bytes.substr(50099, 3), std::string("R1\0", 3));
  // Sizes are taken from the same texts the fixture writes, so the offsets below follow when the
  // test line or the test train changes.
  size_t l1 = tool_test::test_line().size(), l2 = tool_test::test_train_text().size();
  // The names take 100 bytes each, 49999 to 50098 and 50099 to 50198, so the first record starts
  // at 50199. A record is 104 bytes, a 100-byte name and a 4-byte length, followed by its content;
  // a line of 1000 bytes would put the second record at 50199 + 104 + 1000 = 51303.
  size_t second = 50199 + 104 + l1, third = second + 104 + l2;
  // The card "Train card of R1\r\n" is 18 bytes, and nothing may follow the last record.
  EXPECT_EQ(bytes.size(), third + 104 + 18);
  // Adding owner_exec to the permissions changes nothing exactly when that bit is already set, so
  // the equality tests the one bit and ignores the others.
  EXPECT_TRUE(fs::status(package).permissions() ==
              (fs::status(package).permissions() | fs::perms::owner_exec))
      << "the package can be run";

  auto listing = tool_test::run_scenario({"list", package});
  ASSERT_EQ(listing.status, 0) << listing.err;
  // Builds a line of the listing as the tool should print it: the offset right-aligned in 10
  // columns, the size in 11, two spaces, the name. Offset 50199 comes out after five spaces. The
  // offset is where the record starts, not where its content does.
  auto row = [](size_t offset, size_t size, const std::string& name) {
    char text[200];
    std::snprintf(text, sizeof text, "%10zu%11zu  %s\n", offset, size, name.c_str());
    return std::string(text);
  };
  // The whole output is compared, so the headings, the column widths and the order of the files,
  // which is the order they were given to pack, are all fixed by this test.
  EXPECT_EQ(listing.out, "route: Valle\ntrain: R1\nfiles: 3\n    offset       size  name\n" +
                             row(50199, l1, "Valle_linea.txt") + row(second, l2, "Valle_R1-.txt") +
                             row(third, 18, "Valle_R1_scheda_treno.txt"));

  TempFolder destination;
  // This folder does not exist yet: extract has to create it.
  std::string dir = destination / "nuova";
  auto extraction = tool_test::run_scenario({"extract", package, dir});
  ASSERT_EQ(extraction.status, 0) << extraction.err;
  EXPECT_EQ(extraction.out, "") << "no output on success";
  // The names are expected in byte order: "-" comes before "_", and the capital R before the small
  // l, which puts the line description last.
  EXPECT_EQ(
      folder_entries(dir),
      (std::vector<std::string>{"Valle_R1-.txt", "Valle_R1_scheda_treno.txt", "Valle_linea.txt"}));
  for (const auto& f : {s.line, s.train, s.card}) {
    EXPECT_EQ(read_file(dir + "/" + fs::path(f).filename().string()), read_file(f))
        << "extract gives back the bytes of " << f;
  }
}

TEST(Pack, WarnsWhenADescriptionThePackageLooksForIsMissing) {
  Scenario s;
  TempFolder out;
  // The check then finds the descriptions missing: only --force packs.
  const std::vector<std::string> forced = {"--target", "linux", "--force"};
  // Only the card is carried, so both descriptions the package looks for by name are absent and
  // each must be named in quotes.
  auto outcome = run_pack(out / "p", {s.card}, forced);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.err.find("\"Valle_linea.txt\""), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("\"Valle_R1-.txt\""), std::string::npos) << outcome.err;

  // Found on Windows, whose folders ignore case, but not on Linux.
  write_plain_file(out / "valle_linea.txt", tool_test::test_line());
  write_plain_file(out / "VALLE_R1-.txt", tool_test::test_train_text());
  // The files are found under names that match only when case is ignored. The message must quote
  // the name as the author wrote it, not the one the package looks for.
  auto other_case = run_pack(out / "q", {out / "valle_linea.txt", out / "VALLE_R1-.txt"}, forced);
  EXPECT_EQ(other_case.status, 0) << other_case.err;
  for (const std::string name : {"valle_linea.txt", "VALLE_R1-.txt"}) {
    EXPECT_NE(other_case.err.find("\"" + name + "\" differs in case"), std::string::npos)
        << other_case.err;
  }
}

// Changes the first occurrence only. The text looked for must be there: otherwise find gives npos
// and replace throws std::out_of_range, so a fixture that has drifted stops the test instead of
// passing an unchanged description.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// pack checks the scenario it carries as "scenario check" does: an error
// stops it unless --force, a warning is shown and packing goes on.
TEST(Pack, ChecksTheScenarioFirstAndRefusesOneWithAnError) {
  // The sign board moved onto the speed board's cell 27.
  const std::string board_on_board =
      replaced(tool_test::test_line(), "cartello_indicatore,  2600", "cartello_indicatore,  1300");
  // And a gradient short of its value: two faults, both reported.
  const std::string two_faults =
      replaced(board_on_board, "pendenza,   2000,    6\r\n", "pendenza,   2000\r\n");
  const std::string capital_keyword =
      replaced(tool_test::test_line(), "sfondo uno,", "Sfondo uno,");
  // One unbroken string, so the count of errors, the offer to mend and the mention of --force must
  // follow each other with nothing between them.
  const std::string refused_with_mend =
      " was not written: the scenario has 1 error (above); 1 slip has a sure mend, which "
      "\"scenario check --fix\" on the descriptions' folder writes; --force packs it anyway\n";
  // One run of pack: the line description to use, the options added to "--target linux", the exit
  // status, and the fragments expected in the messages. Positions in the fragments are line and
  // column counted from 1: in "cartello_indicatore,  1300" the value starts at column 23, hence
  // 18:23.
  struct Case {
    std::string what;
    std::string line;
    std::vector<std::string> options;
    int status;
    std::vector<std::string> said;  // on standard error, in this order
  } cases[] = {
      {"an error refuses",
       board_on_board,
       {},
       1,
       {"Valle_linea.txt:18:23: error: ", "(error 6)\n", "cartello_indicatore,  1300",
        "scenario: the package ",
        " was not written: the scenario has 1 error (above); --force packs it anyway\n"}},
      {"every fault is named",
       two_faults,
       {},
       1,
       {"Valle_linea.txt:11:", "pendenza", "Valle_linea.txt:18:23: error: ", "(error 6)\n",
        " was not written: the scenario has 2 errors (above)"}},
      {"a slip with a sure mend is named with check --fix",
       replaced(board_on_board, "sfondo uno,", "sfondo-uno,"),
       {},
       1,
       {"(error 6)\n", "[keyword-with-hyphen]\n", refused_with_mend}},
      {"--force packs anyway",
       board_on_board,
       {"--force"},
       0,
       {"Valle_linea.txt:18:23: error: ", "(error 6)\n",
        ": warning: packing a scenario with 1 error, as --force asks [packed-with-errors]\n"}},
      {"a warning does not stop",
       capital_keyword,
       {},
       0,
       {"Valle_linea.txt:4:1: warning: ", "[general-keyword-case]\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that a package written by one case cannot be taken for the
    // output of the next.
    Scenario s;
    write_plain_file(s.line, c.line);
    std::vector<std::string> options = {"--target", "linux"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    auto outcome = run_pack(s.folder / "p", {s.line, s.train, s.card}, options);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    size_t at = 0;
    for (const auto& part : c.said) {
      at = outcome.err.find(part, at);
      // ASSERT and not EXPECT: once a fragment is not found, at holds npos and every later search
      // would fail too, hiding the first cause.
      ASSERT_NE(at, std::string::npos) << "expected \"" << part << "\" in\n" << outcome.err;
    }
    // A package exists exactly when the status is 0, so a refusal must leave no file behind.
    EXPECT_EQ(file_exists(s.folder / "p"), c.status == 0);
  }
}

// The descriptions may come from two folders: the check reads the bytes
// carried and names each file where it was found. Neither folder alone holds
// this scenario: the line's holds a clean train description, the train's no
// line description.
TEST(Pack, ChecksTheDescriptionsWhereverTheyComeFrom) {
  // The fixture's own train description stays beside the line but is not packed. A check that read
  // the line's folder instead of the carried bytes would see that clean one and find no error.
  Scenario s;
  TempFolder other;
  const std::string train = other / "Valle_R1-.txt";
  write_plain_file(
      train, replaced(tool_test::test_train_text(), "velocita,  0,  120", "velocita,  0,  x"));
  auto outcome = run_pack(s.folder / "p", {s.line, train, s.card});
  EXPECT_EQ(outcome.status, 1) << outcome.err;
  // The path is the one in the other folder. In "velocita,  0,  x" the x stands at column 16,
  // which the message points at.
  EXPECT_NE(outcome.err.find(train + ":10:16: error: "), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.err.find("error 101"), std::string::npos) << outcome.err;
  EXPECT_FALSE(file_exists(s.folder / "p"));
}

// An author who compiled into the scenario folder and packs its glob picks
// up the compiled files: each is named.
TEST(Pack, WarnsAboutEveryCompiledFileItCarries) {
  Scenario s;
  // Without -o the compiled files are written beside the descriptions.
  ASSERT_EQ(tool_test::run_scenario({"compile", s.folder.path()}).status, 0);
  std::vector<std::string> files;
  for (const auto& name : folder_entries(s.folder.path())) files.push_back(s.folder / name);
  // Three texts and three compiled files. The folder is listed before the package is written, so
  // the package is not among the files given.
  ASSERT_EQ(files.size(), 6u);
  auto outcome = run_pack(s.folder / "p", files);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  for (const char* name : {"Valle_linea.dat", "Valle_R1.sim", "Valle_R1.dat"}) {
    EXPECT_NE(outcome.err.find(s.folder / name + ": warning: a compiled file of route Valle"),
              std::string::npos)
        << outcome.err;
  }
  // The texts share the folder and the route name with the compiled files, yet must not draw the
  // warning.
  for (const char* name : {"Valle_linea.txt", "Valle_R1-.txt", "Valle_R1_scheda_treno.txt"}) {
    EXPECT_EQ(outcome.err.find(s.folder / name + ": warning: a compiled"), std::string::npos)
        << outcome.err;
  }
}

// A scenario folder given alone: the route and train come from its file
// names, the package goes to the current folder as ROUTE_TRAIN, and what the
// package program makes or is leaves nothing in it: the compiled files, a
// package packed there before, the package itself on a second run; a file
// whose name begins with a dot is no author's.
TEST(Pack, AScenarioFolderAloneIsPackedWithTheDocumentsButNotWhatWasCompiledOrPacked) {
  Scenario s;
  ASSERT_EQ(tool_test::run_scenario({"compile", s.folder.path()}).status, 0);
  // A real package with another name than ROUTE_TRAIN: its name gives nothing away, so it has to
  // be recognised by what it holds.
  ASSERT_EQ(run_pack(s.folder / "older", {s.line, s.train}).status, 0);
  write_plain_file(s.folder / ".directory", "[Desktop Entry]\n");
  // The listing up to its first row. The count of 3 shows that the compiled files, the older
  // package and the dot file were not carried.
  const std::string listed =
      "route: Valle\ntrain: R1\nfiles: 3\n"
      "    offset       size  name\n";
  // The first run writes Valle_R1 into the scenario folder; the second meets it there and must
  // still count 3 files.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    // The scenario folder is also the current folder, which is what makes the package land among
    // the author's files.
    auto outcome =
        tool_test::run_scenario({"pack", "--target", "linux", s.folder.path()}, s.folder.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    for (const char* name : {"Valle_linea.dat", "Valle_R1.sim", "Valle_R1.dat", "older"}) {
      EXPECT_NE(outcome.err.find("left out " + s.folder / name + ": "), std::string::npos)
          << outcome.err;
    }
    // Leaving a file out is only reported, not warned about. The "left out" lines share standard
    // error with the warnings, so the word itself is looked for.
    EXPECT_EQ(outcome.err.find("warning"), std::string::npos) << outcome.err;
    auto listing = tool_test::run_scenario({"list", s.folder / "Valle_R1"});
    ASSERT_EQ(listing.status, 0) << listing.err;
    EXPECT_EQ(listing.out.substr(0, listed.size()), listed) << listing.out;
    for (const char* name : {"Valle_linea.txt", "Valle_R1-.txt", "Valle_R1_scheda_treno.txt"}) {
      EXPECT_NE(listing.out.find(name), std::string::npos) << listing.out;
    }
  }
}

TEST(Pack, FilesWithoutTheirOutputRouteOrTrainAreBadUsage) {
  Scenario s;
  // The vector type is spelled out for each list because a range-for cannot deduce the element
  // type from nested braces. The first list has no output, the second no train, and the third
  // mixes a folder with a file.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"pack", s.line, s.train},
        std::vector<std::string>{"pack", "-o", s.folder / "p", "--route", "Valle", s.line},
        // A folder among other files is no folder given alone.
        std::vector<std::string>{"pack", "-o", s.folder / "p", s.folder.path(), s.card}}) {
    auto outcome = tool_test::run_scenario(args);
    // Status 2 is bad usage and comes with the usage text; a well-formed request that is refused
    // ends with 1.
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_NE(outcome.err.find("scenario pack FOLDER"), std::string::npos) << outcome.err;
  }
}

// A case describes its files through prepare and not as a ready list, because the folder they go
// into is created only when the case runs.
struct Refusal {
  std::string what;
  std::function<std::vector<std::string>(const TempFolder&)> prepare;  // the pack arguments
  std::string offender;                                                // what the message must name
  std::string output = "uscita";                                       // the package, in the folder
};

// A case that carries one file of that name (inside the folder's
// subfolders, created first, when the name has a slash).
std::function<std::vector<std::string>(const TempFolder&)> one_file(
    const std::string& name, const std::string& bytes = "x") {
  // The name and the bytes are captured by value: the function returned here runs long after
  // one_file has ended, when references to its parameters would dangle.
  return [name, bytes](const TempFolder& c) {
    const fs::path path = c / name;
    // For "sub/USCITA" this creates sub; for a plain name the parent is the case's folder, which
    // is there already, and the call does nothing.
    fs::create_directories(path.parent_path());
    write_plain_file(path.string(), bytes);
    return std::vector<std::string>{path.string()};
  };
}

TEST(Pack, RefusesAndNamesTheOffendingFile) {
  // The offender is a piece of the message, often with the reason, so a refusal for another cause
  // does not pass. The long name is 96 + 4 = 100 bytes, one more than allowed, as the 100-byte
  // field also holds the closing zero.
  std::vector<Refusal> refusals = {
      {"a name a folder cannot hold", one_file("a:b.txt"), "a:b.txt"},
      {"a device name", one_file("CON.txt"), "CON.txt"},
      // A folder among the files; a folder alone is a scenario folder.
      {"not a plain file",
       [](const TempFolder& c) {
         fs::create_directory(c / "cartella");
         write_plain_file(c / "nota.txt", "x");
         return std::vector<std::string>{c / "cartella", c / "nota.txt"};
       },
       "cartella"},
      {"a missing file", [](const TempFolder& c) { return std::vector<std::string>{c / "manca"}; },
       "manca"},
      {"an empty file", one_file("vuoto.txt", ""), "vuoto.txt"},
      {"two files with one name",
       [](const TempFolder& c) {
         fs::create_directory(c / "a");
         fs::create_directory(c / "b");
         write_plain_file(c / "a/doc.txt", "1");
         write_plain_file(c / "b/doc.txt", "2");
         return std::vector<std::string>{c / "a/doc.txt", c / "b/doc.txt"};
       },
       "b/doc.txt"},
      {"two names that differ only in case",
       [](const TempFolder& c) {
         // Both files can exist together only on a file system that tells case apart; elsewhere
         // the second write would replace the first.
         write_plain_file(c / "Doc.txt", "1");
         write_plain_file(c / "doc.txt", "2");
         return std::vector<std::string>{c / "Doc.txt", c / "doc.txt"};
       },
       "doc.txt"},
      {"a name over 99 bytes", one_file(std::string(96, 'x') + ".txt"),
       std::string(96, 'x') + ".txt\" cannot be carried: is longer than 99 bytes"},
      {"a name with a control character", one_file("a\tb.txt"),
       "a\tb.txt\" cannot be carried: holds a control character"},
      // Extracted, it would replace the running package program.
      {"the package's own name in another case", one_file("sub/USCITA"),
       "sub/USCITA: the name \"USCITA\" is the package's own name \"uscita\""},
      {"the package's own name with its extension", one_file("VALLE.EXE"),
       "\"VALLE.EXE\" is the package's own name \"Valle.exe\"", "out/Valle.exe"},
      {"a stub too large",
       [](const TempFolder& c) {
         // The program area is 49,999 bytes, and a stub of exactly that size is already refused.
         // The option travels in the list of files, which run_pack puts after its own options.
         write_plain_file(c / "grande", std::string(49999, 'x'));
         write_plain_file(c / "doc.txt", "1");
         return std::vector<std::string>{"--stub", c / "grande", c / "doc.txt"};
       },
       "grande"},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    TempFolder c;
    auto args = r.prepare(c);
    // The package is written to the folder that holds the case's files unless the output names a
    // subfolder, as "out/Valle.exe" does.
    auto outcome = run_pack(c / r.output, args);
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_NE(outcome.err.find(r.offender), std::string::npos)
        << "the message names the offending file: " << outcome.err;
    EXPECT_FALSE(file_exists(c / r.output)) << "nothing is written";
  }
  // Route and train names obey the same limits as file names: no character a folder cannot hold,
  // no control character, 99 bytes at most.
  struct RefusedName {
    std::string route, train;
    std::string offender;  // what the message must say
  };
  // One byte over the limit of 99.
  const std::string long_name(100, 'R');
  std::vector<RefusedName> names = {
      {"Val/le", "R1", "route name \"Val/le\""},
      {"Valle", "R:1", "train name \"R:1\" cannot be used: holds a character"},
      {"Valle", long_name,
       "train name \"" + long_name + "\" cannot be used: is longer than 99 bytes"},
      {"Val\x01le", "R1", "route name \"Val\x01le\" cannot be used: holds a control character"},
  };
  for (const auto& n : names) {
    SCOPED_TRACE(n.offender);
    Scenario s;
    auto outcome = tool_test::run_scenario(
        {"pack", "-o", s.folder / "p", "--route", n.route, "--train", n.train, s.line});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(n.offender), std::string::npos) << outcome.err;
    EXPECT_FALSE(file_exists(s.folder / "p")) << "nothing is written";
  }
}

// A tool installed as bin/scenario finds the package programs beside it or
// in lib/scenario; Windows is the default target.
TEST(Pack, FindsThePackageProgramBesideTheToolOrInItsLibFolder) {
  Scenario s;
  TempFolder root;
  fs::create_directories(root / "bin");
  fs::create_directories(root / "lib/scenario");
  // The tool is copied out of the build folder so that it looks for the package programs around
  // its new place. copy_file carries the permissions over, so the copy can be run.
  fs::copy_file(SCENARIO_PATH, root / "bin/scenario");
  // One program is put in each of the two places, with different text, so the first bytes of the
  // package tell which was used.
  write_plain_file(root / "lib/scenario/pacchetto.exe", "MZ windows program");
  write_plain_file(root / "bin/pacchetto", "linux program");
  for (const std::string target : {"windows", "linux"}) {
    SCOPED_TRACE(target);
    std::vector<std::string> args = {"pack",    "-o", root / target, "--route", "Valle",
                                     "--train", "R1", s.line,        s.train};
    // The option goes in right after "pack". The windows run gets no --target at all, which is how
    // it shows the default.
    if (target == "linux") args.insert(args.begin() + 1, {"--target", "linux"});
    auto outcome = tool_test::run(root / "bin/scenario", args);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Six bytes are enough to tell them apart: "MZ win" or "linux ".
    std::string start = read_file(root / target).substr(0, 6);
    EXPECT_EQ(start, target == "windows" ? "MZ win" : "linux ");
  }
}

TEST(Pack, WithoutAWindowsProgramSuggestsPackingForLinux) {
  // The test needs the Windows program to be absent, so a tree where it was built cannot run it.
  if (file_exists(PACCHETTO_WINDOWS_IN_TREE)) GTEST_SKIP() << "a Windows build exists";
  Scenario s;
  TempFolder root;
  // The tool is alone in this folder: no program beside it and no lib folder.
  fs::copy_file(SCENARIO_PATH, root / "scenario");
  auto outcome = tool_test::run(
      root / "scenario", {"pack", "-o", root / "p", "--route", "Valle", "--train", "R1", s.line});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("--target linux"), std::string::npos)
      << "a missing Windows program suggests packing for Linux: " << outcome.err;
}

TEST(Pack, InstallPutsTheToolAndThePackageProgramsWhereItFindsThem) {
  Scenario s;
  TempFolder prefix;
  // Installs the build as it stands into an empty prefix, so the tool and the package programs
  // must have been built before this test runs.
  auto install = tool_test::run(CMAKE_COMMAND, {"--install", BUILD_DIR, "--prefix", prefix.path()});
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  auto outcome = tool_test::run(prefix / "bin/scenario",
                                {"pack", "--target", "linux", "-o", s.folder / "p", "--route",
                                 "Valle", "--train", "R1", s.line, s.train});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // pack says which program it used; the path shows it took the installed one and not the one in
  // the build folder.
  EXPECT_NE(outcome.out.find(prefix / "lib/scenario/pacchetto"), std::string::npos) << outcome.out;
  EXPECT_FALSE(file_exists(prefix / "bin/pacchetto")) << "the package program is no command";
  if (file_exists(PACCHETTO_WINDOWS_IN_TREE)) {
    EXPECT_TRUE(file_exists(prefix / "lib/scenario/pacchetto.exe"));
    auto windows = tool_test::run(
        prefix / "bin/scenario",
        {"pack", "-o", s.folder / "p.exe", "--route", "Valle", "--train", "R1", s.line, s.train});
    ASSERT_EQ(windows.status, 0) << windows.err;
    EXPECT_NE(windows.out.find(prefix / "lib/scenario/pacchetto.exe"), std::string::npos)
        << "Windows is the default target: " << windows.out;
    // A Windows executable begins with the letters MZ.
    EXPECT_EQ(read_file(s.folder / "p.exe").substr(0, 2), "MZ");
  }
}

// Damaged packages, each cut or spoilt by hand from a good one, with the
// offset where the container breaks.
TEST(ListAndExtract, ReportWhereADamagedPackageBreaksAndWriteNothing) {
  Scenario s;
  std::string good_file = s.folder / "buono";
  // The train description is left out, so the check finds an error and --force is needed. That
  // leaves two records, with the card last.
  ASSERT_EQ(run_pack(good_file, {s.line, s.card}, {"--target", "linux", "--force"}).status, 0);
  const std::string good = read_file(good_file);
  // Where the card's record starts: after the first record's 104 bytes and the line's content.
  const size_t second = 50199 + 104 + tool_test::test_line().size();
  struct Damage {
    std::string what;
    std::string bytes;
    size_t offset;
  };
  std::string zero_length = good;
  // The length sits in the 4 bytes after the 100-byte name.
  zero_length.replace(second + 100, 4, std::string(4, '\0'));
  std::string unsafe_name = good;
  // Seven bytes replace "Valle_R", which turns the name into "..\\evil1_scheda_treno.txt" with a
  // single backslash: on Windows that path leads out of the destination folder. The record keeps
  // its length, so only the name is wrong.
  unsafe_name.replace(second, 7, std::string("..\\evil", 7));
  // A break inside the names is reported where the bytes end, 50050; a bad record is reported at
  // its start, not at the bad byte, so three cases share the same offset; bytes left over are
  // reported where they begin, at the size of the good package.
  std::vector<Damage> damages = {
      {"cut inside the names", good.substr(0, 50050), 50050},
      {"cut inside the last record's content", good.substr(0, good.size() - 1), second},
      {"a content length of 0", zero_length, second},
      {"a name that is not a plain file name", unsafe_name, second},
      {"a few bytes after the last record", good + "xyz", good.size()},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    TempFolder c;
    write_plain_file(c / "p", d.bytes);
    std::string expected = "damaged package at offset " + std::to_string(d.offset);
    auto listing = tool_test::run_scenario({"list", c / "p"});
    EXPECT_EQ(listing.status, 1);
    EXPECT_NE(listing.err.find(expected), std::string::npos) << listing.err;
    auto extraction = tool_test::run_scenario({"extract", c / "p", c / "fuori"});
    EXPECT_EQ(extraction.status, 1);
    EXPECT_NE(extraction.err.find(expected), std::string::npos) << extraction.err;
    // In four of the cases the first record is whole, and still not even the folder is made:
    // extract has to read the package to its end before it writes.
    EXPECT_FALSE(file_exists(c / "fuori")) << "a damaged package writes nothing";
  }
}

TEST(Extract, NeverHarmsWhatItCannotReplace) {
  Scenario s;
  std::string package = s.folder / "p";
  ASSERT_EQ(run_pack(package, {s.line, s.card}, {"--target", "linux", "--force"}).status, 0);
  TempFolder c;
  // A folder stands where the card should go, and a file cannot replace it. The file inside shows
  // whether its content was touched.
  fs::create_directory(c / "Valle_R1_scheda_treno.txt");
  write_plain_file(c / "Valle_R1_scheda_treno.txt/dentro", "kept");
  auto outcome = tool_test::run_scenario({"extract", package, c.path()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("Valle_R1_scheda_treno.txt"), std::string::npos) << outcome.err;
  EXPECT_EQ(read_file(c / "Valle_R1_scheda_treno.txt/dentro"), "kept");
}

}  // namespace

namespace {

// On Linux a name is UTF-8 text: the package program and the tools write the
// names of a package (Windows-1252 inside it) in their UTF-8 form, as Windows
// shows them, and the tools open them by those names; inside the compiled
// files the names keep their 8-bit bytes.
TEST(Pack, OnLinuxAccentedNamesAreWrittenInUtf8) {
  // Three folders keep the results apart: the author's files, the place where the package runs,
  // and what scenario compile writes.
  TempFolder source, run_folder, compiled;
  // A hex escape takes in every hex digit that follows it. It ends here because s is not one; a
  // name that went on with a letter from a to f would need the literal split.
  const std::string route = "Valm\xC3\xA8sa_Rocca";  // Valmèsa_Rocca
  const std::string stem = source / route;
  write_file(stem + "_linea.txt", tool_test::test_line());
  write_file(stem + "_R1-.txt", tool_test::test_train_text());
  // The euro sign is three bytes in UTF-8 and the single byte 0x80 in Windows-1252. Latin-1 has no
  // such character, so a conversion that confused the two would get è right and fail here.
  write_file(source / "Caff\xC3\xA8 \xE2\x82\xAC.txt", "documento");  // Caffè €.txt
  const std::string package = run_folder / "pacchetto";
  auto packed = tool_test::run_scenario(
      {"pack", "--target", "linux", "-o", package, "--route", route, "--train", "R1",
       stem + "_linea.txt", stem + "_R1-.txt", source / "Caff\xC3\xA8 \xE2\x82\xAC.txt"});
  ASSERT_EQ(packed.status, 0) << packed.err;
  // The package runs with its own folder as the current one and writes its files there.
  auto ran = tool_test::run(package, {}, run_folder.path());
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::vector<std::string> compiled_names = {route + "_linea.dat", route + "_R1.sim",
                                                   route + "_R1.dat"};
  const auto written = folder_files(run_folder.path());
  for (const std::string& name : compiled_names) {
    // ASSERT, because the comparison further down calls written.at(name), which throws on a name
    // that is not there.
    ASSERT_EQ(written.count(name), 1u) << "the package did not write " << name;
  }
  EXPECT_EQ(written.count("Caff\xC3\xA8 \xE2\x82\xAC.txt"), 1u);
  // The package, three compiled files and the document make five: the descriptions it carries are
  // not written out.
  EXPECT_EQ(written.size(), 5u) << "the package, its compiled files and the document alone";

  // scenario compile names them so too, with the same bytes in them, and
  // scenario dump opens them by those names.
  ASSERT_EQ(tool_test::run_scenario({"compile", source.path(), "-o", compiled.path()}).status, 0);
  for (const std::string& name : compiled_names) {
    EXPECT_EQ(read_file(compiled / name), written.at(name)) << name;
  }
  auto dumped = tool_test::run_scenario({"dump", run_folder / (route + "_R1.sim")});
  EXPECT_EQ(dumped.status, 0) << dumped.err;
  // Here è is the single byte E8, not the pair C3 A8 used in the file's name.
  EXPECT_NE(read_file(compiled / (route + "_R1.sim")).find("Valm\xE8sa_Rocca"), std::string::npos)
      << "the name inside keeps its Windows-1252 bytes";

  // A package that carries a file under its own UTF-8 name is refused (the
  // tool refuses to pack it so: this one is renamed after it was packed).
  const std::string own = run_folder / "Caff\xC3\xA8";
  write_file(source / "Caff\xC3\xA8", "would replace the package");
  auto carried = tool_test::run_scenario({"pack", "--target", "linux", "-o", run_folder / "p2",
                                          "--route", route, "--train", "R1", stem + "_linea.txt",
                                          stem + "_R1-.txt", source / "Caff\xC3\xA8"});
  ASSERT_EQ(carried.status, 0) << carried.err;
  // After the renaming, the package and the document it carries have the same UTF-8 name in the
  // same folder, so writing the document would overwrite the package being run.
  std::filesystem::rename(run_folder / "p2", own);
  // Read before the run, to compare with what is left after it.
  const std::string bytes = read_file(own);
  auto refused = tool_test::run(own, {}, run_folder.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("1252"), std::string::npos) << refused.err;
  EXPECT_EQ(read_file(own), bytes) << "the package is intact";
}

}  // namespace
