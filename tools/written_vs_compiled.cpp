/*
 * Collects warnings about both descriptions in a WarningContext, then merges them into the
 * diagnostics the caller already has. The context first reads the keyword lines of each
 * description, the warn_ passes then report through it, and what survives the filter for unread
 * lines is appended. A final sort puts errors ahead of the rest.
 */
#include "tools/written_vs_compiled.h"

#include <algorithm>
#include <tuple>

#include "model/utf8.h"
#include "tools/warning_context.h"

namespace {

void describe(WarnedDescription& d, const ScenarioFolder& scenario, const std::string& name,
              const std::optional<std::string>& text, bool line) {
  d.file = scenario.shown_path(name);
  d.line = line;
  // Without a text the file name is still set, so a warning can name the file.
  if (!text) return;
  d.text.emplace(*text);
  d.read = read_keyword_lines(*text, line);
}

// A warning in a line that the compile never reached says nothing true.
bool in_unread_lines(const Diagnostic& d, const std::vector<Diagnostic>& diagnostics) {
  // A warning without a line concerns no particular place, so it is kept.
  if (d.line == 0) return false;
  return std::any_of(diagnostics.begin(), diagnostics.end(), [&](const Diagnostic& other) {
    if (other.file != d.file) return false;
    return other.kind == "train-unread" || (other.kind == "lines-unread" && d.line >= other.line);
  });
}

}  // namespace

WarningContext::WarningContext(const ScenarioFolder& scenario_, const CompileRun& run_)
    : scenario(scenario_), run(run_) {
  describe(line, scenario, scenario.line_name, scenario.line_text, true);
  describe(train, scenario, scenario.train_name, scenario.train_text, false);
}

void WarningContext::warn(const WarnedDescription& where, PosizioneCampo field,
                          const std::string& kind, const std::string& message, int caret_column) {
  Diagnostic d;
  d.severity = Severity::warning;
  d.kind = kind;
  d.file = where.file;
  d.message = message;
  // A riga of 0 or a missing text leaves the warning without position or source line. Otherwise a
  // positive caret_column wins over the field's start: colonna 5 with caret_column 9 gives 9.
  if (field.riga > 0 && where.text) {
    d.line = field.riga;
    d.column = caret_column > 0 ? caret_column : field.colonna;
    d.source = in_utf8(where.text->line(field.riga));
    d.caret = d.column;
  }
  warnings.push_back(d);
}

std::string in_quotes(std::string_view text) { return "\"" + in_utf8(text) + "\""; }

void add_written_vs_compiled(const ScenarioFolder& scenario, const CompileRun& run,
                             std::vector<Diagnostic>& diagnostics) {
  WarningContext context(scenario, run);
  warn_file_names(context);
  // These passes need a compiled form with at least one entry in tratti; the file names are
  // checked regardless.
  if (run.form && !run.form->tratti.empty()) {
    warn_text_slips(context);
    warn_placements(context);
    warn_curve_keywords(context);
    warn_stored_values(context);
  }
  for (const auto& d : context.warnings) {
    if (!in_unread_lines(d, diagnostics)) diagnostics.push_back(d);
  }
  const std::string line_file = context.line.file;
  // All errors share the key (0, 0, 0, 0), so the stable sort leaves them in the order they came.
  // The others follow, the line description's first, then by line and column.
  auto key = [&](const Diagnostic& d) {
    return std::make_tuple(d.severity == Severity::error ? 0 : 1,
                           d.severity == Severity::error ? 0 : (d.file == line_file ? 0 : 1),
                           d.severity == Severity::error ? 0 : d.line,
                           d.severity == Severity::error ? 0 : d.column);
  };
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [&](const Diagnostic& a, const Diagnostic& b) { return key(a) < key(b); });
}
