// Runs the real compile of the core over copies of an author's descriptions,
// in a private temporary folder, and keeps everything the tools report on:
// the model, the recorded fault, the error stops, what the readers passed
// over, and the bytes of the compiled files.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/form1.h"
#include "model/osservatore.h"
#include "model/piattaforma.h"
#include "tools/description/event_recorder.h"
#include "tools/description/scenario_folder.h"

// Records the error stop instead of ending the process.
class CompilePlatform : public Piattaforma {
 public:
  void mostra_attesa(const std::string&) override {}
  void ferma(const std::string& message, const std::string&) override;
  std::vector<int> stops;  // the numbers shown, in order
};

struct CompileRun {
  CompilePlatform platform;
  EventRecorder recorder;
  std::unique_ptr<Form1> form;
  // The compiled files that the run wrote: file name -> bytes, in the order
  // the package program writes them.
  std::vector<std::pair<std::string, std::string>> outputs;

  // A position beyond the track cells ends the line description early, and
  // the train description then stops at its first signal or slowdown line,
  // which takes over the fault's place and position. When that happened,
  // where the line description's own fault stood.
  struct EarlierFault {
    LuogoErrore place;
    int32_t position = 0;
  };
  std::optional<EarlierFault> line_fault;

  // The number that stopped the compile with no compiled file (1250, 1251,
  // or the fault when the line gave no track cells); 0 when the files were
  // written.
  int blocking_stop() const;
};

// A train description with nothing in it, to read the line description
// alone with.
constexpr const char* empty_train = "[generale]\r\n";

// REQUIRES: the names in scenario are valid plain names.
std::unique_ptr<CompileRun> compile_scenario(const ScenarioFolder& scenario, bool plan);
