// The fastest run in the form the viewer's page and --json take: one object
// per leg of the timetable.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/compiled/running_time.h"

// Each leg as {from_record, to_record, from_m, to_m, stops, departure_s,
// timetable_s, scheduled_s, running_s, earliest_s, can_be_met, limiting:
// {source ("train_limit", "board", "slowdown" or "none"), from_m, to_m,
// speed_kmh, words}, profile: [[position_m, speed_kmh, seconds from the
// departure], ...] when the run was asked for it}.
nlohmann::json running_time_json(const Timetable& timetable, Rank rank);
