// The real package program under faults of its surroundings: copies started
// together in one folder, runs killed at any moment, too little memory, a
// folder path too long.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>

#include "model/file_sistema.h"
#include "tests/long_line.h"
#include "tests/sample_package.h"
#include "tests/shared_folder.h"
#include "tests/support/files.h"

namespace {

// What a run alone leaves in a folder of its own.
std::map<std::string, std::string> alone(const std::vector<TestPackage>& packages) {
  SharedFolder folder;
  for (const TestPackage& p : packages) {
    const ProcessEnd end = folder.run_together({folder.place(p, package_program())}).front();
    EXPECT_EQ(end.status, 0) << end.err;
  }
  return folder.files();
}

std::string names(const std::map<std::string, std::string>& files) {
  std::string r;
  for (const auto& [name, bytes] : files)
    r += " " + name + " (" + std::to_string(bytes.size()) + ")";
  return r;
}

// The files compared by their names and bytes; a failure names them, the
// bytes being too many to show.
testing::AssertionResult same_files(const std::map<std::string, std::string>& got,
                                    const std::map<std::string, std::string>& expected) {
  if (got == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "the folder holds" << names(got) << "; expected" << names(expected);
}

TEST(FaultE2e, CopiesOfOnePackageStartedTogetherEachCompileTheWholeScenario) {
  const TestPackage package = sample_package();
  const auto expected = alone({package});
  ASSERT_EQ(expected.size(), 4u) << names(expected);
  for (size_t copies : {2u, 4u}) {
    SharedFolder folder;
    const std::string path = folder.place(package, package_program());
    for (int round = 0; round < 50; ++round) {
      SCOPED_TRACE(std::to_string(copies) + " copies, round " + std::to_string(round));
      for (const ProcessEnd& end : folder.run_together(std::vector<std::string>(copies, path))) {
        ASSERT_EQ(end.status, 0) << end.err;
        ASSERT_EQ(end.err, "Attendere\n");
      }
      ASSERT_TRUE(same_files(folder.files(), expected));
    }
  }
}

TEST(FaultE2e, TwoTrainsOfOneRouteStartedTogetherEachCompileTheirOwn) {
  const std::vector<TestPackage> packages = {sample_package("R3417"), sample_package("R3419")};
  const auto expected = alone(packages);
  ASSERT_EQ(expected.size(), 7u) << names(expected);
  SharedFolder folder;
  std::vector<std::string> paths;
  paths.reserve(packages.size());
  for (const TestPackage& p : packages) paths.push_back(folder.place(p, package_program()));
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const ProcessEnd& end : folder.run_together(paths)) ASSERT_EQ(end.status, 0) << end.err;
    ASSERT_TRUE(same_files(folder.files(), expected));
  }
}

// Runs killed at random moments leave every file old or whole and new, and
// the next clean run leaves no temporary file.
TEST(FaultE2e, AfterRunsKilledAtRandomMomentsACleanRunLeavesOnlyRealFiles) {
  TestPackage package = sample_package();
  const GeneratedDescriptions long_line = generate_long_line(400);
  package.files[0].contenuto = long_line.line;
  package.files[1].contenuto = long_line.train;
  const auto expected = alone({package});
  ASSERT_EQ(expected.size(), 4u) << names(expected);

  SharedFolder folder;
  for (const auto& [name, bytes] : expected)
    write_plain_file(folder.path() + "/" + name, "vecchio");
  const std::string path = folder.place(package, package_program());
  // The kills fall within the shortest of three clean runs: the forced
  // writes make a run's time swing with the disk's load, and moments drawn
  // over a slow run would mostly come after the end of the next ones.
  auto clean_run = std::chrono::microseconds::max();
  for (int run = 0; run < 3; ++run) {
    for (const auto& [name, bytes] : expected)
      write_plain_file(folder.path() + "/" + name, "vecchio");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(folder.run_together({path}).front().status, 0);
    clean_run = std::min(clean_run, std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - started));
  }
  for (const auto& [name, bytes] : expected)
    write_plain_file(folder.path() + "/" + name, "vecchio");

  std::mt19937 random(20);
  int64_t span = clean_run.count();
  int killed = 0;
  // A loaded machine runs some rounds to their end before the kill: after
  // such a round the moments are drawn from a span a fifth shorter (runs
  // that were slow when they were timed come faster later), and such rounds
  // are run on, up to three times as many, until enough were killed.
  for (int round = 0; round < 40 || (killed <= 20 && round < 120); ++round) {
    const bool ended_by_kill = folder.run_killed_after(
        path, std::chrono::microseconds(std::uniform_int_distribution<int64_t>(0, span)(random)));
    killed += ended_by_kill ? 1 : 0;
    if (!ended_by_kill) span = std::max<int64_t>(1, span * 4 / 5);
    for (const auto& [name, bytes] : folder.files()) {
      SCOPED_TRACE(name + " after kill " + std::to_string(round));
      auto found = expected.find(name);
      if (found != expected.end()) {
        ASSERT_TRUE(bytes == "vecchio" || bytes == found->second) << "a torn file";
        continue;
      }
      bool known = false;
      for (const auto& carried : package.files) {
        if (carried.nome == name) {
          ASSERT_TRUE(bytes == carried.contenuto) << "a torn carried file";
          known = true;
        }
      }
      for (const auto& carried : package.files) {
        known = known || file_sistema::nome_temporaneo_di(name, carried.nome);
      }
      for (const auto& [target, target_bytes] : expected) {
        known = known || file_sistema::nome_temporaneo_di(name, target);
      }
      ASSERT_TRUE(known) << "a file that is neither a target nor a temporary file";
    }
  }
  EXPECT_GT(killed, 20) << "too few runs were killed before their end";
  ASSERT_EQ(folder.run_together({path}).front().status, 0);
  EXPECT_TRUE(same_files(folder.files(), expected));
}

}  // namespace

namespace {

// Too little memory for a long line: the run stops with 1254, every file old
// or whole and new, and no temporary file left. The limits step through the
// range where the run starts but cannot finish: under each, the run ends
// cleanly, stops with 1254, or cannot even be loaded (and then changes
// nothing); some of them must stop with 1254.
TEST(FaultE2e, RunningOutOfMemoryStopsWith1254AndLeavesNothingHalfWritten) {
  TestPackage package = sample_package();
  const GeneratedDescriptions long_line = generate_long_line(1000);
  package.files[0].contenuto = long_line.line;
  package.files[1].contenuto = long_line.train;
  const auto expected = alone({package});
  std::map<std::string, std::string> old;
  for (const auto& [name, bytes] : expected) old[name] = "vecchio";
  int stopped = 0;
  for (rlim_t kilobytes = 2048; kilobytes <= 8192; kilobytes += 128) {
    SCOPED_TRACE(std::to_string(kilobytes) + " KB");
    SharedFolder folder;
    for (const auto& [name, bytes] : old) write_plain_file(folder.path() + "/" + name, bytes);
    const ProcessEnd end =
        folder.run_with_memory_limit(folder.place(package, package_program()), kilobytes << 10);
    if (end.err.rfind("Attendere\n", 0) != 0) {
      // The system could not even load the program.
      EXPECT_TRUE(same_files(folder.files(), old)) << "a run that never started: " << end.err;
    } else if (end.status == 0) {
      EXPECT_TRUE(same_files(folder.files(), expected));
    } else {
      ASSERT_EQ(end.status, 1);
      ASSERT_EQ(end.err, "Attendere\n Errore n. 1254\n");
      ++stopped;
      for (const auto& [name, bytes] : folder.files()) {
        SCOPED_TRACE(name);
        auto found = expected.find(name);
        bool carried = false;
        for (const auto& file : package.files) {
          carried = carried || (file.nome == name && file.contenuto == bytes);
        }
        EXPECT_TRUE(carried ||
                    (found != expected.end() && (bytes == "vecchio" || bytes == found->second)))
            << "a file that is torn, temporary or unknown";
      }
    }
  }
  EXPECT_GE(stopped, 3);
}

}  // namespace

namespace {

// The longest path the sample package writes is its train card's, with a
// temporary name of ".~" and two digits: the folder's path, a separator,
// 39 characters and 4 more. Up to the system's limit the run is as it is
// anywhere; one character more stops it with 1255 before anything is
// written.
TEST(FaultE2e, AFolderPathTooLongForTheFilesStopsWith1255BeforeWriting) {
  const TestPackage package = sample_package();
  const auto expected = alone({package});
  const size_t fits = file_sistema::percorso_massimo - 1 - 39 - file_sistema::coda_temporanea;
  for (size_t length : {fits - 40, fits, fits + 1, fits + 20}) {
    SCOPED_TRACE("a folder path of " + std::to_string(length) + " characters");
    SharedFolder folder(inside_of_length(length));
    ASSERT_EQ(folder.path().size(), length);
    const ProcessEnd end = folder.run_together({folder.place(package, package_program())}).front();
    if (length <= fits) {
      EXPECT_EQ(end.status, 0) << end.err;
      EXPECT_TRUE(same_files(folder.files(), expected));
    } else {
      EXPECT_EQ(end.status, 1);
      EXPECT_EQ(end.err, "Attendere\n Errore n. 1255\n");
      EXPECT_TRUE(folder.files().empty()) << names(folder.files());
    }
  }
}

// On Linux a name is written in UTF-8, where the euro sign (0x80 in
// Windows-1252) takes three bytes: a name of 82 of them and ".txt" takes 250
// bytes, 254 with a temporary name's tail, and is written; one of 83 would
// take 253 and 257, beyond the 255 bytes of a Linux file name, and stops the
// run with 1255 before anything is written.
TEST(FaultE2e, ANameTooLongInUtf8StopsWith1255BeforeWriting) {
  for (size_t euros : {82u, 83u}) {
    SCOPED_TRACE(std::to_string(euros) + " euro signs");
    TestPackage package = sample_package();
    package.files.push_back({std::string(euros, '\x80') + ".txt", "documento"});
    SharedFolder folder;
    const ProcessEnd end = folder.run_together({folder.place(package, package_program())}).front();
    if (euros == 82) {
      EXPECT_EQ(end.status, 0) << end.err;
      std::string name;
      for (size_t i = 0; i < euros; ++i) name += "\xE2\x82\xAC";
      EXPECT_EQ(folder.files().count(name + ".txt"), 1u) << names(folder.files());
    } else {
      EXPECT_EQ(end.status, 1);
      EXPECT_EQ(end.err, "Attendere\n Errore n. 1255\n");
      EXPECT_TRUE(folder.files().empty()) << names(folder.files());
    }
  }
}

}  // namespace

namespace {

// A folder that can be written but not listed is held all the same, through
// a lock file in it: two runs at once, round after round, each compile the
// whole scenario, and nothing is left but the real files (no temporary file,
// no lock file).
TEST(FaultE2e, CopiesStartedTogetherInAFolderThatCannotBeListedEachCompileTheWholeScenario) {
  const TestPackage package = sample_package();
  const auto expected = alone({package});
  SharedFolder folder;
  const std::string path = folder.place(package, package_program());
  folder.make_unlistable();
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const ProcessEnd& end : folder.run_together({path, path})) {
      ASSERT_EQ(end.status, 0) << end.err;
      ASSERT_EQ(end.err, "Attendere\n");
    }
    ASSERT_TRUE(same_files(folder.files(), expected));
  }
}

// Root may list any folder, a user may not list this one: both hold it by its
// lock file all the same, and two runs at once, one as root and one as the
// user nobody, never write its names together.
TEST(FaultE2e, ARunAsRootAndOneAsAUserInAFolderThatCannotBeListedTakeOneHold) {
  if (getuid() != 0) GTEST_SKIP() << "needs root, to run one copy as root and one as nobody";
  const TestPackage package = sample_package();
  const auto expected = alone({package});
  SharedFolder folder;
  const std::string path = folder.place(package, package_program());
  folder.make_unlistable();
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const ProcessEnd& end : folder.run_together_as({path, path}, {false, true})) {
      ASSERT_EQ(end.status, 0) << end.err;
      ASSERT_EQ(end.err, "Attendere\n");
    }
    ASSERT_TRUE(same_files(folder.files(), expected));
  }
}

// The error stop is ready before the first allocation: under every data and
// address space limit from 0.5 to 40 MB a run either cannot be loaded at all
// (the system says so, and the folder stays as it was), stops with 1254 and
// its message, or ends as it would without the limit; never by a signal.
TEST(FaultE2e, EveryMemoryLimitFromTheStartGetsTheErrorStopOrAWholeRun) {
  const TestPackage package = sample_package();
  const auto expected = alone({package});
  int stopped = 0;
  for (int resource : {RLIMIT_DATA, RLIMIT_AS}) {
    for (rlim_t kilobytes = 512; kilobytes <= 40960; kilobytes += kilobytes < 4096   ? 256
                                                                  : kilobytes < 8192 ? 1024
                                                                                     : 4096) {
      SCOPED_TRACE(std::string(resource == RLIMIT_DATA ? "data " : "address space ") +
                   std::to_string(kilobytes) + " KB");
      SharedFolder folder;
      const ProcessEnd end = folder.run_with_limit(folder.place(package, package_program()),
                                                   resource, kilobytes << 10);
      ASSERT_NE(end.status, -1) << "ended by a signal";
      const auto files = folder.files();
      if (end.status == 0) {
        EXPECT_TRUE(same_files(files, expected));
      } else if (end.err.find("Errore n. ") != std::string::npos) {
        ++stopped;
        EXPECT_EQ(end.status, 1);
        EXPECT_TRUE(end.err == " Errore n. 1254\n" || end.err == "Attendere\n Errore n. 1254\n")
            << end.err;
        for (const auto& [name, bytes] : files) {
          bool carried = false;
          for (const auto& file : package.files) {
            carried = carried || (file.nome == name && file.contenuto == bytes);
          }
          auto found = expected.find(name);
          EXPECT_TRUE(carried || (found != expected.end() && bytes == found->second))
              << name << ": a file that is torn, temporary or unknown";
        }
      } else {
        // The system could not load the program: it never ran.
        EXPECT_EQ(end.err.find("Attendere"), std::string::npos) << end.err;
        EXPECT_TRUE(files.empty()) << names(files);
      }
    }
  }
  EXPECT_GE(stopped, 2);
}

// A write past the size limit of the process's files fails as a write, as on
// a full disk: the run stops with 1253, the file being written is not
// replaced and its temporary file goes.
TEST(FaultE2e, AFileSizeLimitStopsWith1253AndLeavesNothingHalfWritten) {
  const TestPackage package = sample_package();
  const auto expected = alone({package});
  SharedFolder folder;
  for (const auto& [name, bytes] : expected)
    write_plain_file(folder.path() + "/" + name, "vecchio");
  const ProcessEnd end =
      folder.run_with_limit(folder.place(package, package_program()), RLIMIT_FSIZE, 1000000);
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.err, "Attendere\n Errore n. 1253\n");
  for (const auto& [name, bytes] : folder.files()) {
    SCOPED_TRACE(name);
    bool carried = false;
    for (const auto& file : package.files) {
      carried = carried || (file.nome == name && file.contenuto == bytes);
    }
    auto found = expected.find(name);
    EXPECT_TRUE(carried ||
                (found != expected.end() && (bytes == "vecchio" || bytes == found->second)))
        << "a file that is torn, temporary or unknown";
  }
  EXPECT_EQ(folder.files().at("Arvena_Colmaggio_linea.dat"), "vecchio")
      << "the 2.7 MB line file cannot have been written under a 1 MB limit";
}

// A folder path longer than the system gives a program as its own path
// (4,096 characters) stops with 1255, as a shorter one too long does, before
// anything is written. Such a folder is reached only a step at a time: the
// shell makes it, runs the package there by its plain name and removes it.
TEST(FaultE2e, AFolderPathLongerThanTheSystemGivesStopsWith1255) {
  const TestPackage package = sample_package();
  TempFolder root;
  write_plain_file(root / "package", build_package(package, package_program()));
  const std::string inside = inside_of_length(4200);
  ASSERT_EQ(root.path().size() + 1 + inside.size(), 4200u);
  std::string script = "cd '" + root.path() + "' && chmod 755 package";
  for (size_t start = 0; start < inside.size();) {
    size_t end = std::min(inside.find('/', start), inside.size());
    script += " && mkdir " + inside.substr(start, end - start) + " && cd " +
              inside.substr(start, end - start);
    start = end + 1;
  }
  const std::string r = "'" + root.path() + "/";
  script += " && cp " + r + "package' ./" + package.file_name + " && { ./" + package.file_name +
            " 2>" + r + "err'; echo $? >" + r + "status'; ls -A >" + r + "list'; }; cd '" +
            root.path() + "' && rm -rf " + inside.substr(0, inside.find('/'));
  // bash, whose cd goes a step at a time where a plain sh's may not.
  write_plain_file(root / "script", script);
  ASSERT_EQ(std::system(("bash '" + root.path() + "/script'").c_str()), 0) << script;
  EXPECT_EQ(read_file(root / "status"), "1\n");
  EXPECT_EQ(read_file(root / "err"), "Attendere\n Errore n. 1255\n");
  EXPECT_EQ(read_file(root / "list"), package.file_name + "\n") << "nothing is written";
}

}  // namespace
