/*
 * Prepares what the benchmark measures and lays it out on disk. sample and generated_long_line
 * supply the description files with their route and train; prepare_side packs them around a
 * package program and writes the result as an executable in a folder of its own. collect_outputs
 * then runs each side once, without keeping the time, to learn which files and bytes the floors
 * must write, so the sides have to be prepared before it. clear_folder empties a side's folder
 * between runs, and remove_folders deletes the folders of both sides.
 */
#include "bench/scenario.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "bench/measure.h"
#include "tests/long_line.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

fs::path scenario_folder(const Scenario& s) { return fs::path(BENCH_RUN_DIR) / s.name; }

// What a run of a package writes, every carried file as extracted (the
// readers delete the descriptions afterwards) and what the folder holds at
// the end.
std::map<std::string, std::string> outputs_of(const Scenario& s, const Side& side) {
  clear_folder(side);
  Measurement m = measure({side.package});
  if (m.status != 0) {
    throw std::runtime_error("the package " + s.name + " around " + side.program +
                             " ended with status " + std::to_string(m.status));
  }
  std::map<std::string, std::string> outputs;
  // Carried files go in first and the folder's contents second, so a file the run deleted still
  // counts, and one that is still there is recorded with its final bytes.
  for (const auto& f : s.files) outputs[f.nome] = f.contenuto;
  for (const auto& entry : fs::directory_iterator(side.folder)) {
    if (entry.path() == side.package) continue;
    outputs[entry.path().filename().string()] = read_file(entry.path());
  }
  return outputs;
}

}  // namespace

Scenario sample() {
  Scenario s;
  s.name = "sample";
  for (const auto& folder : fs::directory_iterator(fs::path(SOURCE_DIR) / "samples")) {
    if (!folder.is_directory()) continue;
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(folder)) files.push_back(f.path());
    std::sort(files.begin(), files.end());
    // The route has to be known before the second pass, which uses it to recognise the train's
    // file.
    for (const auto& f : files) {
      std::string name = f.filename().string();
      const std::string suffix = "_linea.txt";
      if (name.size() > suffix.size() && name.ends_with(suffix)) {
        s.route = name.substr(0, name.size() - suffix.size());
      }
    }
    if (s.route.empty()) continue;
    for (const auto& f : files) {
      std::string name = f.filename().string();
      if (name.starts_with(s.route + "_") && name.ends_with("-.txt")) {
        // The 6 is the underscore after the route plus the five characters of "-.txt": for
        // "Lunga_T1000-.txt", 16 - 5 - 6 leaves the 5 characters of T1000.
        s.train = name.substr(s.route.size() + 1, name.size() - s.route.size() - 6);
      }
      s.files.push_back({name, read_file(f)});
    }
    return s;
  }
  // run_bench takes an empty name as the sign to leave this scenario out.
  s.name.clear();  // no sample yet
  return s;
}

Scenario generated_long_line() {
  GeneratedDescriptions d = generate_long_line(1000);
  Scenario s;
  s.name = "line_1000km";
  s.route = "Lunga";
  s.train = "T1000";
  s.files = {{"Lunga_linea.txt", d.line}, {"Lunga_T1000-.txt", d.train}};
  // Its ground plan as plain doubles: 2 x 1,007,001 x 8.
  s.ground_plan_bytes = 2.0 * 1007001 * 8;
  return s;
}

Side prepare_side(const Scenario& s, const std::string& program, const std::string& label) {
  Side side;
  side.program = program;
  std::string bytes;
  std::string error;
  if (!contenitore::scrivi_pacchetto(read_file(program), s.route, s.train, s.files, bytes,
                                     &error)) {
    throw std::runtime_error("cannot build the package " + s.name + " around " + program + ": " +
                             error);
  }
  side.folder = (scenario_folder(s) / label).string();
  fs::remove_all(side.folder);
  fs::create_directories(side.folder);
  side.package = side.folder + "/pacchetto_" + s.name;
  // The temporary stream closes the file at the end of this statement, which matters because Linux
  // refuses to execute a file that is still open for writing.
  std::ofstream(side.package, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  // A file created through a stream has no execute permission, and the package must be started as
  // a program.
  fs::permissions(side.package, fs::perms::owner_all);
  return side;
}

void remove_folders(const Scenario& s) { fs::remove_all(scenario_folder(s)); }

void clear_folder(const Side& side) {
  for (const auto& entry : fs::directory_iterator(side.folder)) {
    // The package itself must survive, since the next run starts it again. The paths compare equal
    // because prepare_side builds package from this same folder string.
    if (entry.path() != side.package) fs::remove_all(entry.path());
  }
}

// What this build's package writes is what the floors write. The baseline's
// should write the same: where it does not, the two runs do different work.
void collect_outputs(Scenario& s) {
  s.outputs = outputs_of(s, s.current);
  if (!s.baseline) return;
  const std::map<std::string, std::string> other = outputs_of(s, *s.baseline);
  for (const auto& [name, bytes] : s.outputs) {
    auto found = other.find(name);
    if (found == other.end() || found->second != bytes) {
      std::fprintf(stderr, "bench: %s: the baseline writes %s otherwise than this build\n",
                   s.name.c_str(), name.c_str());
    }
  }
  // The loop above finds files that are missing or different; this one finds those that only the
  // baseline writes.
  for (const auto& [name, bytes] : other) {
    if (s.outputs.count(name) == 0) {
      std::fprintf(stderr, "bench: %s: the baseline also writes %s\n", s.name.c_str(),
                   name.c_str());
    }
  }
}
