// What "scenario check" reports: the faults that stopped the compile and the
// warnings about what the readers passed over or took for something else,
// each tied to a place in a description; and the one order they are shown in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/check/quick_fix.h"
#include "tools/check/warning_kinds.h"
#include "tools/compiled/running_time.h"
#include "tools/description/compile_run.h"
#include "tools/description/scenario_folder.h"

enum class Severity { error, warning };

// A line of a description that a fault's message speaks of: the line that
// put in a track cell what the fault finds there.
struct CellOrigin {
  std::string file;  // the description's path as shown
  int line = 0;      // from 1
  std::string what;  // "put a signal in track cell 42"
};

struct Diagnostic {
  Severity severity = Severity::error;
  int number = 0;     // the error number; 0 for a warning, or an error of the tools' own
  Warning warning{};  // a warning's kind
  std::string file;   // the description's path as shown
  int line = 0;       // from 1; 0 when the fault concerns the whole file
  int column = 0;
  std::string message;  // English, UTF-8
  std::optional<int64_t> position_m;
  std::string source;  // the source line, UTF-8
  int caret = 0;       // where the caret stands in the source line, in characters from 1
  // A mend that an editor may offer as a quick fix, when one is sure enough.
  std::optional<QuickFix> fix;
  // Mends among which the author chooses, when none is sure: an editor
  // offers each, and nothing writes one unasked.
  std::vector<QuickFix> choices;
  // The "file:line" of the slip that this fault follows from, which the
  // report shows first; empty when it follows from none.
  std::string follows;
  // The lines that put in the cells what the message says they hold ("put
  // there by"), in the message's order.
  std::vector<CellOrigin> origins;

  // "error-15", or the warning's name ("unknown-keyword").
  std::string kind() const;
};

// One compile's report, for a check that reads on past each fault.
struct RunDiagnosis {
  std::vector<Diagnostic> errors;
  // For each error, the line of its description that a further compile
  // leaves out to read on as if it were not there; 0 when none can be.
  std::vector<int> fault_lines;
  std::vector<Diagnostic> warnings;  // in the order of the passes
};

// shown holds the descriptions as the author wrote them, for the source
// lines; read the ones that were compiled, with the same lines, some of them
// emptied. running: the train that the running-time calculation runs.
RunDiagnosis diagnose_run(const ScenarioFolder& shown, const ScenarioFolder& read,
                          const CompileRun& run, const RunningTimeSettings& running = {});

// Puts a report in the order that the tools show: the errors, then the
// warnings, each in file order (the line description, whose shown path is
// line_file, first). Diagnostics at one place keep the order they came in.
void in_report_order(std::vector<Diagnostic>& diagnostics, const std::string& line_file);

bool has_error(const std::vector<Diagnostic>& diagnostics);
