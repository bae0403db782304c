#include "tools/view/view_data.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "model/file_sistema.h"
#include "model/formati.h"
#include "model/numeri.h"
#include "model/profilo.h"
#include "model/utf8.h"
#include "tools/check/diagnostics.h"
#include "tools/compiled/cell_decoding.h"
#include "tools/compiled/kinds.h"
#include "tools/compiled/line_summary.h"
#include "tools/compiled/running_time.h"
#include "tools/compiled/running_time_json.h"
#include "tools/compiled/table_roles.h"
#include "tools/system/source_text.h"
#include "tools/view/plan_thinning.h"
#include "tools/view/source_lines.h"

using nlohmann::json;

namespace {

// The plan is drawn from points within this of the computed ones, in metres.
constexpr double plan_tolerance = 0.05;

double tenth(double v) { return std::round(v * 10) / 10; }

json plan_json(const Form1& form, int64_t length) {
  // The plan up to the line's end, one point per metre.
  PuntiPiano points = punti_del_piano(form.profilo);
  std::vector<double>& x = points.x;
  std::vector<double>& y = points.y;
  const size_t n = static_cast<size_t>(length) + 1;
  if (x.size() > n) x.resize(n);
  if (y.size() > n) y.resize(n);
  json m = json::array(), xs = json::array(), ys = json::array();
  for (int64_t k : thin_plan(x, y, plan_tolerance)) {
    m.push_back(k);
    xs.push_back(tenth(x[static_cast<size_t>(k)]));
    ys.push_back(tenth(y[static_cast<size_t>(k)]));
  }
  return {{"m", m}, {"x", xs}, {"y", ys}};
}

// The runs of one value over the cells: [start in metres, value] where it
// changes.
template <typename Value>
json runs(const std::vector<tratto>& cells, size_t count, Value value) {
  // Cell c starts at 50 * c metres, so the values 60, 60, 80 give [0, 60] and [100, 80]. The count
  // must not exceed the number of cells, which build() sees to.
  json list = json::array();
  for (size_t c = 0; c < count; ++c) {
    if (c == 0 || value(cells[c]) != value(cells[c - 1])) {
      list.push_back({50 * static_cast<int64_t>(c), value(cells[c])});
    }
  }
  return list;
}

// The run of each leg is drawn from the points of its profile (one every
// 50 m) that a straight segment between their neighbours cannot replace
// within this, in seconds (or metres where the train is slow): a hold at one
// speed costs two points, a run up or a braking a few.
constexpr double run_tolerance = 0.25;

// The timetable's legs as check reckons them (the same calculation and
// settings), each with its run thinned for drawing.
json legs_json(const std::vector<tratto>& cells, const StationTable& stations,
               const RunningTimeSettings& settings) {
  Timetable timetable = running_times(cells, stations, settings, true);
  std::vector<double> at, time;
  for (Leg& leg : timetable.legs) {
    if (leg.profile.size() <= 2) continue;
    at.clear();
    time.clear();
    for (const RunPoint& p : leg.profile) {
      at.push_back(static_cast<double>(p.position_m));
      time.push_back(p.time_s);
    }
    std::vector<RunPoint> kept;
    for (int64_t k : thin_plan(at, time, run_tolerance)) {
      kept.push_back(leg.profile[static_cast<size_t>(k)]);
    }
    leg.profile = std::move(kept);
  }
  return running_time_json(timetable, settings.rank);
}

// The kind of a thing in a cell, turned into the role of the line that places it. The four
// slowdown kinds share one role. Any kind not named here falls to abatement, so a new kind with a
// line of its own needs a case.
LineRole role_of_kind(uint8_t kind) {
  switch (kind) {
    case segnale:
      return LineRole::signal;
    case fine_rallentamento:
    case inizio_rallentamento:
    case avviso_rallentamento:
    case preavviso_rallentamento:
      return LineRole::slowdown;
    case indicatore_vmax:
      return LineRole::speed_board;
    case fermata:
      return LineRole::station;
    case montagna:
      return LineRole::mountain;
    case cartello_indicatore:
      return LineRole::sign_board;
    default:
      return LineRole::abatement;
  }
}

// The pair [file, line], or null when no line was found.
json source_json(const SourceLine* s) {
  if (s == nullptr) return nullptr;
  return {s->file, s->line};
}

class DataBuilder {
 public:
  DataBuilder(const ScenarioFolder& scenario, const CompileRun& run,
              const std::vector<Diagnostic>& diagnostics, const RunningTimeSettings& running,
              const Recovery& recovery)
      : scenario_(scenario), form_(*run.form), diagnostics_(diagnostics), running_(running) {
    const ScenarioFolder& read = recovery.scenario ? *recovery.scenario : scenario;
    if (read.line_text) lines_ = source_lines(*read.line_text, 0);
    if (read.train_text) {
      auto train = source_lines(*read.train_text, 1);
      lines_.insert(lines_.end(), train.begin(), train.end());
    }
    for (const LeftOutLine& l : recovery.lines) {
      const int file = l.file == scenario.shown_path(scenario.line_name) ? 0 : 1;
      const auto& text = file == 0 ? scenario.line_text : scenario.train_text;
      left_out_.push_back(
          {file, l.line, text ? first_number(SourceText(*text).line(l.line)) : std::nullopt});
    }
  }

  json build() {
    const int64_t length = line_length(form_);
    const auto& cells = form_.tratti;
    const size_t count = std::min(cells.size(), static_cast<size_t>(length / 50) + 1);
    json data;
    data["title"] = line_title(form_);
    data["length"] = length;
    data["files"] = files();
    data["plan"] = plan_json(form_, length);
    data["curves"] = curves(length);
    if (auto track = real_track()) data["track"] = *track;
    data["speed"] = runs(cells, count, [](const tratto& c) { return speed_limit_kmh(c); });
    data["gradient"] = runs(cells, count, [](const tratto& c) { return gradient(c); });
    data["adhesion"] = runs(cells, count, [](const tratto& c) { return int{c.aderenza}; });
    data["mountain"] = runs(cells, count, [](const tratto& c) { return int{c.tipo_montagna}; });
    data["objects"] = objects(count);
    data["stations"] = stations();
    data["legs"] = legs_json(cells, form_.tabella_stazioni, running_);
    data["chainages"] = chainages();
    data["setters"] = setters();
    data["diagnostics"] = diagnostics();
    data["left_out"] = left_out_json(length);
    return data;
  }

 private:
  // The real track that "scenario import" left beside the descriptions, in
  // the plan's frame, when it is there and whole.
  std::optional<json> real_track() const {
    if (scenario_.folder.empty()) return std::nullopt;
    std::string bytes;
    const std::string path =
        file_sistema::unisci(scenario_.folder, "." + scenario_.route + "_track.json");
    if (!file_sistema::esiste(path) || !file_sistema::leggi_tutto(path, bytes)) return std::nullopt;
    json track = json::parse(bytes, nullptr, false);
    if (!track.is_object() || !track.contains("x") || !track.contains("y") ||
        !track["x"].is_array() || !track["y"].is_array() ||
        track["x"].size() != track["y"].size()) {
      return std::nullopt;
    }
    for (const char* axis : {"x", "y"}) {
      for (const json& v : track[axis]) {
        if (!v.is_number()) return std::nullopt;
      }
    }
    return track;
  }

  json files() const {
    json list = json::array();
    // A description that is absent still gets its entry, with no lines, so that the train's stays
    // at index 1. Comparing the addresses tells which of the two is at hand.
    for (const auto* text : {&scenario_.line_text, &scenario_.train_text}) {
      const std::string& name =
          text == &scenario_.line_text ? scenario_.line_name : scenario_.train_name;
      json lines = json::array();
      if (*text) {
        SourceText source(**text);
        // Lines are numbered from 1 but the array starts at 0, so line n of the text is element n
        // - 1.
        for (int n = 1; n <= source.line_count(); ++n) lines.push_back(in_utf8(source.line(n)));
      }
      list.push_back({{"name", scenario_.shown_path(name)}, {"lines", lines}});
    }
    return list;
  }

  // The curves of the plan as it was laid, from its runs: each curved run
  // turns points a + 1 to b, so its stretch is a to b in metres, at the turn
  // rate of its class (radius 1 / c). [a, b, radius (left turns positive),
  // class, file, line] with the curve line that laid it: the one whose
  // stretch ends where the run does (a curve that starts before the plan
  // has got to is laid on from there).
  json curves(int64_t length) const {
    const Profilo& plan = form_.profilo;
    std::multimap<int64_t, const SourceLine*> by_end;
    for (const SourceLine& l : lines_) {
      if (l.role != LineRole::curve) continue;
      by_end.emplace(std::min<int64_t>(l.position + l.second, plan.ultimo_punto()), &l);
    }
    json list = json::array();
    int64_t from = 1;  // the first run lays point 2 on
    for (const Tappa& run : plan.tappe()) {
      const int64_t to = run.fine;
      if (run.curva != 0 && from < length && run.c != 0) {
        const SourceLine* line = nullptr;
        if (auto found = by_end.find(to); found != by_end.end()) {
          line = found->second;
          by_end.erase(found);
        }
        int cls = 0;
        for (size_t k = 0; k < formati::classi_curva.size(); ++k) {
          if (formati::classi_curva[k].c == std::fabs(run.c)) cls = static_cast<int>(k) + 1;
        }
        list.push_back({from, std::min(to, length), tenth(-1 / run.c), cls,
                        line ? json(line->file) : json(nullptr),
                        line ? json(line->line) : json(nullptr)});
      }
      from = to;
    }
    return list;
  }

  // Every placed thing at the position its cell stands for by the rule that
  // put it there (tools/compiled/cell_decoding.h), with the line that put it there and
  // that line's own position where it differs. An abatement point that no
  // abbattimento line put there was added by the compile for a slowdown
  // (compile/controlli_tratti.cpp): it is credited to that slowdown's line.
  json objects(size_t count) const {
    const StationTable& table = form_.tabella_stazioni;
    const PlacingLines placing(lines_);
    std::map<int64_t, const SourceLine*> own_abatements;  // by cell, the first written
    for (const SourceLine& l : lines_) {
      if (l.role == LineRole::abatement) own_abatements.emplace(indice_di(l.position), &l);
    }
    const std::vector<SlowdownReach> reaches = slowdown_reaches(count, placing);
    json list = json::array();
    for (size_t c = 0; c < count; ++c) {
      const tratto& cell = form_.tratti[c];
      if (cell.tipo == libero) continue;
      const auto index = static_cast<int64_t>(c);
      const int64_t shown = placed_at(cell, c).value_or(50 * index);
      const SourceLine* line = nullptr;
      bool added = false;
      std::optional<int64_t> written;
      const bool abatement_kind =
          cell.tipo == abbattimento || cell.tipo == abbattimento_senza_valore;
      if (abatement_kind) {
        if (auto own = own_abatements.find(index); own != own_abatements.end()) {
          line = own->second;
          written = line->position;
        } else {
          added = true;
          for (const SlowdownReach& r : reaches) {
            if (r.from <= index && index <= r.to) {
              line = r.line;
              break;
            }
          }
        }
      } else {
        line = placing.find(role_of_kind(cell.tipo), index);
        // The line's own position, for what it puts into the cell of that
        // position (a slowdown's warning and end stand away from it).
        if (line != nullptr && placed_at(cell, c) && cella_di(line->position) == index) {
          written = line->position;
        }
      }
      json o = {{"cell", index},
                {"p", shown},
                {"kind", cell.tipo},
                {"name", kind_name(cell.tipo)},
                {"words", placed_words(form_.tratti, c, &table)},
                {"values", placed_json(cell, &table)},
                {"src", source_json(line)}};
      if (written && *written != shown) o["written"] = *written;
      if (added) o["added"] = true;
      list.push_back(std::move(o));
    }
    return list;
  }

  // The cells where the compile's pass adds abatement points for a slowdown:
  // from 22 cells before its warning point (in front of the signals there)
  // and 20 before its start to 12 past its end.
  struct SlowdownReach {
    int64_t from;
    int64_t to;
    const SourceLine* line;
  };
  std::vector<SlowdownReach> slowdown_reaches(size_t count, const PlacingLines& placing) const {
    std::vector<SlowdownReach> reaches;
    const auto& cells = form_.tratti;
    for (size_t s = 0; s < count; ++s) {
      if (cells[s].tipo != inizio_rallentamento) continue;
      auto start = static_cast<int64_t>(s);
      int64_t from = start - 20, to = start;
      for (int64_t w = start - 1; w >= 0 && w >= start - 400; --w) {
        if (cells[static_cast<size_t>(w)].tipo == avviso_rallentamento) {
          from = std::min(from, w - 22);
          break;
        }
      }
      for (size_t e = s + 1; e < count; ++e) {
        if (cells[e].tipo == fine_rallentamento) {
          to = static_cast<int64_t>(e) + 12;
          break;
        }
      }
      reaches.push_back({from, to, placing.find(LineRole::slowdown, start)});
    }
    return reaches;
  }

  // Stations are matched to their lines by exact position, not by the nearest cell as in
  // objects(), because the table keeps the position in metres. A station with no line at that
  // position gets a null source.
  json stations() const {
    const StationTable& table = form_.tabella_stazioni;
    // The first station line written at each position.
    std::map<int64_t, const SourceLine*> by_position;
    for (const SourceLine& l : lines_) {
      // emplace leaves an entry already there alone, which is what keeps the first line.
      if (l.role == LineRole::station) by_position.emplace(l.position, &l);
    }
    json list = json::array();
    // Records are counted from 1, so the last one is the count itself.
    for (int r = 1; r <= station_count(table); ++r) {
      const stazione& s = table[static_cast<size_t>(r)];
      const auto found = by_position.find(s.posizione);
      const SourceLine* line = found == by_position.end() ? nullptr : found->second;
      list.push_back({{"record", r},
                      {"name", in_utf8(s.nome)},
                      {"p", s.posizione},
                      {"kind", s.tipo},
                      {"zone", {s.inizio_zona, s.fine_zona}},
                      {"time", s.orario},
                      {"src", source_json(line)}});
    }
    return list;
  }

  json chainages() const {
    json list = json::array();
    for (int r = record_progressiva_tre; r <= record_progressiva_uno; ++r) {
      const stazione& s = form_.tabella_stazioni[static_cast<size_t>(r)];
      // A record with both fields 0 holds no chainage and is left out.
      if (s.inizio_zona == 0 && s.fine_zona == 0) continue;
      // A falling chainage is stored 100 m above the one the author wrote.
      const bool falling = s.posizione == 1;
      // A falling chainage stored as 5100 is given as 5000; a rising one is given as stored.
      list.push_back({{"start", s.inizio_zona},
                      {"chainage", falling ? s.fine_zona - 100 : s.fine_zona},
                      {"falling", falling}});
    }
    return list;
  }

  // The lines that set the values along the track, for showing which one is
  // in force at a point: [position, second value, file, line].
  json setters() const {
    json out = {{"speed", json::array()},
                {"gradient", json::array()},
                {"adhesion", json::array()},
                {"curve", json::array()},
                {"mountain", json::array()}};
    for (const SourceLine& l : lines_) {
      // Roles that place a single thing rather than set a value get no key and are skipped. The
      // keys here must match the arrays made above, one for each.
      const char* key = l.role == LineRole::speed_limit ? "speed"
                        : l.role == LineRole::gradient  ? "gradient"
                        : l.role == LineRole::adhesion  ? "adhesion"
                        : l.role == LineRole::curve     ? "curve"
                        : l.role == LineRole::mountain  ? "mountain"
                                                        : nullptr;
      if (key != nullptr) out[key].push_back({l.position, l.second, l.file, l.line});
    }
    return out;
  }

  // check's diagnostics, each with a position to be marked at: its own, or
  // that of the line it points at when that line places something (the first
  // such line's, looked up by file and line: a long line may give thousands
  // of diagnostics).
  json diagnostics() const {
    std::map<std::pair<int, int>, int64_t> placed;
    for (const SourceLine& l : lines_) placed.emplace(std::make_pair(l.file, l.line), l.position);
    const std::string line_path = scenario_.shown_path(scenario_.line_name);
    const std::string train_path = scenario_.shown_path(scenario_.train_name);
    json list = json::array();
    for (const Diagnostic& d : diagnostics_) {
      std::optional<int64_t> position = d.position_m;
      if (!position) {
        const int index = d.file == line_path ? 0 : d.file == train_path ? 1 : -1;
        auto found = placed.find({index, d.line});
        if (found != placed.end()) position = found->second;
      }
      list.push_back({{"severity", d.severity == Severity::error ? "error" : "warning"},
                      {"kind", d.kind()},
                      {"file", d.file},
                      {"line", d.line},
                      {"column", d.column},
                      {"message", d.message},
                      {"position", position ? json(*position) : json(nullptr)},
                      {"source", d.source}});
    }
    return list;
  }

  // The lines check left out: [file, line, from, to], from and to the
  // stretch the line would have placed, as near as a line at fault tells:
  // from its first number (its position) to the position of the next line
  // that places something when that one sets a value along the track (a
  // gradient's line is followed by the next gradient's), else its cell; null
  // for a line with no number.
  json left_out_json(int64_t length) const {
    json list = json::array();
    for (const LeftOut& l : left_out_) {
      json from = nullptr, to = nullptr;
      if (l.position) {
        const int64_t a = std::clamp<int64_t>(*l.position, 0, length);
        int64_t b = a + 50;
        const auto next = std::find_if(lines_.begin(), lines_.end(), [&](const SourceLine& s) {
          return s.file == l.file && s.line > l.line;
        });
        if (next != lines_.end() && next->position > a &&
            (next->role == LineRole::gradient || next->role == LineRole::speed_limit ||
             next->role == LineRole::adhesion || next->role == LineRole::curve)) {
          b = next->position;
        }
        from = a;
        to = std::clamp<int64_t>(b, a, length);
      }
      list.push_back({l.file, l.line, from, to});
    }
    return list;
  }

  // The first whole number among the fields after the keyword's.
  static std::optional<int64_t> first_number(std::string_view line) {
    size_t k = line.find_first_of(",;\t ");
    while (k != std::string_view::npos && k < line.size()) {
      k = line.find_first_of("-0123456789", k);
      if (k == std::string_view::npos) break;
      const bool negative = line[k] == '-';
      size_t e = k + (negative ? 1 : 0);
      int64_t v = 0;
      size_t digits = 0;
      for (; e < line.size() && line[e] >= '0' && line[e] <= '9' && digits < 12; ++e, ++digits) {
        v = v * 10 + (line[e] - '0');
      }
      if (digits > 0) return negative ? -v : v;
      k = e;
    }
    return std::nullopt;
  }

  struct LeftOut {
    int file;
    int line;
    std::optional<int64_t> position;
  };

  const ScenarioFolder& scenario_;
  const Form1& form_;
  const std::vector<Diagnostic>& diagnostics_;
  const RunningTimeSettings running_;
  std::vector<SourceLine> lines_;
  std::vector<LeftOut> left_out_;
};

}  // namespace

json view_data(const ScenarioFolder& scenario, const CompileRun& run,
               const std::vector<Diagnostic>& diagnostics, const RunningTimeSettings& running,
               const Recovery& recovery) {
  return DataBuilder(scenario, run, diagnostics, running, recovery).build();
}

// An object with the single key "failure", and none of the keys that build() writes.
json view_failure(const std::string& message) { return {{"failure", message}}; }
