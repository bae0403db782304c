// Where things are put and when: positions below 0 or past the end of the
// line, stretches that end before they start, timetable times that go
// backwards.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/check/warnings/warning_context.h"

namespace {

// The longest a train stands between the clock and its first time, in
// seconds: a driver takes the train over a little before it leaves.
constexpr int64_t clock_wait_s = 3600;

void negative_positions(WarningContext& context, const CheckedDescription& where) {
  for (const KeywordLine& line : where.read.lines) {
    const int positions = line.entry->positions;
    if (positions == 0 || line.values.empty()) continue;
    for (int i = 0; i < positions; ++i) {
      const ValueField& value = line.values[static_cast<size_t>(i)];
      if (value.number >= 0) continue;
      context.warn(where, value.where, Warning::negative_position,
                   "the position " + value.written +
                       " lies before the start of the line: positions are metres from the "
                       "start, 0 or more; write the position as a distance from the start");
      break;
    }
  }
}

// A thing with an extent (a curve, a slowdown, a mountain stretch) that
// starts on the line and ends past its far end, where the train never runs:
// a length or an end left from a longer line, or a digit too many. A
// station's zone has a rule of its own (its stopping point).
void run_past_end(WarningContext& context, const CheckedDescription& where, const KeywordLine& line,
                  int64_t length) {
  const KeywordEntry& entry = *line.entry;
  if (entry.keyword == Keyword::stazione) return;
  const bool stretch = entry.positions == 2;
  const size_t at = stretch ? 1 : entry.length_value;
  if (at == 0 || line.values.size() <= at) return;
  const int64_t start = line.values[0].number;
  const int64_t end = stretch ? line.values[at].number : start + line.values[at].number;
  if (end <= length || start < 0 || end <= start) return;
  const std::string mend =
      stretch ? "end it by the line's end (" + metres(length) + " at most)"
              : "end it by the line's end (a length of " + metres(length - start) + " at most)";
  context.warn(where, line.values[at].where, Warning::beyond_line_end,
               "the " + keyword_thing(line.keyword) + " from " + metres(start) + " ends at " +
                   metres(end) + ", past the end of the line (" + metres(length) +
                   "): the train never runs its last " + metres(end - length) + "; " + mend +
                   ", or check the " + (stretch ? "end" : "length") + " and the line's length");
}

void beyond_line_end(WarningContext& context, const CheckedDescription& where) {
  const int64_t length = context.run.form->tabella_stazioni[record_treno_linea].fine_zona;
  for (const KeywordLine& line : where.read.lines) {
    // The general section's positions (a chainage's start, the signal
    // repetition's start and end) lie on no track cell, but on the line.
    if (line.entry->section == Section::general) {
      for (int i = 0; i < line.entry->positions && static_cast<size_t>(i) < line.values.size();
           ++i) {
        const ValueField& p = line.values[static_cast<size_t>(i)];
        const bool no_repetition = line.keyword == Keyword::ripetizione && i == 1 && p.number == 0;
        if (p.number <= length || no_repetition) continue;
        context.warn(where, p.where, Warning::beyond_line_end,
                     "the " + std::string(line.entry->values[static_cast<size_t>(i)].name) +
                         " of `" + line.field + "`, " + metres(p.number) +
                         ", lies past the end of the line (" + metres(length) +
                         "): the train never gets so far; check the position (a digit too many?) "
                         "or the line's length");
      }
      continue;
    }
    // Things placed in the 7,000 m of track cells that run on past the far end.
    if (!line.entry->on_track_cells || line.values.empty()) continue;
    const ValueField& p = line.values.front();
    // Beyond the last track cell the reader refuses the position (error 15).
    const int64_t cells_end = int64_t{50} * context.run.form->ultimo_tratto - 100;
    if (p.number > cells_end) continue;
    if (p.number > length) {
      context.warn(where, p.where, Warning::beyond_line_end,
                   "the " + keyword_thing(line.keyword) + " at " + metres(p.number) +
                       " lies past the end of the line (" + metres(length) +
                       "): the track cells run on there, but the train never gets so far; "
                       "check the position or the line's length");
      continue;
    }
    run_past_end(context, where, line, length);
  }
}

void start_after_end(WarningContext& context, const CheckedDescription& where) {
  for (const KeywordLine& line : where.read.lines) {
    const auto& v = line.values;
    std::string message;
    PosizioneCampo at;
    if ((line.keyword == Keyword::montagna || line.keyword == Keyword::ripetizione) &&
        v.size() >= 2 && v[0].number > v[1].number &&
        !(line.keyword == Keyword::ripetizione && v[1].number == 0)) {
      message = "the stretch starts at " + metres(v[0].number) + " but ends at " +
                metres(v[1].number) + ", before its start: " +
                (line.keyword == Keyword::montagna ? "no track cell gets its type"
                                                   : "the stretch holds no position") +
                "; write the start first, then the end";
      at = v[1].where;
    }
    const size_t length_value = line.entry->length_value;
    if (length_value > 0 && v.size() > length_value && v[length_value].number < 0) {
      message = "the length " + v[length_value].written + " is below 0, so the " +
                keyword_thing(line.keyword) + (line.keyword == Keyword::stazione ? "'s zone" : "") +
                " ends before it starts; write the length as a positive number of metres";
      at = v[length_value].where;
    }
    if (!message.empty()) context.warn(where, at, Warning::start_after_end, message);
  }
}

std::string clock(int64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

// The clock that the run begins at, after the first timed station's time:
// the train is late before it moves. Its line is the one out of step with
// the timetable; a fall of more than 12 hours is a run past midnight. A
// clock far before the first time makes the driver wait that long before
// the run: most often the clock in 12-hour form for an evening train.
void clock_against_first_time(WarningContext& context, const CheckedDescription& where) {
  const KeywordLine* clock_line = nullptr;
  for (const KeywordLine& line : where.read.lines) {
    if (line.keyword == Keyword::orologio && line.values.size() >= 3) clock_line = &line;
  }
  if (clock_line == nullptr) return;
  const auto& c = clock_line->values;
  const int64_t start = (c[0].number * 60 + c[1].number) * 60 + c[2].number;
  const int64_t day = int64_t{24} * 3600;
  for (const KeywordLine& line : where.read.lines) {
    if (line.keyword != Keyword::stazione || line.values.size() < 17) continue;
    const int64_t time =
        (line.values[13].number * 60 + line.values[14].number) * 60 + line.values[15].number;
    if (time == 0) continue;
    const std::string first = clock(time) + " at " + in_quotes(line.values[16].written) +
                              " on line " + std::to_string(line.where.riga);
    if (time < start && start - time <= day / 2) {
      context.warn(where, c[0].where, Warning::times_backwards,
                   "the clock starts the run at " + clock(start) + ", after the time " + first +
                       ", the first time of the timetable: the train is late before it moves; "
                       "set the clock to " +
                       clock(time) + " or earlier");
      // The first time may be the line changed: told too.
      context.warn(where, line.values[13].where, Warning::times_backwards,
                   "this first time of the timetable, " + clock(time) + ", is before the clock, " +
                       clock(start) + " on line " + std::to_string(clock_line->where.riga) +
                       ", where the run begins: the train is late before it moves; give a time "
                       "after the clock, or set the clock earlier");
      return;
    }
    const int64_t wait = time >= start ? time - start : time + day - start;
    if (wait > clock_wait_s && start >= 0 && start < day) {
      const int64_t twelve = (start + day / 2) % day;
      const bool twelve_hour =
          time >= twelve ? time - twelve <= clock_wait_s : time + day - twelve <= clock_wait_s;
      context.warn(where, c[0].where, Warning::clock_far_before,
                   "the clock starts the run at " + clock(start) + ", " +
                       std::to_string(wait / 3600) + " h " + std::to_string(wait / 60 % 60) +
                       " min before the time " + first +
                       ", the first time of the timetable: the train stands that long before it "
                       "leaves" +
                       (twelve_hour ? "; the clock in 12-hour form? The clock counts 0 to 23 "
                                      "hours: write " +
                                          std::to_string((c[0].number + 12) % 24) + " for its hours"
                                    : "; set the clock a few minutes before " + clock(time)));
      context.warn(where, line.values[13].where, Warning::clock_far_before,
                   "this first time of the timetable, " + clock(time) + ", stands " +
                       std::to_string(wait / 3600) + " h " + std::to_string(wait / 60 % 60) +
                       " min after the clock, " + clock(start) + " on line " +
                       std::to_string(clock_line->where.riga) +
                       ": the train stands that long before it leaves; is the time or the clock "
                       "mistyped?");
    }
    return;
  }
}

// A station written 0:00:00 between two times where the run passes
// midnight: midnight meant, and taken as no time, so the station drops out
// of the timetable.
void time_at_midnight(WarningContext& context, const CheckedDescription& where) {
  const KeywordLine* previous = nullptr;
  int64_t previous_time = 0;
  const KeywordLine* untimed = nullptr;  // a station at 0:00:00 since the previous time
  for (const KeywordLine& line : where.read.lines) {
    if (line.keyword != Keyword::stazione || line.values.size() < 17) continue;
    const int64_t time =
        (line.values[13].number * 60 + line.values[14].number) * 60 + line.values[15].number;
    if (time == 0) {
      if (untimed == nullptr && previous != nullptr) untimed = &line;
      continue;
    }
    if (untimed != nullptr && time < previous_time && previous_time - time > int64_t{12} * 3600) {
      context.warn(
          where, untimed->values[13].where, Warning::time_at_midnight,
          "the time 0:00:00 at " + in_quotes(untimed->values[16].written) + " stands between " +
              clock(previous_time) + " at " + in_quotes(previous->values[16].written) +
              " on line " + std::to_string(previous->where.riga) + " and " + clock(time) + " at " +
              in_quotes(line.values[16].written) + " on line " + std::to_string(line.where.riga) +
              ", where the run passes midnight; but 0:00:00 means no time, so the "
              "station drops out of the timetable: for a stop at midnight write 0 0 1 "
              "(or 23 59 59)");
    }
    untimed = nullptr;
    previous = &line;
    previous_time = time;
  }
}

// A time of 0:00:00 is taken as no time given; a fall of more than 12 hours
// as a run past midnight. A fall is told at the time out of step: the later
// one, when the times around it keep their order without it (7:45, 8:49,
// 7:55, 8:01: the 8:49 is mistyped), else the earlier one.
void times_backwards(WarningContext& context, const CheckedDescription& where) {
  struct Timed {
    const KeywordLine* line;
    int64_t time;
  };
  std::vector<Timed> timed;
  // The station record that each line gave, where its position says so.
  std::map<const KeywordLine*, int> records;
  const StationTable& table = context.run.form->tabella_stazioni;
  int record = 0;
  for (const KeywordLine& line : where.read.lines) {
    if (line.keyword != Keyword::stazione || line.values.size() < 17) continue;
    ++record;
    if (static_cast<size_t>(record) < std::size(table) &&
        table[static_cast<size_t>(record)].posizione == line.values[0].number) {
      records[&line] = record;
    }
    const int64_t time =
        (line.values[13].number * 60 + line.values[14].number) * 60 + line.values[15].number;
    if (time != 0) timed.push_back({&line, time});
  }
  // Whether the run keeps the times from one line to the next: a leg that no
  // train runs so fast holds a slip of its own. The run is worked out only
  // for a timetable that goes backwards.
  std::optional<Timetable> timetable;
  const auto leg_of = [&](const Timed& from, const Timed& to) -> const Leg* {
    const auto a = records.find(from.line);
    const auto b = records.find(to.line);
    if (a == records.end() || b == records.end()) return nullptr;
    if (!timetable) timetable = running_times(context.run.form->tratti, table, context.running);
    const auto leg = std::find_if(
        timetable->legs.begin(), timetable->legs.end(),
        [&](const Leg& l) { return l.from_record == a->second && l.to_record == b->second; });
    return leg == timetable->legs.end() ? nullptr : &*leg;
  };
  const auto kept = [&](const Timed& from, const Timed& to) {
    const Leg* leg = leg_of(from, to);
    return leg != nullptr && leg->can_be_met();
  };
  // A time far after the run from the one before it: hours and minutes
  // swapped (21:09 for 9:21), or the hour mistyped.
  const auto far_after = [&](const Timed& from, const Timed& to) {
    const Leg* leg = leg_of(from, to);
    return leg != nullptr && far_after_run(*leg);
  };

  const auto before = [](const Timed& a, const Timed& b) {
    return b.time < a.time && a.time - b.time <= int64_t{12} * 3600;
  };
  const auto name = [](const Timed& t) { return in_quotes(t.line->values[16].written); };
  const auto row = [](const Timed& t) { return std::to_string(t.line->where.riga); };
  for (size_t i = 1; i < timed.size(); ++i) {
    const Timed& previous = timed[i - 1];
    const Timed& current = timed[i];
    if (!before(previous, current)) continue;
    // The time above is out of step when the times around it keep their
    // order without it, and it stands beyond the next two by more than the
    // whole stretch of time they and the one before it span: an hour or a
    // ten of minutes mistyped (7:45, 8:49, 7:55, 8:01); or beyond the next
    // two at all, when the run keeps the times after it (8:05, 8:31, 8:21,
    // 8:28: no one time but the 8:31 mended keeps the order). A small fall
    // (8:30, 8:28, 8:29) where the run cannot keep the times after it may be
    // either time's slip: it is told at the later line.
    const bool previous_out =
        i + 1 < timed.size() && !before(current, timed[i + 1]) &&
        (i < 2 || !before(timed[i - 2], current)) &&
        (previous.time - timed[i + 1].time > timed[i + 1].time - timed[i < 2 ? i : i - 2].time ||
         (before(previous, timed[i + 1]) && kept(current, timed[i + 1])));
    // Or it stands far after the run from the time before it, with which the
    // time after it keeps its order: 9:00, 21:09, 9:30.
    const bool previous_far =
        i >= 2 && !before(timed[i - 2], current) && far_after(timed[i - 2], previous);
    if (previous_far && !previous_out) {
      context.warn(where, previous.line->values[13].where, Warning::times_backwards,
                   "the time " + clock(previous.time) + " at " + name(previous) +
                       " is later than the time after it, " + clock(current.time) + " at " +
                       name(current) + " (line " + row(current) +
                       "), and far later than the run from " + clock(timed[i - 2].time) + " at " +
                       name(timed[i - 2]) + " (line " + row(timed[i - 2]) +
                       ") needs: the timetable goes backwards after this time; check its hours "
                       "and minutes (swapped?)");
      continue;
    }
    if (previous_out) {
      const auto at = [&](const Timed& t) {
        return clock(t.time) + " at " + name(t) + " (line " + row(t) + ")";
      };
      context.warn(where, previous.line->values[13].where, Warning::times_backwards,
                   "the time " + clock(previous.time) + " at " + name(previous) +
                       " is later than the times after it, " + at(current) + " and " +
                       at(timed[i + 1]) +
                       (i >= 2 ? ", which follow on from " + at(timed[i - 2]) + " before it" : "") +
                       ": the timetable goes backwards after this time; check its hours and "
                       "minutes");
      continue;
    }
    context.warn(where, current.line->values[13].where, Warning::times_backwards,
                 "the time " + clock(current.time) + " at " + name(current) + " is earlier than " +
                     clock(previous.time) + " at " + name(previous) + " on line " + row(previous) +
                     ": the timetable goes backwards; check the hours and minutes");
  }
  clock_against_first_time(context, where);
  time_at_midnight(context, where);
}

}  // namespace

void warn_placements(WarningContext& context) {
  for (const CheckedDescription* where : {&context.line, &context.train}) {
    if (!where->text) continue;
    negative_positions(context, *where);
    beyond_line_end(context, *where);
    start_after_end(context, *where);
    times_backwards(context, *where);
  }
}
