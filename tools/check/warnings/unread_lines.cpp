// What a description that ended early at its fault never read: the lines
// after the fault, the train description that was never read or that
// stopped at its first signal or slowdown line. A warning of a later pass
// in those lines is left out.
#include <string>

#include "tools/check/error_table.h"
#include "tools/check/warnings/warning_context.h"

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

}  // namespace

void warn_unread_lines(WarningContext& context, const FaultReport& faults) {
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
