// The errors of one compile, each placed at the line and field of the
// description at fault: the fault that stopped the reading, and a stop of
// the package program on what the first track cell holds.
#pragma once

#include <vector>

#include "model/form1.h"
#include "model/posizione_campo.h"
#include "tools/check/checked_description.h"
#include "tools/check/diagnostics.h"
#include "tools/description/compile_run.h"

struct FaultReport {
  std::vector<Diagnostic> errors;
  // For each error, the line of its description that a further compile
  // leaves out to read on as if it were not there; 0 when none can be.
  std::vector<int> fault_lines;
  // The description whose reading ended at the fault, and the fault's line
  // there; nessuna when no reading ended early.
  Sorgente stopped = Sorgente::nessuna;
  int stopped_line = 0;
  // Where the train description stopped because the line description's
  // fault was pending; line 0 when it did not.
  PosizioneCampo train_stop;
};

FaultReport locate_faults(const CheckedDescription& line, const CheckedDescription& train,
                          const CompileRun& run);
