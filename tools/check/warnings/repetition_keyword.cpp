// The number of codes of the signal repetition is a digit that the reader
// looks for anywhere in the keyword field, "4" before "9": a field that holds
// both is read as 4 codes, whatever the author meant by the other. Its
// stretch is written for the train's signals.
#include <string>

#include "tools/check/warnings/warning_context.h"
#include "tools/compiled/line_limits.h"
#include "tools/description/keyword_table.h"

void warn_repetition_codes(WarningContext& context) {
  if (!context.line.text) return;
  for (const KeywordLine& line : context.line.read.lines) {
    if (line.keyword != Keyword::ripetizione) continue;
    const size_t four = line.field.find('4');
    const size_t nine = line.field.find('9');
    if (four == std::string::npos || nine == std::string::npos) continue;
    const int codes = repetition_codes(line.field);
    context.warn(context.line, line.where, Warning::repetition_codes,
                 in_quotes(line.field) + " holds both \"4\" and \"9\", and is read as " +
                     std::to_string(codes) +
                     " codes: the reader takes a \"4\" anywhere in the field first; keep only "
                     "the number of codes meant, as in \"ripetizione segnali 9 codici\"",
                 line.where.colonna + static_cast<int>(nine < four ? nine : four));
  }
}

// The stretch of signal repetition is written for the line's signals: one
// that leaves most of them out (at least two) is an end or a start left from
// a shorter line, or a digit lost. An end of 0 means no repetition.
void warn_repetition_stretch(WarningContext& context) {
  if (!context.line.text || !context.train.text || !context.read_whole()) return;
  const KeywordLine* repetition = nullptr;
  for (const KeywordLine& line : context.line.read.lines) {
    if (line.keyword == Keyword::ripetizione && line.values.size() >= 2) repetition = &line;
  }
  if (repetition == nullptr) return;
  const int64_t start = repetition->values[0].number;
  const int64_t end = repetition->values[1].number;
  if (end <= 0 || end < start) return;
  size_t signals = 0;
  size_t before = 0;
  size_t after = 0;
  int64_t first = 0;
  int64_t last = 0;
  for (const KeywordLine& line : context.train.read.lines) {
    if (line.keyword != Keyword::segnale || line.values.empty()) continue;
    const int64_t p = line.values[0].number;
    if (signals == 0 || p < first) first = p;
    if (signals == 0 || p > last) last = p;
    ++signals;
    before += p < start;
    after += p > end;
  }
  const size_t outside = before + after;
  if (outside < 2 || 2 * outside <= signals) return;
  const bool at_end = after >= before;
  const ValueField& at = repetition->values[at_end ? 1 : 0];
  context.warn(context.line, at.where, Warning::repetition_short,
               "the signal repetition runs from " + grouped_metres(start) + " to " +
                   grouped_metres(end) + ", but " + std::to_string(outside) + " of the train's " +
                   std::to_string(signals) + " signals stand " +
                   (at_end ? "past its end (the last at " + grouped_metres(last) + ")"
                           : "before its start (the first at " + grouped_metres(first) + ")") +
                   ": the cab repeats none of them; " +
                   (at_end ? "an end left from a shorter line? End it past the last signal"
                           : "a start with a digit too many? Start it before the first signal") +
                   ", or, if the line is fitted only there, give --allow repetition-short");
}
