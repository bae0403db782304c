// How the things placed along the line stand to one another, by the kind of
// keyword that places them, as the keyword table's columns tell it: a
// profile's lines in order of position and one at each; stretches that do
// not overlap; a thing's length that is its end written in its place; a
// position in kilometres among positions in metres; a line far longer than
// anything on it; one line out of the order that the others of its keyword
// keep. A new keyword gets these rules by its row.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/numeri.h"
#include "tools/check/warnings/warning_context.h"
#include "tools/compiled/chainage.h"
#include "tools/compiled/line_limits.h"
#include "tools/description/keyword_table.h"
#include "tools/description/slips.h"
#include "tools/system/source_text.h"

namespace {

std::string metres(int64_t m) { return grouped_metres(m); }

// The parts of a message, one after the other.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

std::string on_line(const KeywordLine& line) { return "line " + std::to_string(line.where.riga); }

// The lines of one keyword, in the order read.
std::vector<const KeywordLine*> lines_of(const CheckedDescription& where, Keyword keyword,
                                         size_t values) {
  std::vector<const KeywordLine*> found;
  for (const KeywordLine& line : where.read.lines) {
    if (line.keyword == keyword && line.values.size() >= values) found.push_back(&line);
  }
  return found;
}

constexpr std::string_view laid_in_order =
    ": a profile's lines are laid in the order written, so the one above holds for one cell "
    "only and this one from ";

// A profile's value holds from its line's cell to the next line's: a line
// before the one above it, or in the same cell, leaves a stretch (or all) of
// the one above without effect.
void profile_order(WarningContext& context, const CheckedDescription& where,
                   const KeywordEntry& entry, bool told_out_of_order) {
  const KeywordLine* above = nullptr;
  for (const KeywordLine* line : lines_of(where, entry.keyword, 2)) {
    const ValueField& p = line->values[0];
    if (above != nullptr && p.number >= 0) {
      const int64_t before = above->values[0].number;
      const std::string thing = std::string(entry.thing_name());
      const auto cell = [](int64_t m) { return (m + 25) / 50; };
      const bool out_of_order = p.number < before && !told_out_of_order;
      if (out_of_order || (p.number >= before && cell(p.number) == cell(before))) {
        const std::string first = p.number < before
                                      ? "comes after the one at " + metres(before)
                                      : "stands in the cell of the one at " + metres(before);
        context.warn(where, p.where, Warning::profile_out_of_order,
                     joined({"this ", thing, " line at ", metres(p.number), " ", first, " on ",
                             on_line(*above), laid_in_order, metres(50 * cell(before) + 50), " on",
                             p.number < before ? ", not from " + metres(p.number) : "",
                             "; write the lines in order of position, one at each"}));
      }
    }
    above = line;
  }
}

// Two stretches of one keyword that share cells: the later line's type
// takes them.
void stretch_overlap(WarningContext& context, const CheckedDescription& where,
                     const KeywordEntry& entry) {
  std::vector<const KeywordLine*> lines = lines_of(where, entry.keyword, 2);
  std::erase_if(lines, [](const KeywordLine* l) {
    return l->values[0].number < 0 || l->values[1].number <= l->values[0].number;
  });
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      const auto& a = lines[j]->values;
      const auto& b = lines[i]->values;
      if (b[0].number >= a[1].number || a[0].number >= b[1].number) continue;
      const std::string thing = std::string(entry.thing_name());
      context.warn(where, lines[i]->values[0].where, Warning::stretch_overlap,
                   "this " + thing + ", " + metres(b[0].number) + " to " + metres(b[1].number) +
                       ", overlaps the one of " + metres(a[0].number) + " to " +
                       metres(a[1].number) + " on " + on_line(*lines[j]) + ": the cells from " +
                       metres(std::max(a[0].number, b[0].number)) + " to " +
                       metres(std::min(a[1].number, b[1].number)) +
                       " take this line's values; end the first before the second begins");
      break;
    }
  }
}

// Two things of one kind, one after the other, closer than any railway
// places them: the rules take them, but no driver has seen such a line. A
// profile's lines are taken in the order written, as it lays them: one
// before the line above is profile-out-of-order's.
void too_close(WarningContext& context, const CheckedDescription& where,
               const KeywordEntry& entry) {
  std::vector<const KeywordLine*> lines = lines_of(where, entry.keyword, 1);
  std::erase_if(lines, [](const KeywordLine* l) { return l->values[0].number < 0; });
  if (!entry.profile) {
    std::stable_sort(lines.begin(), lines.end(), [](const KeywordLine* a, const KeywordLine* b) {
      return a->values[0].number < b->values[0].number;
    });
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    const int64_t before = lines[i - 1]->values[0].number;
    const ValueField& p = lines[i]->values[0];
    // One cell: the readers' cell-taken errors, or the profile's order, say it.
    const auto cell = [](int64_t m) { return (m + 25) / 50; };
    if (p.number < before || cell(p.number) == cell(before) ||
        p.number - before >= entry.fewest_metres_apart) {
      continue;
    }
    const std::string thing = std::string(entry.thing_name());
    context.warn(
        where, p.where, Warning::closer_than_railways,
        joined({"this ", thing, " at ", metres(p.number), " stands ", metres(p.number - before),
                " after the ", thing, " at ", metres(before), " on ", on_line(*lines[i - 1]),
                ": no railway places two ", thing, "s closer than ",
                metres(entry.fewest_metres_apart), "; is one of the positions mistyped?"}));
  }
}

// A thing shorter than any railway makes one of its kind: the driver is over
// it before he has seen it.
void too_short(WarningContext& context, const CheckedDescription& where,
               const KeywordEntry& entry) {
  const size_t l = entry.length_value;
  for (const KeywordLine* line : lines_of(where, entry.keyword, l + 1)) {
    const ValueField& length = line->values[l];
    if (length.number >= entry.fewest_metres_long || !values_in_range(*line)) continue;
    const int64_t p = line->values[0].number;
    const std::string thing = std::string(entry.thing_name());
    context.warn(where, length.where, Warning::closer_than_railways,
                 joined({"this ", thing, " runs ", metres(length.number), ", from ", metres(p),
                         " to ", metres(p + length.number), ": no railway makes a ", thing,
                         " shorter than ", metres(entry.fewest_metres_long),
                         ", which a train passes in a few seconds; is the length mistyped?"}));
  }
}

// A length that looks like the thing's end written in its place: longer than
// the position, and running the thing over the next one of its kind, where
// the end alone would not.
void length_as_end(WarningContext& context, const CheckedDescription& where,
                   const KeywordEntry& entry) {
  const size_t l = entry.length_value;
  std::vector<const KeywordLine*> lines = lines_of(where, entry.keyword, l + 1);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int64_t p = lines[i]->values[0].number;
    const ValueField& length = lines[i]->values[l];
    const KeywordLine* next_line = i + 1 < lines.size() ? lines[i + 1] : nullptr;
    const int64_t next = next_line ? next_line->values[0].number : 0;
    const bool over_next = next_line && p > 0 && length.number > p && next > p &&
                           p + length.number > next && length.number <= next;
    // A length a little above the position, which no length is as a rule:
    // the end just past the start, written in the length's place.
    const int64_t end_past = length.number - p;
    const bool near_position = !over_next && p > 0 && end_past >= 50 && end_past <= p / 10;
    if (!over_next && !near_position) continue;
    const std::string thing = std::string(entry.thing_name());
    context.warn(where, length.where, Warning::length_written_as_end,
                 joined({"the length ", metres(length.number), " runs this ", thing, " from ",
                         metres(p), " to ", metres(p + length.number),
                         over_next ? ", over the next " + thing + " at " + metres(next) + " on " +
                                         on_line(*next_line)
                                   : ", a length so near its position that it reads as its end",
                         "; if ", metres(length.number), " is where it ends, write its length, ",
                         std::to_string(length.number - p)}));
    if (!over_next) continue;
    // The next line's warning that it starts inside this one tells the same
    // fault at another place.
    const int next_row = next_line->where.riga;
    std::erase_if(context.warnings, [&](const Diagnostic& d) {
      return d.warning == Warning::curve_overlap && d.file == where.file && d.line == next_row;
    });
  }
}

// A position a thousand times too small for where its line stands among the
// lines of its keyword: kilometres written for metres.
void position_in_km(WarningContext& context, const CheckedDescription& where,
                    const KeywordEntry& entry, int64_t length) {
  const std::vector<const KeywordLine*> lines = lines_of(where, entry.keyword, 1);
  for (size_t i = 0; i < lines.size(); ++i) {
    const ValueField& p = lines[i]->values[0];
    const int64_t km = p.number * 1000;
    // A number with a point or comma has warnings of its own.
    if (p.number <= 0 || km > length || p.written.find_first_of(".,") != std::string::npos) {
      continue;
    }
    const KeywordLine* before = i > 0 ? lines[i - 1] : nullptr;
    const KeywordLine* after = i + 1 < lines.size() ? lines[i + 1] : nullptr;
    if (before == nullptr && after == nullptr) continue;
    const int64_t low = before ? before->values[0].number : 0;
    const int64_t high = after ? after->values[0].number : length;
    // The neighbours stand in metres, far beyond it, and its kilometres fall
    // between them.
    if (low > high || (before && low < p.number * 10) || (after && high < p.number * 10) ||
        km < low - 1000 || km > high + 1000) {
      continue;
    }
    const std::string thing = std::string(entry.thing_name());
    std::string between =
        before && after ? "between the " + thing + "s at " + metres(low) + " (" + on_line(*before) +
                              ") and " + metres(high) + " (" + on_line(*after) + ")"
        : before ? "after the " + thing + " at " + metres(low) + " (" + on_line(*before) + ")"
                 : "before the " + thing + " at " + metres(high) + " (" + on_line(*after) + ")";
    context.warn(where, p.where, Warning::position_in_km,
                 joined({"this ", thing, " stands at ", metres(p.number), ", but its line comes ",
                         between, ": a position in km? Positions are metres: ", metres(km),
                         " would stand there; write ", std::to_string(km)}));
  }
}

// A board's speeds for the categories of trains, each against the one of
// the category below it on the same board (the keyword table's
// category_below): they rise from a to c, by some tens of km/h at most. A
// speed below the one before, or far above it, is a digit mistyped, or the
// speeds written in the reverse order. A speed of 0 sets nothing and is
// passed over; one out of its range has its own warning.
void category_speeds(WarningContext& context, const CheckedDescription& where,
                     const KeywordEntry& entry) {
  for (const KeywordLine* line : lines_of(where, entry.keyword, entry.values.size())) {
    // One warning for a side's run of speeds is enough to mend it.
    std::vector<bool> told(entry.values.size(), false);
    for (size_t i = 0; i < entry.values.size(); ++i) {
      const KeywordValue& value = entry.values[i];
      if (!value.category_below) continue;
      if (told[*value.category_below]) {
        told[i] = true;
        continue;
      }
      const KeywordValue& lower = entry.values[*value.category_below];
      const ValueField& v = line->values[i];
      const ValueField& below = line->values[*value.category_below];
      const auto usable = [](const ValueField& f, const KeywordValue& k) {
        return f.number > 0 && f.number <= *k.max;
      };
      if (!usable(v, value) || !usable(below, lower)) continue;
      const bool falls = v.number < below.number;
      if (!falls && v.number - below.number <= widest_category_step) continue;
      const std::string speed = std::to_string(v.number) + " km/h";
      const std::string lower_speed = std::to_string(below.number) + " km/h";
      context.warn(
          where, v.where, Warning::category_speeds,
          joined({"the ", value.name, ", ", speed, ", is ",
                  falls ? "below" : std::to_string(v.number - below.number) + " km/h above",
                  " the ", lower.name, ", ", lower_speed,
                  ", on this board: the categories' speeds rise from a, the slowest trains, to c",
                  falls ? "; written in the reverse order? Write each side's speeds from a to c"
                        : ", by " + std::to_string(widest_category_step) +
                              " km/h at most from one to the next; a digit mistyped?"}));
      told[i] = true;
    }
  }
}

// The train's own things to pass (its signals, slowdowns and abatement
// points; the line's boards serve every train of the line) placed before the
// point where it starts, the first station's stopping point (the cell
// before its zone's end): the driver never passes them.
void before_the_start(WarningContext& context) {
  const CheckedDescription& train = context.train;
  const auto first =
      std::find_if(train.read.lines.begin(), train.read.lines.end(), [](const KeywordLine& line) {
        return line.keyword == Keyword::stazione && line.values.size() > 2;
      });
  if (first == train.read.lines.end()) return;
  // The compiled stopping point, which the station's kind puts: kind 8, as
  // the sample's first station, stops its zone's length on, not half.
  const stazione& record = context.run.form->tabella_stazioni[1];
  const int64_t start = record.posizione == first->values[0].number && record.tipo < 25
                            ? int64_t{50} * (record.fine_zona / 50 - 1)
                            : first->values[0].number + first->values[2].number / 2 - 50;
  const int64_t length = context.run.form->tabella_stazioni[record_treno_linea].fine_zona;
  for (const KeywordLine& line : train.read.lines) {
    const auto role = line.entry->role;
    if (!role || line.values.empty() ||
        (*role != LineRole::signal && *role != LineRole::slowdown &&
         *role != LineRole::abatement)) {
      continue;
    }
    const ValueField& at = line.values[0];
    if (at.number < 0 || at.number >= start) continue;
    const bool km = at.number > 0 && at.number * 1000 <= length;
    context.warn(
        train, at.where, Warning::before_the_start,
        joined({"this ", line.entry->thing_name(), " at ", metres(at.number),
                " stands before the point where the train starts, ", metres(start),
                " (the stopping point of the first station, ",
                in_quotes(first->values.back().written), ", on ", on_line(*first),
                "): the driver never passes it",
                km ? "; a position in km? " + metres(at.number * 1000) + " would be on the line"
                   : ""}));
  }
}

// What the train passes on its way placed past the point where its run
// ends, the last station's stopping point (the cell before its zone's end),
// at the line's terminus, where the line ends too soon after the last zone
// for another station (the zones keep 350 m apart): the driver stops before
// it and never passes it, nor does any train: the train's signals,
// slowdowns and abatement points, and the line's speed boards. A train that
// ends short of a longer line's end may keep the line's signals past it, as
// another train's description has them. Sign boards are seen from the
// platform.
void past_the_last_stop(WarningContext& context) {
  constexpr int64_t zones_apart = 350;
  const CheckedDescription& train = context.train;
  const Form1& form = *context.run.form;
  const KeywordLine* last = nullptr;
  const stazione* record = nullptr;
  size_t n = 0;
  for (const KeywordLine& line : train.read.lines) {
    if (line.keyword != Keyword::stazione || line.values.size() < 17) continue;
    if (++n >= std::size(form.tabella_stazioni)) break;
    last = &line;
    record = &form.tabella_stazioni[n];
  }
  if (last == nullptr || n < 2 || record->posizione != last->values[0].number ||
      record->tipo >= 25) {
    return;
  }
  const int64_t stop_cell = record->fine_zona / 50 - 1;
  const int64_t stop = 50 * stop_cell;
  const int64_t length = form.tabella_stazioni[record_treno_linea].fine_zona;
  if (length - record->fine_zona >= zones_apart) return;
  const std::string where_it_ends =
      joined({" stands past the point where the train's run ends, ", metres(stop),
              " (the stopping point of the last station, ", in_quotes(last->values.back().written),
              ", on train description ", on_line(*last),
              "): the driver stops before it and never passes it"});
  constexpr std::string_view mend = "; move it before the stopping point, or leave it out";
  const auto past = [&](const KeywordLine& line) {
    const int64_t at = line.values[0].number;
    const int64_t cell = line.entry->role == LineRole::abatement ? (at + 25) / 50 : cella_di(at);
    return at >= 0 && cell > stop_cell;
  };
  for (const KeywordLine& line : train.read.lines) {
    const auto role = line.entry->role;
    if (!role || line.values.empty() ||
        (*role != LineRole::signal && *role != LineRole::slowdown &&
         *role != LineRole::abatement) ||
        !past(line)) {
      continue;
    }
    context.warn(train, line.values[0].where, Warning::past_the_last_stop,
                 joined({"this ", line.entry->thing_name(), " at ", metres(line.values[0].number),
                         where_it_ends, mend}));
  }
  if (!context.line.text) return;
  for (const KeywordLine& line : context.line.read.lines) {
    if (line.entry->role != LineRole::speed_board || line.values.empty() || !past(line) ||
        line.values[0].number > length) {
      continue;
    }
    context.warn(context.line, line.values[0].where, Warning::past_the_last_stop,
                 joined({"this ", line.entry->thing_name(), " at ", metres(line.values[0].number),
                         where_it_ends, " (the line ends ", metres(length - record->fine_zona),
                         " after the last zone, too soon for another station)", mend}));
  }
}

// The farthest metre that a line of a description reaches.
struct Farthest {
  int64_t metre = 0;
  const KeywordLine* line = nullptr;
};

void farthest_of(const CheckedDescription& where, Farthest& farthest) {
  for (const KeywordLine& line : where.read.lines) {
    const KeywordEntry& entry = *line.entry;
    if (entry.section != Section::body && entry.section != Section::train) continue;
    for (int i = 0; i < entry.positions && static_cast<size_t>(i) < line.values.size(); ++i) {
      int64_t reach = line.values[static_cast<size_t>(i)].number;
      if (entry.length_value > 0 && line.values.size() > entry.length_value) {
        const int64_t l = line.values[entry.length_value].number;
        reach += entry.keyword == Keyword::stazione ? l / 2 : l;
      }
      if (reach > farthest.metre) farthest = {reach, &line};
    }
  }
}

// The line's length line, the last one that the reader took (none without).
const KeywordLine* length_line(const CheckedDescription& where) {
  const KeywordLine* length = nullptr;
  for (const KeywordLine& line : where.read.lines) {
    if (line.keyword == Keyword::lunghezza && !line.values.empty()) length = &line;
  }
  return length;
}

// The farthest thing placed in either description.
Farthest farthest_in(WarningContext& context) {
  Farthest farthest;
  farthest_of(context.line, farthest);
  farthest_of(context.train, farthest);
  return farthest;
}

// A line length far beyond everything placed on it: a digit too many, or
// the length in another unit.
void line_far_longer(WarningContext& context) {
  const CheckedDescription& where = context.line;
  const KeywordLine* length = length_line(where);
  if (length == nullptr || !context.read_whole()) return;
  const Farthest farthest = farthest_in(context);
  const int64_t l = length->values[0].number;
  if (farthest.line == nullptr || farthest.metre <= 0 || l <= 2 * farthest.metre + 10000) return;
  const bool in_train =
      std::any_of(context.train.read.lines.begin(), context.train.read.lines.end(),
                  [&](const KeywordLine& line) { return &line == farthest.line; });
  context.warn(where, length->values[0].where, Warning::line_far_longer,
               "the line is " + metres(l) + " long, but the farthest thing on it ends at " +
                   metres(farthest.metre) + " (the " + keyword_thing(farthest.line->keyword) +
                   " on " + on_line(*farthest.line) +
                   (in_train ? " of the train description" : "") +
                   "): a digit too many? The track cells run on to " + metres(l + 7000) +
                   " with nothing on them; write the length where the line ends");
}

// A line length far short of what is placed on it: the length in km, or a
// digit lost. Everything past its track cells is refused (error 15), and the
// faults cascade from this one line, which then stands first.
void line_far_shorter(WarningContext& context) {
  const CheckedDescription& where = context.line;
  const KeywordLine* length = length_line(where);
  if (length == nullptr) return;
  const Farthest farthest = farthest_in(context);
  const int64_t l = length->values[0].number;
  // Most of what is placed lies past the end: the things are where the
  // author meant them, the length is not. One stray position is its own
  // line's fault.
  size_t placed = 0;
  size_t beyond = 0;
  for (const CheckedDescription* description : {&context.line, &context.train}) {
    for (const KeywordLine& line : description->read.lines) {
      const KeywordEntry& entry = *line.entry;
      if ((entry.section != Section::body && entry.section != Section::train) ||
          entry.positions == 0 || line.values.empty()) {
        continue;
      }
      ++placed;
      beyond += line.values[0].number > l;
    }
  }
  if (farthest.line == nullptr || l < 0 || beyond < 2 || 2 * beyond <= placed) return;
  const bool in_train =
      std::any_of(context.train.read.lines.begin(), context.train.read.lines.end(),
                  [&](const KeywordLine& line) { return &line == farthest.line; });
  const bool km = l > 0 && l * 1000 >= farthest.metre && l * 1000 <= 2 * farthest.metre + 10000;
  context.warn(where, length->values[0].where, Warning::line_far_shorter,
               "the line is " + metres(l) + " long, but the farthest thing on it ends at " +
                   metres(farthest.metre) + " (the " + keyword_thing(farthest.line->keyword) +
                   " on " + on_line(*farthest.line) +
                   (in_train ? " of the train description" : "") + ")" +
                   (km ? ": a length in km? Lengths are metres: write " + std::to_string(l * 1000)
                       : ": a digit lost? Write the length where the line ends"));
}

// The cells that the things of a line put themselves into, as the readers
// lay them: a board or sign board and a slowdown's start, end and warning
// point one cell on from their position, an abatement point at it, a
// slowdown's pre-warning marks in the four cells before its warning point.
// A cell that a line's thing takes, and what of the thing stands there.
struct TakenCell {
  int64_t cell;
  std::string_view part;  // "" for the thing itself
};

std::vector<TakenCell> cells_taken_by(const KeywordLine& line) {
  const auto& v = line.values;
  switch (line.keyword) {
    case Keyword::indicatori_v_max:
    case Keyword::cartello:
      if (!v.empty()) return {{cella_di(v[0].number), ""}};
      break;
    case Keyword::abbattimento:
      if (!v.empty()) return {{indice_di(v[0].number), ""}};
      break;
    case Keyword::rallentamento: {
      if (v.size() < 6) break;
      const int64_t x = v[0].number;
      std::vector<TakenCell> cells = {{cella_di(x), "start"}, {cella_di(x + v[2].number), "end"}};
      if (x > 1500) {
        cells.push_back({cella_di(x - 1200), "warning point"});
        const int64_t first = indice_di(x - 1200);
        if (v[4].number != 0) {
          for (int64_t q = 0; q < 4; ++q) cells.push_back({first - q, "pre-warning mark"});
        }
      }
      return cells;
    }
    default:
      break;
  }
  return {};
}

// The cells that a station's mark and a signal's approach codes are written
// into, in the order the train description is read: a later line writes
// over an earlier one without a word, so the driver gets the later one's
// code, or, where a station's mark falls on a signal's cell, no signal. The
// mark takes whatever else its cell holds too: a board or sign board of the
// line, an abatement point or a slowdown's point written above the station.
void approach_codes(WarningContext& context) {
  const CheckedDescription& train = context.train;
  const Form1& form = *context.run.form;
  struct Writer {
    const KeywordLine* line;
    bool station;
  };
  std::map<int64_t, Writer> codes;    // a cell's approach code, by who wrote it
  std::map<int64_t, Writer> signals;  // a signal's own cell
  auto name_of = [](const Writer& w) {
    return w.station ? "the station " + in_quotes(w.line->values.back().written)
                     : "the signal at " + metres(w.line->values[0].number);
  };
  auto cell_at = [](int64_t cell) {
    return "cell " + std::to_string(cell) + " (at " + metres(50 * cell) + ")";
  };
  // The train starts at the first station's stopping point: what lies
  // before it is never run over.
  const int64_t start = form.tabella_stazioni[1].fine_zona / 50 - 1;
  // What the line's boards and the train's lines above each station hold,
  // by cell: the first line that took it.
  std::map<int64_t, std::pair<const KeywordLine*, std::string_view>> held;
  for (const KeywordLine& line : context.line.read.lines) {
    for (const auto& [cell, part] : cells_taken_by(line))
      held.emplace(cell, std::pair{&line, part});
  }
  size_t record = 0;
  for (const KeywordLine& line : train.read.lines) {
    for (const auto& [cell, part] : cells_taken_by(line))
      held.emplace(cell, std::pair{&line, part});
    if (line.keyword == Keyword::stazione && line.values.size() >= 17) {
      ++record;
      if (record >= std::size(form.tabella_stazioni)) break;
      const stazione& s = form.tabella_stazioni[record];
      if (s.posizione != line.values[0].number || s.tipo >= 25) continue;
      const int64_t mark = s.fine_zona / 50 - 1;
      const Writer self{&line, true};
      if (const auto signal = signals.find(mark); signal != signals.end()) {
        context.warn(train, line.values[0].where, Warning::approach_codes_overwritten,
                     "the stopping point of this station falls on " + cell_at(mark) +
                         ", which holds " + name_of(signal->second) + " (" +
                         on_line(*signal->second.line) +
                         "): the mark takes the cell and the signal is lost; move the signal "
                         "or the station");
      } else if (const auto thing = held.find(mark); thing != held.end()) {
        const KeywordLine& other = *thing->second.first;
        const std::string_view part = thing->second.second;
        const std::string what = keyword_thing(other.keyword);
        const std::string lost = part.empty() ? what : std::string(part);
        const int64_t p = other.values[0].number;
        if (other.keyword == Keyword::indicatori_v_max || other.keyword == Keyword::cartello) {
          // A board serves every train of the line: it is told at its own
          // line, which lost it.
          context.warn(context.line, other.values[0].where, Warning::approach_codes_overwritten,
                       joined({"this ", what, " falls on ", cell_at(mark),
                               ", where the stopping point of the station ",
                               in_quotes(line.values.back().written), " (", on_line(line),
                               " of the train description ", train.file,
                               ") is written: the mark takes the cell and the ", what,
                               " is lost; move it to ", metres(p - 50), " or ", metres(p + 50),
                               ", or move the station"}));
        } else {
          context.warn(
              train, line.values[0].where, Warning::approach_codes_overwritten,
              joined({"the stopping point of this station falls on ", cell_at(mark),
                      ", which holds the ", part, part.empty() ? "" : " of the ", what, " at ",
                      metres(p), " (", on_line(other), "): the mark takes the cell and the ",
                      part.empty() ? "" : std::string(what) + "'s ", lost, " is lost; move the ",
                      what, " or the station"}));
        }
      }
      if (s.tipo == 5 || s.tipo == 6) continue;
      for (int64_t q = 1; q <= 4; ++q) {
        const int64_t cell = mark - q;
        if (cell <= std::max<int64_t>(start, 1)) continue;
        if (const auto before = codes.find(cell);
            before != codes.end() && before->second.line != &line) {
          context.warn(train, line.values[0].where, Warning::approach_codes_overwritten,
                       "the approach code of this station's stopping point goes into " +
                           cell_at(cell) + ", where " + name_of(before->second) + " (" +
                           on_line(*before->second.line) +
                           ") put its own: the later line's code replaces it; keep the "
                           "signal's 400 m before it clear of the station's last 200 m");
          // Either line may be the one moved: the other is told too.
          if (!before->second.station) {
            context.warn(train, before->second.line->values[0].where,
                         Warning::approach_codes_overwritten,
                         "the approach code of this signal in " + cell_at(cell) +
                             " is replaced by that of the stopping point of the station " +
                             in_quotes(line.values.back().written) + " (" + on_line(line) +
                             "); keep the 400 m before a signal clear of a station's last 200 m: "
                             "move the signal or the station");
          }
          break;
        }
      }
      for (int64_t q = 1; q <= 4; ++q) codes[mark - q] = self;
    } else if (line.keyword == Keyword::segnale && !line.values.empty()) {
      const int64_t cell = cella_di(line.values[0].number);
      const Writer self{&line, false};
      for (int64_t q = 1; q <= 4; ++q) {
        const int64_t code = cell - 2 * q;
        if (code <= start) continue;
        if (const auto before = codes.find(code); before != codes.end()) {
          context.warn(train, line.values[0].where, Warning::approach_codes_overwritten,
                       "the approach code of this signal goes into " + cell_at(code) + ", where " +
                           name_of(before->second) + " (" + on_line(*before->second.line) +
                           ") put its own: the later line's code replaces it; keep the 400 m "
                           "before a signal clear of another signal's and of a station's last "
                           "200 m");
          // A station moved onto the signals after it is as likely as a
          // signal moved: the station is told too.
          if (before->second.station) {
            const KeywordLine& station = *before->second.line;
            context.warn(train, station.values[0].where, Warning::approach_codes_overwritten,
                         "the approach code of this station's stopping point in " + cell_at(code) +
                             " is replaced by that of the signal at " +
                             metres(line.values[0].number) + " (" + on_line(line) +
                             "), whose 400 m before it reach into the station's last 200 m: "
                             "move the station or the signal");
          }
          break;
        }
      }
      for (int64_t q = 1; q <= 4; ++q) codes[cell - 2 * q] = self;
      signals.emplace(cell, self);
    }
  }
}

// The position whose chainage the line's definitions make the one given:
// where a chainage written for a position was meant to stand. None when no
// definition gives it.
std::optional<int64_t> position_of_chainage(const Form1& form, int64_t chainage) {
  for (int r = record_progressiva_tre; r <= record_progressiva_uno; ++r) {
    const stazione& definition = form.tabella_stazioni[static_cast<size_t>(r)];
    if (azzerato(definition)) continue;
    const int64_t along = definition.posizione == 1 ? definition.fine_zona - 100 - chainage
                                                    : chainage - definition.fine_zona;
    const int64_t position = definition.inizio_zona + along;
    if (along >= 0 && chainage_at(form, position) == chainage) return position;
  }
  return std::nullopt;
}

// An author writes the lines of a keyword in order along the line (the
// guide's sections do), whatever order the readers take. When all of them
// but one keep that order, the one is most often a position mistyped: a
// digit slipped or two swapped, or the chainage of the place, as the
// driver's documents give it, written where its position goes. Lists in an
// order of their own (two lines or more out of it) are left alone.
void position_out_of_order(WarningContext& context, const CheckedDescription& where,
                           const KeywordEntry& entry) {
  const std::vector<const KeywordLine*> lines = lines_of(where, entry.keyword, 1);
  const size_t n = lines.size();
  if (n < 3) return;
  const auto at = [&](size_t i) { return lines[i]->values[0].number; };
  size_t descent = 0;
  for (size_t i = 1; i < n; ++i) {
    if (at(i) >= at(i - 1)) continue;
    if (descent != 0) return;
    descent = i;
  }
  if (descent == 0) return;
  // The line above the fall written too far on, or the line at it too
  // early: the one whose leaving out puts the others in order. Both do
  // when the two are the only ones between their neighbours; the later is
  // told, naming the other.
  const size_t i = descent;
  const bool above_fits = i < 2 || at(i - 2) <= at(i);
  const bool this_fits = i + 1 >= n || at(i - 1) <= at(i + 1);
  if (!above_fits && !this_fits) return;
  const size_t k = this_fits ? i : i - 1;
  const KeywordLine* before = k > 0 ? lines[k - 1] : nullptr;
  const KeywordLine* after = k + 1 < n ? lines[k + 1] : nullptr;
  const ValueField& p = lines[k]->values[0];
  const int64_t low = before ? before->values[0].number : 0;
  const int64_t high = after ? after->values[0].number : std::numeric_limits<int64_t>::max();
  // A position in km among metres has its own warning.
  const int64_t length = context.run.form->tabella_stazioni[record_treno_linea].fine_zona;
  if (p.number > 0 && p.number * 1000 >= low && p.number * 1000 <= std::min(high, length)) return;
  const std::string thing = std::string(entry.thing_name());
  const auto neighbour = [&](const KeywordLine* line) {
    return "the " + thing + " at " + metres(line->values[0].number) + " (" + on_line(*line) + ")";
  };
  std::string between = before && after
                            ? "between " + neighbour(before) + " and " + neighbour(after)
                        : before ? "after " + neighbour(before)
                                 : "before " + neighbour(after);
  std::string why = "is it mistyped (a digit slipped or two swapped)?";
  const std::optional<int64_t> meant = position_of_chainage(*context.run.form, p.number);
  if (meant && *meant >= low && *meant <= high && *meant != p.number) {
    why = "a chainage written for a position? " + metres(p.number) + " is the chainage " +
          chainage_words(p.number) + ", which the line reaches at " + metres(*meant) +
          ", where this line would stand in order: positions are metres from the start of the "
          "line; write " +
          std::to_string(*meant);
  }
  const bool two = above_fits && this_fits;
  context.warn(where, p.where, Warning::position_out_of_order,
               joined({"this ", thing, " at ", metres(p.number), " is written ", between,
                       ", but the other ", thing, " lines stand in order of position",
                       two ? " (or the one above it is out of place)" : "", ": ", why}));
}

// A side of a speed board with stripes announces the next board and sets no
// speed: it shows the speed it announces (the sample's habit) or the one in
// force. A side that shows less than both, the board it announces standing
// within an announcement's reach, is most often the restricting board
// itself given the stripes of the boards before it.
constexpr std::string_view nothing_announced =
    " within which a board is announced, so its speeds are never set and the speed in force goes "
    "on past it. Stripes count down to the board announced (the sample's boards of 2 and 1 "
    "stripes stand 500 m apart before the board of none they announce); for a board that sets "
    "its speeds, write 0 stripes";

void stripes_on_restriction(WarningContext& context, const CheckedDescription& where) {
  constexpr int64_t announced_within = 3000;
  std::vector<const KeywordLine*> boards = lines_of(where, Keyword::indicatori_v_max, 9);
  std::stable_sort(boards.begin(), boards.end(), [](const KeywordLine* a, const KeywordLine* b) {
    return a->values[0].number < b->values[0].number;
  });
  static constexpr char categories[] = {'a', 'b', 'c'};
  // For each side, the last board before that sets its speeds: no stripes.
  const KeywordLine* in_force[2] = {nullptr, nullptr};
  for (size_t i = 0; i < boards.size(); ++i) {
    const auto& v = boards[i]->values;
    const KeywordLine* next_board = i + 1 < boards.size() ? boards[i + 1] : nullptr;
    bool told = false;  // one board, one warning that it announces nothing
    for (int s = 0; s < 2; ++s) {
      const size_t side = s == 0 ? 1 : 5;
      const ValueField& stripes = v[side + 3];
      if (stripes.number <= 0) {
        in_force[s] = boards[i];
        continue;
      }
      const std::string hand = s == 0 ? "left-hand" : "right-hand";
      const auto same_speeds = [&](const std::vector<ValueField>& a,
                                   const std::vector<ValueField>& b) {
        return a[side].number == b[side].number && a[side + 1].number == b[side + 1].number &&
               a[side + 2].number == b[side + 2].number;
      };
      const auto speeds = [&](const std::vector<ValueField>& a) {
        return std::to_string(a[side].number) + "/" + std::to_string(a[side + 1].number) + "/" +
               std::to_string(a[side + 2].number) + " km/h";
      };
      // Nothing to announce: no board follows within an announcement's reach.
      if (next_board == nullptr || next_board->values[0].number - v[0].number > announced_within) {
        // Stripes out of their range have their own warning.
        if (told || !values_in_range(*boards[i])) continue;
        told = true;
        const std::string next_words =
            next_board == nullptr
                ? "no board follows it"
                : "the next board stands at " + metres(next_board->values[0].number) + " (" +
                      on_line(*next_board) + "), " +
                      metres(next_board->values[0].number - v[0].number) + " on";
        context.warn(where, stripes.where, Warning::stripes_announce_nothing,
                     joined({"this board's ", hand, " side has ", stripes.written, " stripe",
                             stripes.number == 1 ? "" : "s",
                             ", so it announces the next board and sets no speed; but ", next_words,
                             ", beyond the ", metres(announced_within), nothing_announced}));
        continue;
      }
      const auto& next = next_board->values;
      // Announcing boards count their stripes down to the board that sets
      // the speed (the sample's 2, 1, then 0): a side with as many stripes
      // as the one before it, showing the same, is a copy of it.
      const KeywordLine* before = i > 0 ? boards[i - 1] : nullptr;
      if (before != nullptr && before->values[side + 3].number > 0 &&
          stripes.number >= before->values[side + 3].number && same_speeds(v, before->values)) {
        context.warn(where, stripes.where, Warning::stripes_on_restriction,
                     "this board's " + hand + " side has " + stripes.written + " stripe" +
                         (stripes.number == 1 ? "" : "s") + " and shows " + speeds(v) +
                         ", as the board at " + metres(before->values[0].number) + " (" +
                         on_line(*before) +
                         ") before it: announcing boards count their stripes down to the board "
                         "that sets the speed (2, 1, then 0), so this one too announces the board "
                         "at " +
                         metres(next[0].number) + " (" + on_line(*next_board) +
                         ") and sets nothing; is this the board that sets the speed, copied from "
                         "the one before? Then write 0 stripes");
        break;
      }
      // A side with stripes right after the board that sets what it shows,
      // below what the board after it sets: it announces what is already in
      // force, and stands after the board it announces, as seen from the
      // other end of the line.
      if (before != nullptr && before == in_force[s] &&
          v[0].number - before->values[0].number <= announced_within &&
          same_speeds(v, before->values) && v[side].number <= next[side].number &&
          v[side + 1].number <= next[side + 1].number &&
          v[side + 2].number <= next[side + 2].number && !same_speeds(v, next)) {
        context.warn(where, stripes.where, Warning::stripes_on_restriction,
                     "this board's " + hand + " side has " + stripes.written + " stripe" +
                         (stripes.number == 1 ? "" : "s") + ", so it announces the board at " +
                         metres(next[0].number) + " (" + on_line(*next_board) + ", " +
                         speeds(next) + ") and sets no speed; but it shows " + speeds(v) +
                         ", which the board at " + metres(before->values[0].number) + " (" +
                         on_line(*before) + "), " + metres(v[0].number - before->values[0].number) +
                         " behind it, already sets: an announcing board stands before the board "
                         "it announces; placed for the other direction? Move it before the board "
                         "at " +
                         metres(before->values[0].number));
        break;
      }
      if (in_force[s] == nullptr) continue;
      const auto& force = in_force[s]->values;
      size_t k = 0;
      while (k < 3 && (v[side + k].number >= next[side + k].number ||
                       v[side + k].number >= force[side + k].number)) {
        ++k;
      }
      if (k == 3) continue;
      context.warn(where, stripes.where, Warning::stripes_on_restriction,
                   "this board's " + hand + " side has " + stripes.written + " stripe" +
                       (stripes.number == 1 ? "" : "s") + ", so it announces the speed board at " +
                       metres(next[0].number) + " (" + on_line(*boards[i + 1]) +
                       ") and sets no speed; but it shows " + std::to_string(v[side + k].number) +
                       " km/h for category " + categories[k] + ", below both the " +
                       std::to_string(next[side + k].number) + " km/h that board sets and the " +
                       std::to_string(force[side + k].number) + " km/h in force from " +
                       metres(force[0].number) + " (" + on_line(*in_force[s]) +
                       "): is this the board that sets the speed? Then write 0 stripes");
      break;
    }
  }
}

// A value that lies in its range but is a tenth of what the things it goes
// with point to: a zero lost. The train's speed limit against the line's
// speed boards over its stretch (30 km/h where they allow 160 to 300). A
// signal repetition's end a digit short is repetition-short's.
void zero_lost(WarningContext& context) {
  const int64_t length = context.run.form->tabella_stazioni[record_treno_linea].fine_zona;
  // The speeds that the boards set (the sides without stripes), by position.
  std::vector<std::pair<int64_t, int64_t>> boards;
  for (const KeywordLine* board : lines_of(context.line, Keyword::indicatori_v_max, 9)) {
    const auto& v = board->values;
    for (const size_t side : {size_t{1}, size_t{5}}) {
      if (v[side + 3].number != 0) continue;
      for (size_t k = 0; k < 3; ++k) {
        if (v[side + k].number > 0) boards.emplace_back(v[0].number, v[side + k].number);
      }
    }
  }
  const std::vector<const KeywordLine*> limits = lines_of(context.train, Keyword::velocita, 2);
  for (size_t i = 0; i < limits.size() && !boards.empty(); ++i) {
    const ValueField& v = limits[i]->values[1];
    const KeywordValue& value = limits[i]->entry->values[1];
    if (v.number <= 0 || v.number * 10 > *value.max) continue;
    const int64_t from = limits[i]->values[0].number;
    const int64_t to = i + 1 < limits.size() ? limits[i + 1]->values[0].number : length;
    // The boards over the stretch, and the last one before it, in force at its start.
    int64_t before = -1;
    for (const auto& [p, speed] : boards) {
      if (p <= from) before = std::max(before, p);
    }
    int64_t lowest = std::numeric_limits<int64_t>::max();
    int64_t highest = 0;
    for (const auto& [p, speed] : boards) {
      if ((p > from && p < to) || p == before) {
        lowest = std::min(lowest, speed);
        highest = std::max(highest, speed);
      }
    }
    if (highest == 0 || lowest < 5 * v.number || highest < 8 * v.number ||
        highest > 12 * v.number) {
      continue;
    }
    context.warn(
        context.train, v.where, Warning::zero_lost,
        joined({"the train's speed limit of ", std::to_string(v.number), " km/h from ",
                metres(from), " is a tenth of the ", std::to_string(highest),
                " km/h that the line's speed boards allow there (", std::to_string(lowest),
                " km/h at the lowest): a zero lost? The train runs at ", std::to_string(v.number),
                " km/h over that stretch; write ", std::to_string(v.number * 10)}));
  }
}

// A speed board that sets, on both sides and for every category, the very
// speeds that the board before it set, with none between that changes them:
// a railway sets a board where the speed changes, so the board that changed
// them back was forgotten, or these speeds were copied from the one before.
// Boards with stripes announce and set nothing, and are passed over.
void board_repeats_speeds(WarningContext& context, const CheckedDescription& where) {
  std::vector<const KeywordLine*> boards = lines_of(where, Keyword::indicatori_v_max, 9);
  std::stable_sort(boards.begin(), boards.end(), [](const KeywordLine* a, const KeywordLine* b) {
    return a->values[0].number < b->values[0].number;
  });
  const auto speeds = [](const KeywordLine& board) {
    const auto& v = board.values;
    return std::vector<int64_t>{v[1].number, v[2].number, v[3].number,
                                v[5].number, v[6].number, v[7].number};
  };
  const KeywordLine* in_force = nullptr;
  for (const KeywordLine* board : boards) {
    const auto& v = board->values;
    if (v[4].number != 0 || v[8].number != 0) continue;
    const std::vector<int64_t> set = speeds(*board);
    if (in_force != nullptr && set == speeds(*in_force) &&
        std::any_of(set.begin(), set.end(), [](int64_t speed) { return speed > 0; })) {
      context.warn(
          where, v[1].where, Warning::board_repeats_speeds,
          joined({"this speed board at ", metres(v[0].number),
                  " sets the speeds that the board at ", metres(in_force->values[0].number), " (",
                  on_line(*in_force), ") set already, and no board between them changes them: ",
                  "a railway sets a board where the speed changes, so is a board between ",
                  "them forgotten, or were these speeds copied from that one?"}));
    }
    in_force = board;
  }
}

// A signal inside a station's zone, between the zone's start and the
// stopping point: a train that stops there meets it on the platform, while
// a railway puts a station's entry signal before its zone and its exit
// signal after the stopping point. The first station, where the train
// starts, has its own warning (before-the-start); kinds 25 and above mark
// no stopping point; a zone length out of its range has its own warning.
constexpr std::string_view on_the_platform =
    ": a train that stops there meets it on the platform; a station's entry signal stands before "
    "its zone, its exit signal after the stopping point: is the position mistyped?";

constexpr std::string_view signal_on_the_platform =
    ": a train that stops there meets the signal on the platform; is the station's position or "
    "zone mistyped, or the signal's?";

void signal_in_station_zone(WarningContext& context) {
  const CheckedDescription& train = context.train;
  const Form1& form = *context.run.form;
  struct Zone {
    const KeywordLine* line;
    const stazione* record;
  };
  std::vector<Zone> zones;
  size_t record = 0;
  for (const KeywordLine& line : train.read.lines) {
    if (line.keyword != Keyword::stazione || line.values.size() < 17) continue;
    ++record;
    if (record >= std::size(form.tabella_stazioni)) break;
    const stazione& s = form.tabella_stazioni[record];
    if (record == 1 || s.posizione != line.values[0].number || s.tipo >= 25) continue;
    // A zone length out of its range is that line's slip, told at it.
    const KeywordValue& zone = line.entry->values[line.entry->length_value];
    const int64_t length = line.values[line.entry->length_value].number;
    if (length < *zone.min || length > *zone.max) continue;
    zones.push_back({&line, &s});
  }
  for (const KeywordLine& line : train.read.lines) {
    if (line.keyword != Keyword::segnale || line.values.empty()) continue;
    const ValueField& p = line.values[0];
    for (const Zone& zone : zones) {
      const int64_t stop = int64_t{50} * (zone.record->fine_zona / 50 - 1);
      if (p.number <= zone.record->inizio_zona || p.number >= stop) continue;
      context.warn(
          train, p.where, Warning::signal_in_station_zone,
          joined({"this signal at ", metres(p.number), " stands inside the zone of the station ",
                  in_quotes(zone.line->values.back().written), " (", on_line(*zone.line), ", ",
                  metres(zone.record->inizio_zona), " to ", metres(zone.record->fine_zona), "), ",
                  metres(stop - p.number), " before its stopping point at ", metres(stop),
                  on_the_platform}));
      // The station may be the line moved onto its signal: told too.
      context.warn(train, zone.line->values[0].where, Warning::signal_in_station_zone,
                   joined({"the zone of this station (", metres(zone.record->inizio_zona), " to ",
                           metres(zone.record->fine_zona), ") holds the signal at ",
                           metres(p.number), " (", on_line(line), ") before its stopping point at ",
                           metres(stop), signal_on_the_platform}));
      break;
    }
  }
}

// A signal whose two types are those of other signals the other way round
// (left 1, right 2 where two or more have left 2, right 1), and of no other
// signal: its sides swapped. The code sx x 3 + dx, which the simulator
// reads, and the approach codes before the signal change with the sides.
void signal_sides_swapped(WarningContext& context) {
  const CheckedDescription& train = context.train;
  std::map<std::pair<int64_t, int64_t>, std::vector<const KeywordLine*>> by_types;
  for (const KeywordLine* line : lines_of(train, Keyword::segnale, 7)) {
    by_types[{line->values[1].number, line->values[6].number}].push_back(line);
  }
  for (const auto& [types, lines] : by_types) {
    const auto [sx, dx] = types;
    if (sx == dx || lines.size() != 1) continue;
    const auto reverse = by_types.find({dx, sx});
    if (reverse == by_types.end() || reverse->second.size() < 2) continue;
    const KeywordLine& line = *lines.front();
    context.warn(train, line.values[1].where, Warning::signal_sides_swapped,
                 "this signal at " + metres(line.values[0].number) + " has left-hand type " +
                     std::to_string(sx) + " and right-hand type " + std::to_string(dx) +
                     ", while " + std::to_string(reverse->second.size()) +
                     " other signals have them the other way round (left " + std::to_string(dx) +
                     ", right " + std::to_string(sx) + ", as on " + on_line(*reverse->second[0]) +
                     ") and none as this one: the sides swapped? Its code, sx x 3 + dx, is " +
                     std::to_string(sx * 3 + dx) + " for their " + std::to_string(dx * 3 + sx) +
                     ", and so are its approach codes; write type " + std::to_string(dx) +
                     " first, and swap the two sides' aspects with them if they differ");
  }
}

// A station named as an earlier one: a line copied from another and its
// name left. The driver's timetable then shows one name twice and the other
// never.
void station_name_repeated(WarningContext& context) {
  const CheckedDescription& train = context.train;
  std::vector<const KeywordLine*> seen;
  for (const KeywordLine* line : lines_of(train, Keyword::stazione, 17)) {
    const ValueField& name = line->values.back();
    const std::string_view own = trimmed(name.written);
    const auto earlier = std::find_if(seen.begin(), seen.end(), [&](const KeywordLine* other) {
      return !own.empty() && same_letters(trimmed(other->values.back().written), own);
    });
    if (earlier == seen.end()) {
      seen.push_back(line);
      continue;
    }
    const KeywordLine& other = **earlier;
    context.warn(
        train, name.where, Warning::station_name_repeated,
        "this station at " + metres(line->values[0].number) + " has the name " +
            in_quotes(name.written) + " of the station at " + metres(other.values[0].number) +
            " on " + on_line(other) +
            ": a line copied, with its name (and its time) left? Give each station its own name");
  }
}

}  // namespace

void warn_relations(WarningContext& context) {
  const int64_t length = context.run.form->tabella_stazioni[record_treno_linea].fine_zona;
  for (const CheckedDescription* where : {&context.line, &context.train}) {
    if (!where->text) continue;
    for (const KeywordEntry& entry : keyword_table()) {
      if ((entry.description == Description::line) != where->line) continue;
      // The gradient reader tells of its lines out of order itself, but not
      // of two in one cell.
      if (entry.profile) {
        profile_order(context, *where, entry, entry.keyword == Keyword::pendenza);
      }
      if (entry.positions == 2 && entry.on_track_cells) stretch_overlap(context, *where, entry);
      if (entry.fewest_metres_apart > 0) too_close(context, *where, entry);
      if (entry.fewest_metres_long > 0) too_short(context, *where, entry);
      if (entry.length_value > 0 && entry.on_track_cells) length_as_end(context, *where, entry);
      if (entry.positions == 1 && !entry.profile && entry.section != Section::general) {
        position_in_km(context, *where, entry, length);
      }
      if (entry.positions > 0 && entry.section != Section::general) {
        position_out_of_order(context, *where, entry);
      }
      if (std::any_of(entry.values.begin(), entry.values.end(),
                      [](const KeywordValue& v) { return v.category_below.has_value(); })) {
        category_speeds(context, *where, entry);
      }
    }
  }
  line_far_longer(context);
  line_far_shorter(context);
  if (context.line.text && context.train.text) zero_lost(context);
  if (context.line.text) {
    stripes_on_restriction(context, context.line);
    board_repeats_speeds(context, context.line);
  }
  if (context.train.text) {
    before_the_start(context);
    past_the_last_stop(context);
    approach_codes(context);
    signal_in_station_zone(context);
    station_name_repeated(context);
    signal_sides_swapped(context);
  }
}
