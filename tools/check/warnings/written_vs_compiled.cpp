/*
 * Runs warning passes over a compiled scenario and merges what they find into the diagnostics the
 * caller already has. The passes append to one WarningContext. Their warnings are then held
 * against the unread lines that the incoming diagnostics tell of, and the combined list is sorted
 * with the errors in front.
 */
#include "tools/check/warnings/written_vs_compiled.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "model/utf8.h"
#include "tools/check/warnings/warning_context.h"

namespace {

void describe(WarnedDescription& d, const ScenarioFolder& scenario, const std::string& name,
              const std::optional<std::string>& text, bool line) {
  d.file = scenario.shown_path(name);
  d.line = line;
  // Without a text the description still has its file name, so warn can name the file but gives no
  // position in it.
  if (!text) return;
  d.text.emplace(*text);
  d.read = read_keyword_lines(*text, line);
}

// Where each description's unread lines begin, as the compile's diagnostics
// tell: from line 1 when the train description was never read, 0 when
// every line was read. Gathered once: a long line may give thousands of
// warnings.
std::map<std::string, int> unread_from(const std::vector<Diagnostic>& diagnostics) {
  std::map<std::string, int> from;
  for (const Diagnostic& d : diagnostics) {
    int first = 0;
    if (d.kind == "train-unread") first = 1;
    if (d.kind == "lines-unread") first = d.line;
    if (first == 0) continue;
    auto [place, fresh] = from.emplace(d.file, first);
    // The smallest line wins when a file is marked more than once: train-unread gives 1 and beats
    // a lines-unread at 30.
    if (!fresh) place->second = std::min(place->second, first);
  }
  return from;
}

// A warning in a line that the compile never reached says nothing true.
bool in_unread_lines(const Diagnostic& d, const std::map<std::string, int>& unread) {
  if (d.line == 0) return false;
  auto found = unread.find(d.file);
  return found != unread.end() && d.line >= found->second;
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
  if (field.riga > 0 && where.text) {
    d.line = field.riga;
    // With the field at column 7, a caret_column of 0 gives 7 and one of 12 gives 12.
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
  warn_utf16_files(context);
  // warn_timetable dereferences run.form without a test of its own, so it must stay behind this
  // condition. The two passes above run even when the compile gave no model.
  if (run.form && !run.form->tratti.empty()) {
    warn_text_slips(context);
    warn_other_separators(context);
    warn_placements(context);
    warn_curve_keywords(context);
    warn_repetition_codes(context);
    warn_stored_values(context);
    warn_timetable(context);
  }
  // Built before the loop appends to diagnostics, so the unread lines come only from what the
  // caller passed in.
  const std::map<std::string, int> unread = unread_from(diagnostics);
  for (const auto& d : context.warnings) {
    if (!in_unread_lines(d, unread)) diagnostics.push_back(d);
  }
  const std::string line_file = context.line.file;
  auto key = [&](const Diagnostic& d) {
    return std::make_tuple(d.severity == Severity::error ? 0 : 1,
                           d.severity == Severity::error ? 0 : (d.file == line_file ? 0 : 1),
                           d.severity == Severity::error ? 0 : d.line,
                           d.severity == Severity::error ? 0 : d.column);
  };
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [&](const Diagnostic& a, const Diagnostic& b) { return key(a) < key(b); });
}
