// Chaining: a graph whose vertices are the ways' end nodes and whose edges
// are the ways, searched by Dijkstra. A stop that lies inside a way enters
// the graph through the two ends of its way.
#include "tools/import/chaining.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <queue>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "tools/system/failure.h"

namespace {

constexpr double unreached = std::numeric_limits<double>::infinity();
// A stop or station off the track is taken at the nearest track node within
// this distance.
constexpr double stop_reach = 2000;

std::string folded(const std::string& text) {
  std::string out;
  for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string metres(double m) {
  std::ostringstream out;
  out << std::llround(m) << " m";
  return out.str();
}

std::string place(const GeoPoint& p) {
  std::ostringstream out;
  out.precision(7);
  out << "(" << p.lat << ", " << p.lon << ")";
  return out.str();
}

// Where a node lies on the network: a vertex of a way.
struct Spot {
  size_t way = 0;
  size_t index = 0;
};

class Network {
 public:
  explicit Network(const OsmData& data) : data_(data) {
    lengths_.resize(data.ways.size());
    for (size_t w = 0; w < data.ways.size(); ++w) {
      const OsmWay& way = data.ways[w];
      std::vector<double>& along = lengths_[w];
      along.push_back(0);
      for (size_t i = 1; i < way.nodes.size(); ++i) {
        along.push_back(along.back() + geodesic_length(data.where.at(way.nodes[i - 1]),
                                                       data.where.at(way.nodes[i])));
      }
      ends_[way.nodes.front()].push_back({w, true});
      ends_[way.nodes.back()].push_back({w, false});
      for (size_t i = 0; i < way.nodes.size(); ++i) spots_.emplace(way.nodes[i], Spot{w, i});
    }
  }

  const OsmData& data() const { return data_; }
  double way_length(size_t w) const { return lengths_[w].back(); }
  double along(size_t w, size_t i) const { return lengths_[w][i]; }
  // The ways that end at a node: the way, and whether it begins there.
  struct End {
    size_t way;
    bool begins;
  };
  const std::vector<End>& ends_at(int64_t node) const {
    static const std::vector<End> none;
    auto it = ends_.find(node);
    return it == ends_.end() ? none : it->second;
  }
  const std::unordered_map<int64_t, std::vector<End>>& all_ends() const { return ends_; }

  // The spot of a node on the network: its own vertex, or the nearest vertex
  // within stop_reach; false when there is none.
  bool spot_of(const OsmNode& node, Spot& spot) const {
    auto it = spots_.find(node.id);
    if (it != spots_.end()) {
      spot = it->second;
      return true;
    }
    double best = stop_reach;
    bool found = false;
    for (size_t w = 0; w < data_.ways.size(); ++w) {
      const OsmWay& way = data_.ways[w];
      for (size_t i = 0; i < way.nodes.size(); ++i) {
        const GeoPoint& p = data_.where.at(way.nodes[i]);
        // A quick bound before the geodesic: a degree of latitude is 111 km.
        if (std::abs(p.lat - node.at.lat) * 111000 > best) continue;
        const double d = geodesic_length(p, node.at);
        if (d < best) {
          best = d;
          spot = {w, i};
          found = true;
        }
      }
    }
    return found;
  }

  // A way run in one direction: way * 2, + 1 when against the way.
  using State = size_t;
  static State state(size_t way, bool forward) { return way * 2 + (forward ? 0 : 1); }
  static size_t way_of(State st) { return st / 2; }
  static bool forward_of(State st) { return st % 2 == 0; }
  int64_t exit_node(State st) const {
    const OsmWay& way = data_.ways[way_of(st)];
    return forward_of(st) ? way.nodes.back() : way.nodes.front();
  }

  // Shortest distances from a spot over the ways run in either direction,
  // to the exit node of each: a train passes a node only from one way onto
  // another that goes on in its direction (within 40 degrees), never back
  // through a switch.
  struct Reached {
    std::vector<double> distance;  // per state
    std::vector<State> by;         // the state before; itself for the first
  };
  Reached search(const Spot& from) const {
    Reached r;
    const size_t n = data_.ways.size() * 2;
    r.distance.assign(n, unreached);
    r.by.assign(n, SIZE_MAX);
    using Item = std::pair<double, State>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    auto offer = [&](State st, double d, State by) {
      if (r.distance[st] <= d) return;
      r.distance[st] = d;
      r.by[st] = by;
      queue.push({d, st});
    };
    const State ahead = state(from.way, true), back = state(from.way, false);
    offer(ahead, way_length(from.way) - along(from.way, from.index), ahead);
    offer(back, along(from.way, from.index), back);
    while (!queue.empty()) {
      auto [d, st] = queue.top();
      queue.pop();
      if (d > r.distance[st]) continue;
      const int64_t node = exit_node(st);
      const double out = exit_heading(st);
      for (const End& end : ends_at(node)) {
        if (end.way == way_of(st)) continue;
        const State next = state(end.way, end.begins);
        if (!goes_on(out, entry_heading(next))) continue;
        offer(next, d + way_length(end.way), st);
      }
    }
    return r;
  }
  // The heading (radians) in which a run leaves its exit node, and in which
  // a run enters from its entry node, taken over the first 30 m or so.
  double exit_heading(State st) const { return heading(way_of(st), !forward_of(st), true); }
  double entry_heading(State st) const { return heading(way_of(st), forward_of(st), false); }
  static bool goes_on(double a, double b) {
    double d = std::fmod(std::abs(a - b), 2 * 3.14159265358979323846);
    if (d > 3.14159265358979323846) d = 2 * 3.14159265358979323846 - d;
    return d < 40 * 3.14159265358979323846 / 180;
  }

 private:
  // from_front: measured at the way's first node (else its last); leaving:
  // the heading towards that node (a run leaving there), else away from it.
  double heading(size_t w, bool from_front, bool leaving) const {
    const OsmWay& way = data_.ways[w];
    const size_t n = way.nodes.size();
    const size_t end = from_front ? 0 : n - 1;
    size_t other = end;
    for (size_t k = 1; k < n; ++k) {
      other = from_front ? k : n - 1 - k;
      if (std::abs(along(w, other) - along(w, end)) >= 30) break;
    }
    const GeoPoint& a = data_.where.at(way.nodes[end]);
    const GeoPoint& b = data_.where.at(way.nodes[other]);
    const double east = (b.lon - a.lon) * std::cos(a.lat * 3.14159265358979323846 / 180);
    const double north = b.lat - a.lat;
    const double away = std::atan2(north, east);  // from the end into the way
    return leaving ? away + 3.14159265358979323846 : away;
  }

  const OsmData& data_;
  std::vector<std::vector<double>> lengths_;
  std::unordered_map<int64_t, std::vector<End>> ends_;
  std::unordered_multimap<int64_t, Spot> spots_;
};

// A piece of the path: vertices first to last of a way, in either order.
struct Piece {
  size_t way;
  size_t first, last;
};

ChainedTrack build(const Network& net, const std::vector<Piece>& pieces) {
  ChainedTrack track;
  const OsmData& data = net.data();
  for (const Piece& piece : pieces) {
    const OsmWay& way = data.ways[piece.way];
    const bool forward = piece.first <= piece.last;
    WayRun run{piece.way, track.length(), 0, forward};
    for (size_t i = piece.first;; forward ? ++i : --i) {
      const int64_t node = way.nodes[i];
      if (track.nodes.empty() || track.nodes.back() != node) {
        const GeoPoint& at = data.where.at(node);
        track.s.push_back(
            track.points.empty() ? 0 : track.s.back() + geodesic_length(track.points.back(), at));
        track.points.push_back(at);
        track.nodes.push_back(node);
      }
      if (i == piece.last) break;
    }
    run.to_s = track.length();
    if (run.to_s > run.from_s) track.runs.push_back(run);
  }
  for (size_t i = 1; i + 1 < track.nodes.size(); ++i) {
    if (net.ends_at(track.nodes[i]).size() > 2) ++track.forks_passed;
  }
  return track;
}

// The pieces from a spot up to the end of a state reached by the search.
std::vector<Piece> path_to(const Network& net, const Network::Reached& reached, const Spot& from,
                           Network::State st) {
  std::vector<Piece> pieces;
  const OsmData& data = net.data();
  for (;;) {
    const size_t w = Network::way_of(st);
    const bool forward = Network::forward_of(st);
    const size_t last = data.ways[w].nodes.size() - 1;
    const Network::State before = reached.by[st];
    if (before == st) {  // the first: from the spot
      pieces.push_back({w, from.index, forward ? last : 0});
      break;
    }
    pieces.push_back({w, forward ? 0 : last, forward ? last : 0});
    st = before;
  }
  std::reverse(pieces.begin(), pieces.end());
  return pieces;
}

// The spots of the stops of a name; throws with the names there when none.
std::vector<Spot> spots_named(const Network& net, const std::string& name, const char* option) {
  std::vector<Spot> spots;
  bool named = false;
  for (const OsmNode& node : net.data().tagged) {
    if (!is_stop(node.tags) || folded(tag_of(node.tags, "name")) != folded(name)) continue;
    named = true;
    Spot spot;
    if (net.spot_of(node, spot)) spots.push_back(spot);
  }
  if (spots.empty()) {
    std::ostringstream out;
    if (named) {
      out << option << " \"" << name << "\": the stops of that name lie more than "
          << metres(stop_reach) << " from every track of the data";
    } else {
      out << option << " \"" << name
          << "\" names no stop or station of the data; the names there: ";
      const std::vector<std::string> names = stop_names(net.data());
      for (size_t i = 0; i < names.size(); ++i) out << (i ? ", " : "") << names[i];
      if (names.empty())
        out << "none (the data has no stops or stations: leave out --from and --to to import the "
               "longest path)";
    }
    throw ToolError(out.str());
  }
  return spots;
}

// Groups of ways that touch at their ends.
std::vector<size_t> parts_of(const Network& net) {
  const size_t n = net.data().ways.size();
  std::vector<size_t> part(n);
  for (size_t i = 0; i < n; ++i) part[i] = i;
  auto root = [&](size_t i) {
    while (part[i] != i) i = part[i] = part[part[i]];
    return i;
  };
  for (const auto& [node, ends] : net.all_ends()) {
    for (size_t k = 1; k < ends.size(); ++k) part[root(ends[k].way)] = root(ends[0].way);
  }
  for (size_t i = 0; i < n; ++i) part[i] = root(i);
  return part;
}

// The nearest way ends of two parts: the gap between them.
std::string gap_between(const Network& net, const std::vector<size_t>& part, size_t a, size_t b) {
  const OsmData& data = net.data();
  double best = unreached;
  int64_t na = 0, nb = 0;
  size_t wa = 0, wb = 0;
  for (const auto& [node_a, ends_a] : net.all_ends()) {
    if (part[ends_a[0].way] != a) continue;
    for (const auto& [node_b, ends_b] : net.all_ends()) {
      if (part[ends_b[0].way] != b) continue;
      const double d = geodesic_length(data.where.at(node_a), data.where.at(node_b));
      if (d < best) best = d, na = node_a, nb = node_b, wa = ends_a[0].way, wb = ends_b[0].way;
    }
  }
  std::ostringstream out;
  out << "the track breaks between the end of way " << data.ways[wa].id << " at "
      << place(data.where.at(na)) << " and the end of way " << data.ways[wb].id << " at "
      << place(data.where.at(nb)) << ", " << metres(best)
      << " apart: join the two ways at one node in the data, or import each part on its own";
  return out.str();
}

ChainedTrack between_names(const Network& net, const ChainOptions& options) {
  const std::vector<Spot> starts = spots_named(net, options.from, "--from");
  const std::vector<Spot> ends = spots_named(net, options.to, "--to");
  double best = unreached;
  std::vector<Piece> best_pieces;
  const OsmData& data = net.data();
  for (const Spot& start : starts) {
    const Network::Reached reached = net.search(start);
    for (const Spot& end : ends) {
      // Along the end's way from either of its ends, or along one way alone.
      if (end.way == start.way) {
        const double d =
            std::abs(net.along(end.way, end.index) - net.along(start.way, start.index));
        if (d < best && end.index != start.index) {
          best = d;
          best_pieces = {{end.way, start.index, end.index}};
        }
      }
      // Entering the end's way at either end and running to the stop.
      const OsmWay& way = data.ways[end.way];
      for (bool forward : {true, false}) {
        const Network::State entering = Network::state(end.way, forward);
        const double rest = forward ? net.along(end.way, end.index)
                                    : net.way_length(end.way) - net.along(end.way, end.index);
        for (const Network::End& e : net.ends_at(forward ? way.nodes.front() : way.nodes.back())) {
          if (e.way == end.way) continue;
          // A run onto the end's way at this node.
          const Network::State before = Network::state(e.way, !e.begins);
          if (reached.distance[before] == unreached) continue;
          if (!Network::goes_on(net.exit_heading(before), net.entry_heading(entering))) continue;
          const double d = reached.distance[before] + rest;
          if (d < best) {
            best = d;
            best_pieces = path_to(net, reached, start, before);
            best_pieces.push_back({end.way, forward ? 0 : way.nodes.size() - 1, end.index});
          }
        }
      }
    }
  }
  if (best == unreached) {
    const std::vector<size_t> part = parts_of(net);
    throw ToolError("no chain of ways joins \"" + options.from + "\" to \"" + options.to +
                    "\": " + gap_between(net, part, part[starts[0].way], part[ends[0].way]));
  }
  ChainedTrack track = build(net, best_pieces);
  track.start_name = options.from;
  track.end_name = options.to;
  track.how = "the shortest chain of ways from \"" + options.from + "\" to \"" + options.to + "\"";
  return track;
}

ChainedTrack longest(const Network& net) {
  const OsmData& data = net.data();
  // The part with the most track.
  const std::vector<size_t> part = parts_of(net);
  std::unordered_map<size_t, double> totals;
  for (size_t w = 0; w < data.ways.size(); ++w) totals[part[w]] += net.way_length(w);
  size_t biggest = part[0];
  for (size_t w = 0; w < data.ways.size(); ++w) {
    if (totals[part[w]] > totals[biggest] ||
        (totals[part[w]] == totals[biggest] && part[w] < biggest)) {
      biggest = part[w];
    }
  }
  size_t first_way = 0;
  while (part[first_way] != biggest) ++first_way;
  // Two sweeps: the run that ends farthest from a track end of the part,
  // then the run that ends farthest from there; the path between is the
  // layout's longest.
  auto farthest = [&](const Network::Reached& reached) {
    Network::State best = 0;
    double d = -1;
    for (Network::State st = 0; st < reached.distance.size(); ++st) {
      if (reached.distance[st] != unreached && reached.distance[st] > d)
        d = reached.distance[st], best = st;
    }
    return best;
  };
  const Network::State a = farthest(net.search({first_way, 0}));
  // From the end where that run stops, back the other way.
  const size_t wa = Network::way_of(a);
  const Spot sa{wa, Network::forward_of(a) ? data.ways[wa].nodes.size() - 1 : 0};
  const Network::Reached reached = net.search(sa);
  const Network::State b = farthest(reached);
  ChainedTrack track = build(net, path_to(net, reached, sa, b));
  track.how = "the longest path of the layout (between the two track ends farthest apart along it)";
  return track;
}

ChainedTrack given_ways(const Network& net, const ChainOptions& options) {
  const OsmData& data = net.data();
  std::unordered_map<int64_t, size_t> index;
  for (size_t w = 0; w < data.ways.size(); ++w) index[data.ways[w].id] = w;
  std::vector<size_t> chosen;
  for (int64_t id : options.ways) {
    auto it = index.find(id);
    if (it == index.end()) {
      throw ToolError("--ways: way " + std::to_string(id) +
                      " is not a railway track of the data (railway=rail, light_rail or "
                      "narrow_gauge)");
    }
    chosen.push_back(it->second);
  }
  // The chosen ways at each end node.
  std::map<int64_t, std::vector<size_t>> at;
  for (size_t w : chosen) {
    at[data.ways[w].nodes.front()].push_back(w);
    at[data.ways[w].nodes.back()].push_back(w);
  }
  for (const auto& [node, ways] : at) {
    if (ways.size() > 2) {
      std::ostringstream out;
      out << "--ways: the ways ";
      for (size_t i = 0; i < ways.size(); ++i) out << (i ? ", " : "") << data.ways[ways[i]].id;
      out << " fork at node " << place(data.where.at(node))
          << ": the options do not say which to take; leave out the ways of the branch not meant";
      throw ToolError(out.str());
    }
  }
  // Begin at an end that only one chosen way touches.
  int64_t node = 0;
  bool found = false;
  for (const auto& [n, ways] : at) {
    if (ways.size() == 1) {
      node = n;
      found = true;
      break;
    }
  }
  if (!found) throw ToolError("--ways: the ways given close into a ring: leave out one of them");
  std::vector<Piece> pieces;
  std::set<size_t> used;
  for (;;) {
    size_t next = SIZE_MAX;
    for (size_t w : at[node]) {
      if (!used.contains(w)) next = w;
    }
    if (next == SIZE_MAX) break;
    used.insert(next);
    const OsmWay& way = data.ways[next];
    const bool forward = way.nodes.front() == node;
    pieces.push_back(
        {next, forward ? 0 : way.nodes.size() - 1, forward ? way.nodes.size() - 1 : 0});
    node = forward ? way.nodes.back() : way.nodes.front();
  }
  if (used.size() != chosen.size()) {
    size_t left = 0;
    for (size_t w : chosen) {
      if (!used.contains(w)) left = w;
    }
    // The gap: the chain's last end against the nearest end of a way left.
    const OsmWay& stray = data.ways[left];
    double best = unreached;
    int64_t near = stray.nodes.front();
    for (int64_t end : {stray.nodes.front(), stray.nodes.back()}) {
      const double d = geodesic_length(data.where.at(node), data.where.at(end));
      if (d < best) best = d, near = end;
    }
    throw ToolError("--ways: the chain ends at " + place(data.where.at(node)) + " and way " +
                    std::to_string(stray.id) + " does not join it: its nearest end " +
                    place(data.where.at(near)) + " is " + metres(best) +
                    " away; give the ways between them too");
  }
  ChainedTrack track = build(net, pieces);
  track.how = "the ways given, chained by their end nodes";
  return track;
}

}  // namespace

bool is_stop(const Tags& tags) {
  if (tag_of(tags, "name").empty()) return false;
  const std::string railway = tag_of(tags, "railway");
  const std::string transport = tag_of(tags, "public_transport");
  return railway == "stop" || railway == "station" || railway == "halt" ||
         transport == "stop_position" || transport == "station";
}

std::vector<std::string> stop_names(const OsmData& data) {
  std::set<std::string> names;
  for (const OsmNode& node : data.tagged) {
    if (is_stop(node.tags)) names.insert(tag_of(node.tags, "name"));
  }
  return {names.begin(), names.end()};
}

ChainedTrack chain_track(const OsmData& data, const ChainOptions& options) {
  const Network net(data);
  if (!options.ways.empty()) return given_ways(net, options);
  if (options.from.empty() != options.to.empty()) {
    throw UsageError("give both --from and --to, or neither (the longest path of the data)");
  }
  if (!options.from.empty()) return between_names(net, options);
  return longest(net);
}
