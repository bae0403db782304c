// A setting is a keyword that places nothing along the line and is no
// profile (the line's length, a chainage, a background, the signal
// repetition, the train's make-up, sand and clock): the reader keeps the
// last line of it. A second line with other values, pasted from another
// scenario or left from an earlier draft, replaces the first without a word.
#include <string>

#include "tools/check/warnings/warning_context.h"
#include "tools/description/keyword_table.h"

namespace {

bool is_setting(const KeywordEntry& entry) { return !entry.role && !entry.profile; }

std::string values_written(const KeywordLine& line) {
  std::string text;
  for (const ValueField& v : line.values) text += (text.empty() ? "" : ", ") + v.written;
  return text;
}

void repeated_in(WarningContext& context, const CheckedDescription& where) {
  const auto& lines = where.read.lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    const KeywordLine& line = lines[i];
    if (!is_setting(*line.entry)) continue;
    // The nearest line of the keyword above: the one this line replaces.
    const KeywordLine* above = nullptr;
    for (size_t j = i; j-- > 0;) {
      if (lines[j].keyword == line.keyword) {
        above = &lines[j];
        break;
      }
    }
    if (above == nullptr || above->values.size() != line.values.size()) continue;
    size_t differs = 0;
    while (differs < line.values.size() &&
           line.values[differs].number == above->values[differs].number) {
      ++differs;
    }
    if (differs == line.values.size()) continue;
    context.warn(where, line.values[differs].where, Warning::setting_repeated,
                 "`" + std::string(line.entry->canonical()) + "` is set a second time here (" +
                     values_written(line) + "), after line " + std::to_string(above->where.riga) +
                     " (" + values_written(*above) +
                     "): the reader keeps the later line, so line " +
                     std::to_string(above->where.riga) +
                     " counts for nothing; keep one line of it, with the values meant");
  }
}

}  // namespace

void warn_repeated_settings(WarningContext& context) {
  for (const CheckedDescription* where : {&context.line, &context.train}) {
    if (where->text) repeated_in(context, *where);
  }
}
