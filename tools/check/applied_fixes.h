// "scenario check --fix": the sure mends of a check written into the
// descriptions themselves, for authors whose editor has no language server.
#pragma once

#include <string>
#include <vector>

#include "tools/check/diagnostics.h"
#include "tools/description/scenario_folder.h"

// The fixes written into one line.
struct AppliedFix {
  std::string file;  // as shown
  int line = 0;
  std::string title;  // each fix's, in the line's order
  std::string was;    // the whole line before and after, UTF-8
  std::string now;
};

// The fixes among diagnostics that are written all at once (check --fix, an
// editor's "fix all"), by line and from the last column back: none that only
// takes text out (values too many, which the author may rather move), none
// without columns of its own, none that overlaps one already chosen.
std::vector<const Diagnostic*> fixes_written_together(const std::vector<const Diagnostic*>& fixes);

// The text with those of the fixes that are written together applied, each
// a span of one line; an overlapping one is left for the next check. Lines
// keep their ends. Adds one entry to applied for each line that it changed.
std::string with_fixes(const std::string& text, const std::vector<const Diagnostic*>& fixes,
                       const std::string& file, std::vector<AppliedFix>& applied);

// Writes the fixes of diagnostics that are written together into the two
// descriptions of scenario: each file replaced whole, through a link the
// file it links to, keeping its permissions. Throws ToolError, having written
// neither, when a description changed since it was checked or is read-only.
std::vector<AppliedFix> apply_fixes(const ScenarioFolder& scenario,
                                    const std::vector<Diagnostic>& diagnostics);
