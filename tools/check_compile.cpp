// scenario check and scenario compile: the real compile over copies of the
// author's descriptions, with the fault and the warnings reported.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "model/file_sistema.h"
#include "tools/commands.h"
#include "tools/compile_run.h"
#include "tools/diagnostics.h"
#include "tools/failure.h"
#include "tools/file_io.h"
#include "tools/json_output.h"
#include "tools/path_text.h"
#include "tools/scenario_folder.h"

namespace fs = std::filesystem;

// Leaves run->outputs unwritten. The exit status follows has_error, whichever form was printed.
int run_check(const CheckOptions& options) {
  auto scenario = locate_scenario(options.folder, options.route, options.train);
  auto run = compile_scenario(scenario, true);
  auto diagnostics = diagnose(scenario, *run);
  if (options.json) {
    print_json(std::cout, diagnostics_json(scenario, diagnostics));
  } else {
    print_diagnostics(std::cout, diagnostics);
  }
  return has_error(diagnostics) ? exit_fault : exit_clean;
}

int run_compile(const CompileOptions& options) {
  auto scenario = locate_scenario(options.folder, options.route, options.train);
  std::string output = options.output.empty() ? options.folder : options.output;
  std::error_code ec;
  // The error code is not looked at, because the test below decides: a folder that already existed
  // passes, and a path that is no folder ends in ToolError before anything is compiled.
  fs::create_directories(as_path(output), ec);
  if (!fs::is_directory(as_path(output), ec)) throw ToolError(output + ": not a folder");

  auto run = compile_scenario(scenario, options.plan);
  // The outputs are written before the diagnosis, so a run that returns exit_fault can still leave
  // files in the folder.
  for (const auto& [name, bytes] : run->outputs) {
    write_file(file_sistema::unisci(output, name), bytes);
  }
  auto diagnostics = diagnose(scenario, *run);
  std::vector<Diagnostic> errors;
  // Warnings are dropped here: two warnings and no error print an empty list and return
  // exit_clean.
  for (const auto& d : diagnostics) {
    if (d.severity == Severity::error) errors.push_back(d);
  }
  print_diagnostics(std::cerr, errors);
  return errors.empty() ? exit_clean : exit_fault;
}
