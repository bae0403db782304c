// scenario: the authoring tools for scenario packages, one command with
// subcommands.
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/check/check_commands.h"
#include "tools/cli/console.h"
#include "tools/cli/ending_signals.h"
#include "tools/cli/explorer_start.h"
#include "tools/cli/out_of_memory.h"
#include "tools/cli/wildcards.h"
#include "tools/compiled/running_time.h"
#include "tools/dump/dump_command.h"
#include "tools/import/import_command.h"
#include "tools/lsp/lsp.h"
#include "tools/pack/pack_commands.h"
#include "tools/plot/plot_command.h"
#include "tools/system/failure.h"
#include "tools/system/temp_folder.h"
#include "tools/view/view.h"

namespace {

// The three arguments of run_new, which takes them one by one and not as a struct.
struct NewOptions {
  std::string route;
  std::string train;
  std::string folder;
};

// One object holds the values of all subcommands. The parser keeps references into it and writes
// through them while parsing, so it must stay where it is from define until the command has run.
struct Options {
  NewOptions start;
  PackOptions pack;
  // The word as typed; pack's run function turns it into the Target that run_pack takes.
  std::string target = "windows";
  // Shared by list and extract, which cannot meet in one run because exactly one subcommand is
  // accepted.
  std::string package;
  std::string folder;
  CompileOptions compile;
  // Holds the flag in the negative, as it is typed; compile's run function stores the opposite in
  // compile.plan.
  bool no_plan = false;
  CheckOptions check;
  DumpOptions dump;
  PlotOptions plot;
  ViewOptions view;
  // Turned round in the same way into view.open.
  bool no_open = false;
  ImportCommand import;
  // Empty when help was asked for without a subcommand, which shows the help of the whole tool.
  std::string help_topic;
};

// One subcommand: its name and summary for the help, the options and
// arguments it takes, and what it runs once they are parsed.
struct Subcommand {
  const char* name;
  const char* summary;
  // Both members are plain function pointers, so the lambdas in the table can capture nothing:
  // what define binds reaches run only through Options.
  void (*define)(CLI::App& command, Options& o);
  int (*run)(Options& o);
};

// --route and --train of a command that finds them from a folder's files.
void add_route_and_train(CLI::App& c, std::string& route, std::string& train) {
  // Neither option is required, and a name left out leaves its string as it was, empty from the
  // start.
  c.add_option("--route", route, "The route (found from the files if one)");
  c.add_option("--train", train, "The train (found from the files if one)");
}

// The train that the running-time calculation runs, for the commands that
// run it (check and view): each option's reader tells what is wrong with a
// bad value, before the command runs.
void add_running_time_options(CLI::App& c, RunningTimeSettings& settings) {
  for (const RunningTimeOption& o : running_time_options()) {
    // Copied out of the loop's element because the lambdas below run during parsing, long after
    // this loop has ended. settings is captured by reference, since the values read must reach the
    // caller's options.
    const auto read = o.read;
    // Each value is read twice. The validator reads it into a throwaway settings object and
    // returns the message, where an empty one means the value is good; only then does the callback
    // read it into the real settings, so a bad value never touches them and the callback can
    // ignore what read returns.
    c.add_option_function<std::string>(
         o.name, [&settings, read](const std::string& written) { read(written, settings); }, o.help)
        ->check(CLI::Validator(
            [read](std::string& written) {
              RunningTimeSettings trial;
              return read(written, trial);
            },
            ""))
        ->type_name(o.value);
  }
}

// Every subcommand, in the order the help lists them.
constexpr Subcommand subcommands[] = {
    {"new", "Write a small clean scenario to start from",
     [](CLI::App& c, Options& o) {
       // Positional arguments are filled in the order they are added here: "new A T1" gives route
       // A, train T1 and an empty folder.
       c.add_option("route", o.start.route, "The route name")->required();
       c.add_option("train", o.start.train, "The train name")->required();
       c.add_option("folder", o.start.folder, "Where to write it (default: a folder ROUTE here)");
     },
     [](Options& o) { return run_new(o.start.route, o.start.train, o.start.folder); }},
    {"pack", "Write a package: the package program with a scenario",
     [](CLI::App& c, Options& o) {
       c.add_option("-o,--output", o.pack.output,
                    "The package to write (for a folder, default ROUTE_TRAIN.exe here)");
       c.add_option("--route", o.pack.route, "The route name (for a folder, found from its files)");
       c.add_option("--train", o.pack.train, "The train name (for a folder, found from its files)");
       // IsMember turns down any other word during parsing, so the run function below needs to
       // compare with "linux" only.
       c.add_option("--target", o.target, "windows (the default) or linux")
           ->check(CLI::IsMember({"windows", "linux"}));
       c.add_option("--stub", o.pack.stub, "The package program to use instead of the one found");
       c.add_flag("--force", o.pack.force, "Pack even when the check finds errors");
       // A vector option would by default go on taking the values that follow it. With
       // expected(1), "--allow KIND FOLDER" leaves FOLDER for the positional argument, and TakeAll
       // gathers the values of repeated --allow options instead of refusing them.
       c.add_option("--allow", o.pack.allow, "Leave out one kind of warning (repeatable)")
           ->expected(1)
           ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
       // Takes one or more names, so everything left on the line that belongs to no option ends up
       // here.
       c.add_option("files", o.pack.files, "The files to carry, or the scenario folder alone")
           ->required();
     },
     [](Options& o) {
       // Without --target the word is still "windows", the value it starts with.
       o.pack.target = o.target == "linux" ? Target::linux : Target::windows;
       return run_pack(o.pack);
     }},
    {"list", "Show what a package carries, without running it",
     [](CLI::App& c, Options& o) { c.add_option("package", o.package, "The package")->required(); },
     [](Options& o) { return run_list(o.package); }},
    {"extract", "Write a package's files into a folder",
     [](CLI::App& c, Options& o) {
       c.add_option("package", o.package, "The package")->required();
       c.add_option("folder", o.folder, "Where to write them")->required();
     },
     [](Options& o) { return run_extract(o.package, o.folder); }},
    {"compile", "Compile a scenario folder as the package program would, into a folder",
     [](CLI::App& c, Options& o) {
       add_route_and_train(c, o.compile.route, o.compile.train);
       c.add_option("-o,--output", o.compile.output, "Where to write (default: the folder)");
       // Two spellings of one flag: either sets no_plan.
       c.add_flag("--no-plan,--no-profile", o.no_plan, "Do not build or write the ground plan");
       c.add_option("folder", o.compile.folder, "The scenario folder")->required();
     },
     [](Options& o) {
       // Has to come before the call, as run_compile sees only CompileOptions and not the flag.
       o.compile.plan = !o.no_plan;
       return run_compile(o.compile);
     }},
    {"check", "Compile without writing anything and report every fault and the warnings",
     [](CLI::App& c, Options& o) {
       add_route_and_train(c, o.check.route, o.check.train);
       c.add_flag("--json", o.check.json, "Report as one JSON document");
       c.add_flag("--strict", o.check.strict, "Exit with status 1 on warnings too");
       // One value for each use, as in pack, so that the scenario folder after it is not taken for
       // a kind of warning.
       c.add_option("--allow", o.check.allow, "Leave out one kind of warning (repeatable)")
           ->expected(1)
           ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
       c.add_flag("-q,--quiet", o.check.quiet, "Leave out the last line, which sums the check up");
       c.add_flag("--fix", o.check.fix,
                  "Write the sure mends into the descriptions, say each, and check again");
       // Binds to the check's own settings; view has a separate set, though both offer the same
       // options.
       add_running_time_options(c, o.check.running);
       c.add_option("folder", o.check.folder, "The scenario folder")->required();
     },
     [](Options& o) { return run_check(o.check); }},
    {"dump", "Decode compiled files (or a package's) into text",
     [](CLI::App& c, Options& o) {
       c.add_flag("--json", o.dump.json, "One JSON document");
       c.add_flag("--csv", o.dump.csv, "CSV: one row per metre of the plan, per cell, per station");
       c.add_option("--csv-dir", o.dump.csv_folder, "Write each table as DIR/TABLE.csv");
       // A word outside these three is refused by the parser, before the run function counts the
       // outputs.
       c.add_option("--table", o.dump.table, "Only this table, as CSV")
           ->check(CLI::IsMember({"plan", "stations", "cells"}));
       c.add_option("--allow", o.dump.allow, "Leave out one kind of warning (repeatable)")
           ->expected(1)
           ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
       c.add_option("files", o.dump.files, "Compiled files or packages")->required();
     },
     [](Options& o) {
       // Counts the ways of output that were asked for: "--csv --table plan" makes 2 and is
       // refused, while none at all makes 0 and passes on to run_dump.
       const int outputs = int{o.dump.json} + int{o.dump.csv} + int{!o.dump.csv_folder.empty()} +
                           int{!o.dump.table.empty()};
       // Thrown after parsing, so it is run_command that catches it, prints it and returns
       // exit_usage.
       if (outputs > 1) throw UsageError("choose one of --json, --csv, --csv-dir and --table");
       return run_dump(o.dump);
     }},
    {"plot", "Draw the line as an SVG picture",
     [](CLI::App& c, Options& o) {
       c.add_option(
           "-o,--output", o.plot.output,
           "The SVG file (default: standard output; ROUTE.svg here when that is a terminal)");
       add_route_and_train(c, o.plot.route, o.plot.train);
       c.add_option("--allow", o.plot.allow, "Leave out one kind of warning (repeatable)")
           ->expected(1)
           ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
       c.add_option("input", o.plot.input, "A scenario folder or a package")->required();
     },
     [](Options& o) { return run_plot(o.plot); }},
    {"view", "Show the scenario in the browser, live as its descriptions are saved",
     [](CLI::App& c, Options& o) {
       // An empty string after parsing means that no file was asked for.
       c.add_option("--html", o.view.html, "Write the page as one self-contained HTML file");
       c.add_flag("--no-open", o.no_open, "Print the address without opening the browser");
       add_route_and_train(c, o.view.route, o.view.train);
       add_running_time_options(c, o.view.running);
       c.add_option("input", o.view.input, "A scenario folder or a package")->required();
     },
     [](Options& o) {
       // The flag says not to open, the option says to open, hence the negation before the call.
       o.view.open = !o.no_open;
       return run_view(o.view);
     }},
    {"import", "Write a scenario from a real line: OpenStreetMap data, a GPX track, elevations",
     [](CLI::App& c, Options& o) {
       // Two structs are filled here: the inner ImportOptions through i, and the ImportCommand
       // around it. The reference i ends with this function, but the options are bound to the
       // fields it refers to, which live on in Options.
       ImportOptions& i = o.import.import;
       c.add_option("--osm", i.osm, "The ways and nodes: GeoJSON or OSM JSON");
       c.add_option("--gpx", i.gpx, "A GPX track: the track without --osm, else its elevations");
       // Each --dem takes one file and may be repeated, so the folder argument can follow it
       // directly.
       c.add_option("--dem", i.dems, "An elevation raster: .hgt or .asc (repeatable)")
           ->expected(1)
           ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
       c.add_option("--from", i.chain.from, "The stop or station to start from");
       c.add_option("--to", i.chain.to, "The stop or station to end at");
       // The delimiter splits one argument into several entries: "--ways 12,34" gives two.
       c.add_option("--ways", i.chain.ways, "The ways to chain, by id, instead")->delimiter(',');
       c.add_option("--route", i.route, "The route name")->required();
       c.add_option("--train", i.train, "The train name")->required();
       c.add_option("--speed", i.train_speed,
                    "The train's speed limit, km/h (default: the highest line speed)");
       c.add_option("--clock", o.import.clock, "The time at the first station, H:MM[:SS]");
       // Kept as one of the three words; a different one never gets past the parser.
       c.add_option("--chainage", o.import.chainage,
                    "How the chainage runs: milestones (the default), rising or falling")
           ->check(CLI::IsMember({"milestones", "rising", "falling"}));
       c.add_option("--elevation-error", i.elevation_error,
                    "The elevations' error in metres, for the gradients (default: a GPX "
                    "track's from its own scatter, a raster's 3)");
       c.add_option("--report", o.import.report, "Write the report as JSON into this file too");
       c.add_flag("--json", o.import.json, "Print the report as JSON");
       c.add_flag("--force", o.import.force, "Replace the descriptions when they are there");
       c.add_option("folder", o.import.folder, "The scenario folder to write")->required();
     },
     [](Options& o) { return run_import(o.import); }},
    {"lsp", "Serve the editor: a language server on standard input and output",
     [](CLI::App&, Options&) {}, [](Options&) { return run_lsp(); }},
};

// "new, pack, ... and lsp": the subcommands for the tool's own summary.
std::string subcommand_names() {
  std::string names;
  const size_t count = std::size(subcommands);
  for (size_t i = 0; i < count; ++i) {
    // The separator is written before each name but the first, and the last one gets " and ":
    // three names a, b, c become "a, b and c".
    if (i > 0) names += i + 1 == count ? " and " : ", ";
    names += subcommands[i].name;
  }
  return names;
}

void define(CLI::App& app, Options& o) {
  for (const Subcommand& command : subcommands) {
    // Adding in table order gives the order of the help. The references to o are kept by app, so o
    // must outlive the parsing.
    command.define(*app.add_subcommand(command.name, command.summary), o);
  }
  // Not in the table, because showing help needs the app itself, and a table entry's run function
  // is given only the options.
  auto* help = app.add_subcommand("help", "Show the help of the command or of a subcommand");
  help->add_option("command", o.help_topic, "The subcommand");
}

int run(CLI::App& app, Options& o) {
  // The parser has accepted exactly one subcommand, so when none of the table's was given it can
  // only be "help".
  for (const Subcommand& command : subcommands) {
    if (app.got_subcommand(command.name)) return command.run(o);
  }
  // help [command]. The command's own help, drawn by the formatter: the
  // app's help() would follow the subcommand given, "help" itself.
  if (o.help_topic.empty()) {
    std::cout << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
    return exit_clean;
  }
  // An empty filter gives all subcommands that were defined; a call without arguments would give
  // only those parsed, here "help" alone.
  for (auto* sub : app.get_subcommands({})) {
    if (sub->get_name() == o.help_topic) {
      // The tool's name is passed as the prefix, so that the usage line reads as the user would
      // type it.
      std::cout << sub->help(app.get_name());
      return exit_clean;
    }
  }
  throw UsageError("no subcommand \"" + o.help_topic + "\"; see scenario --help");
}

// The command for its arguments, without the program's name.
int run_command(const std::vector<std::string>& args) {
  CLI::App app{"Authoring tools for scenario packages: " + subcommand_names() + "."};
  app.name("scenario");
  app.set_version_flag("--version", std::string("scenario ") + SCENARIO_VERSION);
  // Exactly one: neither none nor two subcommands get through, and run relies on this.
  app.require_subcommand(1);
  // On Windows CLI11 would take an argument starting with "/" for an option.
  app.allow_windows_style_options(false);
  app.footer(
      "\"scenario help COMMAND\" or \"scenario COMMAND --help\" shows a subcommand's options.");
  // Declared in this function, beside app, so that it lives through both the parsing and the
  // command.
  Options options;
  define(app, options);
  // Nothing asked: the list of subcommands, rather than a bare complaint.
  if (args.empty()) {
    // Goes to standard error with a usage status, since nothing was done. A start from Explorer
    // with nothing dropped does not come here: it passes "--help".
    std::cerr << app.help();
    return exit_usage;
  }
  try {
    // This overload of parse takes the arguments from the back of the vector, so they go in
    // reversed: "check FOLDER" is handed over as FOLDER, check.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // --help and --version arrive as a ParseError too. exit prints what belongs to the error and
    // returns 0 for those two; the library's various other codes all become exit_usage.
    int status = app.exit(e);
    return status == 0 ? exit_clean : exit_usage;
  }
  try {
    // Work folders of earlier runs that were killed outright.
    remove_stale_temp_folders();
    const int status = run(app, options);
    // What was printed reaches its file only now, and may not fit.
    std::cout.flush();
    // The stream remembers an earlier failed write as well, so this one test covers all that the
    // command printed. Throwing here reaches the ToolError handler below, and a command that
    // succeeded still ends with exit_fault.
    if (!std::cout) throw ToolError("cannot write the standard output");
    return status;
  } catch (const UsageError& e) {
    // Kept apart from the two handlers below because of its status: exit_usage for a command asked
    // for wrongly, exit_fault for one that failed.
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
  // Set up before any command runs, and so before one can make a temporary folder.
  remove_temp_folders_on_ending_signals();
#ifdef SIGXFSZ
  // A write beyond the size limit of the process's files fails as a write,
  // named in the tool's message, instead of ending the tool unsaid.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  end_cleanly_when_memory_runs_out();
  show_utf8_text_in_console();
  // The commands tell their own faults; this is for what fails around them,
  // as the options being set up, which would otherwise end the tool unsaid.
  try {
    // argv + 1 leaves out the program's name. The patterns are expanded before the start is told
    // apart, so both ways below work on the same arguments.
    const std::vector<std::string> args =
        with_patterns_expanded(std::vector<std::string>(argv + 1, argv + argc));
    // run_command is passed in as the function to call, so a drop goes through the same parsing
    // and error handling as a typed command.
    if (started_from_explorer()) return run_from_explorer(args, run_command);
    return run_command(args);
  } catch (const std::exception& e) {
    std::cerr << "scenario: " << e.what() << "\n";
    return exit_fault;
  }
}
