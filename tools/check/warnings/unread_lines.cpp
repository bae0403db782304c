// What a description that ended early at its fault never read: the lines
// after the fault, the train description that was never read or that
// stopped at its first signal or slowdown line. A warning of a later pass
// in those lines is left out.
#include <string>

#include "model/caratteri.h"
#include "tools/check/error_table.h"
#include "tools/check/error_text.h"
#include "tools/check/warnings/warning_context.h"
#include "tools/description/keyword_table.h"
#include "tools/description/near_keyword.h"

namespace {

void unread_after(WarningContext& context, const CheckedDescription& where, int line,
                  const std::string& why) {
  if (line <= 0 || !where.text) return;
  int first = 0;
  int count = 0;
  for (int n = line + 1; n <= where.text->line_count(); ++n) {
    if (where.text->blank(n)) continue;
    if (first == 0) first = n;
    ++count;
  }
  if (count == 0) return;
  context.warn(where, {first, 1}, Warning::lines_unread,
               std::to_string(count) + (count == 1 ? " line" : " lines") +
                   " from here to the end of the file " + (count == 1 ? "was" : "were") +
                   " never read: " + why + " on line " + std::to_string(line));
  context.mark_unread(where, first);
}

// A train description without "[generale]" reads nothing. It is told at a
// header one slip from it, or else at the first line the author meant to be
// read, the first that names a keyword of the train. A description that is
// not Windows-1252 text has its own error, from which this follows.
void train_without_header(WarningContext& context) {
  const CheckedDescription& train = context.train;
  if (!train.text) return;
  const SourceText& text = *train.text;
  int first_keyword = 0;
  for (int row = 1; row <= text.line_count(); ++row) {
    const std::string_view line = text.line(row);
    if (contiene(line, "[generale]") || line.find('\0') != std::string_view::npos) return;
    const std::string_view field = line.substr(0, line.find(','));
    if (first_keyword == 0 && field.find('-') == std::string_view::npos &&
        !find_keywords_any_case(Description::train, field).empty()) {
      first_keyword = row;
    }
  }
  const int near = near_general_header(text);
  const int row = near > 0 ? near : first_keyword;
  // Without a keyword line there is nothing to lose (an empty description
  // has its own error).
  if (row == 0) return;
  context.warn(train, {row, text.first_column(row)}, Warning::general_header_missing,
               general_header_missing(text, row, true, near > 0));
  context.mark_unread(train, 1);
}

}  // namespace

void warn_unread_lines(WarningContext& context, const FaultReport& faults) {
  train_without_header(context);
  if (faults.stopped == Sorgente::nessuna || faults.errors.empty()) return;
  const CheckedDescription& stopped =
      faults.stopped == Sorgente::linea ? context.line : context.train;
  unread_after(context, stopped, faults.stopped_line, "the description ended at the fault");
  // A line fault after which reading went on, or the chainage test at the
  // end of the train description: the train description was read.
  const ErrorRow* row = find_error(faults.errors.front().number);
  const bool train_read = row != nullptr && row->outcome == Outcome::written_then_shown;
  if (faults.train_stop.riga > 0) {
    context.warn(context.train, faults.train_stop, Warning::train_stopped,
                 "the train description stopped at this line: its first signal or slowdown line "
                 "ends the reading while the line description's fault is pending");
    unread_after(context, context.train, faults.train_stop.riga, "the description stopped");
  } else if (faults.stopped == Sorgente::linea && !train_read && context.train.text) {
    context.warn(context.train, {}, Warning::train_unread,
                 "the train description was never read, because the line description stopped at "
                 "its fault");
    context.mark_unread(context.train, 1);
  }
}
