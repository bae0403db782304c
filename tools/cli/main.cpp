// scenario: the authoring tools for scenario packages, one command with
// subcommands.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "tools/check/check_commands.h"
#include "tools/cli/console.h"
#include "tools/cli/ending_signals.h"
#include "tools/cli/explorer_start.h"
#include "tools/cli/out_of_memory.h"
#include "tools/dump/dump_command.h"
#include "tools/lsp/lsp.h"
#include "tools/pack/pack_commands.h"
#include "tools/plot/plot_command.h"
#include "tools/system/failure.h"
#include "tools/system/temp_folder.h"
#include "tools/view/view.h"

namespace {

struct NewOptions {
  std::string route;
  std::string train;
  std::string folder;
};

struct Options {
  NewOptions start;
  PackOptions pack;
  std::string target = "windows";
  std::string package;
  std::string folder;
  CompileOptions compile;
  bool no_plan = false;
  CheckOptions check;
  DumpOptions dump;
  PlotOptions plot;
  ViewOptions view;
  bool no_open = false;
  std::string help_topic;
};

void define(CLI::App& app, Options& o) {
  auto* start = app.add_subcommand("new", "Write a small clean scenario to start from");
  start->add_option("route", o.start.route, "The route name")->required();
  start->add_option("train", o.start.train, "The train name")->required();
  start->add_option("folder", o.start.folder, "Where to write it (default: a folder ROUTE here)");

  auto* pack = app.add_subcommand("pack", "Write a package: the package program with a scenario");
  pack->add_option("-o,--output", o.pack.output,
                   "The package to write (for a folder, default ROUTE_TRAIN.exe here)");
  pack->add_option("--route", o.pack.route, "The route name (for a folder, found from its files)");
  pack->add_option("--train", o.pack.train, "The train name (for a folder, found from its files)");
  pack->add_option("--target", o.target, "windows (the default) or linux")
      ->check(CLI::IsMember({"windows", "linux"}));
  pack->add_option("--stub", o.pack.stub, "The package program to use instead of the one found");
  pack->add_flag("--force", o.pack.force, "Pack even when the check finds errors");
  pack->add_option("--allow", o.pack.allow, "Leave out one kind of warning (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  pack->add_option("files", o.pack.files, "The files to carry, or the scenario folder alone")
      ->required();

  auto* list = app.add_subcommand("list", "Show what a package carries, without running it");
  list->add_option("package", o.package, "The package")->required();

  auto* extract = app.add_subcommand("extract", "Write a package's files into a folder");
  extract->add_option("package", o.package, "The package")->required();
  extract->add_option("folder", o.folder, "Where to write them")->required();

  auto* compile = app.add_subcommand(
      "compile", "Compile a scenario folder as the package program would, into a folder");
  compile->add_option("--route", o.compile.route, "The route (found from the files if one)");
  compile->add_option("--train", o.compile.train, "The train (found from the files if one)");
  compile->add_option("-o,--output", o.compile.output, "Where to write (default: the folder)");
  compile->add_flag("--no-plan,--no-profile", o.no_plan, "Do not build or write the ground plan");
  compile->add_option("folder", o.compile.folder, "The scenario folder")->required();

  auto* check = app.add_subcommand(
      "check", "Compile without writing anything and report every fault and the warnings");
  check->add_option("--route", o.check.route, "The route (found from the files if one)");
  check->add_option("--train", o.check.train, "The train (found from the files if one)");
  check->add_flag("--json", o.check.json, "Report as one JSON document");
  check->add_flag("--strict", o.check.strict, "Exit with status 1 on warnings too");
  check->add_option("--allow", o.check.allow, "Leave out one kind of warning (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  check->add_flag("-q,--quiet", o.check.quiet, "Leave out the last line, which sums the check up");
  check->add_flag("--fix", o.check.fix,
                  "Write the sure mends into the descriptions, say each, and check again");
  check->add_option("folder", o.check.folder, "The scenario folder")->required();

  auto* dump = app.add_subcommand("dump", "Decode compiled files (or a package's) into text");
  dump->add_flag("--json", o.dump.json, "One JSON document");
  dump->add_flag("--csv", o.dump.csv, "CSV: one row per metre of the plan, per cell, per station");
  dump->add_option("--csv-dir", o.dump.csv_folder, "Write each table as DIR/TABLE.csv");
  dump->add_option("--table", o.dump.table, "Only this table, as CSV")
      ->check(CLI::IsMember({"plan", "stations", "cells"}));
  dump->add_option("--allow", o.dump.allow, "Leave out one kind of warning (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  dump->add_option("files", o.dump.files, "Compiled files or packages")->required();

  auto* plot = app.add_subcommand("plot", "Draw the line as an SVG picture");
  plot->add_option("-o,--output", o.plot.output, "The SVG file (default: standard output)");
  plot->add_option("--route", o.plot.route, "The route (found from the files if one)");
  plot->add_option("--train", o.plot.train, "The train (found from the files if one)");
  plot->add_option("--allow", o.plot.allow, "Leave out one kind of warning (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  plot->add_option("input", o.plot.input, "A scenario folder or a package")->required();

  app.add_subcommand("lsp", "Serve the editor: a language server on standard input and output");

  auto* view = app.add_subcommand(
      "view", "Show the scenario in the browser, live as its descriptions are saved");
  view->add_option("--html", o.view.html, "Write the page as one self-contained HTML file");
  view->add_flag("--no-open", o.no_open, "Print the address without opening the browser");
  view->add_option("--route", o.view.route, "The route (found from the files if one)");
  view->add_option("--train", o.view.train, "The train (found from the files if one)");
  view->add_option("input", o.view.input, "A scenario folder or a package")->required();

  auto* help = app.add_subcommand("help", "Show the help of the command or of a subcommand");
  help->add_option("command", o.help_topic, "The subcommand");
}

int run(CLI::App& app, Options& o) {
  if (app.got_subcommand("new")) return run_new(o.start.route, o.start.train, o.start.folder);
  if (app.got_subcommand("pack")) {
    o.pack.target = o.target == "linux" ? Target::linux : Target::windows;
    return run_pack(o.pack);
  }
  if (app.got_subcommand("list")) return run_list(o.package);
  if (app.got_subcommand("extract")) return run_extract(o.package, o.folder);
  if (app.got_subcommand("compile")) {
    o.compile.plan = !o.no_plan;
    return run_compile(o.compile);
  }
  if (app.got_subcommand("check")) return run_check(o.check);
  if (app.got_subcommand("dump")) {
    int outputs = int{o.dump.json} + int{o.dump.csv} + int{!o.dump.csv_folder.empty()} +
                  int{!o.dump.table.empty()};
    if (outputs > 1) throw UsageError("choose one of --json, --csv, --csv-dir and --table");
    return run_dump(o.dump);
  }
  if (app.got_subcommand("plot")) return run_plot(o.plot);
  if (app.got_subcommand("lsp")) return run_lsp();
  if (app.got_subcommand("view")) {
    o.view.open = !o.no_open;
    return run_view(o.view);
  }
  // help [command]. The command's own help, drawn by the formatter: the
  // app's help() would follow the subcommand given, "help" itself.
  if (o.help_topic.empty()) {
    std::cout << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
    return exit_clean;
  }
  for (auto* sub : app.get_subcommands({})) {
    if (sub->get_name() == o.help_topic) {
      std::cout << sub->help(app.get_name());
      return exit_clean;
    }
  }
  throw UsageError("no subcommand \"" + o.help_topic + "\"; see scenario --help");
}

// The command for its arguments, without the program's name.
int run_command(const std::vector<std::string>& args) {
  CLI::App app{
      "Authoring tools for scenario packages: new, pack, list, extract, compile, check, "
      "dump, plot, view and lsp."};
  app.name("scenario");
  app.set_version_flag("--version", std::string("scenario ") + SCENARIO_VERSION);
  app.require_subcommand(1);
  // On Windows CLI11 would take an argument starting with "/" for an option.
  app.allow_windows_style_options(false);
  app.footer(
      "\"scenario help COMMAND\" or \"scenario COMMAND --help\" shows a subcommand's options.");
  Options options;
  define(app, options);
  // Nothing asked: the list of subcommands, rather than a bare complaint.
  if (args.empty()) {
    std::cerr << app.help();
    return exit_usage;
  }
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    int status = app.exit(e);
    return status == 0 ? exit_clean : exit_usage;
  }
  try {
    // Work folders of earlier runs that were killed outright.
    remove_stale_temp_folders();
    const int status = run(app, options);
    // What was printed reaches its file only now, and may not fit.
    std::cout.flush();
    if (!std::cout) throw ToolError("cannot write the standard output");
    return status;
  } catch (const UsageError& e) {
    std::cerr << "scenario: " << e.what() << "\n";
    return exit_usage;
  } catch (const ToolError& e) {
    std::cerr << "scenario: " << e.what() << "\n";
    return exit_fault;
  } catch (const std::exception& e) {
    std::cerr << "scenario: " << e.what() << "\n";
    return exit_fault;
  }
}

}  // namespace

int main(int argc, char** argv) {
  remove_temp_folders_on_ending_signals();
  end_cleanly_when_memory_runs_out();
  show_utf8_text_in_console();
  // The commands tell their own faults; this is for what fails around them,
  // as the options being set up, which would otherwise end the tool unsaid.
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (started_from_explorer()) return run_from_explorer(args, run_command);
    return run_command(args);
  } catch (const std::exception& e) {
    std::cerr << "scenario: " << e.what() << "\n";
    return exit_fault;
  }
}
