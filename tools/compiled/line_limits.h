// The speed limits that a train meets along the line, read from the track
// cells as the driver gets them: the train's own speed limit, the speed
// boards of its rank and the slowdowns, each stretch with the thing that sets
// it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/tipi.h"

// The rank of a train: which of a speed board's three speeds it runs at.
enum class Rank { a, b, c };

// Parses "a", "b" or "c"; false for anything else.
bool parse_rank(const std::string& text, Rank& rank);
char rank_letter(Rank rank);

// What sets a limit.
enum class LimitSource {
  none,         // no limit: before the first speed board, or a speed of 0
  train_limit,  // the train's speed-limit profile
  board,        // a speed board, at the speed of the train's rank
  slowdown,     // a slowdown, from its start to its end
};

// A stretch of line where one limit is in force, from_m up to to_m (past the
// last metre), and the thing that sets it: for a board, where it stands and
// where the next one takes over; for the train's limit, the run of cells that
// hold it; for a slowdown, its start and end.
struct LimitStretch {
  int64_t from_m = 0;
  int64_t to_m = 0;
  int speed_kmh = 0;  // 0 with LimitSource::none
  LimitSource source = LimitSource::none;
  int64_t source_from_m = 0;
  int64_t source_to_m = 0;
};

// The limit in force over every metre from 0 to the end of the cells, as
// stretches in order, without gaps, each where the lowest of the three
// limits changes. Where two limits are equal, a slowdown is named before a
// board, and a board before the train's limit. A board holds from where it
// stands up to the next board; of its left-hand and right-hand speeds the
// higher is taken, since the cells do not tell which track the train runs
// on. A board with stripes on both sides announces the board after it and
// sets nothing (the sample's boards with 2 and 1 stripes before one with
// none); of a board with stripes on one side, the other side's speed holds.
// A speed of 0 is no limit: a profile that does not start at 0 leaves its
// first cells at 0, and another warning tells of it.
std::vector<LimitStretch> line_limits(const std::vector<tratto>& cells, Rank rank);

// The thing that sets a stretch, in words: "the slowdown at 37,000-38,000 m
// (60 km/h)", "the 60 km/h board of rank b at 1,100 m", "the train's speed
// limit of 120 km/h at 30,000-66,000 m".
std::string limit_words(const LimitStretch& stretch, Rank rank);

// Metres with their thousands parted by commas: "12,300 m".
std::string grouped_metres(int64_t metres);
// A number with its thousands parted by commas: "-12,300".
std::string grouped_number(int64_t n);
