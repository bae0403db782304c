/*
 * Turns speeds along the track into speed boards and sets them, with the name signs, on the 50 m
 * cells of the line. place_boards first blocks the cells round the stations, then lets each kind
 * of board claim cells in turn, so what is placed earlier pushes later things aside or out. The
 * station positions and the line's length must therefore be final before it is called. Speeds are
 * simplified by line_speeds beforehand, so that a board stands for a lasting change.
 */
#include "tools/import/speed_boards.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/system/text_encoding.h"

namespace {

// The cells that hold something, or that a station's zone keeps clear.
class Cells {
 public:
  explicit Cells(const ImportedLine& line) : last_(line.length / 50) {
    for (size_t i = 0; i < line.stations.size(); ++i) {
      const ImportedStation& st = line.stations[i];
      const int32_t half = i == 0 ? 400 : 200;
      // A later station at 2000 blocks 1550 to 2250, cells 32 to 46; the first station blocks 200
      // m more on either side.
      for (int32_t p = st.position - half - 250; p <= st.position + half + 50; p += 50) {
        taken_.insert(p / 50 + 1);
      }
    }
    taken_.insert(1);  // the compile's mark and code
  }
  // The free position nearest to p (a multiple of 50), looking back first:
  // a board belongs before what it announces. -1 when none within 1 km.
  int32_t free_near(int32_t p) { return free_within(p, 1000); }
  // The cell returned is also marked as taken, so a call is a claim. With a length of 5000, last_
  // is 100 and the furthest position given is 4900.
  int32_t free_within(int32_t p, int32_t reach) {
    for (int32_t d = 0; d <= reach; d += 50) {
      for (int32_t q : {p - d, p + d}) {
        const int32_t cell = q / 50 + 1;
        if (q >= 50 && cell < last_ && !taken_.contains(cell)) {
          taken_.insert(cell);
          return q;
        }
      }
    }
    return -1;
  }

 private:
  int32_t last_;
  std::set<int32_t> taken_;
};

}  // namespace

std::string capitals(std::string bytes) {
  for (char& c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    // In Windows-1252 the accented small letters from 0xE0 to 0xFE stand 0x20 above their
    // capitals, as 0xE8 does above 0xC8. 0xF7 is the division sign and must stay. Text already in
    // capitals is unchanged, so a second pass does no harm.
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
      c = static_cast<char>(u - 0x20);
  }
  return bytes;
}

std::vector<SpeedRun> line_speeds(const std::vector<SpeedRun>& runs) {
  std::vector<SpeedRun> out;
  for (const SpeedRun& run : runs) {
    SpeedRun r = run;
    // Speeds round down to a multiple of 5: 83 becomes 80, and 3 becomes 0, which counts as
    // unknown.
    r.speed -= r.speed % 5;
    if (r.speed <= 0) {
      // An unknown stretch takes the speed before it. At the start there is none, so it waits with
      // speed 0 until the first known run lends its own: unknown to 400 m, then 90 to 2000 m,
      // gives one run of 90 from the start.
      if (out.empty()) {
        out.push_back(r);
      } else {
        out.back().to_s = r.to_s;
      }
      continue;
    }
    if (!out.empty() && (out.back().speed == r.speed || out.back().speed <= 0)) {
      if (out.back().speed <= 0) out.back().speed = r.speed;
      out.back().to_s = r.to_s;
      continue;
    }
    out.push_back(r);
  }
  // Changes shorter than the least are passed over: the speed before holds
  // on through them.
  std::vector<SpeedRun> kept;
  for (size_t i = 0; i < out.size(); ++i) {
    const bool last = i + 1 == out.size();
    if (!kept.empty() && !last && out[i].to_s - out[i].from_s < shortest_speed_change) {
      kept.back().to_s = out[i].to_s;
      continue;
    }
    // Passing over a short 60 between two runs of 100 leaves equal neighbours; joining them avoids
    // a second board for 100.
    if (!kept.empty() && kept.back().speed == out[i].speed) {
      kept.back().to_s = out[i].to_s;
      continue;
    }
    kept.push_back(out[i]);
  }
  return kept;
}

void place_boards(const std::vector<SpeedRun>& runs, const std::vector<CoveredRun>& covered,
                  const std::function<double(double)>& plan_position, ImportedLine& line) {
  Cells cells(line);
  const std::vector<SpeedRun> speeds = line_speeds(runs);
  line.speed_changes = 0;
  for (const SpeedRun& run : speeds) {
    if (run.speed <= 0) continue;
    ++line.speed_changes;
    const auto at = static_cast<int32_t>(std::lround(plan_position(run.from_s) / 50.0)) * 50;
    const int32_t p = cells.free_near(std::max(at, 50));
    if (p < 0) {
      line.notes.push_back("no free track cell near " + std::to_string(at) + " m for the " +
                           std::to_string(run.speed) + " km/h board: left out");
      continue;
    }
    // The search may shift the board by up to 1 km, so the place where the speed really changes is
    // kept beside it.
    line.boards.push_back({p, run.speed, run.from_s});
  }
  std::sort(line.boards.begin(), line.boards.end(),
            [](const SpeedBoard& a, const SpeedBoard& b) { return a.position < b.position; });
  // Sign boards: the stations' names before their zones, and the names of
  // the tunnels at their portals.
  for (size_t i = 0; i < line.stations.size(); ++i) {
    if (line.stations.size() + line.signs.size() >= 78) break;
    const ImportedStation& st = line.stations[i];
    const int32_t half = i == 0 ? 400 : 200;
    // This lies inside the blocked stretch, so the search moves on: for a later station at 2000 it
    // starts from 1700 and reaches 1500, if that is free.
    const int32_t want = st.position - half - 100;
    if (want < 50) continue;
    const int32_t p = cells.free_near(want);
    if (p >= 0) line.signs.push_back({p, "(" + capitals(st.bytes) + ")"});
  }
  for (const CoveredRun& run : covered) {
    if (!run.tunnel || run.name.empty()) continue;
    // Stations and signs share one limit of 78, and tunnels get what the station names leave.
    if (line.stations.size() + line.signs.size() >= 78) break;
    const auto at = static_cast<int32_t>(std::lround(plan_position(run.from_s) / 50.0)) * 50;
    const std::optional<std::string> name = in_windows_1252(run.name);
    if (!name) {
      line.notes.push_back(no_windows_1252_form("the tunnel name", run.name) +
                           ": no sign board for it");
      continue;
    }
    const int32_t p = cells.free_near(at);
    if (p >= 0) line.signs.push_back({p, "(GALLERIA " + capitals(*name) + ")"});
  }
  // Signals keep their place, or the cell next to it; else they are left out.
  std::vector<int32_t> signals;
  for (int32_t p : line.signals) {
    const int32_t q = cells.free_within(p, 50);
    if (q < 0) {
      line.notes.push_back("the signal at " + std::to_string(p) +
                           " m falls on a taken track cell: left out");
      continue;
    }
    signals.push_back(q);
  }
  line.signals = signals;
  // Station and tunnel signs were added in two passes, so only sorting puts them in order along
  // the line.
  std::sort(line.signs.begin(), line.signs.end(),
            [](const SignBoard& a, const SignBoard& b) { return a.position < b.position; });
}
