// scenario pack: writes a package from the package program and the files.
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <system_error>

#include "app/contenitore.h"
#include "model/caratteri.h"
#include "model/form1.h"
#include "model/utf8.h"
#include "tools/check/allowed_warnings.h"
#include "tools/check/checked_description.h"
#include "tools/check/diagnostic_output.h"
#include "tools/description/near_file_names.h"
#include "tools/description/package_file.h"
#include "tools/description/scenario_folder.h"
#include "tools/description/scenario_name.h"
#include "tools/pack/pack_check.h"
#include "tools/pack/pack_commands.h"
#include "tools/pack/package_program.h"
#include "tools/system/failure.h"
#include "tools/system/file_io.h"
#include "tools/system/path_text.h"
#include "tools/system/text_encoding.h"

namespace fs = std::filesystem;

namespace {

// The route or train name as the package holds it, in Windows-1252.
std::string held_name(const std::string& what, const std::string& name) {
  PackageName checked = package_name(what, name);
  if (!checked.problem.empty()) throw ToolError(checked.problem);
  return checked.bytes;
}

// The name is judged first: a name that Windows cannot hold (a device name,
// a control character) names no file there at all.
contenitore::FileDaTrasportare read_carried_file(const std::string& path) {
  const std::string shown = as_text(as_path(path).filename());
  const auto name = in_windows_1252(shown);
  if (!name) throw ToolError(path + ": " + no_windows_1252_form("the file name", shown));
  std::string reason;
  if (!contenitore::nome_valido(*name, contenitore::TipoNome::file, &reason)) {
    throw ToolError(path + ": the name \"" + shown + "\" cannot be carried: " + reason);
  }
  std::error_code ec;
  auto status = fs::status(as_path(path), ec);
  if (ec || !fs::exists(status)) throw ToolError(path + ": no such file");
  if (!fs::is_regular_file(status)) throw ToolError(path + ": not a plain file");
  std::string bytes = read_file(path);
  if (bytes.empty()) throw ToolError(path + ": the file is empty; a package carries no empty file");
  if (bytes.size() > 0x7FFFFFFFu) throw ToolError(path + ": the file is too large to carry");
  return {*name, std::move(bytes)};
}

// Extracting a file of the package's own name would replace the running
// program, so the package program refuses such a package as unsafe. It
// compares as a Windows folder does, ignoring the case of ASCII letters.
void refuse_own_name(const std::string& path, const std::string& name, const std::string& package) {
  const std::string own = as_text(as_path(package).filename());
  if (!stesso_nome(name, in_windows_1252(own).value_or(own))) return;
  throw ToolError(path + ": the name \"" + in_utf8(name) + "\" is the package's own name \"" + own +
                  "\": the package program would refuse the package rather than replace itself");
}

// What pack warns about beside the check: each printed as it comes, unless
// allowed, and counted for the last line.
class PackWarnings {
 public:
  explicit PackWarnings(const std::vector<std::string>& allow) : allowed(allow) {}

  void warn(const Diagnostic& d) {
    if (allowed.allows(d)) return;
    print_diagnostics(std::cerr, {d});
    ++count;
  }
  void warn(const std::string& file, Warning kind, std::string message) {
    warn(warning_about(file, kind, std::move(message)));
  }

  const AllowedWarnings allowed;
  int count = 0;
};

void warn_missing(const std::vector<contenitore::FileDaTrasportare>& files,
                  const std::string& expected, const std::string& what, const std::string& package,
                  PackWarnings& warnings) {
  for (const auto& file : files) {
    if (file.nome == expected) return;
  }
  for (const auto& file : files) {
    if (in_minuscolo(file.nome) == in_minuscolo(expected)) {
      warnings.warn(package, Warning::description_case,
                    "the " + what + " is looked for as \"" + in_utf8(expected) + "\"; \"" +
                        in_utf8(file.nome) + "\" differs in case and is found only on Windows");
      return;
    }
  }
  warnings.warn(package, Warning::description_not_carried,
                "the " + what + " \"" + in_utf8(expected) +
                    "\" that the package looks for is not among the files");
}

// A file that holds a whole package (one packed into the folder before).
bool is_package(const std::string& path) {
  std::error_code ec;
  if (fs::file_size(as_path(path), ec) < contenitore::inizio_record || ec) return false;
  try {
    read_package(path);
    return true;
  } catch (const ToolError&) {
    return false;
  }
}

// For the line that tells what was packed: the warnings given, if any.
std::string counted_warnings(int n) {
  if (n == 0) return {};
  return " with " + std::to_string(n) + (n == 1 ? " warning" : " warnings");
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(as_path(a), as_path(b), ec) && !ec;
}

// A scenario folder given alone: its route and train found as check finds
// them, unless named; every plain file of it carried, but the route's
// compiled files, other packages and files whose names begin with a dot (a
// system's or an editor's own); the package ROUTE_TRAIN.exe (ROUTE_TRAIN for
// Linux) in the current folder, unless named.
PackOptions from_folder(PackOptions options) {
  const std::string folder = options.files.front();
  const ScenarioFolder scenario = locate_scenario(folder, options.route, options.train);
  options.route = scenario.route;
  options.train = scenario.train;
  if (options.output.empty()) {
    options.output =
        scenario.route + "_" + scenario.train + (options.target == Target::windows ? ".exe" : "");
  }
  options.files.clear();
  for (const std::string& name : files_in(folder)) {
    const std::string path = as_text(as_path(folder) / as_path(name));
    if (name.starts_with(".") || same_file(path, options.output)) continue;
    if (compiled_file_of(name, scenario.route)) {
      std::cerr << "left out " << path
                << ": a compiled file of the route; the package program compiles its own\n";
    } else if (is_package(path)) {
      std::cerr << "left out " << path << ": a package\n";
    } else {
      options.files.push_back(path);
    }
  }
  if (options.files.empty()) throw ToolError(folder + ": the folder holds no file to carry");
  return options;
}

}  // namespace

int run_pack(const PackOptions& given) {
  std::error_code ec;
  const bool folder = given.files.size() == 1 && fs::is_directory(as_path(given.files.front()), ec);
  if (!folder && (given.output.empty() || given.route.empty() || given.train.empty())) {
    throw UsageError(
        "pack needs --output, --route and --train with the files to carry; or give it the "
        "scenario folder alone: scenario pack FOLDER");
  }
  PackWarnings warnings(given.allow);
  const PackOptions options = folder ? from_folder(given) : given;
  const std::string route = held_name("the route name", options.route);
  const std::string train = held_name("the train name", options.train);

  std::vector<contenitore::FileDaTrasportare> files;
  std::map<std::string, std::string> seen;  // name in lower case -> path
  for (const auto& path : options.files) {
    auto file = read_carried_file(path);
    refuse_own_name(path, file.nome, options.output);
    // Windows folders ignore case: two such names would land in one file.
    auto [place, fresh] = seen.emplace(in_minuscolo(file.nome), path);
    if (!fresh) {
      throw ToolError(path + ": carries the same name \"" + file.nome + "\" as " + place->second);
    }
    files.push_back(std::move(file));
  }

  std::string stub = options.stub.empty() ? find_package_program(options.target) : options.stub;
  std::string program = read_file(stub);
  if (program.size() >= contenitore::spazio_programma) {
    throw ToolError(stub + ": the package program is " + std::to_string(program.size()) +
                    " bytes, too large: it must end before offset " +
                    std::to_string(contenitore::spazio_programma));
  }

  warn_missing(files, nome_linea_txt(route), "line description", options.output, warnings);
  warn_missing(files, nome_treno_txt(route, train), "train description", options.output, warnings);
  CarriedScenario carried{route, train, &files, &options.files, options.target == Target::windows};
  for (const Diagnostic& d : compiled_file_warnings(carried)) warnings.warn(d);
  const CarriedCheck check = check_carried_scenario(carried, warnings.allowed, std::cerr);
  const int errors = check.errors;
  if (errors > 0 && !options.force) {
    const std::string mends =
        check.mendable == 0
            ? std::string()
            : "; " + std::to_string(check.mendable) +
                  (check.mendable == 1 ? " slip has a sure mend" : " slips have a sure mend") +
                  ", which \"scenario check --fix\" on the descriptions' folder writes";
    throw ToolError("the package " + options.output + " was not written: the scenario has " +
                    std::to_string(errors) + (errors == 1 ? " error" : " errors") + " (above)" +
                    mends + "; --force packs it anyway");
  }
  if (errors > 0) {
    warnings.warn(options.output, Warning::packed_with_errors,
                  "packing a scenario with " + std::to_string(errors) +
                      (errors == 1 ? " error" : " errors") + ", as --force asks");
  }

  std::string package;
  std::string error;
  if (!contenitore::scrivi_pacchetto(program, route, train, files, package, &error)) {
    throw ToolError("the package cannot be built: " + error);
  }
  write_file(options.output, package);
  chmod(options.output.c_str(), 0755);

  std::cout << "packed " << options.output << " ("
            << (options.target == Target::windows ? "Windows" : "Linux") << ", " << package.size()
            << " bytes, package program " << stub << ")"
            << counted_warnings(check.warnings + warnings.count) << "\n"
            << "  route " << options.route << ", train " << options.train << "\n";
  for (const auto& file : files) {
    std::cout << "  " << in_utf8(file.nome) << "  " << file.contenuto.size() << " bytes\n";
  }
  return exit_clean;
}
