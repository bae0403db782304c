#include "tools/view/view_data.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>

#include "model/file_sistema.h"
#include "model/numeri.h"
#include "model/profilo.h"
#include "model/utf8.h"
#include "tools/check/diagnostics.h"
#include "tools/compiled/cell_decoding.h"
#include "tools/compiled/kinds.h"
#include "tools/compiled/line_summary.h"
#include "tools/compiled/table_roles.h"
#include "tools/system/source_text.h"
#include "tools/view/plan_thinning.h"
#include "tools/view/source_lines.h"

using nlohmann::json;

namespace {

// The plan is drawn from points within this of the computed ones, in metres.
constexpr double plan_tolerance = 0.05;

// A turn of the plan gentler than this radius, in metres, is a straight.
constexpr double straight_radius = 30000;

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
  json curvature = json::array();
  // The signed radius of each 50 m of the plan from the turn of the heading
  // across it; 0 on a straight. Left turns are positive.
  auto heading = [&](size_t a) { return std::atan2(y[a + 50] - y[a], x[a + 50] - x[a]); };
  int64_t last = -1;
  for (size_t a = 0; a + 100 < x.size(); a += 50) {
    double turn = heading(a + 50) - heading(a);
    while (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
    while (turn < -std::numbers::pi) turn += 2 * std::numbers::pi;
    int64_t radius = std::fabs(turn) < 50 / straight_radius ? 0 : std::llround(50 / turn / 10) * 10;
    if (radius != last) curvature.push_back({static_cast<int64_t>(a) + 50, radius});
    last = radius;
  }
  return {{"m", m}, {"x", xs}, {"y", ys}, {"radius", curvature}};
}

// The runs of one value over the cells: [start in metres, value] where it
// changes.
template <typename Value>
json runs(const std::vector<tratto>& cells, size_t count, Value value) {
  json list = json::array();
  for (size_t c = 0; c < count; ++c) {
    if (c == 0 || value(cells[c]) != value(cells[c - 1])) {
      list.push_back({50 * static_cast<int64_t>(c), value(cells[c])});
    }
  }
  return list;
}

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

json source_json(const SourceLine* s) {
  if (s == nullptr) return nullptr;
  return {s->file, s->line};
}

class DataBuilder {
 public:
  DataBuilder(const ScenarioFolder& scenario, const CompileRun& run,
              const std::vector<Diagnostic>& diagnostics)
      : scenario_(scenario), form_(*run.form), diagnostics_(diagnostics) {
    if (scenario.line_text) lines_ = source_lines(*scenario.line_text, 0);
    if (scenario.train_text) {
      auto train = source_lines(*scenario.train_text, 1);
      lines_.insert(lines_.end(), train.begin(), train.end());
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
    if (auto track = real_track()) data["track"] = *track;
    data["speed"] = runs(cells, count, [](const tratto& c) { return speed_limit_kmh(c); });
    data["gradient"] = runs(cells, count, [](const tratto& c) { return gradient(c); });
    data["adhesion"] = runs(cells, count, [](const tratto& c) { return int{c.aderenza}; });
    data["mountain"] = runs(cells, count, [](const tratto& c) { return int{c.tipo_montagna}; });
    data["objects"] = objects(count);
    data["stations"] = stations();
    data["chainages"] = chainages();
    data["setters"] = setters();
    data["diagnostics"] = diagnostics();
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
    for (const auto* text : {&scenario_.line_text, &scenario_.train_text}) {
      const std::string& name =
          text == &scenario_.line_text ? scenario_.line_name : scenario_.train_name;
      json lines = json::array();
      if (*text) {
        SourceText source(**text);
        for (int n = 1; n <= source.line_count(); ++n) lines.push_back(in_utf8(source.line(n)));
      }
      list.push_back({{"name", scenario_.shown_path(name)}, {"lines", lines}});
    }
    return list;
  }

  json objects(size_t count) const {
    const StationTable& table = form_.tabella_stazioni;
    const PlacingLines placing(lines_);
    json list = json::array();
    for (size_t c = 0; c < count; ++c) {
      const tratto& cell = form_.tratti[c];
      if (cell.tipo == libero) continue;
      const auto index = static_cast<int64_t>(c);
      list.push_back({{"cell", index},
                      {"p", 50 * (index - 1)},
                      {"kind", cell.tipo},
                      {"name", kind_name(cell.tipo)},
                      {"words", placed_words(cell, &table)},
                      {"values", placed_json(cell, &table)},
                      {"src", source_json(placing.find(role_of_kind(cell.tipo), index))}});
    }
    return list;
  }

  json stations() const {
    const StationTable& table = form_.tabella_stazioni;
    // The first station line written at each position.
    std::map<int64_t, const SourceLine*> by_position;
    for (const SourceLine& l : lines_) {
      if (l.role == LineRole::station) by_position.emplace(l.position, &l);
    }
    json list = json::array();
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
      if (s.inizio_zona == 0 && s.fine_zona == 0) continue;
      // A falling chainage is stored 100 m above the one the author wrote.
      const bool falling = s.posizione == 1;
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

  const ScenarioFolder& scenario_;
  const Form1& form_;
  const std::vector<Diagnostic>& diagnostics_;
  std::vector<SourceLine> lines_;
};

}  // namespace

json view_data(const ScenarioFolder& scenario, const CompileRun& run,
               const std::vector<Diagnostic>& diagnostics) {
  return DataBuilder(scenario, run, diagnostics).build();
}

json view_failure(const std::string& message) { return {{"failure", message}}; }
