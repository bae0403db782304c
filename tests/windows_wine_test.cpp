// The Windows package program under wine, when PACCHETTO_EXE names its build
// and PACCHETTO_PROBE the test probe (tests/windows); WINE is the command that
// runs them ("wine" by default). scripts/test-windows sets them up, with a
// virtual display at 120 dots per inch.
//
// Every end-to-end run of the suite is then repeated as a Windows package, in
// a fresh folder with the same payload, and must end the same way: the same
// exit status, the same message, and exactly the same files with exactly the
// same bytes. A check of its own looks at the error stop as a person sees it.
//
// Wine keeps Windows names on disk as UTF-8, while the Linux program writes
// the 8-bit bytes of the names as they are; names are compared after reading
// the Linux ones as Windows-1252.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <thread>

#include "model/file_sistema.h"
#include "model/utf8.h"
#include "tests/long_line.h"
#include "tests/package_run.h"
#include "tests/sample_package.h"
#include "tests/shared_folder.h"
#include "tests/support/files.h"
#include "tools/system/temp_folder.h"

namespace {

struct WindowsComparison {
  std::string program;  // the Windows package program's bytes
  std::string wine;
  std::string probe;
  std::vector<std::string> command;  // runs a package through the probe
  int repetitions = 0;
};

WindowsComparison* comparison = nullptr;

// Whether a name is well-formed UTF-8 (a lead byte and its continuation
// bytes; no finer check is needed to tell it from Windows-1252 bytes).
bool is_utf8(std::string_view name) {
  for (size_t at = 0; at < name.size();) {
    const auto lead = static_cast<unsigned char>(name[at]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 0 || at + length > name.size()) return false;
    for (size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(name[at + i]) & 0xC0) != 0x80) return false;
    }
    at += length;
  }
  return true;
}

// A name on the Linux disk as wine keeps it: the Linux package writes UTF-8
// names, which stay; a file that a test placed under its 8-bit name stands
// for the same characters.
std::string as_on_windows(const std::string& name) { return is_utf8(name) ? name : in_utf8(name); }

template <typename Value>
std::map<std::string, Value> utf8_names(const std::map<std::string, Value>& m) {
  std::map<std::string, Value> r;
  for (const auto& [name, value] : m) r[as_on_windows(name)] = value;
  return r;
}

std::set<std::string> utf8_names(const std::set<std::string>& s) {
  std::set<std::string> r;
  for (const std::string& name : s) r.insert(as_on_windows(name));
  return r;
}

// The messages that the Linux program wrote on standard error, without the
// waiting line.
std::vector<std::string> linux_messages(const std::string& err) {
  std::vector<std::string> messages;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    if (line != "Attendere") messages.push_back(line);
  }
  return messages;
}

// What the probe saw of each message box: key=value lines, a box starting at
// its "title" line.
struct MessageBoxSeen {
  std::string title, message, buttons, icon;
};

std::vector<MessageBoxSeen> windows_message_boxes(const std::string& out) {
  std::vector<MessageBoxSeen> boxes;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    if (key == "title") boxes.emplace_back();
    if (boxes.empty()) continue;
    if (key == "title") boxes.back().title = value;
    if (key == "message") boxes.back().message = value;
    if (key == "buttons") boxes.back().buttons = value;
    if (key == "icon") boxes.back().icon = value;
  }
  return boxes;
}

std::string name_list(const std::map<std::string, std::string>& files) {
  std::string r;
  for (const auto& [name, content] : files)
    r += " " + name + " (" + std::to_string(content.size()) + " bytes)";
  return r.empty() ? " none" : r;
}

void compare(const TestPackage& package, const PackageRun& on_linux) {
  ++comparison->repetitions;
  // The same package for the Windows program: names on disk as wine keeps
  // them, and more time, since wine starts slowly.
  TestPackage on_windows = package;
  on_windows.existing = utf8_names(package.existing);
  on_windows.read_only = utf8_names(package.read_only);
  on_windows.subfolders = utf8_names(package.subfolders);
  on_windows.time_limit = std::max(package.time_limit * 4, std::chrono::milliseconds(120000));
  const std::string bytes = build_package(on_windows, comparison->program);
  // The package file keeps the Linux name, without ".exe": Windows runs it
  // all the same, and its title and its own name stay those of the Linux run.
  PackageRun windows_run = run_in_folder(on_windows, bytes, package.file_name, comparison->command);
  // Wine on the virtual display has, rarely, ended a package with status 1
  // before it wrote anything and without showing a message box. A run that
  // ends with another status is reported and repeated once in a fresh
  // folder: a fault of the program's own shows up again there.
  if (windows_run.status != on_linux.status && !windows_run.timed_out) {
    std::fprintf(stderr,
                 "warning: the Windows package ended with status %d, not %d; the probe said: "
                 "%s%s; it is run once more\n",
                 windows_run.status, on_linux.status, windows_run.err.c_str(),
                 windows_run.out.c_str());
    windows_run = run_in_folder(on_windows, bytes, package.file_name, comparison->command);
  }

  SCOPED_TRACE("the same package run as a Windows package under wine");
  EXPECT_FALSE(windows_run.timed_out) << "the Windows package did not end in time";
  EXPECT_EQ(windows_run.status, on_linux.status)
      << "the Windows package ends with another exit status; the probe said: " << windows_run.err
      << windows_run.out;
  const auto expected = utf8_names(on_linux.after);
  EXPECT_EQ(expected.size(), windows_run.after.size())
      << "Linux left" << name_list(expected) << "; Windows left" << name_list(windows_run.after);
  for (const auto& [name, content] : expected) {
    auto found = windows_run.after.find(name);
    if (found == windows_run.after.end()) {
      ADD_FAILURE() << "the Windows package did not leave " << name;
    } else if (found->second != content) {
      size_t first_difference = 0;
      while (first_difference < content.size() && first_difference < found->second.size() &&
             content[first_difference] == found->second[first_difference]) {
        ++first_difference;
      }
      ADD_FAILURE() << name << " differs from the Linux one: " << found->second.size()
                    << " bytes against " << content.size() << ", first difference at offset "
                    << first_difference;
    }
  }
  EXPECT_EQ(windows_run.folders_after, utf8_names(on_linux.folders_after));
  EXPECT_EQ(windows_run.package_intact, on_linux.package_intact)
      << "the Windows package file itself fared otherwise";

  // Every message of the Linux program is a message box on Windows, titled
  // with the package's name, with a single OK button and no icon.
  const std::vector<std::string> messages = linux_messages(on_linux.err);
  const std::vector<MessageBoxSeen> boxes = windows_message_boxes(windows_run.out);
  ASSERT_EQ(boxes.size(), messages.size())
      << "the Windows package shows another number of message boxes; the probe said:\n"
      << windows_run.out;
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].message, messages[i]);
    EXPECT_EQ(boxes[i].title, package.file_name);
    EXPECT_EQ(boxes[i].buttons, "OK");
    EXPECT_EQ(boxes[i].icon, "no");
  }
}

const bool registered = [] {
  const char* exe = std::getenv("PACCHETTO_EXE");
  const char* probe_path = std::getenv("PACCHETTO_PROBE");
  if (exe == nullptr || *exe == '\0' || probe_path == nullptr || *probe_path == '\0') {
    return false;
  }
  const char* wine = std::getenv("WINE");
  static WindowsComparison c;
  c.program = read_file(exe);
  c.wine = (wine != nullptr && *wine != '\0') ? wine : "wine";
  c.probe = probe_path;
  // Wine turns the 8-bit names into UTF-8 names on disk only under a UTF-8
  // locale.
  c.command = {"env", "LC_ALL=C.UTF-8", c.wine, c.probe, "run"};
  comparison = &c;
  register_repetition(compare);
  return true;
}();

// The comparison must not go quiet: when it is asked for, an end-to-end run
// does reach the Windows package.
TEST(WindowsWine, EveryEndToEndRunIsRepeatedUnderWine) {
  if (!registered) GTEST_SKIP() << "PACCHETTO_EXE and PACCHETTO_PROBE are not set";
  const int before = comparison->repetitions;
  TestPackage package;
  package.files = {{"documento \x80 1.txt", "resta"}};
  package.existing = {{"caff\xE8.txt", "vecchio"}};
  PackageRun run = run_package(package);
  EXPECT_EQ(comparison->repetitions, before + 1);
  EXPECT_EQ(run.status, 1) << "a package without its line description stops with an error";
}

// Runs the packages at paths together through the probe. Wine, under the
// load of the shards, has now and then failed to start the probe itself:
// status 1 and not a word from the probe, whose report of a run always ends
// with its "status=" line. Such a round is run once more, and a second such
// end is given back as it is.
std::vector<ProcessEnd> run_probed_together(SharedFolder& folder,
                                            const std::vector<std::string>& paths,
                                            std::chrono::milliseconds limit) {
  auto unstarted = [](const ProcessEnd& end) {
    return !end.timed_out && end.status != 0 && end.out.find("status=") == std::string::npos;
  };
  std::vector<ProcessEnd> ends = folder.run_together(paths, comparison->command, limit);
  const auto first = std::find_if(ends.begin(), ends.end(), unstarted);
  if (first != ends.end()) {
    std::fprintf(stderr,
                 "warning: wine did not start the probe (status %d; it said: %s); the round is "
                 "run once more\n",
                 first->status, first->err.c_str());
    ends = folder.run_together(paths, comparison->command, limit);
  }
  return ends;
}

// ---- Copies started together in one folder ----

// Copies of one Windows package started at the same moment in one folder
// take their turns: each ends cleanly, without a message box, and the folder
// holds exactly the files that the Linux program compiles alone.
TEST(WindowsWine, CopiesOfOnePackageStartedTogetherEachCompileTheWholeScenario) {
  if (!registered) GTEST_SKIP() << "PACCHETTO_EXE and PACCHETTO_PROBE are not set";
  const TestPackage package = sample_package();
  SharedFolder alone;
  ASSERT_EQ(alone.run_together({alone.place(package, package_program())}).front().status, 0);
  const auto expected = alone.files();
  ASSERT_EQ(expected.size(), 4u) << name_list(expected);
  for (size_t copies : {2u, 4u}) {
    SharedFolder folder;
    const std::string path = folder.place(package, comparison->program);
    for (int round = 0; round < 20; ++round) {
      SCOPED_TRACE(std::to_string(copies) + " copies, round " + std::to_string(round));
      const std::vector<ProcessEnd> ends = run_probed_together(
          folder, std::vector<std::string>(copies, path), std::chrono::minutes(4));
      for (const ProcessEnd& end : ends) {
        ASSERT_FALSE(end.timed_out) << "a copy did not end in time";
        ASSERT_EQ(end.status, 0) << "the probe said: " << end.err << end.out;
        ASSERT_TRUE(windows_message_boxes(end.out).empty()) << "a copy showed: " << end.out;
      }
      const auto left = folder.files();
      ASSERT_EQ(left, expected) << "the folder holds" << name_list(left) << "; expected"
                                << name_list(expected);
    }
  }
}

// Two trains of one route, started together in one folder, each compile
// their own: neither takes the other's files for its own nor stops with an
// error, and the folder holds what the two compile one after the other.
TEST(WindowsWine, TwoTrainsOfOneRouteStartedTogetherEachCompileTheirOwn) {
  if (!registered) GTEST_SKIP() << "PACCHETTO_EXE and PACCHETTO_PROBE are not set";
  const std::vector<TestPackage> packages = {sample_package("R3417"), sample_package("R3419")};
  SharedFolder alone;
  for (const TestPackage& p : packages) {
    ASSERT_EQ(alone.run_together({alone.place(p, package_program())}).front().status, 0);
  }
  const auto expected = alone.files();
  ASSERT_EQ(expected.size(), 7u) << name_list(expected);
  SharedFolder folder;
  std::vector<std::string> paths;
  paths.reserve(packages.size());
  for (const TestPackage& p : packages) paths.push_back(folder.place(p, comparison->program));
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const ProcessEnd& end : run_probed_together(folder, paths, std::chrono::minutes(4))) {
      ASSERT_FALSE(end.timed_out) << "a train's package did not end in time";
      ASSERT_EQ(end.status, 0) << "the probe said: " << end.err << end.out;
      ASSERT_TRUE(windows_message_boxes(end.out).empty()) << "a package showed: " << end.out;
    }
    const auto left = folder.files();
    ASSERT_EQ(left, expected) << "the folder holds" << name_list(left) << "; expected"
                              << name_list(expected);
  }
}

// The same limit on the folder's path as on Linux, at Windows' own: the
// sample's train card, 39 characters, and a temporary name of 4 must fit in
// 259 characters with the folder's path, which wine gives as Z: and the
// Linux path.
TEST(WindowsWine, AFolderPathTooLongForTheFilesStopsWith1255BeforeWriting) {
  if (!registered) GTEST_SKIP() << "PACCHETTO_EXE and PACCHETTO_PROBE are not set";
  const TestPackage package = sample_package();
  const size_t fits = 259 - 1 - 39 - 4 - 2;
  for (size_t length : {fits, fits + 1}) {
    SCOPED_TRACE("a folder path of " + std::to_string(length + 2) + " characters");
    SharedFolder folder(inside_of_length(length));
    ASSERT_EQ(folder.path().size(), length);
    const ProcessEnd end = run_probed_together(folder, {folder.place(package, comparison->program)},
                                               std::chrono::minutes(2))
                               .front();
    const std::vector<MessageBoxSeen> boxes = windows_message_boxes(end.out);
    if (length == fits) {
      EXPECT_EQ(end.status, 0) << end.err << end.out;
      EXPECT_TRUE(boxes.empty()) << end.out;
      EXPECT_EQ(folder.files().size(), 4u) << name_list(folder.files());
    } else {
      EXPECT_EQ(end.status, 1) << end.err << end.out;
      ASSERT_EQ(boxes.size(), 1u) << end.out;
      EXPECT_EQ(boxes[0].message, " Errore n. 1255");
      EXPECT_TRUE(folder.files().empty()) << name_list(folder.files());
    }
  }
}

// ---- The error stop as a person sees it ----

pid_t launch(const std::vector<std::string>& argv) {
  std::vector<char*> a;
  a.reserve(argv.size() + 1);
  for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, a[0], nullptr, nullptr, a.data(), environ) != 0) return -1;
  return pid;
}

// The exit status, or -1 when the process did not end in time (it is killed).
int wait_for(pid_t pid, std::chrono::seconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the probe and reads its key=value report. What wine itself says on
// standard error is kept under "(said)", for the message of a probe that could
// not run; it goes to a file, not to the report's pipe, which a service that
// wine starts along with the probe would hold open.
std::map<std::string, std::string> probe(const std::vector<std::string>& arguments) {
  char said_path[] = "/tmp/probe-said-XXXXXX";
  const int said_file = mkstemp(said_path);
  if (said_file >= 0) close(said_file);
  std::string line = "env LC_ALL=C.UTF-8 '" + comparison->wine + "' '" + comparison->probe + "'";
  for (const std::string& a : arguments) line += " '" + a + "'";
  if (said_file >= 0) line += std::string(" 2>'") + said_path + "'";
  std::map<std::string, std::string> report;
  std::FILE* out = popen(line.c_str(), "r");
  if (out == nullptr) return report;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
    std::string r(buffer);
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
    size_t equals = r.find('=');
    if (equals != std::string::npos) report[r.substr(0, equals)] = r.substr(equals + 1);
  }
  report["(status)"] = std::to_string(WEXITSTATUS(pclose(out)));
  if (said_file >= 0) {
    report["(said)"] = read_file(said_path);
    std::remove(said_path);
  }
  return report;
}

// A line of 10,000 m and a train whose first signal stands at 0 m: the signal
// takes the first track cell, where the compile's mark belongs, so the
// package stops with 1250 after reading both descriptions.
TestPackage package_with_error_stop() {
  TestPackage p;
  p.route = "Arvena_Colmaggio";
  p.train = "R3417";
  p.file_name = "Arvena_Colmaggio_R3417";
  p.files = {{"Arvena_Colmaggio_linea.txt",
              "[generale]\r\nlunghezza percorso, 10000\r\n[pendenze]\r\npendenza, 0, 0\r\n"
              "[fine]\r\n"},
             {"Arvena_Colmaggio_R3417-.txt",
              "[generale]\r\nnumero vetture, 6\r\npercentuale massa frenata, 120\r\n"
              "orologio, 10, 52, 45\r\n[aderenze]\r\naderenza, 0, 100\r\n[vel_limite]\r\n"
              "velocita, 0, 200\r\n[segnali]\r\nsegnale, 0, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
              "[fine]\r\n"},
             {"Arvena_Colmaggio_R3417_scheda_treno.txt", "Treno R3417\r\n"}};
  return p;
}

TEST(WindowsWine, ErrorStopShowsTheMessageInFrontOfTheWaitingWindowAndOkEndsWithStatus1) {
  if (!registered) GTEST_SKIP() << "PACCHETTO_EXE and PACCHETTO_PROBE are not set";
  const TestPackage p = package_with_error_stop();
  TempFolder folder;
  const std::string exe = folder / (p.file_name + ".exe");
  write_plain_file(exe, build_package(p, comparison->program));
  pid_t package_pid = launch({"env", "LC_ALL=C.UTF-8", comparison->wine, exe});
  ASSERT_GT(package_pid, 0) << "wine cannot be started";

  auto seen = probe({"watch", p.file_name, "90"});
  EXPECT_EQ(seen["(status)"], "0")
      << "the probe found no message box titled " << p.file_name << ": " << seen["(said)"];
  EXPECT_EQ(seen["message"], " Errore n. 1250");
  EXPECT_EQ(seen["buttons"], "OK") << "a single OK button";
  EXPECT_EQ(seen["icon"], "no");
  // Behind it, the waiting window: its client area of 4,200 by 2,688 twips
  // and the label at 960/960 twips, 2,652 by 792, in pixels at 120 dots per
  // inch (12 twips a pixel).
  ASSERT_EQ(seen["dpi"], "120") << "the checks run at 120 dots per inch";
  EXPECT_EQ(seen["waiting_client"], "350x224");
  EXPECT_EQ(seen["waiting_frame"], "fixed") << "the waiting window cannot be resized";
  int x = 0, y = 0, w = 0, h = 0, work_x = 0, work_y = 0, work_w = 0, work_h = 0;
  ASSERT_EQ(std::sscanf(seen["waiting_window"].c_str(), "%d,%d,%dx%d", &x, &y, &w, &h), 4);
  ASSERT_EQ(
      std::sscanf(seen["work_area"].c_str(), "%d,%d,%dx%d", &work_x, &work_y, &work_w, &work_h), 4);
  EXPECT_LE(std::abs((2 * x + w) - (2 * work_x + work_w)), 1)
      << "the waiting window is centred across";
  EXPECT_LE(std::abs((2 * y + h) - (2 * work_y + work_h)), 1)
      << "the waiting window is centred down";
  EXPECT_EQ(seen["waiting_behind"], "yes") << "the message box belongs to the waiting window";
  EXPECT_EQ(seen["waiting_children"], "1") << "the waiting window holds the label only";
  EXPECT_EQ(seen["label_class"], "Static");
  EXPECT_EQ(seen["label_text"], "Attendere");
  EXPECT_EQ(seen["label_place"], "80,80,221x66");
  EXPECT_EQ(seen["label_border"], "no");
  EXPECT_EQ(seen["label_alignment"], "left");

  // The picture of the README, when asked for: the waiting window with the
  // message box in front of it, and a margin of desktop around.
  const char* screenshot = std::getenv("PACCHETTO_SCREENSHOT");
  if (screenshot != nullptr && *screenshot != '\0') {
    // The probe had the box painted; the display may show it a moment later.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int margin = 24;
    std::string crop = std::to_string(w + 2 * margin) + "x" + std::to_string(h + 2 * margin) + "+" +
                       std::to_string(std::max(0, x - margin)) + "+" +
                       std::to_string(std::max(0, y - margin));
    pid_t shot = launch({"import", "-window", "root", "-crop", crop, "+repage", "-define",
                         "png:exclude-chunks=date,time", screenshot});
    EXPECT_EQ(wait_for(shot, std::chrono::seconds(60)), 0) << "the screenshot was not taken";
  }

  EXPECT_EQ(probe({"press-ok", p.file_name})["(status)"], "0") << "OK could not be pressed";
  EXPECT_EQ(wait_for(package_pid, std::chrono::seconds(60)), 1)
      << "after OK the package ends at once with exit status 1";
  std::vector<std::string> left_over = folder_entries(folder.path());
  EXPECT_EQ(left_over, (std::vector<std::string>{"Arvena_Colmaggio_R3417.exe",
                                                 "Arvena_Colmaggio_R3417_scheda_treno.txt"}))
      << "no compiled file is written, both descriptions are read and deleted, the train card "
         "stays";
}

// ---- Runs killed at random moments ----

// A file the killed runs may leave: a target, old or whole and new; a
// carried description, whole; or a temporary file of either.
testing::AssertionResult known_after_kill(const std::string& name, const std::string& bytes,
                                          const TestPackage& package,
                                          const std::map<std::string, std::string>& expected) {
  auto found = expected.find(name);
  if (found != expected.end()) {
    if (bytes == "vecchio" || bytes == found->second) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "a torn file";
  }
  for (const auto& carried : package.files) {
    if (carried.nome == name) {
      if (bytes == carried.contenuto) return testing::AssertionSuccess();
      return testing::AssertionFailure() << "a torn carried file";
    }
    if (file_sistema::nome_temporaneo_di(name, carried.nome)) return testing::AssertionSuccess();
  }
  for (const auto& [target, target_bytes] : expected) {
    if (file_sistema::nome_temporaneo_di(name, target)) return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "a file that is neither a target nor a temporary file";
}

// Windows packages ended by TerminateProcess at random moments of their run
// leave every file old or whole and new, and the next clean run leaves no
// temporary file: the killed runs' folder hold is given up with them.
TEST(WindowsWine, AfterRunsKilledAtRandomMomentsACleanRunLeavesOnlyRealFiles) {
  if (!registered) GTEST_SKIP() << "PACCHETTO_EXE and PACCHETTO_PROBE are not set";
  TestPackage package = sample_package();
  const GeneratedDescriptions long_line = generate_long_line(400);
  package.files[0].contenuto = long_line.line;
  package.files[1].contenuto = long_line.train;
  SharedFolder alone;
  ASSERT_EQ(alone.run_together({alone.place(package, package_program())}).front().status, 0);
  const auto expected = alone.files();
  ASSERT_EQ(expected.size(), 4u) << name_list(expected);

  SharedFolder folder;
  for (const auto& [name, bytes] : expected)
    write_plain_file(folder.path() + "/" + name, "vecchio");
  const std::string path = folder.place(package, comparison->program);
  // The length of a clean run, its shortest of three: wine's times vary
  // with the machine's load.
  int64_t clean_run = std::numeric_limits<int64_t>::max();
  for (int run = 0; run < 3; ++run) {
    for (const auto& [name, bytes] : expected)
      write_plain_file(folder.path() + "/" + name, "vecchio");
    auto clean = probe({"run-killed", "600000", path});
    ASSERT_EQ(clean["killed"], "no") << "a clean run did not end in ten minutes";
    ASSERT_EQ(folder.files(), expected) << "a clean run leaves" << name_list(folder.files());
    clean_run = std::min<int64_t>(clean_run, std::atoll(clean["elapsed_ms"].c_str()));
  }
  for (const auto& [name, bytes] : expected)
    write_plain_file(folder.path() + "/" + name, "vecchio");

  std::mt19937 random(20);
  int killed = 0;
  for (int round = 0; round < 20; ++round) {
    const int64_t moment = std::uniform_int_distribution<int64_t>(0, clean_run)(random);
    auto end = probe({"run-killed", std::to_string(moment), path});
    // A probe that ends without a report is wine failing to run the probe
    // itself (seen once in many full runs, under the load of the shards, with
    // status 1, which the probe never gives): the round is tried once more,
    // and a second such end fails with what wine said.
    if (end["(status)"] != "0" && end.count("killed") == 0) {
      end = probe({"run-killed", std::to_string(moment), path});
    }
    ASSERT_EQ(end["(status)"], "0") << "the probe could not run the package: " << end["(said)"];
    if (end["killed"] == "yes") {
      ++killed;
    } else {
      // A run that ended before its kill was a clean run, shorter still.
      clean_run = std::min<int64_t>(clean_run, std::atoll(end["elapsed_ms"].c_str()));
    }
    for (const auto& [name, bytes] : folder.files()) {
      SCOPED_TRACE(name + " after kill " + std::to_string(round));
      ASSERT_TRUE(known_after_kill(name, bytes, package, expected));
    }
  }
  EXPECT_GE(killed, 10) << "too few runs were killed before their end";
  const ProcessEnd end = run_probed_together(folder, {path}, std::chrono::minutes(2)).front();
  ASSERT_EQ(end.status, 0) << "the probe said: " << end.err << end.out;
  const auto left = folder.files();
  EXPECT_EQ(left, expected) << "the folder holds" << name_list(left) << "; expected"
                            << name_list(expected);
}

}  // namespace
