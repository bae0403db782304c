// scenario plot: an SVG picture of a compiled line for its author. On top the
// ground plan with the stations, signals and boards; below it, against the
// distance along the line, the speed limit and speed boards, the gradient,
// the adhesion, and the slowdowns and mountain stretches.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

#include "model/utf8.h"
#include "tools/check/allowed_warnings.h"
#include "tools/check/checked_description.h"
#include "tools/check/diagnostic_output.h"
#include "tools/check/error_table.h"
#include "tools/compiled/cell_decoding.h"
#include "tools/compiled/line_summary.h"
#include "tools/compiled/table_roles.h"
#include "tools/description/compile_run.h"
#include "tools/description/scenario_folder.h"
#include "tools/plot/plot_command.h"
#include "tools/plot/svg.h"
#include "tools/system/failure.h"
#include "tools/system/file_io.h"
#include "tools/system/path_text.h"
#include "tools/system/terminal.h"
#include "tools/system/temp_folder.h"

namespace {

// All sizes are in SVG units. The margins leave 1200 - 130 - 30 = 1040 units for the plot: strip
// labels go into the left one and scale numbers into the right one.
constexpr double width = 1200;
constexpr double left = 130;
constexpr double right = 30;
constexpr double plot_width = width - left - right;
constexpr double plan_top = 60;
constexpr double plan_height = 440;
// Baseline of the slanted station names, which rise from here into the gap below the plan, whose
// lower edge is at 60 + 440 = 500.
constexpr double names_bottom = 610;

// A label may hold one line break, at which frame() splits it into two lines of text.
struct Strip {
  const char* id;
  const char* label;
  double top;
  double height;
};
constexpr Strip speed_strip{"speed", "speed limit\n(km/h)", 620, 120};
constexpr Strip gradient_strip{"gradient", "gradient", 765, 80};
constexpr Strip adhesion_strip{"adhesion", "adhesion\n(%)", 870, 60};
// This strip ends at 955 + 60 = 1015, which is axis_top, so the distance axis runs along its lower
// edge. Moving one means moving the other.
constexpr Strip slowdown_strip{"slowdowns", "slowdowns\nmountains", 955, 60};
constexpr double axis_top = 1015;
constexpr double height = 1060;

struct StationMark {
  std::string name;  // UTF-8
  int64_t position;
};

// The compiled line as the picture needs it.
struct Line {
  std::string title;
  int64_t length = 0;
  // The index of a point is its distance from the start in metres, and on_plan() relies on that.
  std::vector<std::pair<double, double>> plan;  // the computed points, one per metre
  // Borrowed from the compiled form, which must outlive this Line.
  const std::vector<tratto>* cells = nullptr;
  std::vector<StationMark> stations;
};

// 1, 2 or 5 times a power of ten, at least v.
double nice_step(double v) {
  // Zero or less has no logarithm, and a step of zero would keep the loops that add it from
  // ending.
  if (v <= 0) return 1;
  // For 730 the power is 100 and f is 7.3, above 5, so the step is 10 * 100 = 1000.
  double power = std::pow(10.0, std::floor(std::log10(v)));
  double f = v / power;
  return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * power;
}

std::string distance_label(double metres) {
  char text[32];
  // Zero counts as kilometres, so a scale begins with "0 km"; 500 gives "500 m" and 1500 gives
  // "1.5 km".
  if (metres >= 1000 || metres == 0) {
    std::snprintf(text, sizeof text, "%g km", metres / 1000);
  } else {
    std::snprintf(text, sizeof text, "%g m", metres);
  }
  return text;
}

// Labels that must not overlap: a new one is kept only when its box is clear.
class LabelSpace {
 public:
  // x and y are the upper left corner. The comparisons are strict, so boxes that only touch are
  // both kept, and a refused box is not recorded and blocks nothing later.
  bool take(double x, double y, double w, double h) {
    for (const auto& b : boxes_) {
      if (x < b[0] + b[2] && b[0] < x + w && y < b[1] + b[3] && b[1] < y + h) return false;
    }
    boxes_.push_back({x, y, w, h});
    return true;
  }

 private:
  std::vector<std::array<double, 4>> boxes_;
};

double text_width(const std::string& text, double size) {
  size_t chars = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so an accented letter of two
  // bytes counts once.
  for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  // An estimate of 0.6 of the font size per character, since no font is measured here: five
  // characters at size 10 take 30 units.
  return static_cast<double>(chars) * size * 0.6;
}

// Draws one Line into one SVG text. The plan and the strips share length_ and svg_, while the
// turn, scale and centre belong to the plan and are set by plan() before anything is placed with
// on_plan(). It keeps a reference to the Line, which must live until draw() returns. Later
// elements cover earlier ones, so the order of the calls is also the stacking order.
class Picture {
 public:
  explicit Picture(const Line& line) : line_(line), svg_(width, height) {
    // At least one cell's length, so that at() does not divide by zero for a line of no length.
    // The heading still prints the true length.
    length_ = std::max<int64_t>(line.length, 50);
  }

  std::string draw() {
    svg_.text(left, 28, line_.title, "font-size=\"18\" font-weight=\"bold\"");
    svg_.text(left, 46,
              "line length " + distance_label(static_cast<double>(line_.length)) + ", " +
                  std::to_string(line_.stations.size()) + " stations",
              "fill=\"#555\"");
    plan();
    stations_across();
    speed();
    gradient_profile();
    adhesion();
    slowdowns();
    axis();
    return svg_.finish();
  }

 private:
  double at(double position) const {
    // On a line of 10,000 m, position 2,500 gives 130 + 0.25 * 1040 = 390. Positions outside the
    // line land on the nearer edge of the plot.
    return left + std::clamp(position, 0.0, static_cast<double>(length_)) /
                      static_cast<double>(length_) * plot_width;
  }

  const std::vector<tratto>& cells() const { return *line_.cells; }

  // The cells up to the end of the line; the ones beyond it, to the end of
  // the 7,000 m run-out, are not drawn.
  std::span<const tratto> line_cells() const {
    // A line of 10,000 m gives 10,000 / 50 + 1 = 201 cells, numbers 0 to 200. The minimum covers a
    // table that is shorter than the line.
    return std::span<const tratto>(cells()).first(
        std::min(cells().size(), static_cast<size_t>(length_ / 50) + 1));
  }

  // Positions of the things placed in cells by the rule cell = p / 50 + 1.
  std::vector<int64_t> placed(uint8_t kind) const {
    std::vector<int64_t> positions;
    for (size_t c = 0; c < cells().size(); ++c) {
      // The division in the rule drops the remainder, so the position comes back rounded down to
      // 50 m: 120 goes into cell 3, which gives 100. Cell 0 gives -50, which on_plan() moves to
      // the start.
      if (cells()[c].tipo == kind) positions.push_back(50 * (static_cast<int64_t>(c) - 1));
    }
    return positions;
  }

  // ---- The ground plan ----

  void plan() {
    svg_.open_group("id=\"plan\"");
    svg_.rect(left, plan_top, plot_width, plan_height, "fill=\"#f7f9fb\" stroke=\"#ccd\"");
    // With a point per metre, length_ + 1 points include both ends; points beyond the line would
    // only shrink the picture.
    size_t n = std::min<size_t>(line_.plan.size(), static_cast<size_t>(length_) + 1);
    if (n < 2) {
      svg_.text(left + 10, plan_top + 20, "no ground plan", "fill=\"#888\"");
      svg_.close_group();
      return;
    }
    // This must come before the extents are taken, because turned() uses the angle set here.
    turn_towards_the_end(n);
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    for (size_t k = 0; k < n; ++k) {
      auto [x, y] = turned(k);
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
    }
    // One scale serves both directions, so curves keep their shape, and 0.9 leaves a margin. The
    // floor of 1 m avoids dividing by zero on a straight line: 10,000 m of it gives 0.9 * 1040 /
    // 10,000 = 0.0936 units per metre.
    scale_ = 0.9 * std::min(plot_width / std::max(xmax - xmin, 1.0),
                            plan_height / std::max(ymax - ymin, 1.0));
    cx_ = (xmin + xmax) / 2;
    cy_ = (ymin + ymax) / 2;
    // on_plan() clamps to this count, so it must be set before the first call; at zero the upper
    // bound would lie below the lower one.
    plan_points_ = n;

    std::vector<std::pair<double, double>> track;
    // Thins long lines to about 4,000 points: 20,001 points give a stride of 5.
    size_t stride = std::max<size_t>(1, n / 4000);
    for (size_t k = 0; k < n; k += stride) track.push_back(on_plan(static_cast<int64_t>(k)));
    // The stride can step over the last point, so it is added by itself to bring the track to its
    // end.
    track.push_back(on_plan(static_cast<int64_t>(n - 1)));
    svg_.polyline(track, "class=\"track\" stroke=\"#333\" stroke-width=\"2\"");

    for (int64_t p : placed(segnale)) {
      auto [x, y] = on_plan(p);
      svg_.circle(x, y, 2.2, "class=\"signal\" fill=\"#d62728\"");
    }
    for (int64_t p : placed(indicatore_vmax)) {
      auto [x, y] = on_plan(p);
      svg_.rect(x - 2.5, y - 2.5, 5, 5, "class=\"speed-board\" fill=\"#ff7f0e\"");
    }
    for (int64_t p : placed(cartello_indicatore)) {
      auto [x, y] = on_plan(p);
      svg_.path("M" + Svg::number(x) + " " + Svg::number(y - 4) + " l4 4 l-4 4 l-4 -4 z",
                "class=\"sign-board\" fill=\"#2ca02c\"");
    }
    // Shared with the distance marks. Station names claim their places first, so a clash costs a
    // distance label and not a name.
    LabelSpace labels;
    for (const auto& s : line_.stations) {
      auto [x, y] = on_plan(s.position);
      svg_.circle(x, y, 4.5, "class=\"station\" fill=\"#1f4e9a\" stroke=\"white\"");
      // Above right of the station, else below right, above left, below left.
      double w = text_width(s.name, 11);
      // Offsets of the text's start from the station. The two on the left subtract the text's
      // width because the text runs rightwards from its start.
      const double places[4][2] = {{7, -3}, {7, 14}, {-7 - w, -3}, {-7 - w, 14}};
      for (const auto& place : places) {
        double lx = x + place[0], ly = y + place[1];
        if (lx < left || lx + w > left + plot_width) continue;
        // y is the baseline, so the box begins 10 above it and reaches 3 below. When no place is
        // clear the name is left out here and only the dot remains.
        if (labels.take(lx, ly - 10, w, 13)) {
          svg_.text(lx, ly, s.name, "class=\"station-name\" font-size=\"11\" fill=\"#1f4e9a\"");
          break;
        }
      }
    }
    plan_distance_marks(labels);
    scale_bar();
    legend();
    svg_.close_group();
  }

  // The plan is turned so that the line runs from its start on the left to
  // its end on the right and fills the wide panel; a line that comes back
  // near its start keeps the starting heading upwards.
  void turn_towards_the_end(size_t n) {
    double dx = line_.plan[n - 1].first - line_.plan[0].first;
    double dy = line_.plan[n - 1].second - line_.plan[0].second;
    // Ends closer than a tenth of the track length give no useful direction: with 10,001 points, a
    // gap of 800 m leaves the plan unturned.
    if (std::hypot(dx, dy) < 0.1 * static_cast<double>(n)) return;
    double angle = std::atan2(dy, dx);
    cos_ = std::cos(angle);
    sin_ = std::sin(angle);
  }

  std::pair<double, double> turned(size_t k) const {
    double x = line_.plan[k].first - line_.plan[0].first;
    double y = line_.plan[k].second - line_.plan[0].second;
    // Turns by the negative angle, which lays the vector from start to end along positive x. An
    // end at (0, 100) has cosine 0 and sine 1 and comes out at (100, 0).
    return {x * cos_ + y * sin_, -x * sin_ + y * cos_};
  }

  std::pair<double, double> on_plan(int64_t position) const {
    int64_t k = std::clamp<int64_t>(position, 0, static_cast<int64_t>(plan_points_) - 1);
    auto [x, y] = turned(static_cast<size_t>(k));
    // The centre of the extents goes to the centre of the panel. The y term is subtracted because
    // SVG y grows downwards.
    return {left + plot_width / 2 + (x - cx_) * scale_,
            plan_top + plan_height / 2 - (y - cy_) * scale_};
  }

  void plan_distance_marks(LabelSpace& labels) {
    // Rounding up a tenth of the length gives about ten marks or fewer: 10,000 m has a step of
    // 1,000 m.
    double step = nice_step(static_cast<double>(length_) / 10);
    for (double d = 0; d <= static_cast<double>(length_); d += step) {
      auto [x, y] = on_plan(static_cast<int64_t>(d));
      svg_.circle(x, y, 1.6, "class=\"distance-mark\" fill=\"#888\"");
      std::string label = distance_label(d);
      double w = text_width(label, 9);
      // The text ends at x - 6, so its box starts one text width further left. The dot is already
      // drawn and stays even when the label finds no room.
      if (labels.take(x - 6 - w, y - 4, w, 10)) {
        svg_.text(x - 6, y + 4, label, "text-anchor=\"end\" font-size=\"9\" fill=\"#888\"");
      }
    }
  }

  void scale_bar() {
    // Aims at a sixth of the panel width and rounds up to a round distance. At 0.0936 units per
    // metre that is about 1,852 m, so the bar stands for 2,000 m and is 187.2 units long.
    double metres = nice_step(plot_width / scale_ / 6);
    double bar = metres * scale_;
    double x = left + 12, y = plan_top + plan_height - 14;
    svg_.line(x, y, x + bar, y, "class=\"scale-bar\" stroke=\"#333\" stroke-width=\"2\"");
    svg_.line(x, y - 4, x, y + 4, "stroke=\"#333\"");
    svg_.line(x + bar, y - 4, x + bar, y + 4, "stroke=\"#333\"");
    svg_.text(x + bar + 6, y + 4, distance_label(metres), "font-size=\"11\"");
  }

  // Shapes, sizes and colours repeat those in plan() by hand, so a change to a marker there has to
  // be made here too.
  void legend() {
    double x = left + plot_width - 150, y = plan_top + 16;
    svg_.circle(x, y, 4.5, "fill=\"#1f4e9a\"");
    svg_.text(x + 10, y + 4, "station", "font-size=\"11\"");
    svg_.circle(x, y + 16, 2.2, "fill=\"#d62728\"");
    svg_.text(x + 10, y + 20, "signal", "font-size=\"11\"");
    svg_.rect(x - 2.5, y + 29.5, 5, 5, "fill=\"#ff7f0e\"");
    svg_.text(x + 10, y + 36, "speed board", "font-size=\"11\"");
    svg_.path("M" + Svg::number(x) + " " + Svg::number(y + 44) + " l4 4 l-4 4 l-4 -4 z",
              "fill=\"#2ca02c\"");
    svg_.text(x + 10, y + 52, "sign board", "font-size=\"11\"");
  }

  // ---- The strips against the distance ----

  void stations_across() {
    svg_.open_group("id=\"stations\"");
    // Far enough to the left that the first station gets its name.
    double last = -1e9;
    for (const auto& s : line_.stations) {
      double x = at(static_cast<double>(s.position));
      svg_.line(x, names_bottom + 4, x, axis_top,
                "class=\"station-line\" stroke=\"#9ab\" stroke-dasharray=\"3,3\"");
      // Slanted names closer than 12 units would run into each other, so the later one is dropped
      // while its dashed line is still drawn. The distance is signed, so this counts on stations
      // in order of position.
      if (x - last >= 12) {
        svg_.text(
            x, names_bottom, s.name,
            "class=\"station-label\" font-size=\"10\" fill=\"#1f4e9a\" transform=\"rotate(-60 " +
                Svg::number(x) + " " + Svg::number(names_bottom) + ")\"");
        last = x;
      }
    }
    svg_.close_group();
  }

  void frame(const Strip& strip) {
    svg_.rect(left, strip.top, plot_width, strip.height, "fill=\"#fbfbfb\" stroke=\"#ccc\"");
    std::string_view label = strip.label;
    size_t split = label.find('\n');
    if (split == std::string_view::npos) {
      svg_.text(left - 8, strip.top + strip.height / 2 + 4, label,
                "text-anchor=\"end\" font-size=\"11\"");
    } else {
      svg_.text(left - 8, strip.top + strip.height / 2 - 3, label.substr(0, split),
                "text-anchor=\"end\" font-size=\"11\"");
      svg_.text(left - 8, strip.top + strip.height / 2 + 11, label.substr(split + 1),
                "text-anchor=\"end\" font-size=\"11\"");
    }
  }

  void scale_labels(const Strip& strip, double low, double high) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", high);
    // The upper value sits just inside the top edge and the lower one on the bottom edge, matching
    // how steps() maps them.
    svg_.text(left + plot_width + 3, strip.top + 9, text, "font-size=\"9\" fill=\"#666\"");
    std::snprintf(text, sizeof text, "%g", low);
    svg_.text(left + plot_width + 3, strip.top + strip.height, text,
              "font-size=\"9\" fill=\"#666\"");
  }

  // A step line over the cells (cell n covers 50 n to 50 n + 50 m), with the
  // cells' values mapped into the strip between low and high.
  template <typename Value>
  void steps(const Strip& strip, double low, double high, Value value,
             std::string_view attributes) {
    std::vector<std::pair<double, double>> points;
    auto y_of = [&](double v) {
      // high must be greater than low, or this divides by zero; each caller sets a minimum for its
      // range. Values outside the range are drawn on the strip's edge.
      return strip.top + strip.height -
             (std::clamp(v, low, high) - low) / (high - low) * strip.height;
    };
    // The same bound as in line_cells(), so the callers' ranges cover the cells drawn here.
    size_t last_cell = std::min(cells().size(), static_cast<size_t>(length_ / 50) + 1);
    size_t start = 0;
    for (size_t c = 1; c <= last_cell; ++c) {
      // The loop goes one past the last cell to close the final run, and the first test keeps that
      // index from being read. Values 60, 60, 80 give points at 0 and 100 m for 60, then at 100
      // and 150 m for 80; the polyline joins them with a vertical step.
      if (c < last_cell && value(cells()[c]) == value(cells()[start])) continue;
      double v = value(cells()[start]);
      points.push_back({at(50.0 * static_cast<double>(start)), y_of(v)});
      points.push_back({at(50.0 * static_cast<double>(c)), y_of(v)});
      start = c;
    }
    svg_.polyline(points, attributes);
  }

  void speed() {
    const Strip& s = speed_strip;
    svg_.open_group("id=\"speed\"");
    frame(s);
    // A minimum for the scale, which also keeps the divisions by top away from zero.
    double top = 50;
    for (const auto& c : line_cells()) top = std::max(top, static_cast<double>(speed_limit_kmh(c)));
    // Boards can show more than the limit in force, so they widen the scale too.
    for (size_t c = 0; c < cells().size(); ++c) {
      if (cells()[c].tipo == indicatore_vmax) {
        top = std::max(top, static_cast<double>(board_speeds(cells()[c].valore_1).left));
      }
    }
    // Rounds up to a multiple of 50, so a highest speed of 130 gives a scale to 150.
    top = std::ceil(top / 50) * 50;
    scale_labels(s, 0, top);
    steps(
        s, 0, top, [](const tratto& c) { return speed_limit_kmh(c); },
        "class=\"speed-limit\" stroke=\"#1f77b4\" stroke-width=\"1.5\"");
    double last_label = -1e9;
    for (size_t c = 0; c < cells().size(); ++c) {
      if (cells()[c].tipo != indicatore_vmax) continue;
      // Boards follow the placing rule cell = p / 50 + 1, hence the one cell taken off, which the
      // limit line in steps() does not do.
      double position = 50.0 * (static_cast<double>(c) - 1);
      // Without this, at() would pile the boards of the run-out onto the right edge.
      if (position > static_cast<double>(length_)) continue;
      int v = board_speeds(cells()[c].valore_1).left;
      double x = at(position);
      double y = s.top + s.height - std::clamp(v / top, 0.0, 1.0) * s.height;
      // A triangle with its tip at the board's position and speed and its base 6 units above.
      svg_.path("M" + Svg::number(x) + " " + Svg::number(y) + " l-3.5 -6 h7 z",
                "class=\"speed-board\" fill=\"#ff7f0e\"");
      // Only the number is dropped when boards stand close together; the triangle is drawn for
      // each of them.
      if (x - last_label >= 22) {
        svg_.text(x, y - 8, std::to_string(v),
                  "text-anchor=\"middle\" font-size=\"9\" fill=\"#b35900\"");
        last_label = x;
      }
    }
    svg_.close_group();
  }

  void gradient_profile() {
    const Strip& s = gradient_strip;
    svg_.open_group("id=\"gradient\"");
    frame(s);
    double most = 5;
    for (const auto& c : line_cells()) {
      most = std::max(most, std::fabs(static_cast<double>(gradient(c))));
    }
    // The range is the same above and below zero, so the dashed line at half height marks level
    // track. A steepest value of 7.2 gives a scale from -10 to 10.
    most = std::ceil(most / 5) * 5;
    scale_labels(s, -most, most);
    svg_.line(left, s.top + s.height / 2, left + plot_width, s.top + s.height / 2,
              "stroke=\"#bbb\" stroke-dasharray=\"4,3\"");
    steps(
        s, -most, most, [](const tratto& c) { return gradient(c); },
        "class=\"gradient\" stroke=\"#8c564b\" stroke-width=\"1.5\"");
    svg_.close_group();
  }

  void adhesion() {
    const Strip& s = adhesion_strip;
    svg_.open_group("id=\"adhesion\"");
    frame(s);
    // The scale reaches at least 100, so strips of different lines compare directly unless a cell
    // holds more.
    double top = 100;
    for (const auto& c : line_cells()) top = std::max(top, static_cast<double>(c.aderenza));
    scale_labels(s, 0, top);
    steps(
        s, 0, top, [](const tratto& c) { return int{c.aderenza}; },
        "class=\"adhesion\" stroke=\"#2ca02c\" stroke-width=\"1.5\"");
    svg_.close_group();
  }

  void slowdowns() {
    const Strip& s = slowdown_strip;
    svg_.open_group("id=\"slowdowns\"");
    frame(s);
    // Mountain stretches: runs of cells with a mountain type, in the lower half.
    size_t start = 0;
    for (size_t c = 1; c <= cells().size(); ++c) {
      // As in steps(), the extra round closes the last run without reading past the table. An
      // empty table does not enter the loop.
      if (c < cells().size() && cells()[c].tipo_montagna == cells()[start].tipo_montagna) continue;
      // Type 0 stands for no mountain, so such a run leaves a gap.
      if (cells()[start].tipo_montagna != 0) {
        double x1 = at(50.0 * static_cast<double>(start)), x2 = at(50.0 * static_cast<double>(c));
        svg_.rect(x1, s.top + s.height / 2 + 2, std::max(x2 - x1, 1.0), s.height / 2 - 4,
                  "class=\"mountain\" fill=\"#c8b68e\"");
        // A narrower stretch has no room for the text and is drawn without it.
        if (x2 - x1 > 40) {
          svg_.text(x1 + 3, s.top + s.height - 8,
                    "type " + std::to_string(cells()[start].tipo_montagna), "font-size=\"9\"");
        }
      }
      start = c;
    }
    // Slowdowns: from each start to the next end, in the upper half.
    for (size_t c = 0; c < cells().size(); ++c) {
      if (cells()[c].tipo == avviso_rallentamento) {
        double x = at(50.0 * (static_cast<double>(c) - 1));
        svg_.line(x, s.top + 2, x, s.top + s.height / 2 - 2,
                  "class=\"slowdown-warning\" stroke=\"#e45756\" stroke-dasharray=\"2,2\"");
      }
      if (cells()[c].tipo != inizio_rallentamento) continue;
      // Stays at the start when no end follows, and the bar then gets its minimum width of 2
      // units.
      size_t end = c;
      for (size_t e = c + 1; e < cells().size(); ++e) {
        // Takes the nearest end after the start, even if another slowdown starts in between; both
        // bars then stop at the same place.
        if (cells()[e].tipo == fine_rallentamento) {
          end = e;
          break;
        }
      }
      double x1 = at(50.0 * (static_cast<double>(c) - 1));
      double x2 = at(50.0 * (static_cast<double>(end) - 1));
      svg_.rect(x1, s.top + 3, std::max(x2 - x1, 2.0), s.height / 2 - 6,
                "class=\"slowdown\" fill=\"#e45756\"");
      // Starts after the bar as drawn, so the minimum width is counted here as well.
      svg_.text(x1 + std::max(x2 - x1, 2.0) + 3, s.top + 19,
                std::to_string(cells()[c].valore_1) + " km/h", "font-size=\"9\" fill=\"#a02020\"");
    }
    svg_.close_group();
  }

  void axis() {
    svg_.open_group("id=\"axis\"");
    svg_.line(left, axis_top, left + plot_width, axis_top, "stroke=\"#333\"");
    double step = nice_step(static_cast<double>(length_) / 12);
    // The half metre allows for rounding in the repeated sums, so that a tick due exactly at the
    // end is kept. A line of 10,000 m has a step of 1,000 m.
    for (double d = 0; d <= static_cast<double>(length_) + 0.5; d += step) {
      double x = at(d);
      svg_.line(x, axis_top, x, axis_top + 5, "stroke=\"#333\"");
      svg_.text(x, axis_top + 18, distance_label(d), "text-anchor=\"middle\" font-size=\"10\"");
    }
    svg_.text(left - 24, axis_top + 18, "distance", "text-anchor=\"end\" font-size=\"11\"");
    svg_.close_group();
  }

  const Line& line_;
  Svg svg_;
  int64_t length_ = 0;
  double scale_ = 1, cx_ = 0, cy_ = 0;
  double cos_ = 1, sin_ = 0;  // the turn of the plan; none: the start heads upwards
  size_t plan_points_ = 0;
};

// Only the cells are borrowed from the form; title, plan and stations are built anew. The form
// must therefore stay alive and its cells unchanged while the Line is in use.
Line line_of(const Form1& form) {
  Line line;
  line.title = line_title(form);
  line.length = line_length(form);
  const PuntiPiano points = punti_del_piano(form.profilo);
  for (size_t k = 0; k < points.x.size(); ++k) line.plan.push_back({points.x[k], points.y[k]});
  line.cells = &form.tratti;
  // Stations are numbered from 1, so row 0 is passed over and the last row is included.
  for (int r = 1; r <= station_count(form.tabella_stazioni); ++r) {
    const stazione& s = form.tabella_stazioni[static_cast<size_t>(r)];
    line.stations.push_back({in_utf8(s.nome), s.posizione});
  }
  return line;
}

}  // namespace

int run_plot(const PlotOptions& options) {
  const AllowedWarnings allowed(options.allow);
  // Declared in this scope so that a folder extracted from a package lasts through the compile and
  // the drawing.
  std::optional<TempFolder> extracted;
  const ScenarioFolder scenario =
      folder_or_package(options.input, options.route, options.train, extracted);
  auto run = compile_scenario(scenario, true);
  // A reference into run, which has to stay alive until the picture is drawn.
  const Form1& form = *run->form;
  if (form.tratti.empty()) {
    // A form without cells may still carry no error code; the missing length is then given as the
    // reason, so that the message does not speak of error 0.
    int fault = form.codice_errore != 0 ? form.codice_errore : numero_di(Errore::lunghezza_assente);
    throw ToolError(options.input + ": the line compiles to no track cells: error " +
                    std::to_string(fault) + ", " + error_meaning(fault) +
                    " (scenario check tells where)");
  }
  if (form.codice_errore != 0) {
    const Diagnostic warning =
        warning_about(options.input, Warning::compile_fault,
                      "the compile recorded error " + std::to_string(form.codice_errore) + ", " +
                          error_meaning(form.codice_errore) +
                          "; the picture shows what was read (scenario check tells where)");
    // Goes to the error stream because the standard output may be carrying the SVG. A fault that
    // still left cells does not stop the picture.
    print_diagnostics(std::cerr, allowed.reported({warning}));
  }
  // The whole text is ready before any output is opened, so an exception while drawing leaves an
  // existing file untouched.
  std::string svg = Picture(line_of(form)).draw();
  if (!options.output.empty()) {
    write_file(options.output, svg);
  } else if (!output_is_a_terminal()) {
    std::cout << svg;
  } else {
    // A terminal would only fill up with the picture's text: it goes into
    // ROUTE.svg here, never over a file of that name.
    const std::string picture = scenario.route + ".svg";
    std::error_code ec;
    // A missing file does not set ec, so a set ec means that the answer is unknown, and that is
    // refused just like a file that exists.
    if (std::filesystem::exists(as_path(picture), ec) || ec) {
      throw UsageError(picture + " is here already: name the picture with -o FILE (-o " + picture +
                       " replaces it), or send it on with | or >");
    }
    write_file(picture, svg);
    std::cout << "wrote the picture of the line into " << picture
              << " (-o FILE names another file; a pipe or > takes the SVG text itself)\n";
  }
  // A compile fault reported above does not change the exit status, since a picture was still
  // made.
  return exit_clean;
}
