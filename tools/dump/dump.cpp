// scenario dump: the compiled files in readable form. A package is first
// extracted and compiled in a temporary folder, as the package program would.
#include "tools/dump/dump.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "tools/check/allowed_warnings.h"
#include "tools/check/checked_description.h"
#include "tools/check/diagnostic_output.h"
#include "tools/check/error_table.h"
#include "tools/description/compile_run.h"
#include "tools/description/input_kind.h"
#include "tools/description/scenario_folder.h"
#include "tools/dump/dump_command.h"
#include "tools/system/failure.h"
#include "tools/system/file_io.h"
#include "tools/system/json_output.h"
#include "tools/system/path_text.h"
#include "tools/system/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// One compiled file still in its raw bytes. The label is the path given, or "path: name" for a
// file compiled from a package, and goes into messages and headings.
struct Input {
  std::string label;
  CompiledKind kind;
  std::string bytes;
};

// Extracts and compiles the package in a work folder, then adds each output to inputs. The outputs
// are held in memory, so they outlast the folder, which goes when this returns.
void add_package(const std::string& path, std::vector<Input>& inputs,
                 std::vector<Diagnostic>& warnings) {
  TempFolder folder;
  const WorkFolderWrites thrown_away;
  auto scenario = extract_package(path, folder.path());
  auto run = compile_scenario(scenario, true);
  int fault = run->form->codice_errore;
  if (run->outputs.empty()) {
    // The stop that blocked the compile explains the lack of files best; the recorded fault stands
    // in when there was none.
    int stop = run->blocking_stop() != 0 ? run->blocking_stop() : fault;
    throw ToolError(path + ": the package compiles to no file: error " + std::to_string(stop) +
                    ", " + error_meaning(stop) + " (scenario check tells where)");
  }
  // Files did come out in spite of the fault, so they are dumped and the fault becomes a warning.
  if (fault != 0) {
    warnings.push_back(warning_about(path, Warning::compile_fault,
                                     "the compile recorded error " + std::to_string(fault) + ", " +
                                         error_meaning(fault) + " (scenario check tells where)"));
  }
  // The bytes are moved out, so run's outputs must not be read after this loop.
  for (auto& [name, bytes] : run->outputs) {
    inputs.push_back({path + ": " + name, compiled_kind(name), std::move(bytes)});
  }
}

// These words are also what the table option is compared with and the names of the CSV files, so
// changing one changes both.
const char* kind_label(CompiledKind kind) {
  switch (kind) {
    case CompiledKind::plan:
      return "plan";
    case CompiledKind::stations:
      return "stations";
    case CompiledKind::cells:
      return "cells";
    default:
      return "other";
  }
}

// An input with its decoded content; only the member for the input's kind is filled. The pointer
// leads into run_dump's list of inputs, which must not grow or go away while this is in use.
struct Decoded {
  const Input* input;
  DecodedPlan plan;
  StationTable stations;
  std::vector<tratto> cells;
};

// Takes the input by reference and keeps its address, so it must not be called with a temporary.
Decoded decode(const Input& input) {
  Decoded d{&input, {}, {}, {}};
  std::string error;
  bool ok = input.kind == CompiledKind::plan ? decode_plan(input.bytes, d.plan, &error)
            : input.kind == CompiledKind::stations
                ? decode_stations(input.bytes, d.stations, &error)
                : decode_cells(input.bytes, d.cells, &error);
  if (!ok) {
    throw ToolError(input.label + ": not a well-formed " + kind_label(input.kind) +
                    " file: " + error);
  }
  return d;
}

void print_table(std::ostream& out, const Decoded& d) {
  if (d.input->kind == CompiledKind::plan) plan_csv(out, d.plan);
  if (d.input->kind == CompiledKind::stations) stations_csv(out, d.stations);
  if (d.input->kind == CompiledKind::cells) cells_csv(out, d.cells);
}

// One CSV file per table, each whole or not at all. Two inputs of one table
// would need one file: refused before anything is written.
void write_tables(const std::string& folder, const std::vector<Decoded>& decoded) {
  // Keyed by table name, so the files are written in the order cells, plan, stations, whatever the
  // order of the inputs.
  std::map<std::string, const Decoded*> tables;
  for (const auto& d : decoded) {
    // emplace leaves an entry that is already there alone, so on a clash place still leads to the
    // earlier input and the message can name both.
    auto [place, fresh] = tables.emplace(kind_label(d.input->kind), &d);
    if (!fresh) {
      throw UsageError(d.input->label + " and " + place->second->input->label + " both give the " +
                       place->first + " table: dump them into two folders");
    }
  }
  std::error_code ec;
  // The result is not looked at: the test on the next line decides, and it also accepts a folder
  // that existed before.
  fs::create_directories(as_path(folder), ec);
  if (!fs::is_directory(as_path(folder), ec)) throw ToolError(folder + ": not a folder");
  for (const auto& [table, d] : tables) {
    std::ostringstream text;
    print_table(text, *d);
    const std::string path = as_text(as_path(folder) / as_path(table + ".csv"));
    write_file(path, text.str());
    std::cout << path << ": the " << table << " table of " << d->input->label << "\n";
  }
}

void print_one_table(const std::string& table, const std::vector<Decoded>& decoded) {
  const Decoded* found = nullptr;
  for (const auto& d : decoded) {
    if (kind_label(d.input->kind) != table) continue;
    // The search goes on after a match, so that a second input of the same table is refused before
    // anything is printed.
    if (found != nullptr) {
      throw UsageError(d.input->label + " and " + found->input->label + " both give the " + table +
                       " table: dump one of them");
    }
    found = &d;
  }
  if (found == nullptr) throw UsageError("no file given holds the " + table + " table");
  print_table(std::cout, *found);
}

// The files, and the warnings when there are any.
void print_json_files(const std::vector<Decoded>& decoded, const StationTable* stations,
                      const std::vector<Diagnostic>& warnings) {
  nlohmann::json files = nlohmann::json::array();
  for (const auto& d : decoded) {
    nlohmann::json content = d.input->kind == CompiledKind::plan ? plan_json(d.plan)
                             : d.input->kind == CompiledKind::stations
                                 ? stations_json(d.stations)
                                 : cells_json(d.cells, stations);
    files.push_back(
        {{"file", d.input->label}, {"kind", kind_label(d.input->kind)}, {"content", content}});
  }
  nlohmann::json document = {{"files", files}};
  // The first push_back turns the new null entry into an array; without warnings the key is
  // absent, not an empty list.
  for (const Diagnostic& d : warnings) document["diagnostics"].push_back(diagnostic_json(d));
  print_json(std::cout, document);
}

}  // namespace

// Gathers the inputs, decodes them all and only then prints, so that a malformed file stops the
// run before any table is out. When several output forms are asked for, the first in this order
// wins: JSON, CSV folder, single table, CSV, text.
int run_dump(const DumpOptions& options) {
  const AllowedWarnings allowed(options.allow);
  std::vector<Input> inputs;
  std::vector<Diagnostic> warnings;
  for (const auto& path : options.files) {
    // The file name alone marks a compiled file; the content is consulted only for names of
    // another kind, where nothing but a package is accepted.
    CompiledKind kind = compiled_kind(as_text(as_path(path).filename()));
    std::string bytes = read_file(path);
    if (kind != CompiledKind::other) {
      inputs.push_back({path, kind, std::move(bytes)});
      continue;
    }
    InputKind what = input_kind(as_text(as_path(path).filename()), bytes);
    if (what != InputKind::package) throw ToolError(not_dumpable(path, what));
    add_package(path, inputs, warnings);
  }
  // Done once, before the output forms part, so that JSON and the error stream report the same
  // list.
  warnings = allowed.reported(warnings);
  // inputs is complete by now, which keeps the addresses held in decoded valid.
  std::vector<Decoded> decoded;
  for (const auto& input : inputs) decoded.push_back(decode(input));
  // The first station table among the inputs serves all the track cells given, wherever it stands
  // in the order; without one the pointer stays null.
  const StationTable* stations = nullptr;
  for (const auto& d : decoded) {
    if (d.input->kind == CompiledKind::stations) {
      stations = &d.stations;
      break;
    }
  }

  if (options.json) {
    print_json_files(decoded, stations, warnings);
    return exit_clean;
  }
  // Warnings go to the error stream, so that a CSV table sent on from standard output holds
  // nothing else.
  print_diagnostics(std::cerr, warnings);
  if (!options.csv_folder.empty()) {
    write_tables(options.csv_folder, decoded);
    return exit_clean;
  }
  if (!options.table.empty()) {
    print_one_table(options.table, decoded);
    return exit_clean;
  }
  bool several = decoded.size() > 1;
  for (const auto& d : decoded) {
    if (options.csv) {
      // The heading and the blank line only part several tables; a single one is printed as plain
      // CSV.
      if (several) std::cout << "# " << d.input->label << "\n";
      print_table(std::cout, d);
      if (several) std::cout << "\n";
      continue;
    }
    std::cout << "== " << d.input->label << " (" << kind_label(d.input->kind) << ") ==\n";
    if (d.input->kind == CompiledKind::plan) plan_text(std::cout, d.plan);
    if (d.input->kind == CompiledKind::stations) stations_text(std::cout, d.stations);
    if (d.input->kind == CompiledKind::cells) cells_text(std::cout, d.cells, stations);
  }
  return exit_clean;
}
