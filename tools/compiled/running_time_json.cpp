/*
 * Turns the legs of a computed timetable into a JSON array, in their order. Speeds and seconds of
 * the run are rounded to tenths on the way out, while the earliest arrival and whether the time
 * can be met are asked of the leg itself, so they do not depend on the rounded figures.
 */
#include "tools/compiled/running_time_json.h"

#include <cmath>

namespace {

// The none case leaves the switch for the last return, which also answers a value outside the
// enumeration.
const char* source_name(LimitSource source) {
  switch (source) {
    case LimitSource::train_limit:
      return "train_limit";
    case LimitSource::board:
      return "board";
    case LimitSource::slowdown:
      return "slowdown";
    case LimitSource::none:
      break;
  }
  return "none";
}

// Halves go away from zero: 12.34 becomes 123.4, then 123, then 12.3.
double tenth(double v) { return std::round(v * 10) / 10; }

}  // namespace

nlohmann::json running_time_json(const Timetable& timetable, Rank rank) {
  nlohmann::json legs = nlohmann::json::array();
  for (const Leg& leg : timetable.legs) {
    // Made an array at once, because a default json value is null: a leg without a profile must
    // give [].
    nlohmann::json profile = nlohmann::json::array();
    for (const RunPoint& p : leg.profile) {
      profile.push_back({p.position_m, tenth(p.speed_kmh), tenth(p.time_s)});
    }
    legs.push_back({{"from_record", leg.from_record},
                    {"to_record", leg.to_record},
                    {"from_m", leg.from_m},
                    {"to_m", leg.to_m},
                    {"stops", leg.stops},
                    {"departure_s", leg.departure_s},
                    {"timetable_s", leg.timetable_s},
                    {"scheduled_s", leg.scheduled_s},
                    {"running_s", tenth(leg.running_s)},
                    {"earliest_s", leg.earliest_s()},
                    {"can_be_met", leg.can_be_met()},
                    {"limiting",
                     {{"source", source_name(leg.limiting.source)},
                      {"from_m", leg.limiting.source_from_m},
                      {"to_m", leg.limiting.source_to_m},
                      {"speed_kmh", leg.limiting.speed_kmh},
                      {"words", limit_words(leg.limiting, rank)}}},
                    {"profile", profile}});
  }
  return legs;
}
