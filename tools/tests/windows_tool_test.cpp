// What scenario.exe does on Windows alone, under wine when SCENARIO_EXE names
// it (tools/tests/windows_comparison.h); PACCHETTO_PROBE names the probe that
// runs a package there (tests/windows). The refusal of a name without a
// Windows-1252 form runs on Linux too, and is compared under wine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "app/contenitore.h"
#include "model/utf8.h"
#include "tests/long_line.h"
#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/system/text_encoding.h"
#include "tools/tests/tool_run.h"
#include "tools/tests/windows_comparison.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* no_windows_tool = "SCENARIO_EXE does not name scenario.exe to run under wine";

// An accented route in a folder named with accented letters, a space and a
// character beyond 16 bits (a musical clef), which no 8-bit code page holds.
constexpr const char* accented_route = "Citt\xC3\xA0_S\xC3\xB9";  // Città_Sù
constexpr const char* accented_route_bytes = "Citt\xE0_S\xF9";    // as a package holds it
constexpr const char* accented_folder =
    "Linea \xC3\xA8 gi\xC3\xB9 \xF0\x9D\x84\x9E";  // Linea è giù 𝄞

std::string write_accented_scenario(const TempFolder& root) {
  std::string folder = root / accented_folder;
  fs::create_directory(folder);
  const std::string stem = folder + "/" + accented_route;
  write_plain_file(stem + "_linea.txt", tool_test::test_line());
  write_plain_file(stem + "_R1-.txt", tool_test::test_train_text());
  write_plain_file(stem + "_R1_scheda_treno.txt", "Treno R1 per Citt\xE0\r\n");
  return folder;
}

std::string wine() {
  const char* w = std::getenv("WINE");
  return w != nullptr && *w != '\0' ? w : "wine";
}

// The comparison must not go quiet: when it is asked for, a run of the tool
// in the tests does reach scenario.exe.
TEST(WindowsTool, EveryRunOfTheToolInTheTestsIsRepeatedUnderWine) {
  if (tool_test::windows_tool().empty()) GTEST_SKIP() << no_windows_tool;
  const int before = tool_test::compared_runs();
  EXPECT_EQ(tool_test::run_scenario({"--version"}).status, 0);
  EXPECT_EQ(tool_test::compared_runs(), before + 1);
}

TEST(WindowsTool, AnAccentedRouteIsCheckedPackedAndRunAsOnLinux) {
  if (tool_test::windows_tool().empty()) GTEST_SKIP() << no_windows_tool;
  TempFolder root;
  const std::string folder = write_accented_scenario(root);
  // Both tools, compared: the check and the compile of the folder.
  EXPECT_EQ(tool_test::run_scenario({"check", folder}).status, 0);
  const std::string compiled = root / "compiled";
  ASSERT_EQ(tool_test::run_scenario({"compile", folder, "-o", compiled}).status, 0);
  const auto expected = folder_files(compiled);
  ASSERT_EQ(expected.size(), 3u) << "the line, the train and the ground plan";

  // scenario.exe alone, from inside the folder: names as Windows gives them.
  const std::string stem = accented_route;
  const std::string package = root / "pacchetto \xC3\xA8.exe";
  const tool_test::Outcome packed = tool_test::run_windows_tool(
      {"pack", "-o", package, "--route", accented_route, "--train", "R1", stem + "_linea.txt",
       stem + "_R1-.txt", stem + "_R1_scheda_treno.txt"},
      folder);
  ASSERT_EQ(packed.status, 0) << packed.out << packed.err;
  EXPECT_NE(packed.out.find(std::string("route ") + accented_route + ", train R1"),
            std::string::npos)
      << packed.out;
  contenitore::Indice index;
  contenitore::Danno damage;
  ASSERT_TRUE(contenitore::leggi_indice(read_file(package), index, damage))
      << contenitore::testo_danno(damage.tipo);
  EXPECT_EQ(index.percorso, accented_route_bytes);
  ASSERT_EQ(index.file.size(), 3u);
  EXPECT_EQ(index.file[0].nome, std::string(accented_route_bytes) + "_linea.txt");

  // The package run under wine compiles the same files as the tools.
  const char* probe = std::getenv("PACCHETTO_PROBE");
  if (probe == nullptr || *probe == '\0') GTEST_SKIP() << "PACCHETTO_PROBE is not set";
  TempFolder run_folder;
  const std::string copy = run_folder / "pacchetto \xC3\xA8.exe";
  write_plain_file(copy, read_file(package));
  const tool_test::Outcome ran = tool_test::run(
      "/usr/bin/env", {"LC_ALL=C.UTF-8", "WINEDEBUG=-all", wine(), probe, "run", copy},
      run_folder.path());
  ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
  // Both name them with the same characters, in UTF-8.
  const auto left = folder_files(run_folder.path());
  for (const auto& [name, bytes] : expected) {
    EXPECT_TRUE(is_utf8(name)) << name;
    auto found = left.find(name);
    ASSERT_NE(found, left.end()) << "the package did not write " << name;
    EXPECT_EQ(found->second, bytes) << name << " differs from the tools' compile";
  }
}

// The process of scenario.exe under wine whose command line names what; 0
// when there is none.
pid_t windows_tool_process(const std::string& what) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string words;
    try {
      words = read_file(entry.path().string() + "/cmdline");
    } catch (const std::exception&) {
      continue;  // ended meanwhile
    }
    if (words.find("scenario.exe") != std::string::npos && words.find(what) != std::string::npos) {
      return static_cast<pid_t>(std::stol(name));
    }
  }
  return 0;
}

// scenario.exe names a folder in UTF-8 and a package in the system's code
// page, yet both hold an accented folder by one name: check --fix, stopped
// while it holds the folder (it has written a mend and checks the long line
// again), keeps a package started then waiting; once the check goes on and
// ends, the package compiles the whole scenario and deletes its descriptions,
// as alone, and no mend is left behind.
TEST(WindowsTool, AToolAndAPackageInOneAccentedFolderTakeOneHold) {
  if (tool_test::windows_tool().empty()) GTEST_SKIP() << no_windows_tool;
  const char* probe = std::getenv("PACCHETTO_PROBE");
  if (probe == nullptr || *probe == '\0') GTEST_SKIP() << "PACCHETTO_PROBE is not set";
  const GeneratedDescriptions long_line = generate_long_line(1000);
  std::string slipped_train = long_line.train;
  slipped_train.replace(slipped_train.find("segnale,"), 8, "segnlae,");
  TempFolder author, root, alone;
  tool_test::write_scenario(author.path(), long_line.line, long_line.train);
  // Letters that the package's code page holds too.
  const std::string folder = root / "Linea \xC3\xA8 gi\xC3\xB9";
  fs::create_directory(folder);
  const std::string package = "Valle_R1.exe";
  ASSERT_EQ(tool_test::run(SCENARIO_PATH,
                           {"pack", "--target", "windows", "--stub", PACCHETTO_WINDOWS_IN_TREE,
                            "-o", folder + "/" + package, author.path()})
                .status,
            0);
  const auto run_package = [&](const std::string& in) {
    return tool_test::run(
        "/usr/bin/env",
        {"LC_ALL=C.UTF-8", "WINEDEBUG=-all", wine(), probe, "run", in + "/" + package}, in);
  };
  fs::copy_file(folder + "/" + package, alone / package);
  tool_test::write_scenario(alone.path(), long_line.line, slipped_train);
  ASSERT_EQ(run_package(alone.path()).status, 0);
  const auto expected = folder_files(alone.path());
  int caught = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename() != package) fs::remove(entry.path());
    }
    tool_test::write_scenario(folder, long_line.line, slipped_train);
    auto check = std::async(std::launch::async, [&] {
      return tool_test::run_windows_tool({"check", "--fix", folder}, "");
    });
    // The check holds the folder when its mend's temporary file is there.
    pid_t held = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (held == 0 && check.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < give_up) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".~") == std::string::npos) continue;
        held = windows_tool_process(folder);
        if (held != 0 && kill(held, SIGSTOP) != 0) held = 0;
        break;
      }
    }
    auto ran = std::async(std::launch::async, [&] { return run_package(folder); });
    if (held != 0) {
      ++caught;
      EXPECT_EQ(ran.wait_for(std::chrono::seconds(2)), std::future_status::timeout)
          << "the package ended while the check held the folder";
      kill(held, SIGCONT);
    }
    const tool_test::Outcome checked = check.get();
    const tool_test::Outcome package_end = ran.get();
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_EQ(package_end.status, 0) << package_end.out << package_end.err;
    ASSERT_TRUE(folder_files(folder) == expected)
        << "the folder holds files torn, stray or missing";
  }
  EXPECT_GT(caught, 0) << "no check was caught holding the folder";
}

// A console hands a pattern to the program as it is: scenario.exe expands it
// as a Linux shell would, into the names in the byte order of their UTF-8
// forms, so that it packs the same package as the Linux tool from the
// shell's list. The names are laid so that no case-blind or directory order
// is that one: upper case before "_" before lower case, accented letters
// last.
TEST(WindowsTool, APatternOfFilesIsExpandedInTheShellsOrder) {
  if (tool_test::windows_tool().empty()) GTEST_SKIP() << no_windows_tool;
  TempFolder root;
  const std::string folder = write_accented_scenario(root);
  for (const char* name : {"zeta.txt", "Alfa.txt", "_nota.txt", "beta.TXT", "\xC3\xA8lite.txt",
                           "Omega.txt", ".nascosto.txt", "senza"}) {
    write_file(folder + "/" + name, name);
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name[0] != '.') names.push_back(name);
  }
  std::sort(names.begin(), names.end());

  for (const char* pattern : {"*", "*.txt"}) {
    SCOPED_TRACE(pattern);
    const std::string package = root / "p.exe";
    const tool_test::Outcome packed = tool_test::run_windows_tool(
        {"pack", "-o", package, "--target", "linux", "--route", accented_route, "--train", "R1",
         std::string(accented_folder) + "\\" + pattern},
        root.path());
    ASSERT_EQ(packed.status, 0) << packed.out << packed.err;
    contenitore::Indice index;
    contenitore::Danno damage;
    ASSERT_TRUE(contenitore::leggi_indice(read_file(package), index, damage))
        << contenitore::testo_danno(damage.tipo);
    std::vector<std::string> carried;
    for (const auto& file : index.file) carried.push_back(in_utf8(file.nome));
    std::vector<std::string> expected;
    std::vector<std::string> linux_args = {
        "pack", "-o", root / "p", "--target", "linux", "--route", accented_route, "--train", "R1"};
    for (const auto& name : names) {
      // "*.txt" matches "beta.TXT" too, as a Windows folder takes it.
      if (std::string(pattern) == "*.txt" && name == "senza") continue;
      expected.push_back(name);
      linux_args.push_back(folder + "/");
      linux_args.back() += name;
    }
    EXPECT_EQ(carried, expected);
    // The Linux tool given the shell's list packs the same bytes.
    const tool_test::Outcome on_linux = tool_test::run(SCENARIO_PATH, linux_args, root.path());
    ASSERT_EQ(on_linux.status, 0) << on_linux.out << on_linux.err;
    EXPECT_EQ(read_file(root / "p"), read_file(package)) << "the two tools' packages differ";
  }
}

// An unpacked bundle: scenario.exe with both package programs beside it packs
// for either system with the one beside it.
TEST(WindowsTool, PackFindsThePackageProgramsBesideTheTool) {
  if (tool_test::windows_tool().empty()) GTEST_SKIP() << no_windows_tool;
  TempFolder bundle, work;
  fs::copy_file(tool_test::windows_tool(), bundle / "scenario.exe");
  fs::copy_file(PACCHETTO_WINDOWS_IN_TREE, bundle / "pacchetto.exe");
  fs::copy_file(PACCHETTO_PATH, bundle / "pacchetto");
  const std::string line = work / "Valle_linea.txt";
  const std::string train = work / "Valle_R1-.txt";
  write_plain_file(line, tool_test::test_line());
  write_plain_file(train, tool_test::test_train_text());
  for (const char* target : {"windows", "linux"}) {
    SCOPED_TRACE(target);
    const std::string beside =
        bundle / (std::string(target) == "windows" ? "pacchetto.exe" : "pacchetto");
    const tool_test::Outcome packed = tool_test::run(
        "/usr/bin/env",
        {"LC_ALL=C.UTF-8", "WINEDEBUG=-all", wine(), bundle / "scenario.exe", "pack", "--target",
         target, "-o", work / target, "--route", "Valle", "--train", "R1", line, train});
    ASSERT_EQ(packed.status, 0) << packed.out << packed.err;
    // Wine names the folder with its drive letter and backslashes.
    std::string shown = packed.out;
    for (char& c : shown) c = c == '\\' ? '/' : c;
    EXPECT_NE(shown.find("package program Z:" + beside + ")"), std::string::npos) << packed.out;
    EXPECT_EQ(read_file(work / target).substr(0, 64), read_file(beside).substr(0, 64));
  }
}

// A Windows folder ignores the case of the letters, and so does the Windows
// package program; the Linux tool does not find such a description.
TEST(WindowsTool, DescriptionsAreFoundWithTheCaseOfTheLettersIgnored) {
  if (tool_test::windows_tool().empty()) GTEST_SKIP() << no_windows_tool;
  TempFolder folder;
  write_plain_file(folder / "valle_LINEA.txt", tool_test::test_line());
  write_plain_file(folder / "VALLE_r1-.TXT", tool_test::test_train_text());
  for (const std::vector<std::string>& named :
       {std::vector<std::string>{},
        std::vector<std::string>{"--route", "Valle", "--train", "R1"}}) {
    std::vector<std::string> args = {"check", folder.path()};
    args.insert(args.end(), named.begin(), named.end());
    const tool_test::Outcome on_windows = tool_test::run_windows_tool(args, "");
    EXPECT_EQ(on_windows.status, 0) << on_windows.out << on_windows.err;
  }
  const tool_test::Outcome on_linux =
      tool_test::run(SCENARIO_PATH, {"check", folder.path(), "--route", "Valle", "--train", "R1"});
  EXPECT_EQ(on_linux.status, 1) << "on Linux the case differs: " << on_linux.out << on_linux.err;

  // check tells the descriptions by their names as the folder holds them,
  // and --fix writes the mend into the file under its own name.
  TempFolder slipped;
  write_plain_file(slipped / "valle_LINEA.txt",
                   tool_test::base_line + "pendenza, 2.500, 2\r\n[fine]\r\n");
  write_plain_file(slipped / "VALLE_r1-.TXT", tool_test::base_train + "[fine]\r\n");
  const tool_test::Outcome fixed =
      tool_test::run_windows_tool({"check", "--fix", slipped.path()}, "");
  EXPECT_EQ(fixed.status, 0) << fixed.out << fixed.err;
  EXPECT_NE(fixed.out.find("valle_LINEA.txt:4"), std::string::npos) << fixed.out;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(slipped.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"VALLE_r1-.TXT", "valle_LINEA.txt"}));
  EXPECT_EQ(read_file(slipped / "valle_LINEA.txt"),
            tool_test::base_line + "pendenza, 2500, 2\r\n[fine]\r\n");
}

// The case of every Windows-1252 letter is set aside on Windows (È as è), as
// its folders do; on Linux a description whose name differs in letter case
// alone is named so, and the rename suggested takes the route's case from
// the train description. A line description is never suggested as a train
// description, nor a train description as a line description.
TEST(WindowsTool, AccentedLettersOfEitherCaseNameOneRoute) {
  TempFolder folder;
  write_file(folder / "VALM\xC3\x88SA_rocca_Linea.txt", tool_test::test_line());
  write_file(folder / "Valm\xC3\xA8sa_Rocca_R1-.txt", tool_test::test_train_text());
  const std::string route = "Valm\xC3\xA8sa_Rocca";
  const tool_test::Outcome on_linux = tool_test::run(SCENARIO_PATH, {"check", folder.path()});
  EXPECT_EQ(on_linux.status, 1) << on_linux.out << on_linux.err;
  EXPECT_NE(on_linux.err.find("\"VALM\xC3\x88SA_rocca_Linea.txt\" differs from it only in letter "
                              "case: rename it \"" +
                              route + "_linea.txt\""),
            std::string::npos)
      << on_linux.err;
  const tool_test::Outcome named =
      tool_test::run(SCENARIO_PATH, {"check", folder.path(), "--route", route, "--train", "R1"});
  EXPECT_EQ(named.status, 1);
  EXPECT_NE(named.out.find("differs from it only in letter case"), std::string::npos)
      << named.out << named.err;
  EXPECT_EQ(named.out.find("one character away"), std::string::npos) << named.out;

  // Only a line description, under another case, and a train description
  // named like a line description: neither is suggested as the other kind.
  TempFolder lone;
  write_file(lone / "Valle_Linea.txt", tool_test::test_line());
  write_file(lone / "Monte_linea-.txt", tool_test::test_train_text());
  const tool_test::Outcome no_train = tool_test::run(SCENARIO_PATH, {"check", lone.path()});
  EXPECT_NE(no_train.status, 0);
  EXPECT_EQ(no_train.err.find("Monte_linea.txt"), std::string::npos) << no_train.err;
  EXPECT_EQ(no_train.err.find("Linea-.txt"), std::string::npos) << no_train.err;

  if (tool_test::windows_tool().empty()) GTEST_SKIP() << no_windows_tool;
  for (const std::vector<std::string>& given :
       {std::vector<std::string>{}, std::vector<std::string>{"--route", "VALM\xC3\x88SA_ROCCA"}}) {
    std::vector<std::string> args = {"check", folder.path()};
    args.insert(args.end(), given.begin(), given.end());
    const tool_test::Outcome on_windows = tool_test::run_windows_tool(args, "");
    EXPECT_EQ(on_windows.status, 0) << on_windows.out << on_windows.err;
  }
  const tool_test::Outcome windows_lone = tool_test::run_windows_tool({"check", lone.path()}, "");
  EXPECT_NE(windows_lone.status, 0);
  EXPECT_NE(windows_lone.err.find("no train description for route Valle"), std::string::npos)
      << windows_lone.err;
  EXPECT_EQ(windows_lone.err.find("Rename it"), std::string::npos)
      << "a line description is no train description: " << windows_lone.err;
}

// Runs on Linux always, and under wine beside it when asked for.
TEST(WindowsTool, ANameWithoutAWindows1252FormIsRefused) {
  TempFolder folder;
  const std::string line = folder / "Valle_linea.txt";
  write_plain_file(line, tool_test::test_line());
  const std::string omega = "Valle_\xCE\xA9";  // Valle_Ω
  for (const std::vector<std::string>& args : {
           std::vector<std::string>{"pack", "--target", "linux", "-o", folder / "p", "--route",
                                    omega, "--train", "R1", line},
           std::vector<std::string>{"pack", "--target", "linux", "-o", folder / "p", "--route",
                                    "Valle", "--train", "\xE2\x82\xBF", line},  // ₿
           std::vector<std::string>{"check", folder.path(), "--route", omega},
       }) {
    SCOPED_TRACE(args[0] + " " + args.back());
    const tool_test::Outcome outcome = tool_test::run_scenario(args);
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.err.find("Windows-1252"), std::string::npos) << outcome.err;
  }
  EXPECT_FALSE(file_exists(folder / "p")) << "nothing is written";
}

// The temporary folder of the Windows user, as a Linux path.
std::string windows_temp_folder() {
  const tool_test::Outcome temp =
      tool_test::run("/usr/bin/env", {"WINEDEBUG=-all", wine(), "cmd", "/c", "echo %TEMP%"});
  std::string windows_path = temp.out.substr(0, temp.out.find_first_of("\r\n"));
  const tool_test::Outcome unix_path =
      tool_test::run("/usr/bin/env", {"WINEDEBUG=-all", "winepath", "-u", windows_path});
  return unix_path.out.substr(0, unix_path.out.find_first_of("\r\n"));
}

// A work folder left by a run that was killed outright carries the ended
// process's id, which Windows no longer knows: the next run removes it.
TEST(WindowsTool, WorkFoldersOfEndedRunsAreRemoved) {
  if (tool_test::windows_tool().empty()) GTEST_SKIP() << no_windows_tool;
  const std::string temp = windows_temp_folder();
  ASSERT_TRUE(fs::is_directory(temp)) << "no temporary folder \"" << temp << "\"";
  // Windows gives out process ids that are multiples of 4, far below these.
  const std::string stale = temp + "/scenario-2147483644-abcdef";
  const std::string other = temp + "/scenario-nessuno-abcdef";
  for (const std::string& folder : {stale, other}) {
    fs::create_directories(folder + "/inside");
    write_plain_file(folder + "/inside/file", "left behind");
  }
  TempFolder root;
  const std::string folder = write_accented_scenario(root);
  EXPECT_EQ(tool_test::run_windows_tool({"check", folder}, "").status, 0);
  // The suite's other shards run scenario.exe on the same temporary folder
  // meanwhile, and one of them may be sweeping the folder too: on Windows an
  // entry that it still lists goes only when its listing closes, which may be
  // after this run has ended. The run after it must leave nothing.
  if (file_exists(stale)) {
    std::fprintf(stderr, "warning: the first run left the folder of an ended run\n");
    EXPECT_EQ(tool_test::run_windows_tool({"check", folder}, "").status, 0);
  }
  EXPECT_FALSE(file_exists(stale)) << "the folder of an ended run stays";
  EXPECT_TRUE(file_exists(other + "/inside/file")) << "a folder of another name is not the tool's";
  fs::remove_all(other);
}

// Runs started together sweep the same stale folder at once, each removing
// entries that the others are about to: every run passes over what is gone
// and ends, and the folder goes. (The standard library's removal on Windows
// turned for ever on an entry removed under it: 4 rounds in 5 so hung.)
TEST(WindowsTool, RunsSweepingOneStaleFolderTogetherAllEnd) {
  if (tool_test::windows_tool().empty()) GTEST_SKIP() << no_windows_tool;
  const std::string temp = windows_temp_folder();
  ASSERT_TRUE(fs::is_directory(temp)) << "no temporary folder \"" << temp << "\"";
  TempFolder empty;
  for (int round = 0; round < 3; ++round) {
    fs::path stale = fs::path(temp) / "scenario-2147483640-round";
    stale += std::to_string(round);
    for (int folder = 0; folder < 8; ++folder) {
      const fs::path inside = stale / std::to_string(folder);
      fs::create_directories(inside);
      for (int file = 0; file < 40; ++file) {
        write_plain_file((inside / (std::to_string(file) + ".txt")).string(), "left behind");
      }
    }
    std::vector<std::future<tool_test::Outcome>> runs;
    runs.reserve(4);
    for (int copy = 0; copy < 4; ++copy) {
      runs.push_back(std::async(std::launch::async, [&empty] {
        return tool_test::run_windows_tool({"check", empty.path()}, "");
      }));
    }
    for (auto& run : runs) {
      // A run that does not end is killed at the time limit and thrown.
      EXPECT_NO_THROW(run.get()) << "round " << round;
    }
    EXPECT_FALSE(fs::exists(stale)) << "round " << round << ": the stale folder stays";
    std::error_code ignored;
    fs::remove_all(stale, ignored);
  }
}

// ---- Started from Explorer ----

// scenario.exe started under wine with its standard input a pipe that stays
// open until a key is fed, as a console that waits for one; from Explorer
// when asked for (the tool's test hook).
class StartedTool {
 public:
  StartedTool(const std::vector<std::string>& args, bool from_explorer) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
    key_ = pipe_ends[1];
    std::vector<std::string> words = {"/usr/bin/env", "LC_ALL=C.UTF-8", "WINEDEBUG=-all"};
    if (from_explorer) words.push_back("SCENARIO_TEST_FROM_EXPLORER=1");
    words.push_back(wine());
    words.push_back(tool_test::windows_tool());
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
    posix_spawn_file_actions_addopen(&actions, 1, (outputs_ / "out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (outputs_ / "err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[0]);
    if (failed != 0) throw std::runtime_error("cannot start wine");
  }
  ~StartedTool() {
    if (key_ >= 0) close(key_);
    if (!ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  StartedTool(const StartedTool&) = delete;
  StartedTool& operator=(const StartedTool&) = delete;

  // True when it ended within the time; its exit status in status().
  bool ends_within(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void press_a_key() { ASSERT_EQ(write(key_, "\n", 1), 1); }
  void interrupt() const { kill(pid_, SIGINT); }
  int status() const { return status_; }
  bool ended() const { return ended_; }
  std::string out() const { return read_file(outputs_ / "out"); }
  std::string err() const { return read_file(outputs_ / "err"); }

 private:
  TempFolder outputs_;
  pid_t pid_ = -1;
  int key_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

constexpr auto long_enough = std::chrono::seconds(3);  // wine starts within it
constexpr auto at_most = std::chrono::seconds(60);
constexpr const char* the_question = "Press a key to close this window.";

// Started as from Explorer and given long_enough to show what it shows.
// Under load wine now and then ends a program that it never started, with
// status 1 and not a word on either stream (the comparison's runs meet it
// too); such a start is tried once more.
std::unique_ptr<StartedTool> started_from_explorer(const std::vector<std::string>& args) {
  auto started = std::make_unique<StartedTool>(args, true);
  if (started->ends_within(long_enough) && started->status() == 1 && started->out().empty() &&
      started->err().empty()) {
    std::fprintf(stderr, "warning: wine ended scenario.exe without a word; it is started again\n");
    started = std::make_unique<StartedTool>(args, true);
    started->ends_within(long_enough);
  }
  return started;
}

TEST(WindowsTool, StartedFromExplorerItReportsWhatWasDroppedAndWaitsForAKey) {
  if (tool_test::windows_tool().empty()) GTEST_SKIP() << no_windows_tool;
  TempFolder root;
  const std::string folder = write_accented_scenario(root);
  ASSERT_EQ(tool_test::pack_test_scenario(root.path(), "pacchetto"), 0);
  struct Case {
    std::vector<std::string> args;
    const char* shown;  // in standard output, before the question
    int status = 0;
  };
  const std::string line = folder + "/" + accented_route + "_linea.txt";
  TempFolder above;
  write_accented_scenario(above);
  const Case cases[] = {
      {{folder}, " no fault found."},                    // a scenario folder: checked
      {{line}, " no fault found."},                      // a description: its folder checked
      {{root / "pacchetto"}, "route: Valle"},            // a package: listed
      {{}, "Drop a scenario folder onto scenario.exe"},  // double-clicked: how to use it
      // The folder above the scenario: which one to drop.
      {{above.path()}, "but the scenario folders Linea", 2},
      {{root / "Valle_linea.txt", line}, "files of one folder", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "nothing dropped" : c.args[0]);
    const auto started = started_from_explorer(c.args);
    ASSERT_FALSE(started->ended()) << "it ended without a key: " << started->out();
    const std::string waiting = started->out();
    const size_t shown = waiting.find(c.shown);
    EXPECT_NE(shown, std::string::npos) << waiting << started->err();
    EXPECT_GT(waiting.find(the_question), shown) << waiting;
    started->press_a_key();
    ASSERT_TRUE(started->ends_within(at_most)) << "a key did not end it";
    EXPECT_EQ(started->status(), c.status) << started->out() << started->err();
  }
  // A folder with a fault: the fault shown, the status kept.
  write_plain_file(folder + "/Citt\xC3\xA0_S\xC3\xB9_linea.txt",
                   "[generale]\r\nlunghezza percorso, x\r\n");
  const auto faulty = started_from_explorer({folder});
  ASSERT_FALSE(faulty->ended());
  faulty->press_a_key();
  ASSERT_TRUE(faulty->ends_within(at_most));
  EXPECT_EQ(faulty->status(), 1);
  EXPECT_NE(faulty->out().find("error"), std::string::npos) << faulty->out();
}

TEST(WindowsTool, FromAConsoleItNeverWaits) {
  if (tool_test::windows_tool().empty()) GTEST_SKIP() << no_windows_tool;
  TempFolder root;
  const std::string folder = write_accented_scenario(root);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check", folder}, std::vector<std::string>{folder},
        std::vector<std::string>{}}) {
    SCOPED_TRACE(args.empty() ? "no arguments" : args[0]);
    StartedTool started(args, false);
    ASSERT_TRUE(started.ends_within(at_most)) << "it waited: " << started.out();
    EXPECT_EQ(started.out().find(the_question), std::string::npos) << started.out();
  }
}

// ---- Ended by Ctrl-C ----

// Ctrl-C in the middle of a long compile (wine gives the console's control
// handlers a SIGINT as Ctrl-C): the tool ends as Windows ends a program on
// Ctrl-C, and its work folder, with the copies in it, is gone.
TEST(WindowsTool, CtrlCLeavesNoWorkFolder) {
  if (tool_test::windows_tool().empty()) GTEST_SKIP() << no_windows_tool;
  const std::string temp = windows_temp_folder();
  const GeneratedDescriptions long_line = generate_long_line(1000);
  // The work folders of this run (other runs of the tool may work beside it),
  // known at every step of the compile: by the copy of its long line or of its
  // train, until the reader deletes each, then by its ground plan of 20 MB,
  // which no other run writes.
  const auto own_work_folders = [&temp, &long_line] {
    const auto holds_this_run = [&long_line](const std::string& work) {
      std::error_code ec;
      if (fs::file_size(work + "/Valle_linea.txt", ec) == long_line.line.size()) return true;
      if (fs::file_size(work + "/Valle_R1-.txt", ec) == long_line.train.size()) return true;
      for (const std::string& name : folder_entries(work)) {
        if (name.rfind("Valle_linea.dat", 0) == 0 &&
            fs::file_size(fs::path(work) / name, ec) >= (uintmax_t{1} << 20) && !ec) {
          return true;
        }
      }
      return false;
    };
    std::vector<std::string> found;
    for (const std::string& name : folder_entries(temp)) {
      const std::string work = (fs::path(temp) / name).string();
      if (name.rfind("scenario-", 0) == 0 && holds_this_run(work)) found.push_back(work);
    }
    return found;
  };
  TempFolder author;
  tool_test::write_scenario(author.path(), long_line.line, long_line.train);
  // Ctrl-C is sent while the work folder is in use; under the load of the
  // shards wine may hand it on only after the compile has ended by itself
  // (status 0), and the run is tried again. Either way no work folder stays.
  bool interrupted = false;
  for (int attempt = 1; attempt <= 3 && !interrupted; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    TempFolder out;
    StartedTool started({"compile", "-o", out.path(), author.path()}, false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (own_work_folders().empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    started.interrupt();
    ASSERT_TRUE(started.ends_within(at_most));
    const int status = started.status();
    ASSERT_TRUE(status == (0xC000013A & 0xFF) || status == 0)
        << "not the status of a program ended by Ctrl-C: " << status << started.err();
    interrupted = status != 0;
    EXPECT_EQ(own_work_folders(), std::vector<std::string>{});
  }
  EXPECT_TRUE(interrupted) << "Ctrl-C came after the compile's end in every attempt";
}

}  // namespace
