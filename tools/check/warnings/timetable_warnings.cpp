// The timetable against the fastest run the limits allow: a time that no
// driver can keep.
#include <cmath>
#include <cstdio>
#include <string>

#include "model/utf8.h"
#include "tools/check/warnings/warning_context.h"
#include "tools/compiled/running_time.h"

namespace {

std::string clock(int64_t seconds) {
  const int64_t day = int64_t{24} * 3600;
  const bool next_day = seconds >= day;
  seconds %= day;
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld%s", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                next_day ? " of the next day" : "");
  return text;
}

std::string duration(int64_t seconds) {
  std::string text;
  if (seconds >= 3600) text += std::to_string(seconds / 3600) + " h ";
  if (seconds >= 60) text += std::to_string(seconds / 60 % 60) + " min ";
  return text + std::to_string(seconds % 60) + " s";
}

}  // namespace

void warn_timetable(WarningContext& context) {
  const CheckedDescription& where = context.train;
  if (!where.text) return;
  const Form1& form = *context.run.form;
  // The station lines in the order the reader took them: the n-th holds
  // record n, when its position says so.
  std::vector<const KeywordLine*> station_lines;
  for (const KeywordLine& line : where.read.lines) {
    if (line.keyword == Keyword::stazione) station_lines.push_back(&line);
  }
  auto line_of = [&](int record) -> const KeywordLine* {
    if (record < 1 || static_cast<size_t>(record) > station_lines.size()) return nullptr;
    const KeywordLine* line = station_lines[static_cast<size_t>(record) - 1];
    if (line->values.size() < 17 ||
        line->values[0].number != form.tabella_stazioni[static_cast<size_t>(record)].posizione) {
      return nullptr;
    }
    return line;
  };
  const RunningTimeSettings& settings = context.running;
  const Timetable timetable = running_times(form.tratti, form.tabella_stazioni, settings);
  for (const Leg& leg : timetable.legs) {
    if (leg.can_be_met()) continue;
    const KeywordLine* to = line_of(leg.to_record);
    const KeywordLine* from = line_of(leg.from_record);
    if (to == nullptr || from == nullptr) continue;
    const int64_t running = std::llround(leg.running_s);
    const std::string held =
        leg.limiting.source == LimitSource::none
            ? "it accelerates from the stop and brakes for the next without reaching a limit"
            : "what holds it back most is " + limit_words(leg.limiting, settings.rank);
    context.warn(where, to->values[13].where, Warning::timetable_cannot_be_met,
                 "the time " + clock(leg.timetable_s) + " at " + in_quotes(to->values[16].written) +
                     " cannot be met: the fastest run from " + in_quotes(from->values[16].written) +
                     " (line " + std::to_string(from->where.riga) + ", " + clock(leg.departure_s) +
                     ", " + grouped_metres(leg.from_m) + ") to " + grouped_metres(leg.to_m) +
                     " takes " + duration(running) + ", so the train gets there at " +
                     clock(leg.earliest_s()) + " at the earliest, " +
                     duration(running - leg.scheduled_s) + " after the timetable; " + held +
                     ". Give a time of " + clock(leg.earliest_s()) +
                     " or later, or check the positions and the limits");
  }
}
