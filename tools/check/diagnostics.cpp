#include "tools/check/diagnostics.h"

#include <algorithm>
#include <tuple>

#include "tools/check/fault_location.h"
#include "tools/check/warnings/warning_context.h"

// An error of the tools' own, which the package program has no number for,
// goes by its kind.
std::string Diagnostic::kind() const {
  return severity == Severity::error && number != 0 ? "error-" + std::to_string(number)
                                                    : std::string(warning_name(warning));
}

RunDiagnosis diagnose_run(const ScenarioFolder& shown, const ScenarioFolder& read,
                          const CompileRun& run, const RunningTimeSettings& running) {
  WarningContext context(shown, read, run, running);
  FaultReport faults = locate_faults(context.line, context.train, run);
  warn_reader_events(context);
  warn_unread_lines(context, faults);
  warn_stations_beyond_line(context);
  // The slips that compile into something else than the author wrote. Lines
  // left out of the compile are blank in read: nothing is warned there; nor
  // in the lines that the compile never reached.
  const size_t slips = context.warnings.size();
  warn_file_names(context);
  warn_encodings(context);
  if (run.form && !run.form->tratti.empty()) {
    warn_text_slips(context);
    warn_other_separators(context);
    warn_placements(context);
    warn_curve_keywords(context);
    warn_repetition_codes(context);
    warn_repetition_stretch(context);
    warn_repeated_settings(context);
    warn_station_kinds(context);
    warn_stored_values(context);
    warn_timetable(context);
    warn_relations(context);
    warn_sign_board_chainages(context);
    if (context.train.text) warn_stopping_points(context);
  }
  context.leave_out_unread(slips);
  return {std::move(faults.errors), std::move(faults.fault_lines), std::move(context.warnings)};
}

void in_report_order(std::vector<Diagnostic>& diagnostics, const std::string& line_file) {
  auto key = [&](const Diagnostic& d) {
    return std::make_tuple(d.severity == Severity::error ? 0 : 1, d.file == line_file ? 0 : 1,
                           d.line, d.column);
  };
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [&](const Diagnostic& a, const Diagnostic& b) { return key(a) < key(b); });
}

bool has_error(const std::vector<Diagnostic>& diagnostics) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& d) { return d.severity == Severity::error; });
}
