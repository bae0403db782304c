// What the warnings about the author's slips look at: both descriptions as
// written and as the readers take them, the model after the compile and the
// folder. Each concept's file adds its own warnings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/check/diagnostics.h"
#include "tools/description/compile_run.h"
#include "tools/description/keyword_lines.h"
#include "tools/description/scenario_folder.h"
#include "tools/system/source_text.h"

struct WarnedDescription {
  std::string file;  // the path as shown
  std::optional<SourceText> text;
  ReadDescription read;
  bool line = false;  // the line description; else the train description
};

class WarningContext {
 public:
  WarningContext(const ScenarioFolder& scenario, const CompileRun& run);
  WarningContext(const WarningContext&) = delete;
  WarningContext& operator=(const WarningContext&) = delete;

  // A warning at a field; caret_column 0 puts the caret at the field.
  void warn(const WarnedDescription& where, PosizioneCampo field, const std::string& kind,
            const std::string& message, int caret_column = 0);

  const ScenarioFolder& scenario;
  const CompileRun& run;
  WarnedDescription line;
  WarnedDescription train;
  std::vector<Diagnostic> warnings;
};

// The value's text quoted for a message, in UTF-8.
std::string in_quotes(std::string_view text);

// Each concept's warnings.
void warn_text_slips(WarningContext& context);        // tools/check/warnings/text_slips.cpp
void warn_utf16_files(WarningContext& context);       // tools/check/warnings/text_slips.cpp
void warn_placements(WarningContext& context);        // tools/check/warnings/placement_warnings.cpp
void warn_curve_keywords(WarningContext& context);    // tools/check/warnings/curve_keywords.cpp
void warn_repetition_codes(WarningContext& context);  // tools/check/warnings/repetition_keyword.cpp
void warn_stored_values(WarningContext& context);     // tools/check/warnings/stored_values.cpp
void warn_file_names(WarningContext& context);        // tools/check/warnings/file_names.cpp
void warn_other_separators(WarningContext& context);  // tools/check/warnings/field_separators.cpp
void warn_timetable(WarningContext& context);         // tools/check/warnings/timetable_warnings.cpp
