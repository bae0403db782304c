#include "tools/pack/pack_check.h"

#include "model/caratteri.h"
#include "model/utf8.h"
#include "tools/check/applied_fixes.h"
#include "tools/check/check_scenario.h"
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
  folder.line_name = scenario.route + "_linea.txt";
  folder.train_name = scenario.route + "_" + scenario.train + "-.txt";
  auto take = [&](const std::string& name, std::optional<std::string>& text) {
    int i = find_carried(scenario, name);
    if (i < 0) return;
    const auto index = static_cast<size_t>(i);
    text = (*scenario.files)[index].contenuto;
    folder.sources[name] = (*scenario.paths)[index];
  };
  take(folder.line_name, folder.line_text);
  take(folder.train_name, folder.train_text);
  return folder;
}

}  // namespace

CarriedCheck check_carried_scenario(const CarriedScenario& scenario, std::ostream& out) {
  ScenarioFolder folder = carried_folder(scenario);
  // What "scenario check" reports: every fault, each in its place.
  auto diagnostics = check_scenario(folder);
  print_diagnostics(out, diagnostics);
  CarriedCheck check;
  std::vector<const Diagnostic*> fixes;
  for (const auto& d : diagnostics) {
    if (d.severity == Severity::error) ++check.errors;
    fixes.push_back(&d);
  }
  check.mendable = static_cast<int>(fixes_written_together(fixes).size());
  return check;
}

bool compiled_file_of(const std::string& name, const std::string& route) {
  const std::string lower = in_minuscolo(name);
  return lower.starts_with(in_minuscolo(route + "_")) &&
         (lower.ends_with(".dat") || lower.ends_with(".sim"));
}

void warn_compiled_files(const CarriedScenario& scenario, std::ostream& out) {
  for (size_t i = 0; i < scenario.files->size(); ++i) {
    if (!compiled_file_of((*scenario.files)[i].nome, scenario.route)) continue;
    out << "warning: " << (*scenario.paths)[i] << " is a compiled file of route "
        << in_utf8(scenario.route)
        << " (\"scenario compile\" writes such files into the folder): the package program "
           "compiles the descriptions itself when it runs, so leave it out\n";
  }
}
