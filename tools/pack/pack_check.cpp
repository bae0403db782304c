/*
 * Judges the scenario that the files about to be packed make up, without going back to disk for
 * them. The carried descriptions are gathered into a ScenarioFolder, checked, filtered through the
 * allowed warnings, printed and counted. A separate pass compares file names with the route and
 * returns warnings about compiled files, which it leaves to the caller to print. Both read the
 * caller's files and paths through pointers and pair them by index, so both must be set and
 * equally long.
 */
#include "tools/pack/pack_check.h"

#include "model/caratteri.h"
#include "model/form1.h"
#include "model/utf8.h"
#include "tools/check/applied_fixes.h"
#include "tools/check/check_scenario.h"
#include "tools/check/checked_description.h"
#include "tools/check/diagnostic_output.h"
#include "tools/check/diagnostics.h"
#include "tools/description/scenario_folder.h"

namespace {

// The index of the carried file that the package program reads as name, or
// -1 when there is none.
int find_carried(const CarriedScenario& scenario, const std::string& name) {
  const auto& files = *scenario.files;
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].nome == name) return static_cast<int>(i);
  }
  // The exact pass has to finish first: with "A.TXT" listed before "a.txt", a search for "a.txt"
  // must give the second file, not the first that matches without case.
  if (!scenario.names_ignore_case) return -1;
  for (size_t i = 0; i < files.size(); ++i) {
    if (stesso_nome(files[i].nome, name)) return static_cast<int>(i);
  }
  return -1;
}

// The scenario made of the carried bytes themselves, not of whatever their
// folders hold now: the files may come from several folders.
ScenarioFolder carried_folder(const CarriedScenario& scenario) {
  ScenarioFolder folder;
  folder.route = scenario.route;
  folder.train = scenario.train;
  folder.line_name = nome_linea_txt(scenario.route);
  folder.train_name = nome_treno_txt(scenario.route, scenario.train);
  auto take = [&](const std::string& name, std::optional<std::string>& text) {
    int i = find_carried(scenario, name);
    // A description that is not carried leaves its text without a value, which keeps it distinct
    // from a carried but empty file.
    if (i < 0) return;
    const auto index = static_cast<size_t>(i);
    text = (*scenario.files)[index].contenuto;
    // The key is the name looked for, even when the carried file differs from it in case.
    folder.sources[name] = (*scenario.paths)[index];
  };
  take(folder.line_name, folder.line_text);
  take(folder.train_name, folder.train_text);
  return folder;
}

}  // namespace

CarriedCheck check_carried_scenario(const CarriedScenario& scenario, const AllowedWarnings& allowed,
                                    std::ostream& out) {
  ScenarioFolder folder = carried_folder(scenario);
  // What "scenario check" reports: every fault, each in its place.
  const auto diagnostics = allowed.reported(check_scenario(folder));
  print_diagnostics(out, diagnostics);
  CarriedCheck check;
  std::vector<const Diagnostic*> fixes;
  for (const auto& d : diagnostics) {
    if (d.severity == Severity::error) ++check.errors;
    if (d.severity == Severity::warning) ++check.warnings;
    // These pointers lead into diagnostics, so that vector must stay unchanged until the fixes are
    // counted.
    fixes.push_back(&d);
  }
  check.mendable = static_cast<int>(fixes_written_together(fixes).size());
  return check;
}

bool compiled_file_of(const std::string& name, const std::string& route) {
  const std::string lower = in_minuscolo(name);
  // The underscore keeps longer route names apart: route "AB" matches "ab_linea.dat" but not
  // "abc_linea.dat".
  return lower.starts_with(in_minuscolo(route + "_")) &&
         (lower.ends_with(".dat") || lower.ends_with(".sim"));
}

std::vector<Diagnostic> compiled_file_warnings(const CarriedScenario& scenario) {
  std::vector<Diagnostic> warnings;
  for (size_t i = 0; i < scenario.files->size(); ++i) {
    if (!compiled_file_of((*scenario.files)[i].nome, scenario.route)) continue;
    warnings.push_back(warning_about(
        (*scenario.paths)[i], Warning::compiled_file_carried,
        "a compiled file of route " + in_utf8(scenario.route) +
            " (\"scenario compile\" writes such files into the folder): the package program "
            "compiles the descriptions itself when it runs, so leave it out"));
  }
  return warnings;
}
