// scenario compile: the package program's compile, on copies, into a folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <thread>

#include "tests/long_line.h"
#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/tool_run.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> compiled_files = {"Valle_linea.dat", "Valle_R1.sim", "Valle_R1.dat"};

std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshot(
    const std::string& folder) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& name : folder_entries(folder)) {
    const std::string path = (fs::path(folder) / name).string();
    files[name] = {read_file(path), fs::last_write_time(path)};
  }
  return files;
}

TEST(Compile, LeavesTheAuthorsFilesAloneAndWritesWhatThePackageProgramWrites) {
  TempFolder author, out, run_folder;
  tool_test::write_scenario(author.path(), tool_test::test_line(), tool_test::test_train_text());
  write_plain_file(author / "Valle_R1_scheda_treno.txt", "card\r\n");
  auto before = snapshot(author.path());

  auto outcome = tool_test::run_scenario({"compile", "-o", out.path(), author.path()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out + outcome.err, "") << "no output on success";
  EXPECT_EQ(snapshot(author.path()), before) << "the author's files are untouched";
  EXPECT_EQ(folder_entries(out.path()),
            (std::vector<std::string>{"Valle_R1.dat", "Valle_R1.sim", "Valle_linea.dat"}));

  // The same scenario as a Linux package, run where it lies.
  std::string package = run_folder / "Valle";
  auto packing = tool_test::run_scenario({"pack", "--target", "linux", "-o", package, "--route",
                                          "Valle", "--train", "R1", author / "Valle_linea.txt",
                                          author / "Valle_R1-.txt"});
  ASSERT_EQ(packing.status, 0) << packing.err;
  auto launch = tool_test::run(package, {});
  ASSERT_EQ(launch.status, 0) << launch.err;
  for (const auto& name : compiled_files) {
    EXPECT_EQ(read_file(out / name), read_file(run_folder / name))
        << name << " is the package program's, byte for byte";
  }
}

TEST(Compile, WithoutThePlanWritesNoGroundPlanAndTheSameTables) {
  TempFolder author, with_plan;
  tool_test::write_scenario(author.path(), tool_test::test_line(), tool_test::test_train_text());
  ASSERT_EQ(tool_test::run_scenario({"compile", "-o", with_plan.path(), author.path()}).status, 0);
  // --no-profile is the option's older name.
  for (const std::string option : {"--no-plan", "--no-profile"}) {
    SCOPED_TRACE(option);
    TempFolder without_plan;
    auto outcome = tool_test::run_scenario({"compile", option, "-o", without_plan.path(), "--route",
                                            "Valle", "--train", "R1", author.path()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(folder_entries(without_plan.path()),
              (std::vector<std::string>{"Valle_R1.dat", "Valle_R1.sim"}));
    EXPECT_EQ(read_file(without_plan / "Valle_R1.sim"), read_file(with_plan / "Valle_R1.sim"));
    EXPECT_EQ(read_file(without_plan / "Valle_R1.dat"), read_file(with_plan / "Valle_R1.dat"));
  }
}

TEST(Compile, WritesBesideTheDescriptionsByDefault) {
  TempFolder author;
  tool_test::write_scenario(author.path(), tool_test::test_line(), tool_test::test_train_text());
  ASSERT_EQ(tool_test::run_scenario({"compile", author.path()}).status, 0);
  for (const auto& name : compiled_files) EXPECT_TRUE(file_exists(author / name)) << name;
  EXPECT_EQ(read_file(author / "Valle_linea.txt"), tool_test::test_line());
}

TEST(Compile, ReportsTheFaultLikeCheckAndExitsWithOne) {
  TempFolder author, out;
  std::string line = tool_test::test_line();
  line.insert(line.find("[fine]"), "pendenza, 11901, 0\r\n");
  tool_test::write_scenario(author.path(), line, tool_test::test_train_text());
  auto outcome = tool_test::run_scenario({"compile", "-o", out.path(), author.path()});
  EXPECT_EQ(outcome.status, 1);
  std::string expected = author / "Valle_linea.txt:19:11: error: the position 11901 m";
  EXPECT_EQ(outcome.err.substr(0, expected.size()), expected) << outcome.err;
  EXPECT_EQ(folder_entries(out.path()).size(), 3u)
      << "the package program writes what the model holds after error 15";

  // A signal in the first metres: the package program writes nothing.
  TempFolder early, nothing;
  std::string train = tool_test::test_train_text();
  train.insert(train.find("[fine]"), "segnale, 10, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n");
  tool_test::write_scenario(early.path(), tool_test::test_line(), train);
  outcome = tool_test::run_scenario({"compile", "-o", nothing.path(), early.path()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("error 1250"), std::string::npos) << outcome.err;
  EXPECT_TRUE(folder_entries(nothing.path()).empty());
}

// With its temporary folder on a full disk, compile fails with a message
// instead of reporting success with nothing written. The disk is a tiny
// tmpfs in a mount namespace of the test's own where the system allows one,
// else a limit on the size of the files the tool may write.
TEST(Compile, ATemporaryFolderOnAFullDiskFailsWithAMessage) {
  TempFolder author, out, small;
  tool_test::write_scenario(author.path(), tool_test::test_line(), tool_test::test_train_text());
  const std::vector<std::string> places = {small.path(), SCENARIO_PATH, out.path(), author.path()};
  const std::string compile = "TMPDIR=\"$1\" exec \"$2\" compile -o \"$3\" \"$4\"";
  std::vector<std::string> args;
  if (tool_test::run("/bin/sh", {"-c", "unshare -rm true 2>/dev/null"}).status == 0) {
    args = {"-c", "exec unshare -rm sh -c \"$0\" sh \"$@\"",
            "mount -t tmpfs -o size=64k tmpfs \"$1\" && " + compile};
  } else {
    args = {"-c", "trap '' XFSZ; ulimit -f 64; " + compile, "sh"};
  }
  args.insert(args.end(), places.begin(), places.end());
  const auto outcome = tool_test::run("/bin/sh", args);
  EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
  EXPECT_NE(outcome.err.find("cannot write"), std::string::npos) << outcome.err;
  EXPECT_TRUE(folder_entries(out.path()).empty());
}

// Starts "scenario compile -o out author" with its temporary folder under
// temp, its outputs thrown away.
pid_t start_compile(const std::string& temp, const std::string& author, const std::string& out) {
  std::vector<std::string> environment = {"TMPDIR=" + temp};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("TMPDIR=", 0) != 0) environment.emplace_back(*e);
  }
  std::vector<std::string> words = {SCENARIO_PATH, "compile", "-o", out, author};
  std::vector<char*> argv, envp;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The ending signals with their usual action, even where the suite runs
  // with them ignored (in the background of a script).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal_number);
  posix_spawnattr_setsigdefault(&attributes, &ending);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int failure = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return failure == 0 ? pid : -1;
}

int wait_status(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Ctrl-C or a termination in the middle of a long compile: the tool ends by
// that signal and its work folder, with the copies and the compiled files in
// it, is gone.
TEST(Compile, EndedBySignalLeavesNoWorkFolder) {
  const GeneratedDescriptions long_line = generate_long_line(1000);
  TempFolder author, out;
  tool_test::write_scenario(author.path(), long_line.line, long_line.train);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempFolder temp;
    const pid_t pid = start_compile(temp.path(), author.path(), out.path());
    ASSERT_GT(pid, 0) << "cannot start " << SCENARIO_PATH;
    // The signal comes once the work folder holds the copies of the
    // descriptions.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (bool copied = false; !copied && std::chrono::steady_clock::now() < deadline;) {
      for (const std::string& work : folder_entries(temp.path())) {
        copied = copied || folder_entries(temp / work).size() >= 2;
      }
      if (!copied) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(pid, signal_number);
    const int status = wait_status(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << "the compile did not end by the signal (wait status " << status << ")";
    EXPECT_EQ(folder_entries(temp.path()), std::vector<std::string>{});
  }
}

// True when the folder holds a temporary file of a target (".~" in its name).
bool holds_a_temporary(const std::string& folder) {
  for (const std::string& name : folder_entries(folder)) {
    if (name.find(".~") != std::string::npos) return true;
  }
  return false;
}

// Ctrl-C, a termination or a hang-up while the compiled files are being
// written: the tool ends by that signal and leaves no temporary file beside
// them. A kill leaves its temporary files, and the next compile into the
// folder, holding it, removes them.
TEST(Compile, OutputTemporariesGoOnEndingSignalsAndAfterKills) {
  const GeneratedDescriptions long_line = generate_long_line(1000);
  TempFolder author, temp;
  tool_test::write_scenario(author.path(), long_line.line, long_line.train);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempFolder out;
    int caught = 0;
    for (int round = 0; round < 3; ++round) {
      const pid_t pid = start_compile(temp.path(), author.path(), out.path());
      ASSERT_GT(pid, 0) << "cannot start " << SCENARIO_PATH;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      bool writing = false;
      while (!writing && std::chrono::steady_clock::now() < deadline &&
             waitpid(pid, nullptr, WNOHANG) == 0) {
        writing = holds_a_temporary(out.path());
      }
      if (writing) kill(pid, signal_number);
      const int status = wait_status(pid);
      if (!writing) continue;  // the compile ended first
      ++caught;
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
          << "wait status " << status;
      if (signal_number != SIGKILL) {
        EXPECT_FALSE(holds_a_temporary(out.path()));
      }
    }
    EXPECT_GT(caught, 0) << "no compile was caught writing its files";
    const pid_t pid = start_compile(temp.path(), author.path(), out.path());
    ASSERT_EQ(wait_status(pid), 0);
    std::vector<std::string> expected = compiled_files;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_entries(out.path()), expected);
  }
}

// A write past the size limit of the tool's files fails as a write: the tool
// says so and ends with status 1, not by a signal, and leaves no torn file and
// no temporary file.
TEST(Compile, AFileSizeLimitEndsWithAMessage) {
  const GeneratedDescriptions long_line = generate_long_line(1000);
  TempFolder author, out;
  tool_test::write_scenario(author.path(), long_line.line, long_line.train);
  for (const std::string& name : compiled_files) write_plain_file(out / name, "vecchio");
  const auto outcome = tool_test::run(
      "/usr/bin/prlimit",
      {"--fsize=1000000", SCENARIO_PATH, "compile", "-o", out.path(), author.path()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("cannot"), std::string::npos) << outcome.err;
  std::vector<std::string> expected = compiled_files;
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(folder_entries(out.path()), expected);
  EXPECT_EQ(read_file(out / "Valle_linea.dat"), "vecchio");
}

// A package and a compile writing the same compiled files into one folder at
// once: each holds the folder in turn, and both end with whole files, the
// package's and the compile's being the same bytes.
TEST(Compile, AToolAndAPackageWritingIntoOneFolderAtOnceBothWriteWholeFiles) {
  const GeneratedDescriptions long_line = generate_long_line(1000);
  TempFolder author, alone, shared;
  tool_test::write_scenario(author.path(), long_line.line, long_line.train);
  const std::string package = "Valle_R1";
  for (const TempFolder* folder : {&alone, &shared}) {
    ASSERT_EQ(tool_test::run(SCENARIO_PATH, {"pack", "--target", "linux", "--stub", PACCHETTO_PATH,
                                             "-o", *folder / package, author.path()})
                  .status,
              0);
  }
  ASSERT_EQ(tool_test::run(alone / package, {}, alone.path()).status, 0);
  std::map<std::string, std::string> expected;
  for (const std::string& name : folder_entries(alone.path())) {
    expected[name] = read_file(alone / name);
  }
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const std::string& name : folder_entries(shared.path())) {
      if (name != package) fs::remove(shared / name);
    }
    auto package_run = std::async(
        std::launch::async, [&] { return tool_test::run(shared / package, {}, shared.path()); });
    const auto compile =
        tool_test::run(SCENARIO_PATH, {"compile", "-o", shared.path(), author.path()});
    EXPECT_EQ(compile.status, 0) << compile.err;
    EXPECT_EQ(package_run.get().status, 0);
    std::map<std::string, std::string> found;
    for (const std::string& name : folder_entries(shared.path())) {
      found[name] = read_file(shared / name);
    }
    ASSERT_TRUE(found == expected) << "the folder holds files torn, stray or missing";
  }
}

// Makes the folder look as made a minute ago: a younger one may be a live
// run's that has not locked it yet.
void made_a_minute_ago(const std::string& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(1));
}

// A work folder whose lock nobody holds is removed by the next run, whatever
// its process id says (here that of the live test itself); one whose lock is
// held stays, however unknown its id (a run in another process namespace),
// and so do a folder made a moment ago and folders of other names. A lock
// left without its folder goes too.
TEST(Compile, RemovesWorkFoldersWhoseLockNobodyHolds) {
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  wait_status(ended);
  TempFolder author, out, temp;
  tool_test::write_scenario(author.path(), tool_test::test_line(), tool_test::test_train_text());
  const std::vector<std::string> stale = {"scenario-" + std::to_string(ended) + "-Ab12Cd",
                                          "scenario-" + std::to_string(getpid()) + "-Ab12Cd"};
  const std::string held = "scenario-2147483640-Ab12Cd";
  const std::string young = "scenario-" + std::to_string(ended) + "-Young1";
  const std::vector<std::string> kept = {held,
                                         held + ".held",
                                         young,
                                         "scenario-Ab12Cd",
                                         "scenario-" + std::to_string(ended) + "x-Ab12Cd",
                                         "tmp-" + stale[0]};
  for (const std::string& name : kept) fs::create_directory(temp / name);
  fs::remove(temp / (held + ".held"));
  // The held folder's lock is held by a process of another namespace.
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const std::string lock = temp / (held + ".held");
    execlp("unshare", "unshare", "-p", "-f", "--kill-child", "--mount-proc", "flock", "-x",
           lock.c_str(), "sleep", "60", static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(temp / (held + ".held")) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // With a file in it, a folder that cannot be written, and a lock file
  // nobody holds.
  for (const std::string& name : stale) {
    const std::string path = temp / name;
    fs::create_directories(path + "/inner");
    write_plain_file(path + "/inner/Valle_linea.txt", tool_test::test_line());
    fs::permissions(path + "/inner", fs::perms::owner_read | fs::perms::owner_exec);
    write_plain_file(path + ".held", "");
    made_a_minute_ago(path);
  }
  made_a_minute_ago(temp / held);
  // The lock of a folder that is gone, left by a run ended between the two.
  const std::string orphan = temp / ("scenario-" + std::to_string(ended) + "-Orphan.held");
  write_plain_file(orphan, "");
  made_a_minute_ago(orphan);

  const pid_t pid = start_compile(temp.path(), author.path(), out.path());
  ASSERT_GT(pid, 0);
  const int status = wait_status(pid);
  kill(holder, SIGKILL);
  wait_status(holder);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_entries(temp.path()), expected);
}

// The tool's own build under the sanitizers reserves far more address space
// than any limit below, so there it never starts.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// A compile of the longest line under address space limits from too small to
// start up to enough: every run either never starts, compiles, or ends with
// "out of memory" and status 1 and no work folder left, never by a signal;
// some limits must end in the compile itself.
TEST(Compile, RunningOutOfMemoryEndsWithAMessageAndNoWorkFolder) {
  if (sanitized) GTEST_SKIP() << "the sanitizers' own memory is beyond any limit";
  const GeneratedDescriptions long_line = generate_long_line(1000);
  TempFolder author;
  tool_test::write_scenario(author.path(), long_line.line, long_line.train);
  int out_of_memory = 0;
  for (int megabytes = 8; megabytes <= 64; megabytes += 2) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    TempFolder temp, out;
    const std::string limited = "ulimit -v " + std::to_string(megabytes << 10) +
                                " && TMPDIR=\"$1\" exec \"$0\" compile -o \"$2\" \"$3\"";
    const tool_test::Outcome outcome = tool_test::run(
        "/bin/sh", {"-c", limited, SCENARIO_PATH, temp.path(), out.path(), author.path()});
    ASSERT_TRUE(outcome.status == 0 || outcome.status == 1 || outcome.status == 127)
        << "status " << outcome.status << ": " << outcome.err;
    if (outcome.err.find("scenario: out of memory") != std::string::npos) {
      EXPECT_EQ(outcome.status, 1);
      ++out_of_memory;
    }
    EXPECT_EQ(folder_entries(temp.path()), std::vector<std::string>{}) << "a work folder stays";
  }
  EXPECT_GE(out_of_memory, 1) << "no limit ran out of memory in the compile";
}

}  // namespace
