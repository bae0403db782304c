// One description as a check sees it: as the compile read it, as the author
// wrote it, and its keyword lines; and the one way a diagnostic is placed in
// it.
#pragma once

#include <optional>
#include <string>

#include "model/posizione_campo.h"
#include "tools/check/diagnostics.h"
#include "tools/check/warning_kinds.h"
#include "tools/description/keyword_lines.h"
#include "tools/description/scenario_folder.h"
#include "tools/system/source_text.h"

struct CheckedDescription {
  std::string file;  // the path as shown
  // As it was compiled: the author's text, with the lines that a check
  // leaves out emptied (their line ends kept, so that every line keeps its
  // number). None when the description is missing.
  std::optional<SourceText> text;
  std::optional<SourceText> shown;  // as the author wrote it, for the source lines
  ReadDescription read;             // the keyword lines of text
  bool line = false;                // the line description; else the train description
};

// The line (line true) or train description of a check: shown holds the
// descriptions as the author wrote them, read the ones that were compiled.
CheckedDescription checked_description(const ScenarioFolder& shown, const ScenarioFolder& read,
                                       bool line);

// A diagnostic at a field of where, its source line as the author wrote it;
// caret_column 0 puts the caret at the field. A field of line 0, or one of a
// missing description, concerns the whole file.
Diagnostic diagnostic_at(const CheckedDescription& where, PosizioneCampo field,
                         int caret_column = 0);

// The one way a warning is made, of a check's passes and of the commands
// alike: a warning of kind at a field of where (field {} for the whole file).
Diagnostic warning_at(const CheckedDescription& where, PosizioneCampo field, Warning kind,
                      std::string message, int caret_column = 0);

// A command's warning about a file as a whole (a package, a carried file).
Diagnostic warning_about(const std::string& file, Warning kind, std::string message);
