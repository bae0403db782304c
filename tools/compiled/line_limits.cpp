#include "tools/compiled/line_limits.h"

#include <algorithm>
#include <tuple>

#include "tools/compiled/cell_decoding.h"

namespace {

// A limit of one kind over a stretch, before the kinds are laid together.
struct Piece {
  int64_t from_m;
  int64_t to_m;
  int speed_kmh;
};

// Boards and slowdown points stand where the author placed them, 50 m before
// the cell that holds them (a thing at p goes into cell round(p / 50 + 1)).
int64_t placed_m(size_t cell) { return 50 * static_cast<int64_t>(cell) - 50; }

// A board with stripes announces the board that follows it and sets no
// limit of its own: the speed of the sides without stripes, the higher one
// when both have none; 0 when both sides have stripes.
int board_speed(const tratto& cell, Rank rank) {
  const int16_t value = rank == Rank::a   ? cell.valore_1
                        : rank == Rank::b ? cell.valore_2
                                          : cell.valore_3;
  const BoardSpeeds speeds = board_speeds(value);
  const bool left_stripes = cell.valore_4 / 10 != 0, right_stripes = cell.valore_4 % 10 != 0;
  return std::max(left_stripes ? 0 : speeds.left, right_stripes ? 0 : speeds.right);
}

std::vector<Piece> train_pieces(const std::vector<tratto>& cells, int64_t end) {
  std::vector<Piece> pieces;
  for (size_t c = 0; c < cells.size(); ++c) {
    const int speed = speed_limit_kmh(cells[c]);
    const int64_t from = 50 * static_cast<int64_t>(c);
    if (!pieces.empty() && pieces.back().speed_kmh == speed) continue;
    if (!pieces.empty()) pieces.back().to_m = from;
    pieces.push_back({from, end, speed});
  }
  return pieces;
}

std::vector<Piece> board_pieces(const std::vector<tratto>& cells, Rank rank, int64_t end) {
  std::vector<Piece> pieces;
  for (size_t c = 0; c < cells.size(); ++c) {
    if (cells[c].tipo != indicatore_vmax) continue;
    const int speed = board_speed(cells[c], rank);
    if (speed == 0) continue;
    const int64_t at = std::max<int64_t>(placed_m(c), 0);
    if (!pieces.empty()) pieces.back().to_m = at;
    pieces.push_back({at, end, speed});
  }
  return pieces;
}

// Each slowdown's start with its end: the first end after it that holds
// the same speed (both hold the slowdown's), or else the first end, so that
// two slowdowns that overlap keep their own ends.
std::vector<Piece> slowdown_pieces(const std::vector<tratto>& cells) {
  std::vector<Piece> pieces;
  for (size_t c = 0; c < cells.size(); ++c) {
    if (cells[c].tipo != inizio_rallentamento) continue;
    size_t first_end = cells.size(), end = cells.size();
    for (size_t e = c + 1; e < cells.size(); ++e) {
      if (cells[e].tipo != fine_rallentamento) continue;
      if (first_end == cells.size()) first_end = e;
      if (cells[e].valore_1 == cells[c].valore_1) {
        end = e;
        break;
      }
    }
    if (end == cells.size()) end = first_end;
    if (end == cells.size()) continue;
    pieces.push_back({std::max<int64_t>(placed_m(c), 0), placed_m(end), cells[c].valore_1});
  }
  return pieces;
}

std::string grouped(int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(static_cast<size_t>(i), ",");
  }
  return (n < 0 ? "-" : "") + digits;
}

}  // namespace

bool parse_rank(const std::string& text, Rank& rank) {
  if (text == "a")
    rank = Rank::a;
  else if (text == "b")
    rank = Rank::b;
  else if (text == "c")
    rank = Rank::c;
  else
    return false;
  return true;
}

char rank_letter(Rank rank) { return rank == Rank::a ? 'a' : rank == Rank::b ? 'b' : 'c'; }

std::vector<LimitStretch> line_limits(const std::vector<tratto>& cells, Rank rank) {
  const int64_t end = 50 * static_cast<int64_t>(cells.size());
  const std::vector<Piece> kinds[] = {slowdown_pieces(cells), board_pieces(cells, rank, end),
                                      train_pieces(cells, end)};
  const LimitSource sources[] = {LimitSource::slowdown, LimitSource::board,
                                 LimitSource::train_limit};
  // Every place where a limit of some kind begins or ends.
  std::vector<int64_t> cuts = {0, end};
  for (const auto& pieces : kinds) {
    for (const Piece& p : pieces) {
      cuts.push_back(std::clamp<int64_t>(p.from_m, 0, end));
      cuts.push_back(std::clamp<int64_t>(p.to_m, 0, end));
    }
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

  // The slowdowns may overlap; boards and the train's limit follow each other.
  std::vector<size_t> next(3, 0);
  std::vector<LimitStretch> stretches;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const int64_t from = cuts[k], to = cuts[k + 1];
    LimitStretch s{from, to, 0, LimitSource::none, from, to};
    for (size_t kind = 0; kind < 3; ++kind) {
      const auto& pieces = kinds[kind];
      size_t& i = next[kind];
      while (i < pieces.size() && pieces[i].to_m <= from &&
             (kind != 0 || pieces[i].from_m <= from)) {
        ++i;
      }
      // The lowest of the pieces in force over [from, to); slowdowns may
      // stand several at once.
      for (size_t j = i; j < pieces.size() && pieces[j].from_m <= from; ++j) {
        const Piece& p = pieces[j];
        if (p.to_m <= from || p.speed_kmh <= 0) continue;
        if (s.source == LimitSource::none || p.speed_kmh < s.speed_kmh) {
          s.speed_kmh = p.speed_kmh;
          s.source = sources[kind];
          s.source_from_m = p.from_m;
          s.source_to_m = p.to_m;
        }
        if (kind != 0) break;
      }
    }
    if (!stretches.empty()) {
      LimitStretch& last = stretches.back();
      if (std::tie(last.speed_kmh, last.source, last.source_from_m, last.source_to_m) ==
          std::tie(s.speed_kmh, s.source, s.source_from_m, s.source_to_m)) {
        last.to_m = to;
        continue;
      }
    }
    stretches.push_back(s);
  }
  return stretches;
}

std::string grouped_metres(int64_t metres) { return grouped(metres) + " m"; }

std::string grouped_number(int64_t n) { return grouped(n); }

std::string limit_words(const LimitStretch& s, Rank rank) {
  const std::string speed = std::to_string(s.speed_kmh) + " km/h";
  switch (s.source) {
    case LimitSource::slowdown:
      return "the slowdown at " + grouped(s.source_from_m) + "-" + grouped_metres(s.source_to_m) +
             " (" + speed + ")";
    case LimitSource::board:
      return "the " + speed + " board of rank " + rank_letter(rank) + " at " +
             grouped_metres(s.source_from_m);
    case LimitSource::train_limit:
      return "the train's speed limit of " + speed + " at " + grouped(s.source_from_m) + "-" +
             grouped_metres(s.source_to_m);
    case LimitSource::none:
      break;
  }
  return "no limit";
}
