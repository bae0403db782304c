// "scenario check --fix": the sure mends of a check written into the
// descriptions themselves, for authors whose editor has no language server.
#pragma once

#include <string>
#include <vector>

#include "tools/diagnostics.h"
#include "tools/scenario_folder.h"

// The fixes written into one line.
struct AppliedFix {
  std::string file;  // as shown
  int line = 0;
  std::string title;  // each fix's, in the line's order
  std::string was;    // the whole line before and after, UTF-8
  std::string now;
};

// The text with the fixes of its diagnostics applied, each a span of one line;
// on a line with several, from the last column back, and one that overlaps a
// span already written is left for the next check. Lines keep their ends.
// Adds one entry to applied for each line that it changed.
std::string with_fixes(const std::string& text, const std::vector<const Diagnostic*>& fixes,
                       const std::string& file, std::vector<AppliedFix>& applied);

// Writes the fixes of diagnostics into the two descriptions of scenario, but
// none that only takes text out: each file replaced whole, through a link the
// file it links to, keeping its permissions. Throws ToolError, having written
// neither, when a description changed since it was checked or is read-only.
std::vector<AppliedFix> apply_fixes(const ScenarioFolder& scenario,
                                    const std::vector<Diagnostic>& diagnostics);
