// scenario dump: the compiled files in readable form. A package is first
// extracted and compiled in a temporary folder, as the package program would.
#include "tools/dump.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "tools/commands.h"
#include "tools/compile_run.h"
#include "tools/error_table.h"
#include "tools/failure.h"
#include "tools/file_io.h"
#include "tools/json_output.h"
#include "tools/path_text.h"
#include "tools/scenario_folder.h"
#include "tools/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Turns each path given to the dump into named bytes in memory, decodes them and prints them as
// JSON, CSV or text. A path whose file name marks it as a compiled file is read as it stands;
// other paths are taken as packages, which are extracted, compiled and replaced by their outputs.
// Decoding starts once the list of inputs is complete, because the decoded records point back into
// it. The first stations table among them then supplies the names for the cells of every input.
struct Input {
  std::string label;
  CompiledKind kind;
  std::string bytes;
};

void add_package(const std::string& path, std::vector<Input>& inputs) {
  // Must outlive the compile, which works on the files extracted here. The outputs are held in
  // memory, so nothing read later depends on the folder.
  TempFolder folder;
  auto scenario = extract_package(path, folder.path());
  auto run = compile_scenario(scenario, true);
  int fault = run->form->codice_errore;
  if (run->outputs.empty()) {
    // The stop that blocked the compile takes precedence; the recorded error is named only when
    // there was none.
    int stop = run->blocking_stop() != 0 ? run->blocking_stop() : fault;
    throw ToolError(path + ": the package compiles to no file: error " + std::to_string(stop) +
                    ", " + error_meaning(stop) + " (scenario check tells where)");
  }
  // An error that still left outputs does not end the dump. The warning goes to stderr, so JSON or
  // CSV on stdout stays parseable.
  if (fault != 0) {
    std::cerr << "warning: " << path << ": the compile recorded error " << fault << ", "
              << error_meaning(fault) << " (scenario check tells where)\n";
  }
  for (auto& [name, bytes] : run->outputs) {
    inputs.push_back({path + ": " + name, compiled_kind(name), std::move(bytes)});
  }
}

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

// Only the member that matches the input's kind is filled; the others stay empty. input is not
// owned and must outlive this record.
struct Decoded {
  const Input* input;
  DecodedPlan plan;
  StationTable stations;
  std::vector<tratto> cells;
};

Decoded decode(const Input& input) {
  Decoded d{&input, {}, {}, {}};
  std::string error;
  // Any kind other than plan or stations is decoded as cells.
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

}  // namespace

int run_dump(const DumpOptions& options) {
  std::vector<Input> inputs;
  for (const auto& path : options.files) {
    CompiledKind kind = compiled_kind(as_text(as_path(path).filename()));
    if (kind == CompiledKind::other) {
      add_package(path, inputs);
    } else {
      inputs.push_back({path, kind, read_file(path)});
    }
  }
  std::vector<Decoded> decoded;
  // Everything is decoded before anything is printed, so a malformed file throws before a partial
  // dump reaches stdout.
  for (const auto& input : inputs) decoded.push_back(decode(input));
  // Stays null when no stations file was given; the cells are then written without that table. The
  // pointer is taken only now, since decoded no longer grows and cannot move its elements.
  const StationTable* stations = nullptr;
  for (const auto& d : decoded) {
    if (d.input->kind == CompiledKind::stations) {
      stations = &d.stations;
      break;
    }
  }

  // Tested before csv, so JSON wins when both are set.
  if (options.json) {
    nlohmann::json files = nlohmann::json::array();
    for (const auto& d : decoded) {
      nlohmann::json content = d.input->kind == CompiledKind::plan ? plan_json(d.plan)
                               : d.input->kind == CompiledKind::stations
                                   ? stations_json(d.stations)
                                   : cells_json(d.cells, stations);
      files.push_back(
          {{"file", d.input->label}, {"kind", kind_label(d.input->kind)}, {"content", content}});
    }
    print_json(std::cout, {{"files", files}});
    return exit_clean;
  }
  // With a single file the CSV carries no label line or trailing blank line, and can be fed
  // straight to a spreadsheet.
  bool several = decoded.size() > 1;
  for (const auto& d : decoded) {
    if (options.csv) {
      if (several) std::cout << "# " << d.input->label << "\n";
      if (d.input->kind == CompiledKind::plan) plan_csv(std::cout, d.plan);
      if (d.input->kind == CompiledKind::stations) stations_csv(std::cout, d.stations);
      if (d.input->kind == CompiledKind::cells) cells_csv(std::cout, d.cells);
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
