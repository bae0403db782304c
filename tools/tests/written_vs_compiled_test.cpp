// scenario check: the warnings about what compiles into something else than
// the author wrote, one author's mistake per kind, each at its line and
// column; and none for the sample and the guide's small scenario.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace {

using tool_test::base_line;
using tool_test::base_train;
const std::string end = "[fine]\r\n";

std::string station(int position, const std::string& time, const std::string& name) {
  return "stazione, " + std::to_string(position) + ", 12, 400, 0,0,0, 0,0,0, 0,0,0,0, " + time +
         name + "\r\n";
}

nlohmann::json check(const std::string& folder, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"check", "--json"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(folder);
  auto outcome = tool_test::run_scenario(args);
  EXPECT_NE(outcome.status, 2) << outcome.err;
  return nlohmann::json::parse(outcome.out);
}

// The kinds of this family: a clean scenario must give none of them.
const std::vector<std::string> kinds = {"keyword-with-hyphen",
                                        "text-cut-at-comma",
                                        "name-missing",
                                        "extra-value",
                                        "utf8-text",
                                        "negative-position",
                                        "beyond-line-end",
                                        "start-after-end",
                                        "times-backwards",
                                        "timetable-cannot-be-met",
                                        "curve-side",
                                        "curve-class",
                                        "speed-not-multiple-of-5",
                                        "fraction-rounded",
                                        "value-cut",
                                        "value-out-of-range",
                                        "near-file-name",
                                        "not-windows-1252",
                                        "profile-out-of-order",
                                        "stretch-overlap",
                                        "closer-than-railways",
                                        "length-written-as-end",
                                        "position-in-km",
                                        "line-far-longer",
                                        "line-far-shorter",
                                        "approach-codes-overwritten",
                                        "stopping-point-misplaced",
                                        "before-the-start",
                                        "stored-otherwise",
                                        "text-after-quote",
                                        "comment-with-comma",
                                        "station-name-repeated",
                                        "general-header-missing",
                                        "thousands-point",
                                        "semicolon-or-tab-separated",
                                        "repetition-codes",
                                        "category-speeds",
                                        "signal-in-station-zone",
                                        "sign-board-chainage",
                                        "time-far-after-run",
                                        "departure-time-missing",
                                        "board-repeats-speeds",
                                        "zero-lost",
                                        "station-kind-misplaced",
                                        "stripes-announce-nothing",
                                        "past-the-last-stop",
                                        "typographic-quote",
                                        "signal-sides-swapped"};

std::vector<std::string> warnings_of_these_kinds(const nlohmann::json& report) {
  std::vector<std::string> found;
  for (const auto& d : report["diagnostics"]) {
    if (std::find(kinds.begin(), kinds.end(), d["kind"]) != kinds.end()) {
      found.push_back(d["kind"].get<std::string>() + " at line " +
                      std::to_string(d.value("line", 0)) + ": " + d["message"].get<std::string>());
    }
  }
  return found;
}

// The text saved as UTF-16, little-endian, with or without its byte order
// mark, as Notepad's "Unicode" saves it.
std::string utf16(const std::string& text, bool mark = true) {
  std::string out = mark ? "\xFF\xFE" : "";
  for (char c : text) out.append({c, '\0'});
  return out;
}

struct Mistake {
  std::string kind;
  std::string line;   // the body lines added to the line description
  std::string train;  // the whole train description
  bool in_train;
  int line_no;
  int column;
  // For a relation between two lines broken, either of which may be the one
  // slipped: the other line, told too.
  int also_line = 0;
};

std::vector<Mistake> mistakes() {
  const std::string T = base_train;
  return {
      {"keyword-with-hyphen", "cartello-indicatore, 1000, (X)\r\n", T, false, 4, 9},
      {"keyword-with-hyphen", "", T + "segnale-1, 1000, 2, 12, 1, 1, 0, 2, 2, 1, 1, 0\r\n", true, 4,
       8},
      {"curve-side", "curva destra 3, 1000, 100\r\n", T, false, 4, 9},
      {"curve-side", "curva a destra 3, 1000, 100\r\n", T, false, 4, 11},
      // No side named: it turns right.
      {"curve-side", "curvaz2, 1000, 100\r\n", T, false, 4, 1},
      // The class digit is the lowest one the field holds: 2, from the radius.
      {"curve-class", "curvas3 r2500, 1000, 100\r\n", T, false, 4, 10},
      {"start-after-end", "montagna, 3000, 2000, 1\r\n", T, false, 4, 17},
      {"start-after-end", "", T + "rallentamento, 3000, 60, -500, 0, 0, 0\r\n", true, 4, 26},
      {"negative-position", "pendenza, -50, 2\r\n", T, false, 4, 11},
      {"beyond-line-end", "indicatori_vmax, 5500, 100, 110, 120, 0, 100, 110, 120, 0\r\n", T, false,
       4, 18},
      // A thing with an extent that starts on the 5,000 m line and ends past it, told at its
      // length or end.
      {"beyond-line-end", "curvas4, 4800, 400\r\n", T, false, 4, 16},
      {"beyond-line-end", "montagna, 4000, 6000, 1\r\n", T, false, 4, 17},
      {"beyond-line-end", "", T + "rallentamento, 4000, 60, 1500, 0, 0, 0\r\n", true, 4, 26},
      // A setting written again with another value, told at the value that differs.
      {"setting-repeated", "", T + "numero vetture, 5\r\nnumero vetture, 4\r\n", true, 5, 17},
      // The last station's kind on a station on the way; a signal box's kind on a station whose
      // values are the stopping stations', beside a junction of its own values.
      {"station-kind-misplaced", "",
       T + station(500, "9,10,0, ", "A") +
           "stazione, 2000, 2, 400, 0,0,0, 0,0,0, 0,0,0,0, 9,14,0, B\r\n" +
           station(4000, "9,20,0, ", "C"),
       true, 5, 17},
      {"station-kind-misplaced", "",
       T + "stazione, 500, 12, 400, 2,1,0, 1,0,0, 3,1,0,1, 9,10,0, A\r\n" +
           "stazione, 1500, 25, 200, 0,0,0, 0,0,0, 3,1,0,0, 9,13,0, J\r\n" +
           "stazione, 2500, 26, 400, 2,1,0, 1,0,0, 3,1,0,1, 9,16,0, K\r\n" +
           "stazione, 4000, 12, 400, 2,1,0, 1,0,0, 3,1,0,1, 9,20,0, C\r\n",
       true, 6, 17},
      // Stripes on a board that nothing follows, or nothing within 3,000 m.
      {"stripes-announce-nothing", "indicatori_vmax, 1000, 100, 110, 120, 2, 100, 110, 120, 2\r\n",
       T, false, 4, 39},
      {"stripes-announce-nothing",
       "indicatori_vmax, 500, 100, 110, 120, 1, 100, 110, 120, 1\r\n"
       "indicatori_vmax, 4000, 80, 85, 90, 0, 80, 85, 90, 0\r\n",
       T, false, 4, 38},
      {"setting-repeated", "", T + "orologio, 8 0 0\r\norologio, 8 10 0\r\n", true, 5, 13},
      {"speed-not-multiple-of-5", "", "[generale]\r\nvelocita, 0, 122\r\naderenza, 0, 100\r\n",
       true, 2, 14},
      {"speed-not-multiple-of-5", "indicatori_vmax, 1000, 87, 90, 95, 0, 85, 90, 95, 0\r\n", T,
       false, 4, 24},
      // Speeds kept as written: an abatement point's in metres a second (160 km/h), a
      // slowdown's mistyped.
      {"speed-not-multiple-of-5", "", T + "abbattimento, 2000, 44\r\n", true, 4, 21},
      {"speed-not-multiple-of-5", "", T + "rallentamento, 3000, 62, 500, 0, 0, 0\r\n", true, 4, 22},
      {"fraction-rounded", "", "[generale]\r\nvelocita, 0, 120\r\naderenza, 0, 100.7\r\n", true, 3,
       14},
      // Metres written with a thousands point, whole or not.
      {"thousands-point", "pendenza, 3.000, 2\r\n", T, false, 4, 11},
      {"thousands-point", "", T + "segnale, 1.500, 2, 2, 1, 1, 0, 2, 2, 1, 1, 0\r\n", true, 4, 10},
      {"value-cut", "pendenza, 0, 200\r\n", T, false, 4, 14},
      // A line of another separator with a hyphen, skipped as a comment.
      {"semicolon-or-tab-separated", "pendenza; 100; -5\r\n", T, false, 4, 16},
      {"semicolon-or-tab-separated", "", T + "rallentamento\t3000\t60\t-500\t0\t0\t0\r\n", true, 4,
       23},
      {"value-out-of-range", "", T + "segnale, 1000, 2, 12, 1, 1, 0, 2, 2, 1, 1, 0\r\n", true, 4,
       19},
      {"value-out-of-range", "montagna, 1000, 2000, 25\r\n", T, false, 4, 23},
      {"text-cut-at-comma", "cartello_indicatore, 2500, (BIVIO), KM 3\r\n", T, false, 4, 35},
      // A line commented out with a comma after the hyphen: the curve is laid.
      {"comment-with-comma", "- tolta, curvad3, 1000, 300\r\n", T, false, 4, 8},
      {"text-after-quote", "cartello_indicatore, 2500, \"(BIVIO)\" NORD\r\n", T, false, 4, 38},
      // A value too many, at the first field that the reader skips.
      {"extra-value", "curvas3, 1000, 100, 300\r\n", T, false, 4, 21},
      // Metres with a thousands comma: the mend writes them whole.
      {"extra-value", "curvas3, 1000, 1,500\r\n", T, false, 4, 18},
      {"extra-value", "", "[generale]\r\nvelocita, 0, 120, 80, 60\r\naderenza, 0, 100\r\n", true, 2,
       19},
      // The next line's keyword becomes the name, and its station is lost.
      {"name-missing", "", T + station(500, "9,10,0", "") + station(1500, "9,20,0, ", "B"), true, 4,
       1},
      {"utf8-text", "", T + station(500, "9,10,0, ", "CAFF\xC3\x88"), true, 4, 60},
      {"times-backwards", "", T + station(500, "9,10,0, ", "A") + station(1500, "9,5,0, ", "B"),
       true, 5, 49},
      // Two speed-limit lines swapped; a second adhesion step in the cell of the first.
      {"profile-out-of-order", "",
       "[generale]\r\nvelocita, 0, 120\r\nvelocita, 3000, 80\r\nvelocita, 2000, 100\r\n"
       "aderenza, 0, 100\r\n",
       true, 4, 11},
      {"profile-out-of-order", "",
       "[generale]\r\nvelocita, 0, 120\r\naderenza, 0, 100\r\naderenza, 1000, 80\r\n"
       "aderenza, 1000, 70\r\n",
       true, 5, 11},
      {"stretch-overlap", "montagna, 1000, 3000, 1\r\nmontagna, 2000, 4000, 2\r\n", T, false, 5,
       11},
      // Two signals 100 m apart: a slip in one position.
      {"closer-than-railways", "",
       T + "segnale, 1000, 2, 2, 1, 0, 0, 1, 2, 1, 0, 0\r\nsegnale, 1100, 2, 2, 1, 0, 0, 1, 2, 1, "
           "0, "
           "0\r\n",
       true, 5, 10},
      // Gradient steps 10 m apart, in two cells: the first holds for one.
      {"closer-than-railways", "pendenza, 0, 2\r\npendenza, 1020, 4\r\npendenza, 1030, 6\r\n", T,
       false, 6, 11},
      // Two speed-limit steps 60 m apart, in two cells; two abatement points
      // 60 m apart; two slowdowns that begin 150 m apart; a slowdown of 70 m.
      {"closer-than-railways", "",
       "[generale]\r\nvelocita, 0, 120\r\nvelocita, 1000, 80\r\nvelocita, 1060, 60\r\n"
       "aderenza, 0, 100\r\n",
       true, 4, 11},
      {"closer-than-railways", "", T + "abbattimento, 3000, 60\r\nabbattimento, 3060, 40\r\n", true,
       5, 15},
      {"closer-than-railways", "",
       T + "rallentamento, 3000, 60, 100, 1, 0, 0\r\nrallentamento, 3150, 60, 500, 1, 0, 0\r\n",
       true, 5, 16},
      {"closer-than-railways", "", T + "rallentamento, 3000, 60, 70, 1, 0, 0\r\n", true, 4, 26},
      // A curve's end written for its length.
      {"length-written-as-end", "curvas4, 1500, 2000\r\ncurvad4, 2500, 300\r\n", T, false, 4, 16},
      // A first station of kind 8, as the sample's, stops its zone's 400 m
      // on, at 350 m: the signal at 200 m is never passed.
      {"before-the-start", "",
       T + "stazione, 0, 8, 400, 0,0,0, 0,0,0, 0,0,0,0, 9,10,0, A\r\n" +
           "segnale, 200, 2, 2, 1, 1, 0, 2, 2, 1, 1, 0\r\n",
       true, 5, 10},
      // Inside the first station's zone, before its stopping point at 650 m.
      {"before-the-start", "",
       T + station(500, "9,10,0, ", "A") + "segnale, 48, 2, 2, 1, 1, 0, 2, 2, 1, 1, 0\r\n", true, 5,
       10},
      {"position-in-km", "",
       T + "segnale, 1000, 2, 2, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
           "segnale, 3, 2, 2, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
           "segnale, 4000, 2, 2, 1, 1, 0, 2, 2, 1, 1, 0\r\n",
       true, 5, 10},
      // The speed board 700 km/h ten times the others, and a slowdown's speed and length swapped.
      {"value-out-of-range",
       "indicatori_vmax, 1000, 70, 75, 80, 0, 70, 75, 80, 0\r\n"
       "indicatori_vmax, 2000, 700, 75, 80, 0, 70, 75, 80, 0\r\n",
       T, false, 5, 24},
      {"value-out-of-range", "", T + "rallentamento, 3000, 800, 60, 1, 0, 0\r\n", true, 4, 22},
      // A right-hand speed of 500 km/h or more spills into the left-hand one: 705/200.
      {"stored-otherwise",
       "indicatori_vmax, 1000, 70, 75, 80, 0, 70, 75, 80, 0\r\n"
       "indicatori_vmax, 2000, 700, 750, 800, 0, 700, 750, 800, 0\r\n",
       T, false, 5, 42},
      // Signal types 3 and 1: code 10 spills into the ratio, read as 1.
      {"stored-otherwise", "", T + "segnale, 1000, 3, 2, 1, 1, 0, 1, 2, 1, 1, 0\r\n", true, 4, 31},
      // A stretch 100 m after the one before continues it: type 3, not the 4
      // (with markers) written.
      {"stored-otherwise", "montagna, 1000, 2000, 2\r\nmontagna, 2100, 3000, 14\r\n", T, false, 5,
       23},
      // A station zone of 4,000 m.
      {"value-out-of-range", "",
       T + "stazione, 2500, 12, 4000, 0,0,0, 0,0,0, 0,0,0,0, 9,10,0, A\r\n", true, 4, 21},
      // The length in km: what stands on the line lies past it.
      {"line-far-shorter", "curvas3, 8000, 300\r\ncurvad3, 9000, 300\r\n", T, false, 2, 24},
      // A gradient's position in km, in the cell of the one at 0.
      {"profile-out-of-order", "pendenza, 0, 2\r\npendenza, 10, 6\r\n", T, false, 5, 11},
      // The clock after the first station's time.
      {"times-backwards", "",
       "[generale]\r\norologio, 9 20 0\r\nvelocita,  0,  120\r\naderenza,  0,  100\r\n" +
           station(500, "9,10,0, ", "A"),
       true, 2, 11, 5},
      // Minutes transposed after the fall (9:12 for 9:21): the time after it is out of step.
      {"times-backwards", "",
       T + station(500, "9,10,0, ", "A") + station(1500, "9,18,0, ", "B") +
           station(2500, "9,12,0, ", "C") + station(3500, "9,24,0, ", "D"),
       true, 6, 49},
      // A signal inside a station's zone, its approach code in the cell of the station's.
      {"approach-codes-overwritten", "",
       T + station(500, "9,10,0, ", "A") + station(3000, "9,20,0, ", "B") +
           "segnale, 3050, 2, 2, 1, 1, 0, 2, 2, 1, 1, 0\r\n",
       true, 6, 10, 5},
      // A board's speeds falling from category a to b, and one rising by 70 km/h to c.
      {"category-speeds", "indicatori_vmax, 1000, 100, 90, 110, 0, 100, 110, 120, 0\r\n", T, false,
       4, 29},
      {"category-speeds", "indicatori_vmax, 1000, 100, 110, 120, 0, 100, 110, 180, 0\r\n", T, false,
       4, 52},
      // A signal 300 m before the stopping point of B, whose zone runs from 2,800 m.
      {"signal-in-station-zone", "",
       T + station(500, "9,10,0, ", "A") + station(3000, "9,20,0, ", "B") +
           "segnale, 2850, 2, 2, 1, 1, 0, 2, 2, 1, 1, 0\r\n",
       true, 6, 10, 5},
      // An hour mistyped: 10:15 between 9:10 and 9:20, told at its own station; and at the
      // first timed station, before two that keep their order.
      {"times-backwards", "",
       T + station(500, "9,10,0, ", "A") + station(1500, "10,15,0, ", "B") +
           station(2500, "9,20,0, ", "C") + station(3500, "9,25,0, ", "D"),
       true, 5, 49},
      {"times-backwards", "",
       T + station(500, "10,10,0, ", "A") + station(1500, "9,15,0, ", "B") +
           station(2500, "9,20,0, ", "C"),
       true, 4, 48},
      // Minutes transposed before the fall (9:31 for 9:13): the run keeps the times after it,
      // so no other one time mended keeps the order.
      {"times-backwards", "",
       T + station(500, "9,0,0, ", "A") + station(1000, "9,5,0, ", "B") +
           station(2000, "9,31,0, ", "C") + station(3000, "9,21,0, ", "D") +
           station(4000, "9,28,0, ", "E"),
       true, 6, 49},
      // Hours and minutes swapped (21:09 for 9:21): far after the run from 9:00.
      {"times-backwards", "",
       T + station(500, "9,0,0, ", "A") + station(2000, "21,9,0, ", "B") +
           station(3500, "9,30,0, ", "C"),
       true, 5, 49},
      // The hour mistyped at the last station: 2,000 m in 64 minutes.
      {"time-far-after-run", "",
       T + station(500, "9,0,0, ", "A") + station(2500, "9,5,0, ", "B") +
           station(4500, "10,9,0, ", "C"),
       true, 6, 49},
      // Hours and minutes swapped past the fall of 12 hours, which reads as midnight: told
      // once, at the time out of step.
      {"time-far-after-run", "",
       T + station(500, "8,0,0, ", "A") + station(2000, "21,8,0, ", "B") +
           station(3500, "8,40,0, ", "C"),
       true, 5, 49},
      // The first station, where the train starts, left without its time.
      {"departure-time-missing", "",
       T + station(500, "0,0,0, ", "A") + station(2500, "9,5,0, ", "B"), true, 4, 48},
      // The last station of kind 8 at 4,800 m on a 5,000 m line: its zone
      // runs 400 m on both sides, and the train stops at 5,150 m.
      {"stopping-point-misplaced", "",
       T + station(500, "9,10,0, ", "A") +
           "stazione, 4800, 8, 400, 0,0,0, 0,0,0, 0,0,0,0, 9,20,0, B\r\n",
       true, 5, 17},
      // Kind 8 with a zone of 400 m stops the train at 3,350 m, past the
      // signal at 3,250 m, where a centred zone stops it at 3,150 m.
      {"stopping-point-misplaced", "",
       T + station(500, "9,10,0, ", "A") +
           "stazione, 3000, 8, 400, 0,0,0, 0,0,0, 0,0,0,0, 9,20,0, B\r\n"
           "segnale, 3250, 2, 2, 1, 1, 0, 2, 2, 1, 1, 0\r\n",
       true, 5, 17},
      // A zone of 0 m: the stopping point in the cell before, at 2,950 m.
      {"stopping-point-misplaced", "",
       T + station(500, "9,10,0, ", "A") +
           "stazione, 3000, 12, 0, 0,0,0, 0,0,0, 0,0,0,0, 9,20,0, B\r\n",
       true, 5, 21},
      // A speed board on the cell of a station's stopping point: told at the board, which is lost.
      {"approach-codes-overwritten", "indicatori_vmax, 600, 100, 110, 120, 0, 100, 110, 120, 0\r\n",
       T + station(500, "9,10,0, ", "A"), false, 4, 18},
      // An abatement point above a station, on its stopping point's cell: told at the station.
      {"approach-codes-overwritten", "",
       T + station(500, "9,10,0, ", "A") + "abbattimento, 3150, 60\r\n" +
           station(3000, "9,20,0, ", "B"),
       true, 6, 11},
      // The board between two of the same speeds left out: the second repeats the first.
      {"board-repeats-speeds",
       "indicatori_vmax, 1000, 100, 110, 120, 0, 100, 110, 120, 0\r\n"
       "indicatori_vmax, 3000, 100, 110, 120, 0, 100, 110, 120, 0\r\n",
       T, false, 5, 24},
      // The train's speed limit a tenth of the boards: a zero lost.
      {"zero-lost", "indicatori_vmax, 1000, 100, 100, 100, 0, 100, 100, 100, 0\r\n",
       "[generale]\r\nvelocita, 0, 10\r\naderenza, 0, 100\r\n", true, 2, 14},
      // A station line copied and its name left.
      {"station-name-repeated", "",
       T + station(500, "9,10,0, ", "A") + station(3000, "9,20,0, ", "a "), true, 5, 57},
      // A train description whose header is one slip from "[generale]", or left out: none of
      // it is read, told at the header or at its first keyword line.
      {"general-header-missing", "", "[ generale ]\r\nvelocita, 0, 120\r\naderenza, 0, 100\r\n",
       true, 1, 1},
      {"general-header-missing", "", "- R1\r\nvelocita, 0, 120\r\naderenza, 0, 100\r\n", true, 2,
       1},
      // 4,000 m in one minute.
      {"timetable-cannot-be-met", "",
       T + station(500, "9,10,0, ", "A") + station(4500, "9,11,0, ", "B"), true, 5, 49},
      // Past the stopping point of the last station, at 4,850 m, on a line that ends 100 m
      // after its zone: an abatement point of the train, a speed board of the line.
      {"past-the-last-stop", "",
       T + station(500, "9,10,0, ", "A") + station(4700, "9,20,0, ", "B") +
           "abbattimento, 4950, 30\r\n",
       true, 6, 15},
      {"past-the-last-stop", "indicatori_vmax, 4900, 30, 30, 30, 0, 30, 30, 30, 0\r\n",
       T + station(500, "9,10,0, ", "A") + station(4700, "9,20,0, ", "B"), false, 4, 18},
      // A word processor's quotes, kept on the board.
      {"typographic-quote", "cartello_indicatore, 1000, \x93(PONTE)\x94\r\n", T, false, 4, 28},
      // The last station given the first one's kind 8: the run ends 200 m on.
      {"stopping-point-misplaced", "",
       T + station(500, "9,10,0, ", "A") +
           "stazione, 3000, 8, 400, 0,0,0, 0,0,0, 0,0,0,0, 9,20,0, B\r\n",
       true, 5, 17},
      // A name wrapped onto a line of its own.
      {"name-missing", "", T + station(500, "9,10,0,", "") + "A\r\n", true, 4, 55},
      // Left 1, right 2 where the others have left 2, right 1.
      {"signal-sides-swapped", "",
       T + "segnale, 1000, 2, 2, 1, 1, 0, 1, 2, 1, 1, 0\r\n"
           "segnale, 2000, 2, 2, 1, 1, 0, 1, 2, 1, 1, 0\r\n"
           "segnale, 3000, 1, 2, 1, 1, 0, 2, 2, 1, 1, 0\r\n",
       true, 6, 16},
      // An announcing board with the stripes and speeds of the one before it, and one right
      // after the board that sets what it shows, below the board it announces.
      {"stripes-on-restriction",
       "indicatori_vmax, 1000, 80, 85, 90, 0, 80, 85, 90, 0\r\n"
       "indicatori_vmax, 2000, 60, 65, 70, 1, 60, 65, 70, 0\r\n"
       "indicatori_vmax, 2500, 60, 65, 70, 1, 60, 65, 70, 0\r\n"
       "indicatori_vmax, 3000, 60, 65, 70, 0, 60, 65, 70, 0\r\n",
       T, false, 6, 36},
      {"stripes-on-restriction",
       "indicatori_vmax, 1000, 60, 65, 70, 0, 60, 65, 70, 0\r\n"
       "indicatori_vmax, 1500, 60, 65, 70, 1, 60, 65, 70, 1\r\n"
       "indicatori_vmax, 3000, 80, 85, 90, 0, 80, 85, 90, 0\r\n",
       T, false, 5, 36},
  };
}

TEST(WrittenVsCompiled, EachMistakeIsWarnedAtItsLineAndColumn) {
  for (const auto& mistake : mistakes()) {
    SCOPED_TRACE(mistake.kind + " " + mistake.line + mistake.train);
    TempFolder folder;
    std::string line = base_line;
    line.append(mistake.line).append(end);
    tool_test::write_scenario(folder.path(), line, mistake.train + end);
    auto report = check(folder.path());
    std::string expected_file = mistake.in_train ? "Valle_R1-.txt" : "Valle_linea.txt";
    int found = 0;
    int also = 0;
    for (const auto& d : report["diagnostics"]) {
      if (d["kind"] != mistake.kind) continue;
      if (mistake.also_line != 0 && d.value("line", 0) == mistake.also_line) {
        ++also;
        continue;
      }
      ++found;
      EXPECT_EQ(d["severity"], "warning");
      std::string file = d["file"];
      EXPECT_EQ(file.substr(file.size() - expected_file.size()), expected_file);
      EXPECT_EQ(d.value("line", 0), mistake.line_no);
      EXPECT_EQ(d.value("column", 0), mistake.column) << d["message"];
    }
    EXPECT_EQ(found, 1) << report.dump(1);
    EXPECT_EQ(also, mistake.also_line != 0 ? 1 : 0) << report.dump(1);
  }
}

// What a check reports, as kind at line, without the one mended.
std::multiset<std::string> reported(const nlohmann::json& report) {
  std::multiset<std::string> found;
  for (const auto& d : report["diagnostics"]) {
    found.insert(d["kind"].get<std::string>() + " in " +
                 std::filesystem::path(d["file"].get<std::string>()).filename().string() + ":" +
                 std::to_string(d.value("line", 0)));
  }
  return found;
}

// A zone out of its range says where the station's kind puts the stopping
// point with it: half the zone on for a centred kind, all of it for 7 and
// 8, and nothing of it for 5 and 6, whose zone ends 150 m on whatever its
// length.
TEST(WrittenVsCompiled, AZoneOutOfRangeSaysWhereItsKindPutsTheStoppingPoint) {
  const std::pair<std::string, std::string> cases[] = {
      {"12", "puts the stopping point at 10,950 m, 1,950 m past the station"},
      {"8", "puts the stopping point at 12,950 m, 3,950 m past the station"},
      {"5", ""},
  };
  for (const auto& [kind, says] : cases) {
    SCOPED_TRACE("kind " + kind);
    TempFolder folder;
    std::string train = base_train + station(500, "9,10,0, ", "A");
    train += "stazione, 9000, " + kind + ", 4000, 0,0,0, 0,0,0, 0,0,0,0, 9,20,0, B\r\n";
    train += end;
    tool_test::write_scenario(
        folder.path(), "[generale]\r\nlunghezza percorso, 20000\r\n[curve]\r\n" + end, train);
    const nlohmann::json report = check(folder.path());
    std::string message;
    for (const auto& d : report["diagnostics"]) {
      if (d["kind"] == "value-out-of-range" && d["line"] == 5) message = d["message"];
    }
    ASSERT_FALSE(message.empty()) << report.dump(1);
    if (says.empty()) {
      EXPECT_EQ(message.find("stopping point"), std::string::npos) << message;
    } else {
      EXPECT_NE(message.find(says), std::string::npos) << message;
    }
  }
}

// Every mend that a warning offers, applied to its line, clears that warning
// and adds no other diagnostic: the mistakes above, and the readers' slips
// that offer one.
TEST(WrittenVsCompiled, EveryMendOfferedClearsItsWarningAndAddsNone) {
  std::vector<Mistake> cases = mistakes();
  // Lines that hold no second fault, which the mend would bring to light.
  for (Mistake& m : cases) {
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"segnale-1, 1000, 2, 12,", "segnale-1, 1000, 2, 2,"},
          {"rallentamento\t3000\t60\t-500\t0\t0\t0", "abbattimento\t3000\t-1"}}) {
      if (const size_t at = m.train.find(from); at != std::string::npos) {
        m.train.replace(at, from.size(), to);
      }
    }
  }
  cases.push_back({"unknown-keyword", "pendenze, 1000, 5\r\n", base_train, false, 4, 1});
  // A comment whose keyword's values cannot be read: the error at the comment.
  cases.push_back({"error-25", "- salita, pendenza del 8 per mille\r\n", base_train, false, 4, 11});
  int mends = 0;
  std::set<std::string> kinds_mended;
  for (const auto& mistake : cases) {
    TempFolder folder;
    std::string line = base_line;
    line.append(mistake.line).append(end);
    tool_test::write_scenario(folder.path(), line, mistake.train + end);
    const nlohmann::json report = check(folder.path());
    for (const auto& d : report["diagnostics"]) {
      if (d["kind"] != mistake.kind) continue;
      std::vector<nlohmann::json> offered;
      if (d.contains("fix")) offered.push_back(d["fix"]);
      for (const auto& choice : d.value("choices", nlohmann::json::array())) {
        offered.push_back(choice);
      }
      for (const auto& mend : offered) {
        SCOPED_TRACE(mistake.kind + ": " + mend["title"].get<std::string>());
        const std::string path = d["file"];
        std::string text = folder_files(folder.path())[std::filesystem::path(path).filename()];
        // The mend's line, by its line ends.
        size_t start = 0;
        for (int n = 1; n < d["line"].get<int>(); ++n) start = text.find('\n', start) + 1;
        const int from = mend["from"], to = mend["to"];
        text.replace(start + static_cast<size_t>(from - 1), static_cast<size_t>(to - from),
                     mend["text"].get<std::string>());
        write_plain_file(path, text);
        const nlohmann::json after = check(folder.path());
        std::multiset<std::string> expected = reported(report);
        expected.erase(expected.find(mistake.kind + " in " +
                                     std::filesystem::path(path).filename().string() + ":" +
                                     std::to_string(d["line"].get<int>())));
        const std::multiset<std::string> now = reported(after);
        EXPECT_TRUE(std::includes(expected.begin(), expected.end(), now.begin(), now.end()))
            << "before the mend:\n"
            << report.dump(1) << "\nafter it:\n"
            << after.dump(1);
        ++mends;
        kinds_mended.insert(mistake.kind);
        // Back as it was, for the next mend offered.
        tool_test::write_scenario(folder.path(), line, mistake.train + end);
      }
    }
  }
  EXPECT_GE(kinds_mended.size(), 5U) << "the mends offered were tried";
  EXPECT_GT(mends, 0);
}

// The reader takes a line's values across its end when the line stops
// after a value: a warning about such a value stands at the value, on the
// line after its keyword's.
TEST(WrittenVsCompiled, AValueOnTheLineAfterItsKeywordIsWarnedWhereItStands) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(),
                            base_line + "montagna, 1000\r\n15.300, 12\r\n" +
                                "indicatori_vmax, 1300, 100\r\n100, 100, 12, 100, 100, 100, 0\r\n" +
                                end,
                            base_train + end);
  const nlohmann::json report = check(folder.path());
  std::vector<std::string> found;
  for (const auto& d : report["diagnostics"]) {
    if (std::find(kinds.begin(), kinds.end(), d["kind"]) == kinds.end()) continue;
    found.push_back(d["kind"].get<std::string>() + " at " + std::to_string(d.value("line", 0)) +
                    ":" + std::to_string(d.value("column", 0)) + " under " +
                    d.value("source", std::string()));
  }
  EXPECT_EQ(found, (std::vector<std::string>{
                       "start-after-end at 5:1 under 15.300, 12",
                       "thousands-point at 5:1 under 15.300, 12",
                       "value-out-of-range at 7:11 under 100, 100, 12, 100, 100, 100, 0"}));
}

TEST(WrittenVsCompiled, AThousandsPointSaysWhatTheReaderTookAndWhatToWrite) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(), base_line + "pendenza, 2.500, 2\r\n" + end,
                            base_train + end);
  auto report = check(folder.path());
  std::vector<std::string> found;
  for (const auto& d : report["diagnostics"]) {
    if (d["kind"] == "thousands-point" || d["kind"] == "fraction-rounded") {
      found.push_back(d["message"]);
    }
  }
  EXPECT_EQ(found,
            std::vector<std::string>{
                "the number 2.500 is stored as 2 m: a point in a number marks its decimals, "
                "not its thousands; if it means 2500 m, write \"2500\""})
      << report.dump(1);
}

// The signal repetition's codes are a digit anywhere in its keyword field:
// with both, 4 is read, and the caret stands at the first of them.
TEST(WrittenVsCompiled, ARepetitionFieldWithBothNumbersOfCodesIsReadAsFour) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(),
                            "[generale]\r\nlunghezza percorso, 5000\r\n"
                            "ripetizione segnali 9 o 4, 1000, 4000\r\n[curve]\r\n" +
                                end,
                            base_train + end);
  auto found = warnings_of_these_kinds(check(folder.path()));
  EXPECT_EQ(found, std::vector<std::string>{
                       "repetition-codes at line 3: \"ripetizione segnali 9 o 4\" holds both "
                       "\"4\" and \"9\", and is read as 4 codes: the reader takes a \"4\" "
                       "anywhere in the field first; keep only the number of codes meant, as in "
                       "\"ripetizione segnali 9 codici\""});
}

// A description that is not Windows-1252 text, by its mark or its zero
// bytes, is an error at line 1 that says how to save it, and pack refuses it
// unless forced.
TEST(WrittenVsCompiled, ADescriptionNotSavedAsWindows1252IsAnErrorThatPackRefuses) {
  const std::string T = base_train + end;
  std::string utf32 = "\xFF\xFE";
  utf32.append(2, '\0');
  for (char c : T) utf32.append({c, '\0', '\0', '\0'});
  const struct {
    std::string what;
    std::string text;
    std::string says;
  } cases[] = {
      {"UTF-16 with its mark", utf16(T), "saved as UTF-16"},
      {"UTF-16 without it", utf16(T, false), "saved as UTF-16"},
      {"UTF-32 with its mark", utf32, "saved as UTF-32"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + T, "UTF-8 with a byte order mark"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    tool_test::write_scenario(folder.path(), base_line + end, c.text);
    const nlohmann::json report = check(folder.path());
    int found = 0;
    for (const auto& d : report["diagnostics"]) {
      if (d["kind"] != "not-windows-1252") continue;
      ++found;
      EXPECT_EQ(d["severity"], "error");
      EXPECT_EQ(d.value("line", 0), 1);
      EXPECT_EQ(d.value("column", 0), 1);
      EXPECT_FALSE(d.contains("number")) << "no number of the package program's";
      EXPECT_NE(d["message"].get<std::string>().find(c.says), std::string::npos) << d;
      EXPECT_NE(d["message"].get<std::string>().find("save it as Windows-1252"), std::string::npos);
    }
    EXPECT_EQ(found, 1) << report.dump(1);
    // One cause for the author: whatever else the file gets follows from
    // it, grouped under it.
    int followers = 0;
    bool cause_seen = false;
    for (const auto& d : report["diagnostics"]) {
      if (!d["file"].get<std::string>().ends_with("Valle_R1-.txt")) continue;
      if (d["kind"] == "not-windows-1252") {
        cause_seen = true;
        continue;
      }
      ++followers;
      EXPECT_TRUE(cause_seen) << "after its cause: " << d;
      EXPECT_EQ(d.value("follows", ""), d["file"].get<std::string>() + ":1") << d;
    }
    // Saved as UTF-16 or UTF-32, no keyword is found, not even "[generale]":
    // the speed-limit and adhesion lines are there, unreadable, and nothing
    // says they are missing.
    if (!c.says.starts_with("UTF-8")) {
      EXPECT_EQ(followers, 0) << report.dump(1);
    }
    TempFolder out;
    const std::string package = out / "p";
    auto refused =
        tool_test::run_scenario({"pack", "--target", "linux", folder.path(), "-o", package});
    EXPECT_EQ(refused.status, 1) << refused.err;
    EXPECT_NE(refused.err.find("was not written"), std::string::npos) << refused.err;
    auto forced = tool_test::run_scenario(
        {"pack", "--force", "--target", "linux", folder.path(), "-o", package});
    EXPECT_EQ(forced.status, 0) << forced.err;
  }
}

// A comment with a comma before a keyword's words: the reader takes the
// field after the comma for that keyword and reads its values from the
// fields after it, across line ends, through blank and comment lines. The
// fault is told once, at the comment, however far down the reader trips,
// with the field it took; mended as it offers, the file reads clean.
TEST(WrittenVsCompiled, ACommentReadAsAKeywordLineIsToldAtTheCommentHoweverFarTheReaderGoes) {
  struct Case {
    std::string line;   // the line description
    std::string train;  // the train description
    bool in_train;
    int comment;        // the comment's line
    std::string taken;  // what the message says was read as the value
  };
  const std::string general = "[generale]\r\nlunghezza percorso, 9000\r\n[curve]\r\n";
  const Case cases[] = {
      {general + "- salita, pendenza del 8 per mille\r\npendenza, 1000, 8\r\n" + end,
       base_train + end, false, 4, "its position is the field on line 5, `pendenza`, not a number"},
      // A blank line, then two comment lines: the blank line is one empty field.
      {general +
           "- curve, curvad3 e curvas2 nel bosco\r\n\r\n- nel bosco\r\n- e oltre\r\n"
           "curvad3, 6000, 300\r\n" +
           end,
       base_train + end, false, 4, "its position is the field on line 5, an empty one"},
      {general +
           "- salita, pendenza del 8 per mille\r\n- verso il valico\r\npendenza, 1000, 8\r\n" + end,
       base_train + end, false, 4,
       "its position is the field on line 5, the comment `- verso il valico`, not a number"},
      // In the general section, before the length it reads.
      {"[generale]\r\n- dal fabbricato, lunghezza percorso in metri\r\nlunghezza percorso, "
       "9000\r\n[curve]\r\n" +
           end,
       base_train + end, false, 2, "its line length is the field on line 3"},
      {base_line + end,
       "[generale]\r\nvelocita, 0, 120\r\n- nota, aderenza al 90\r\n\r\naderenza, 0, 100\r\n" + end,
       true, 3, "its position is the field on line 4, an empty one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + c.train);
    TempFolder folder;
    tool_test::write_scenario(folder.path(), c.line, c.train);
    const nlohmann::json report = check(folder.path());
    const auto& list = report["diagnostics"];
    ASSERT_EQ(list.size(), 1U) << report.dump(1);
    const auto& d = list[0];
    EXPECT_EQ(d["kind"], "error-25");
    EXPECT_TRUE(
        d["file"].get<std::string>().ends_with(c.in_train ? "Valle_R1-.txt" : "Valle_linea.txt"));
    EXPECT_EQ(d["line"], c.comment);
    const std::string message = d["message"];
    EXPECT_TRUE(message.starts_with("this comment holds a comma, so the field after it"))
        << message;
    EXPECT_NE(message.find(c.taken), std::string::npos) << message;
    // Mended as the error offers, the line reads clean.
    ASSERT_TRUE(d.contains("fix"));
    tool_test::run_scenario({"check", "--fix", "--quiet", folder.path()});
    EXPECT_EQ(check(folder.path())["diagnostics"].size(), 0U) << check(folder.path()).dump(1);
  }
}

// A thousands comma in the line's length makes a line of 52 m: the
// positions beyond its track cells, in both descriptions, follow from it.
TEST(WrittenVsCompiled, ASlipInTheLinesLengthComesBeforeThePositionsItPutsBeyondIt) {
  TempFolder folder;
  tool_test::write_scenario(
      folder.path(),
      "[generale]\r\nlunghezza percorso, 52,000\r\n[curve]\r\npendenza, 30000, 5\r\n" + end,
      base_train + "segnale, 20000, 2, 2, 1, 1, 0, 2, 2, 1, 1, 0\r\n" + end);
  const nlohmann::json report = check(folder.path());
  const auto& list = report["diagnostics"];
  ASSERT_EQ(report["errors"], 2) << report.dump(1);
  EXPECT_EQ(list[0]["kind"], "extra-value");
  EXPECT_NE(list[0]["message"].get<std::string>().find("the next 2 errors follow from it"),
            std::string::npos);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(list[i]["kind"], "error-15");
    EXPECT_TRUE(list[i]["follows"].get<std::string>().ends_with("Valle_linea.txt:2"));
  }
}

// A digit lost from the length: what stands past the short line, however far
// down either description, follows from the length line, the positions past
// its track cells (error 15) and the things past its end alike, each told
// once; and what the first compile left unread (the speed limit, after the
// first error 15 of the train) is not told as missing.
TEST(WrittenVsCompiled, EverythingPastAShortLineFollowsFromItsLength) {
  TempFolder folder;
  std::string line = "[generale]\r\nlunghezza percorso, 4600\r\n[curve]\r\npendenza, 0, 2\r\n";
  for (int p = 2000; p <= 40000; p += 2000) {
    line += "curvad3, " + std::to_string(p) + ", 300\r\n";
  }
  tool_test::write_scenario(
      folder.path(), line + end,
      "[generale]\r\naderenza, 0, 100\r\naderenza, 30000, 90\r\nvelocita, 0, 120\r\n" +
          station(500, "9,10,0, ", "A") + station(9000, "9,20,0, ", "B") +
          station(30000, "9,40,0, ", "C") + "segnale, 6000, 2, 2, 1, 1, 0, 2, 2, 1, 1, 0\r\n" +
          end);
  const nlohmann::json report = check(folder.path());
  const auto& list = report["diagnostics"];
  ASSERT_GE(list.size(), 2U) << report.dump(1);
  EXPECT_EQ(list[0]["kind"], "line-far-shorter") << report.dump(1);
  std::set<std::pair<std::string, int>> places;
  for (size_t i = 1; i < list.size(); ++i) {
    const auto& d = list[i];
    EXPECT_TRUE(d.value("follows", "").ends_with("Valle_linea.txt:2")) << d;
    EXPECT_TRUE(places.insert({d["file"], d.value("line", 0)}).second) << "told twice: " << d;
    EXPECT_NE(d["kind"], "profile-missing") << d;
  }
  // The curves from 6,000 m to 10,000 m and the station at 9,000 m lie past
  // the end but within the cells; the signal at 6,000 m too.
  std::set<std::string> kinds;
  for (const auto& d : list) kinds.insert(d["kind"]);
  EXPECT_TRUE(kinds.contains("beyond-line-end") && kinds.contains("station-beyond-line") &&
              kinds.contains("error-15"))
      << report.dump(1);
  EXPECT_NE(list[0]["message"].get<std::string>().find(
                "the next " + std::to_string(list.size() - 1) + " diagnostics follow from it"),
            std::string::npos)
      << list[0]["message"];
}

// A thousands point in a chainage (100.000 read as 100 m) moves the count of
// every sign board it covers: the boards' disagreements follow from it, and
// the chainage line comes first; so with a thousands comma (100,000).
TEST(WrittenVsCompiled, SignBoardsThatDisagreeWithAMistypedChainageFollowFromIt) {
  for (const std::string chainage : {"0, 100.000, 0", "0, 100,000, 0"}) {
    SCOPED_TRACE(chainage);
    TempFolder folder;
    std::string line = "[generale]\r\nlunghezza percorso, 5000\r\nprogressiva chilometrica uno, ";
    line += chainage;
    line +=
        "\r\n[curve]\r\npendenza, 0, 2\r\ncartello_indicatore, 1000, (A)(KM 101 + 000)\r\n"
        "cartello_indicatore, 3000, (B)(KM 103 + 000)\r\n";
    line += end;
    tool_test::write_scenario(folder.path(), line, base_train + end);
    const nlohmann::json report = check(folder.path());
    const auto& list = report["diagnostics"];
    ASSERT_GE(list.size(), 3U) << report.dump(1);
    EXPECT_EQ(list[0]["line"], 3) << report.dump(1);
    int boards = 0;
    for (const auto& d : list) {
      if (d["kind"] != "sign-board-chainage") continue;
      ++boards;
      EXPECT_TRUE(d.value("follows", "").ends_with("Valle_linea.txt:3")) << d;
    }
    EXPECT_EQ(boards, 2) << report.dump(1);
  }
}

// As the guide says: a keyword ending the file is never read, but the last
// value of a line is, with no line end and no "[fine]" after it.
TEST(WrittenVsCompiled, TheLastValueOfAFileWithoutItsLineEndIsRead) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(), base_line + end,
                            base_train + "segnale, 1000, 2, 2, 1, 1, 0, 2, 2, 1, 1, 7");
  const nlohmann::json report = check(folder.path());
  EXPECT_EQ(report["checked"]["signals"], 1) << report.dump(1);
  EXPECT_EQ(report["warnings"], 0) << report.dump(1);

  TempFolder keyword_last;
  tool_test::write_scenario(keyword_last.path(), base_line + end, base_train + "segnale");
  const nlohmann::json unread = check(keyword_last.path());
  ASSERT_EQ(unread["diagnostics"].size(), 1U) << unread.dump(1);
  EXPECT_EQ(unread["diagnostics"][0]["kind"], "last-field-unread");
}

// A line description saved as UTF-16 without its mark stops the compile at
// once (no "[generale]" is found): the encoding error still tells why, first.
TEST(WrittenVsCompiled, ALineDescriptionSavedAsUtf16IsToldAlsoWhenNothingCompiles) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(), utf16(base_line + end, false), base_train + end);
  auto report = check(folder.path());
  std::vector<std::string> kinds_found;
  for (const auto& d : report["diagnostics"]) {
    std::string file = d["file"];
    if (file.ends_with("Valle_linea.txt")) {
      kinds_found.push_back(d["kind"].get<std::string>() +
                            (d.contains("follows") ? " follows" : ""));
    }
  }
  // The cause first, the error it gives grouped under it.
  EXPECT_EQ(kinds_found, (std::vector<std::string>{"not-windows-1252", "error-102 follows"}))
      << report.dump(1);
}

// Two things of one kind in one track cell, 10 m apart: the second never
// replaces the first in silence. The readers refuse it with their cell-taken
// errors, and curves warn of their overlap, each at the second line.
TEST(WrittenVsCompiled, TwoThingsOfOneKindInOneCellAreToldAtTheSecond) {
  const struct {
    std::string what;
    std::string line;   // body lines of the line description
    std::string train;  // lines after the train's profiles
    std::string kind;
  } cases[] = {
      {"speed boards",
       "indicatori_vmax, 1100, 60, 60, 60, 0, 60, 60, 60, 0\r\n"
       "indicatori_vmax, 1110, 80, 80, 80, 0, 80, 80, 80, 0\r\n",
       "", "error-21"},
      {"sign boards", "cartello_indicatore, 3000, (A)\r\ncartello_indicatore, 3010, (B)\r\n", "",
       "error-6"},
      {"curves", "curvad2, 2000, 300\r\ncurvas3, 2010, 300\r\n", "", "curve-overlap"},
      {"slowdowns", "",
       "rallentamento, 3000, 60, 500, 1, 1, 0\r\nrallentamento, 3010, 60, 500, 1, 1, 0\r\n",
       "error-17"},
      {"abatement points", "", "abbattimento, 3000, 90\r\nabbattimento, 3010, 90\r\n", "error-7"},
      {"signals", "",
       "segnale, 800, 2, 2, 1, 0, 0, 1, 2, 1, 0, 0\r\nsegnale, 810, 2, 2, 1, 0, 0, 1, 2, 1, 0, "
       "0\r\n",
       "error-16"},
      {"stations", "", station(3000, "9,10,0, ", "A") + station(3010, "9,20,0, ", "B"), "error-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    std::string line = base_line + c.line;
    line += end;
    std::string train = base_train + c.train;
    train += end;
    tool_test::write_scenario(folder.path(), line, train);
    const nlohmann::json report = check(folder.path());
    const bool in_train = c.line.empty();
    int at_second = 0;
    for (const auto& d : report["diagnostics"]) {
      if (d["kind"] != c.kind) continue;
      EXPECT_TRUE(
          d["file"].get<std::string>().ends_with(in_train ? "Valle_R1-.txt" : "Valle_linea.txt"));
      EXPECT_EQ(d.value("line", 0), 5) << d;
      ++at_second;
    }
    EXPECT_EQ(at_second, 1) << report.dump(1);
  }
}

// Lines that look like slips but compile as written.
TEST(WrittenVsCompiled, WhatCompilesAsWrittenIsNotWarnedAbout) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(),
                            base_line +
                                "- pendenza, 100, 2: a comment line that starts with its hyphen\r\n"
                                // A sign board needs "indicat" too: no keyword with or without
                                // its hyphen.
                                "cartello-stradale, 1000, (X)\r\n"
                                "curvas3, 1000, 100\r\n"
                                "curvad03, 1500, 100\r\n"
                                // A comment or an empty field after the values.
                                "curvas3, 2000, 100, - the bridge curve\r\n"
                                "curvas3, 3000, 100,\r\n"
                                // A keyword after the values reads a line of its own.
                                "pendenza, 0, 5, pendenza, 4000, 3\r\n"
                                "pendenza, 0, 5.0\r\n"
                                // Points that are no thousands point.
                                "pendenza, 1234.000, 2\r\n"
                                "pendenza, 0.000, 2\r\n"
                                // A comment of semicolons that names no keyword.
                                "nota; 100; -5\r\n"
                                "cartello_indicatore, 2500, \"(BIVIO, KM 3)\"\r\n"
                                "cartello_indicatore, 3000, (MILANO - BOLZANO)\r\n"
                                // Stretches that continue with type 3, or start 200 m on.
                                "montagna, 1000, 2000, 2\r\nmontagna, 2100, 3000, 13\r\n"
                                "montagna, 3200, 4000, 4\r\n" +
                                end,
                            base_train + station(500, "23,50,0, ", "A") +
                                station(1500, "0,0,0, ", "B") + station(2500, "0,10,0, ", "C") +
                                // Past the last stop on a line that goes on 2 km: another
                                // train's signal, kept.
                                "segnale, 4000, 2, 2, 1, 1, 0, 1, 2, 1, 1, 0\r\n" + end);
  auto report = check(folder.path());
  EXPECT_EQ(warnings_of_these_kinds(report), std::vector<std::string>{}) << report.dump(1);
}

// The general section's positions past the line's end: a signal repetition
// that ends beyond it, a chainage that starts beyond it; a repetition end of
// 0 (none) and one at the line's end are as meant.
TEST(WrittenVsCompiled, TheGeneralSectionsPositionsPastTheLineEndAreToldAtTheirField) {
  const auto beyond = [](const std::string& general) {
    TempFolder folder;
    tool_test::write_scenario(folder.path(),
                              "[generale]\r\nlunghezza percorso, 5000\r\n" + general + end,
                              base_train + end);
    std::vector<std::pair<int, int>> found;
    const nlohmann::json report = check(folder.path());
    for (const auto& d : report["diagnostics"]) {
      if (d["kind"] == "beyond-line-end") found.emplace_back(d["line"], d["column"]);
    }
    return found;
  };
  using Found = std::vector<std::pair<int, int>>;
  EXPECT_EQ(beyond("ripetizione segnali 4 codici, 1000, 40000\r\n"), (Found{{3, 37}}));
  EXPECT_EQ(beyond("ripetizione segnali 4 codici, 6000, 0\r\n"), (Found{{3, 31}}));
  EXPECT_EQ(beyond("progressiva chilometrica uno, 7000, 2000, 0\r\n"), (Found{{3, 31}}));
  EXPECT_EQ(beyond("ripetizione segnali 4 codici, 1000, 0\r\n"), Found{});
  EXPECT_EQ(beyond("ripetizione segnali 4 codici, 1000, 5000\r\n"), Found{});
}

// A signal repetition that leaves out most of the train's signals (at least
// two) is told at its end, or at its start when most stand before it; one
// that covers them, or leaves one out, or none (an end of 0), is as meant.
TEST(WrittenVsCompiled, ARepetitionThatLeavesOutMostSignalsIsToldAtItsEndOrStart) {
  const auto told = [](const std::string& repetition) {
    TempFolder folder;
    std::string train = base_train;
    for (int p : {1000, 2000, 3000, 4000}) {
      train += "segnale, " + std::to_string(p) + ", 2, 2, 1, 0, 0, 1, 2, 1, 0, 0\r\n";
    }
    tool_test::write_scenario(folder.path(),
                              "[generale]\r\nlunghezza percorso, 5000\r\n" + repetition + end,
                              train + end);
    std::vector<std::pair<int, int>> found;
    const nlohmann::json report = check(folder.path());
    for (const auto& d : report["diagnostics"]) {
      if (d["kind"] == "repetition-short") found.emplace_back(d["line"], d["column"]);
    }
    return found;
  };
  using Found = std::vector<std::pair<int, int>>;
  EXPECT_EQ(told("ripetizione segnali 4 codici, 500, 1500\r\n"), (Found{{3, 36}}));
  EXPECT_EQ(told("ripetizione segnali 4 codici, 3500, 5000\r\n"), (Found{{3, 31}}));
  EXPECT_EQ(told("ripetizione segnali 4 codici, 500, 3500\r\n"), Found{});
  EXPECT_EQ(told("ripetizione segnali 4 codici, 500, 0\r\n"), Found{});
  EXPECT_EQ(told("ripetizione segnali 4 codici, 500, 5000\r\n"), Found{});
}

// A warning that weighs everything placed on the line is not given from the
// part read before a fault: the length against the farthest thing read.
TEST(WrittenVsCompiled, TheLinesLengthIsNotWeighedAgainstAPartReadBeforeAFault) {
  TempFolder folder;
  tool_test::write_scenario(folder.path(),
                            "[generale]\r\nlunghezza percorso, 50000\r\n[curve]\r\n"
                            "curvas3, 1000, 100\r\nnota: curva\r\ncurvad3, 40000, 100\r\n" +
                                end,
                            base_train + end);
  const nlohmann::json report = check(folder.path());
  for (const auto& d : report["diagnostics"]) EXPECT_NE(d["kind"], "line-far-longer") << d;
  EXPECT_EQ(report["errors"], 1) << report.dump(1);
}

// The sign boards' chainages against the definitions: a board far off is
// told at its text; every board of a definition off, in the way the other
// direction would mend, at the definition's direction; a board within
// 1,000 m of its chainage, or a text without one, not at all.
TEST(WrittenVsCompiled, ASignBoardsChainageFarFromItsPositionsIsTold) {
  const auto told = [](const std::string& direction, const std::string& boards,
                       const std::string& chainage = "30000") {
    TempFolder folder;
    tool_test::write_scenario(folder.path(),
                              "[generale]\r\nlunghezza percorso, 20000\r\n"
                              "progressiva chilometrica uno, 0, " +
                                  chainage + ", " + direction + "\r\n[cartelli]\r\n" + boards + end,
                              base_train + end);
    std::vector<std::string> found;
    const nlohmann::json report = check(folder.path());
    for (const auto& d : report["diagnostics"]) {
      if (d["kind"] != "sign-board-chainage") continue;
      found.push_back(std::to_string(d["line"].get<int>()) + ":" +
                      std::to_string(d["column"].get<int>()) + " " +
                      d["message"].get<std::string>());
    }
    return found;
  };
  const std::string rising =
      "cartello_indicatore, 2000, (PONTE)(KM 32 + 000 )\r\n"
      "cartello_indicatore, 9000, \"(BIVIO, KM 39 + 400 )\"\r\n";
  EXPECT_EQ(told("0", rising), std::vector<std::string>{});
  const auto direction = told("1", rising);
  ASSERT_EQ(direction.size(), 1u);
  EXPECT_TRUE(direction[0].starts_with("3:41 this chainage falls as the train advances"))
      << direction[0];
  EXPECT_NE(direction[0].find("write direction 0"), std::string::npos) << direction[0];
  const auto one_off =
      told("0", rising + "cartello_indicatore, 12000, (GALLERIA)(KM 52 + 000 )\r\n");
  ASSERT_EQ(one_off.size(), 1u);
  EXPECT_EQ(one_off[0],
            "7:29 this sign board at 12,000 m shows km 52 + 000, but the chainage there is km 42 "
            "+ 000 (the chainage definition on line 3), and it is km 52 + 000 at 22,000 m: is the "
            "board's position or its text mistyped?");
  EXPECT_EQ(told("0",
                 "cartello_indicatore, 2000, (PONTE)(KM 32 + 900 )\r\n"
                 "cartello_indicatore, 3000, (PONTE)(KM 40)\r\n"),
            std::vector<std::string>{});
  // A chainage of 0 from 0 is cleared, and covers no board: the boards are held to the
  // count that the others keep, here km 0 at 0 m rising, and a board copied with its text
  // left stands out.
  const std::string counted =
      "cartello_indicatore, 2000, (PONTE)(KM 2 + 000 )\r\n"
      "cartello_indicatore, 9000, (BIVIO)(KM 9 + 000 )\r\n"
      "cartello_indicatore, 15000, (GALLERIA)(KM 15 + 000 )\r\n";
  EXPECT_EQ(told("0", counted, "0"), std::vector<std::string>{});
  const auto copied =
      told("0", counted + "cartello_indicatore, 18000, (GALLERIA)(KM 15 + 000 )\r\n", "0");
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_TRUE(
      copied[0].starts_with("8:29 this sign board at 18,000 m shows km 15 + 000, but the "
                            "other sign boards (lines 5, 6, 7) show a chainage that "
                            "rises"))
      << copied[0];
  EXPECT_EQ(told("0",
                 "cartello_indicatore, 2000, (PONTE)(KM 2 + 000 )\r\n"
                 "cartello_indicatore, 9000, (BIVIO)(KM 30 + 000 )\r\n",
                 "0"),
            std::vector<std::string>{});
}

// A fraction where whole numbers are written asks whether it is the value in
// the unit an author may mistake for the field's, when that fits its range.
TEST(WrittenVsCompiled, AFractionAsksForTheUnitItMayBeWrittenIn) {
  const auto message = [](const std::string& line, const std::string& train) {
    TempFolder folder;
    tool_test::write_scenario(folder.path(), base_line + line + end, train + end);
    const nlohmann::json report = check(folder.path());
    for (const auto& d : report["diagnostics"]) {
      if (d["kind"] == "fraction-rounded") return d["message"].get<std::string>();
    }
    return std::string();
  };
  const auto says = [](const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  };
  EXPECT_PRED2(says, message("curvas3, 1000, 0.45\r\n", base_train),
               "written in kilometres? 0.45 km is 450 m: write 450");
  EXPECT_PRED2(says, message("pendenza, 0, 0.2\r\n", base_train),
               "written in percent? 0.2 % is 2 per mille: write 2");
  EXPECT_PRED2(says, message("", "[generale]\r\nvelocita, 0, 120\r\naderenza, 0, 0.85\r\n"),
               "a fraction for a percentage? 0.85 is 85%: write 85");
  // No unit to mistake for km/h, and 2,500.5 km lies beyond any line.
  EXPECT_PRED2(says, message("", "[generale]\r\nvelocita, 0, 120.5\r\naderenza, 0, 100\r\n"),
               "even neighbour); write a whole number");
  EXPECT_PRED2(says, message("curvas3, 2500.5, 100\r\n", base_train),
               "even neighbour); write a whole number");
}

std::string guide_block(const std::string& guide, const std::string& file) {
  size_t at = guide.find("`" + file + "`:", guide.find("## 7."));
  std::istringstream lines(guide.substr(guide.find('\n', at) + 1));
  std::string text;
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("    ", 0) == 0) {
      text += line.substr(4) + "\r\n";
    } else if (!text.empty()) {
      break;
    }
  }
  return text;
}

// A and B stop at the cell before their zones' ends, 650 and 3,650 m. Under
// the train's 120 km/h and a slowdown of 30 km/h over 2,000 to 2,500 m the
// slowdown alone takes 60 s (500 m at 8.33 m/s); with the default rates the
// run up to it takes about 88.5 s (0.5 m/s^2 to 16.7 m/s over 278 m, full
// power to about 26.4 m/s, 0.6 m/s^2 of braking down to 8.33 m/s at
// 2,000 m) and the run from it to the stop about 78.4 s: some 227 s in all.
// Two minutes cannot be met, and four can.
TEST(WrittenVsCompiled, ATimetableThatCannotBeMetSaysBothTimesAndWhatHoldsTheLegBack) {
  const std::string train = base_train + station(500, "9,10,0, ", "A") +
                            station(3500, "9,12,0, ", "B") +
                            "rallentamento, 2000, 30, 500, 1, 0, 0\r\n" + end;
  TempFolder folder;
  tool_test::write_scenario(folder.path(), base_line + end, train);
  auto report = check(folder.path());
  EXPECT_EQ(report["errors"], 0) << report.dump(1);
  std::vector<std::string> messages;
  for (const auto& d : report["diagnostics"]) {
    if (d["kind"] == "timetable-cannot-be-met") messages.push_back(d["message"]);
  }
  ASSERT_EQ(messages.size(), 1U) << report.dump(1);
  const std::string& m = messages[0];
  EXPECT_NE(m.find("the time 9:12:00 at \"B\" cannot be met"), std::string::npos) << m;
  EXPECT_NE(m.find("from \"A\" (line 4, 9:10:00, 650 m) to 3,650 m"), std::string::npos) << m;
  EXPECT_NE(m.find("the slowdown at 2,000-2,500 m (30 km/h)"), std::string::npos) << m;
  EXPECT_NE(m.find("at the earliest"), std::string::npos) << m;

  TempFolder later;
  std::string kept = train;
  kept.replace(kept.find("9,12,0"), 6, "9,14,0");
  tool_test::write_scenario(later.path(), base_line + end, kept);
  EXPECT_EQ(check(later.path())["warnings"], 0);
}

TEST(WrittenVsCompiled, TheSampleAndTheGuidesScenarioGiveNone) {
  auto sample = check(SAMPLE_PATH);
  EXPECT_EQ(warnings_of_these_kinds(sample), std::vector<std::string>{});

  std::ifstream in(GUIDE_DOC_PATH, std::ios::binary);
  std::string guide((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TempFolder folder;
  write_plain_file(folder / "Borgo_Lago_linea.txt", guide_block(guide, "Borgo_Lago_linea.txt"));
  write_plain_file(folder / "Borgo_Lago_R10-.txt", guide_block(guide, "Borgo_Lago_R10-.txt"));
  auto report = check(folder.path());
  EXPECT_TRUE(report["clean"].get<bool>()) << report.dump(1);
  EXPECT_EQ(report["warnings"], 0) << report.dump(1);
}

TEST(WrittenVsCompiled, ADescriptionUnderANearNameIsNamed) {
  TempFolder folder;
  write_plain_file(folder / "Valle_linea.txt", base_line + end);
  write_plain_file(folder / "Valle_R1.txt", base_train + end);
  auto report = check(folder.path(), {"--route", "Valle", "--train", "R1"});
  bool named = false;
  for (const auto& d : report["diagnostics"]) {
    if (d["kind"] != "near-file-name") continue;
    named = d["message"].get<std::string>().find("\"Valle_R1.txt\" is one hyphen away") !=
            std::string::npos;
  }
  EXPECT_TRUE(named) << report.dump(1);

  // Found from the folder alone, the route has no train: the refusal names it.
  auto outcome = tool_test::run_scenario({"check", folder.path()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("did you mean it? Rename it \"Valle_R1-.txt\""), std::string::npos)
      << outcome.err;
}

}  // namespace
