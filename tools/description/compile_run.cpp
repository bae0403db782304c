#include "tools/description/compile_run.h"

#include <cstdlib>
#include <utility>

#include "model/file_sistema.h"
#include "tools/system/failure.h"
#include "tools/system/file_io.h"
#include "tools/system/temp_folder.h"
#include "tools/system/text_encoding.h"

void CompilePlatform::ferma(const std::string& message, const std::string&) {
  // The message is " Errore n. " and the number.
  auto digits = message.find_first_of("0123456789");
  stops.push_back(digits == std::string::npos ? 0 : std::atoi(message.c_str() + digits));
}

int CompileRun::blocking_stop() const {
  for (int stop : platform.stops) {
    if (stop == numero_di(Errore::contrassegno_occupato) ||
        stop == numero_di(Errore::codice_gara_occupato)) {
      return stop;
    }
  }
  if (outputs.empty() && !platform.stops.empty()) return platform.stops.front();
  return 0;
}

namespace {

std::unique_ptr<CompileRun> compile_once(const ScenarioFolder& scenario, bool plan) {
  TempFolder work;
  const WorkFolderWrites thrown_away;
  auto run = std::make_unique<CompileRun>();
  run->form = std::make_unique<Form1>(run->platform, work.path(), "scenario");
  Form1& form = *run->form;
  // The compile takes the names as a package holds them, in Windows-1252: they
  // go into the compiled files.
  form.nome_percorso = in_windows_1252(scenario.route).value_or(scenario.route);
  form.nome_treno = in_windows_1252(scenario.train).value_or(scenario.train);
  form.osservatore = &run->recorder;
  // The readers delete the descriptions they read: they get copies.
  if (scenario.line_text) write_file(form.percorso_linea_txt(), *scenario.line_text);
  if (scenario.train_text) write_file(form.percorso_treno_txt(), *scenario.train_text);

  const int32_t j = plan ? 1 : 0;
  form.memorizza_percorso(j);
  form.osservatore = nullptr;
  // A compiled file that cannot be written here is the tool's own failure,
  // not the scenario's: a full disk under the temporary folder, say.
  for (int stop : run->platform.stops) {
    if (stop == numero_di(Errore::scrittura_fallita)) {
      throw ToolError("cannot write the compiled files in the temporary folder " + work.path() +
                      " (is its disk full?)");
    }
  }

  // They are read as the compile wrote them, through the core's own file
  // functions, and named as a package names them on disk.
  const std::string& route = form.nome_percorso;
  const std::string& train = form.nome_treno;
  const std::pair<std::string, std::string> compiled[] = {
      {form.percorso_linea_dat(), route + "_linea.dat"},
      {form.percorso_sim(), route + "_" + train + ".sim"},
      {form.percorso_dat(), route + "_" + train + ".dat"}};
  for (const auto& [path, name] : compiled) {
    std::string bytes;
    if (file_sistema::esiste(path) && file_sistema::leggi_tutto(path, bytes)) {
      run->outputs.emplace_back(disk_name(name), std::move(bytes));
    }
  }
  return run;
}

}  // namespace

std::unique_ptr<CompileRun> compile_scenario(const ScenarioFolder& scenario, bool plan) {
  auto run = compile_once(scenario, plan);
  const Form1& form = *run->form;
  const int32_t beyond = numero_di(Errore::oltre_i_tratti);
  if (form.codice_errore == beyond && form.luogo_errore.sorgente == Sorgente::treno) {
    // Read the line description alone to find out whether its fault came first.
    ScenarioFolder line_only = scenario;
    line_only.train_text = empty_train;
    auto alone = compile_once(line_only, plan);
    if (alone->form->codice_errore == beyond &&
        alone->form->luogo_errore.sorgente == Sorgente::linea) {
      run->line_fault =
          CompileRun::EarlierFault{alone->form->luogo_errore, alone->form->valore_errato};
    }
  }
  return run;
}
