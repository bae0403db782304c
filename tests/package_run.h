// End-to-end harness: builds a package around the real package program, runs
// it in a fresh folder with a time limit and reports what it did.
//
// Every end-to-end run goes through run_package. Another face of the
// package program (the Windows build under wine, for instance) registers a
// Repetition, which is then called after every run with the package and the
// Linux outcome, so that it can repeat the run and compare the results.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/contenitore.h"

// A package to run, and the folder it runs in.
struct TestPackage {
  std::string route = "Linea";
  std::string train = "T1";
  std::vector<contenitore::FileDaTrasportare> files;
  // The package's file name in its folder, without extension on Linux. It is
  // also the title of the package's messages.
  std::string file_name = "pacchetto_prova";
  // Files that stand in the folder before the run: name -> bytes.
  std::map<std::string, std::string> existing;
  // Which of the pre-existing files are made read-only.
  std::set<std::string> read_only;
  // Folders that stand in the folder before the run.
  std::set<std::string> subfolders;
  // Changes the built package bytes before the run (damaged packages). The
  // payload offsets are absolute, so a change means the same whatever program
  // stands in front of the payload.
  std::function<void(std::string&)> alter;
  std::chrono::milliseconds time_limit{60000};
};

struct PackageRun {
  int status = -1;  // exit status; -1 when ended by a signal or by the time limit
  bool timed_out = false;
  std::string err;  // standard error
  std::string out;  // standard output
  // The regular files of the folder, name -> bytes, before and after the run;
  // the package file itself is left out of both.
  std::map<std::string, std::string> before;
  std::map<std::string, std::string> after;
  std::set<std::string> folders_after;
  bool package_intact = false;  // the package file is still there, unchanged
};

// Builds the package from the program at PACCHETTO_PATH, places it in a fresh
// temporary folder with the pre-existing files, runs it and removes the
// folder. Throws when the package cannot be built or the folder prepared.
PackageRun run_package(const TestPackage& package);

// The building blocks, for the other faces.
// The package bytes around the given program, after package.alter.
std::string build_package(const TestPackage& package, std::string_view program);
// Places the package bytes under file_name in a fresh folder with the
// pre-existing files and runs command followed by the package's path (an
// empty command runs the package itself).
PackageRun run_in_folder(const TestPackage& package, const std::string& package_bytes,
                         const std::string& file_name,
                         const std::vector<std::string>& command = {});

using Repetition = std::function<void(const TestPackage&, const PackageRun&)>;
void register_repetition(Repetition repetition);

// The bytes of the package program at PACCHETTO_PATH.
const std::string& package_program();

// Helpers for damaged packages.
// Overwrites the 100-byte name field at start: the bytes, then zeros.
void put_name_field(std::string& package, uint64_t start, std::string_view bytes);
// A file record as raw bytes: the name field, the length as given, the content.
std::string raw_record(std::string_view name_field, int32_t length, std::string_view content);
