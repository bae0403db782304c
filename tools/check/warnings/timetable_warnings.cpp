// The timetable against the fastest run the limits allow: a time that no
// driver can keep.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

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

// The most a leg of the timetable gives beyond the fastest run before its
// time looks mistyped, in seconds.
constexpr int64_t widest_slack_s = 3600;

// A time with another hour, or with its hours and minutes swapped, that
// the run keeps and that stays before the next time: what the author most
// likely meant. Empty when none does.
std::string likely_time(const Leg& leg, const Leg* next) {
  const int64_t day = int64_t{24} * 3600;
  const int64_t written = leg.timetable_s;
  const int64_t hours = written / 3600;
  const int64_t minutes = written / 60 % 60;
  const int64_t seconds = written % 60;
  std::vector<int64_t> candidates;
  if (minutes <= 23 && hours <= 59 && minutes != hours) {
    candidates.push_back((minutes * 60 + hours) * 60 + seconds);
  }
  for (int64_t h = 0; h < 24; ++h) {
    if (h != hours) candidates.push_back((h * 60 + minutes) * 60 + seconds);
  }
  for (const int64_t time : candidates) {
    const int64_t at = time + (time < leg.departure_s ? day : 0);
    if (at < leg.earliest_s() || at >= leg.earliest_s() + widest_slack_s) continue;
    if (next != nullptr && at % day > next->timetable_s) continue;
    const bool swapped = time / 3600 == minutes && time / 60 % 60 == hours;
    return std::string(swapped ? "hours and minutes swapped? " : "the hour mistyped? ") +
           clock(time) + " fits";
  }
  return "";
}

}  // namespace

// A train that stands an hour longer at a station than its run needs, and
// three times as long as the run, has the hour wrong more often than a wait
// written in.
bool far_after_run(const Leg& leg) {
  const int64_t running = std::llround(leg.running_s);
  return leg.scheduled_s >= running + widest_slack_s && leg.scheduled_s >= 3 * running;
}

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
  // A time far later than the run needs, told once at the time out of
  // step: when the leg after it is far too long as well (past midnight
  // after an evening time mistyped), the slip is this time's, not the next
  // one's. A leg that goes backwards is times-backwards', told there.
  for (size_t k = 0; k < timetable.legs.size(); ++k) {
    const Leg& leg = timetable.legs[k];
    if (!far_after_run(leg)) continue;
    const Leg* next = k + 1 < timetable.legs.size() ? &timetable.legs[k + 1] : nullptr;
    if (next != nullptr && next->scheduled_s < 0) continue;
    const bool next_too = next != nullptr && far_after_run(*next);
    const KeywordLine* to = line_of(leg.to_record);
    const KeywordLine* from = line_of(leg.from_record);
    if (to == nullptr || from == nullptr) continue;
    const std::string mend = likely_time(leg, next);
    std::string after;
    if (next_too) {
      const KeywordLine* beyond = line_of(next->to_record);
      after =
          ", and the next leg" +
          (beyond ? " to " + in_quotes(beyond->values[16].written) + " (line " +
                        std::to_string(beyond->where.riga) + ", " + clock(next->timetable_s) + ")"
                  : std::string()) +
          " then takes " + duration(next->scheduled_s) + " where the run needs " +
          duration(std::llround(next->running_s));
      ++k;
    }
    context.warn(where, to->values[13].where, Warning::time_far_after_run,
                 "the time " + clock(leg.timetable_s) + " at " + in_quotes(to->values[16].written) +
                     " gives the leg from " + in_quotes(from->values[16].written) + " (line " +
                     std::to_string(from->where.riga) + ", " + clock(leg.departure_s) + ") " +
                     duration(leg.scheduled_s) + ", where the fastest run takes " +
                     duration(std::llround(leg.running_s)) + " and gets there at " +
                     clock(leg.earliest_s()) + after + ": the time is out of step with the " +
                     "timetable; " + (mend.empty() ? "check its hours and minutes" : mend) +
                     " (a train that does wait so long: --allow time-far-after-run)");
  }
  // The first station is where the train starts: without a time there the
  // driver's timetable has no departure, and starts at the next time.
  if (!station_lines.empty()) {
    const KeywordLine& first = *station_lines.front();
    const auto timed = [](const KeywordLine* line) {
      return line->values.size() >= 17 &&
             (line->values[13].number != 0 || line->values[14].number != 0 ||
              line->values[15].number != 0);
    };
    const auto later = std::find_if(station_lines.begin() + 1, station_lines.end(), timed);
    if (first.values.size() >= 17 && !timed(&first) && later != station_lines.end() &&
        form.tabella_stazioni[1].tipo < 25) {
      context.warn(where, first.values[13].where, Warning::departure_time_missing,
                   "the first station, " + in_quotes(first.values[16].written) +
                       ", where the train starts, has the time 0:00:00, which means none, while " +
                       in_quotes((*later)->values[16].written) + " on line " +
                       std::to_string((*later)->where.riga) +
                       " has one: the driver's timetable gives no departure, and starts at that "
                       "station; write the time the train leaves");
    }
  }
}
