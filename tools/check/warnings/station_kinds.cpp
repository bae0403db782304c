// A station's kind out of its place among the others: the kind the sample
// gives its first or its last station on a station on the way, or a kind
// that passes the point (25 and above) on a line whose ten values for the
// simulator are those of the stations the train stops at, or the other way
// round. A line copied from another station's and its kind left, or a kind
// taken from the wrong row of the guide's list.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tools/check/warnings/warning_context.h"
#include "tools/description/keyword_table.h"

namespace {

constexpr size_t kind_value = 1;
constexpr size_t first_simulator_value = 3;  // v4
constexpr size_t simulator_values = 10;      // v4 to v13
constexpr int64_t first_passing_kind = 25;   // marks no stopping point

using SimulatorValues = std::array<int64_t, simulator_values>;

// The ten values the sample gives every junction and signal box it has
// (BIVIO FERRASCO, P.M. VALICO DEI LARI): a scenario with no point passed
// of its own to compare with is compared with these.
constexpr SimulatorValues sample_passing_values{0, 0, 0, 0, 0, 0, 3, 1, 0, 0};

SimulatorValues simulator_values_of(const KeywordLine& line) {
  SimulatorValues v{};
  for (size_t i = 0; i < simulator_values; ++i)
    v[i] = line.values[first_simulator_value + i].number;
  return v;
}

std::string listed(const SimulatorValues& v) {
  std::string text;
  for (int64_t n : v) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

std::string named(const KeywordLine& line) {
  return in_quotes(line.values.back().written) + " (line " + std::to_string(line.where.riga) + ")";
}

const ValueChoice* choice_of(const KeywordLine& line) {
  const auto& choices = line.entry->values[kind_value].choices;
  const int64_t kind = line.values[kind_value].number;
  const auto it = std::find_if(choices.begin(), choices.end(),
                               [&](const ValueChoice& c) { return c.value == kind; });
  return it == choices.end() ? nullptr : &*it;
}

// The kinds the keyword table gives the stations on the way, as a list.
std::string kinds_on_the_way(const KeywordEntry& entry) {
  std::vector<std::string> kinds;
  for (const ValueChoice& c : entry.values[kind_value].choices) {
    if (c.place != ChoicePlace::anywhere || c.value >= first_passing_kind) continue;
    if (c.meaning.find("a station in the sample") == std::string_view::npos) continue;
    kinds.push_back(std::to_string(c.value));
  }
  std::string text;
  for (size_t i = 0; i < kinds.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == kinds.size() ? " or " : ", ") + kinds[i];
  }
  return text;
}

void kind_of_an_end(WarningContext& context, const std::vector<const KeywordLine*>& stations) {
  const size_t n = stations.size();
  for (size_t i = 0; i < n; ++i) {
    const KeywordLine& line = *stations[i];
    const ValueChoice* choice = choice_of(line);
    // A value out of its range has its own warning, which tells the slip better.
    if (!values_in_range(line) || choice == nullptr || choice->place == ChoicePlace::anywhere)
      continue;
    const bool last = choice->place == ChoicePlace::last;
    if (last ? i + 1 == n : i == 0) continue;
    const ValueField& kind = line.values[kind_value];
    const KeywordLine& end = last ? *stations.back() : *stations.front();
    const size_t others = last ? n - 1 - i : i;
    std::string message =
        "this station has kind " + kind.written + ", the kind the sample gives its " +
        (last ? "last" : "first") + " station, but " + std::to_string(others) +
        (others == 1 ? " station comes " : " stations come ") + (last ? "after" : "before") +
        " it, the " + (last ? "last" : "first") + " of them " + named(end) +
        ": a line copied from the " + (last ? "last" : "first") +
        " station's with its kind left? A station on the way has kind " +
        kinds_on_the_way(*line.entry) + " in the sample";
    const KeywordLine* neighbour = i > 0 ? stations[i - 1] : stations[i + 1];
    if (neighbour->values[kind_value].number < first_passing_kind) {
      message += " (the station " + std::string(i > 0 ? "before" : "after") + " it, " +
                 named(*neighbour) + ", has kind " + neighbour->values[kind_value].written + ")";
    }
    context.warn(context.train, kind.where, Warning::station_kind_misplaced,
                 message + "; kind " + kind.written + " gives a " + std::string(choice->meaning));
  }
}

// The ten values for the simulator, which the compile stores as written, go
// with the kind: a station that stops writes other values than a junction or
// a signal box, the sample's habit. A line whose values are those of the
// other group and of none of its own (which has others) was given the kind
// of the other group.
void kind_against_values(WarningContext& context, const std::vector<const KeywordLine*>& stations) {
  for (const KeywordLine* line : stations) {
    const bool passes = line->values[kind_value].number >= first_passing_kind;
    const SimulatorValues own = simulator_values_of(*line);
    const KeywordLine* like_other = nullptr;
    bool own_group_others = false;
    bool like_own = false;
    for (const KeywordLine* other : stations) {
      if (other == line) continue;
      const bool same_group = (other->values[kind_value].number >= first_passing_kind) == passes;
      const bool same_values = simulator_values_of(*other) == own;
      if (same_group) {
        own_group_others = true;
        like_own = like_own || same_values;
      } else if (same_values && like_other == nullptr) {
        like_other = other;
      }
    }
    if (!own_group_others || like_own || !values_in_range(*line)) continue;
    const ValueField& kind = line->values[kind_value];
    const std::string values = "its ten values for the simulator (" + listed(own) + ")";
    if (like_other == nullptr) {
      // No point of the other group here to compare with: a stopping kind on
      // a line written with the values the sample gives the points passed
      // (a junction's 25 with a digit lost is 2 or 5) is told all the same.
      if (passes || own != sample_passing_values) continue;
      context.warn(context.train, kind.where, Warning::station_kind_misplaced,
                   "this station has kind " + kind.written + ", which stops the train; but " +
                       values +
                       " are those the sample gives its junctions and signal boxes (\"BIVIO "
                       "FERRASCO\", kind 25), and of none of the stations the train stops at "
                       "here: a junction given a station's kind, or a digit of 25 or 26 lost? A "
                       "point the train passes has kind 25 (a junction) or 26 (a signal box)");
      continue;
    }
    context.warn(
        context.train, kind.where, Warning::station_kind_misplaced,
        passes
            ? "this station has kind " + kind.written +
                  ", which marks no stopping point: the train passes it at its time and does "
                  "not stop; but " +
                  values + " are those of the stations the train stops at, as " +
                  named(*like_other) +
                  ", and of none of the junctions and signal boxes (kinds 25 and above): a "
                  "station given a junction's kind? A station the train stops at has a kind "
                  "below 25 (" +
                  kinds_on_the_way(*line->entry) + " in the sample)"
            : "this station has kind " + kind.written + ", which stops the train; but " + values +
                  " are those of the junctions and signal boxes, as " + named(*like_other) +
                  ", and of none of the stations the train stops at: a junction given a "
                  "station's kind? A point the train passes has kind 25 (a junction) or 26 "
                  "(a signal box)");
  }
}

}  // namespace

void warn_station_kinds(WarningContext& context) {
  if (!context.train.text) return;
  std::vector<const KeywordLine*> stations;
  for (const KeywordLine& line : context.train.read.lines) {
    if (line.keyword == Keyword::stazione && line.values.size() >= 17) stations.push_back(&line);
  }
  if (stations.size() < 2) return;
  kind_of_an_end(context, stations);
  kind_against_values(context, stations);
}
