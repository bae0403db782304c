/*
 * Joins each description's compiled text to the author's and places diagnostics in it. The
 * author's text supplies the quoted line, the compiled text the keyword lines. warning_about and
 * warning_at both end in diagnostic_at, so the rule for whole-file faults stands in one place.
 */
#include "tools/check/checked_description.h"

#include "model/utf8.h"

CheckedDescription checked_description(const ScenarioFolder& shown, const ScenarioFolder& read,
                                       bool line) {
  CheckedDescription d;
  d.file = shown.shown_path(line ? shown.line_name : shown.train_name);
  d.line = line;
  const std::optional<std::string>& text = line ? read.line_text : read.train_text;
  const std::optional<std::string>& written = line ? shown.line_text : shown.train_text;
  // Set before the early return, so the author's text is kept even when read holds none.
  if (written) d.shown.emplace(*written);
  if (!text) return d;
  d.text.emplace(*text);
  d.read = read_keyword_lines(*text, line);
  return d;
}

Diagnostic diagnostic_at(const CheckedDescription& where, PosizioneCampo field, int caret_column) {
  Diagnostic d;
  d.file = where.file;
  // When this test fails, line, column and caret stay 0 and source stays empty, which the printer
  // takes as a fault of the whole file.
  if (field.riga > 0 && where.text) {
    d.line = field.riga;
    d.column = caret_column > 0 ? caret_column : field.colonna;
    // A line left out of the compile is blank in text, so the author's text is quoted first; the
    // line numbers agree in both.
    d.source = in_utf8((where.shown ? *where.shown : *where.text).line(field.riga));
    d.caret = d.column;
  }
  return d;
}

Diagnostic warning_at(const CheckedDescription& where, PosizioneCampo field, Warning kind,
                      std::string message, int caret_column) {
  Diagnostic d = diagnostic_at(where, field, caret_column);
  d.severity = Severity::warning;
  d.warning = kind;
  d.message = std::move(message);
  return d;
}

Diagnostic warning_about(const std::string& file, Warning kind, std::string message) {
  // With no text set, diagnostic_at can place nothing, and the warning names the file alone.
  CheckedDescription whole;
  whole.file = file;
  return warning_at(whole, {}, kind, std::move(message));
}
