// "scenario import" end to end: the real line Ventimiglia - Albenga with its
// elevations, the Sankt Pölten layout, every kind of input, and the
// refusals, each run through the real binary and checked with "scenario
// check".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tools/compiled/chainage.h"
#include "tools/description/compile_run.h"
#include "tools/description/scenario_folder.h"
#include "tools/import/chainage_fit.h"
#include "tools/import/curve_fit.h"
#include "tools/system/file_io.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/synthetic_alignment.h"
#include "tools/tests/tool_run.h"

namespace {

using nlohmann::json;
using tool_test::run_scenario;

const std::string data = IMPORT_DATA_PATH;

// The cropped ASCII grid of the tile put back into an SRTM tile: voids
// around it, the samples where they were.
void write_tile_from_crop(const std::string& crop, const std::string& tile) {
  std::istringstream in(read_file(crop));
  std::string key;
  double ncols = 0, nrows = 0, x = 0, y = 0, cell = 0, nodata = 0;
  in >> key >> ncols >> key >> nrows >> key >> x >> key >> y >> key >> cell >> key >> nodata;
  const int side = 1201;
  std::string bytes(static_cast<size_t>(side) * side * 2, '\0');
  for (size_t i = 0; i < bytes.size(); i += 2) bytes[i] = static_cast<char>(0x80);  // -32768
  const int first_column = static_cast<int>(std::lround((x - 7) * 1200));
  const int last_row = static_cast<int>(std::lround((44 - y) * 1200));
  for (int r = 0; r < static_cast<int>(nrows); ++r) {
    for (int c = 0; c < static_cast<int>(ncols); ++c) {
      int value = 0;
      in >> value;
      const int row = last_row - static_cast<int>(nrows) + 1 + r;
      const size_t at =
          (static_cast<size_t>(row) * side + static_cast<size_t>(first_column + c)) * 2;
      bytes[at] = static_cast<char>((value >> 8) & 0xFF);
      bytes[at + 1] = static_cast<char>(value & 0xFF);
    }
  }
  write_plain_file(tile, bytes);
}

std::vector<int32_t> gradient_positions(const std::string& line_file) {
  std::istringstream in(read_file(line_file));
  std::vector<int32_t> out;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("pendenza,", 0) == 0) out.push_back(std::stoi(l.substr(9)));
  }
  return out;
}

TEST(Import, VentimigliaAlbengaWithTheTileChecksCleanWithItsStationsInOrder) {
  TempFolder root;
  const std::string tile = root / "N43E007.hgt";
  write_tile_from_crop(data + "/N43E007_crop.asc", tile);
  const std::string out = root / "Riviera_Ponente";
  const auto start = std::chrono::steady_clock::now();
  const auto run =
      run_scenario({"import", "--osm", data + "/Ventimiglia_Albenga.geojson", "--dem", tile,
                    "--route", "Riviera_Ponente", "--train", "R1", "--json", out});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(run.status, 0) << run.err;
  std::printf("the 54 km line imported in %.3f s\n", seconds);
  const json report = json::parse(run.out);
  EXPECT_NEAR(report["track_length_m"].get<double>(), 54900, 300);
  EXPECT_LE(report["max_deviation_m"].get<double>(), 25);
  std::vector<std::string> names;
  int32_t last = -1;
  for (const auto& s : report["stations"]) {
    names.push_back(s["name"]);
    EXPECT_GT(s["position_m"].get<int32_t>(), last);
    last = s["position_m"];
    EXPECT_LE(s["deviation_m"].get<double>(), 25) << s["name"];
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Sanremo", "Taggia-Arma", "Imperia", "Diano", "Andora",
                                             "Laigueglia", "Alassio", "Albenga"}));
  // A board for every line speed that holds 150 m or more.
  EXPECT_EQ(report["speed_boards"].size(), report["speed_changes"].get<size_t>());
  EXPECT_GE(report["speed_boards"].size(), 5u);
  // Gradients from the tile, never starting inside a tunnel.
  EXPECT_EQ(report["elevations"], "N43E007.hgt");
  EXPECT_GE(report["tunnels"].size(), 10u);
  const auto gradients = gradient_positions(out + "/Riviera_Ponente_linea.txt");
  EXPECT_GE(gradients.size(), 2u);
  for (int32_t p : gradients) {
    for (const auto& t : report["tunnels"]) {
      EXPECT_FALSE(p > t["from_m"].get<int32_t>() && p < t["to_m"].get<int32_t>())
          << "gradient at " << p;
    }
  }
  const auto check = run_scenario({"check", out});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("no errors; checked a line of"), std::string::npos) << check.out;
  EXPECT_EQ(check.out.find("warning"), std::string::npos) << check.out;

  // The cropped grid itself, read as an ASCII grid, gives the same line.
  const std::string again = root / "again";
  ASSERT_EQ(run_scenario({"import", "--osm", data + "/Ventimiglia_Albenga.geojson", "--dem",
                          data + "/N43E007_crop.asc", "--route", "Riviera_Ponente", "--train", "R1",
                          again})
                .status,
            0);
  EXPECT_EQ(read_file(again + "/Riviera_Ponente_linea.txt"),
            read_file(out + "/Riviera_Ponente_linea.txt"));
}

TEST(Import, TheSanktPoeltenLayoutChainsAndItsLongestPathChecksClean) {
  TempFolder root;
  const std::string out = root / "St_Poelten";
  const auto run = run_scenario({"import", "--osm", data + "/Sankt_Poelten.json", "--route",
                                 "St_Poelten", "--train", "R2", "--json", out});
  ASSERT_EQ(run.status, 0) << run.err;
  const json report = json::parse(run.out);
  EXPECT_GT(report["track_length_m"].get<double>(), 5000);
  EXPECT_GT(report["forks_passed"].get<int>(), 0);
  EXPECT_EQ(report["elevations"], nullptr);
  EXPECT_EQ(run_scenario({"check", out}).status, 0);
}

// A small layout: a line north of 3 km in two ways (stops Alfa and Beta), a
// branch that leaves it at 30 degrees (stop Gamma), a stretch apart from
// them (stop Delta), and a stop named in Greek.
struct Layout {
  std::vector<std::vector<std::pair<double, double>>> ways;  // lat, lon
  struct Stop {
    const char* name;
    double lat, lon;
  };
  std::vector<Stop> stops;
};

Layout small_layout() {
  Layout l;
  std::vector<std::pair<double, double>> main;
  for (int i = 0; i <= 60; ++i) main.push_back({44.0 + i * 0.0005, 8.0 + 0.00002 * i * i});
  l.ways.push_back({main.begin(), main.begin() + 31});
  l.ways.push_back({main.begin() + 30, main.end()});
  std::vector<std::pair<double, double>> branch;
  for (int i = 0; i <= 20; ++i)
    branch.push_back({main[30].first + i * 0.00045, main[30].second + i * 0.00035});
  l.ways.push_back(branch);
  std::vector<std::pair<double, double>> apart;
  for (int i = 0; i <= 20; ++i) apart.push_back({44.0 + i * 0.0005, 8.05});
  l.ways.push_back(apart);
  l.stops = {
      {"Alfa", main[3].first, main[3].second},
      {"Beta", main[57].first, main[57].second},
      {"Gamma", branch[18].first, branch[18].second},
      {"Delta", apart[10].first, apart[10].second},
      {"\xCE\x9B\xCE\xB1\xCE\xBC\xCE\xB4\xCE\xB1", main[45].first, main[45].second}};  // Λαμδα
  return l;
}

std::string as_geojson(const Layout& l, bool greek) {
  json features = json::array();
  for (size_t w = 0; w < l.ways.size(); ++w) {
    json coordinates = json::array();
    for (auto [lat, lon] : l.ways[w]) coordinates.push_back({lon, lat});
    features.push_back({{"type", "Feature"},
                        {"id", "way/" + std::to_string(w + 1)},
                        {"properties", {{"railway", "rail"}, {"maxspeed", w == 1 ? "90" : "120"}}},
                        {"geometry", {{"type", "LineString"}, {"coordinates", coordinates}}}});
  }
  for (const auto& s : l.stops) {
    if (!greek && s.name[0] == '\xCE') continue;
    features.push_back({{"type", "Feature"},
                        {"properties", {{"railway", "stop"}, {"name", s.name}}},
                        {"geometry", {{"type", "Point"}, {"coordinates", {s.lon, s.lat}}}}});
  }
  return json{{"type", "FeatureCollection"}, {"features", features}}.dump();
}

std::string as_osm_json(const Layout& l) {
  json elements = json::array();
  int64_t id = 100;
  std::map<std::pair<double, double>, int64_t> ids;
  for (size_t w = 0; w < l.ways.size(); ++w) {
    json nodes = json::array();
    for (auto p : l.ways[w]) {
      auto [it, added] = ids.emplace(p, id);
      if (added)
        elements.push_back({{"type", "node"}, {"id", id++}, {"lat", p.first}, {"lon", p.second}});
      nodes.push_back(it->second);
    }
    elements.push_back({{"type", "way"},
                        {"id", w + 1},
                        {"nodes", nodes},
                        {"tags", {{"railway", "rail"}, {"maxspeed", w == 1 ? "90" : "120"}}}});
  }
  for (const auto& s : l.stops) {
    if (s.name[0] == '\xCE') continue;
    elements.push_back({{"type", "node"},
                        {"id", id++},
                        {"lat", s.lat},
                        {"lon", s.lon},
                        {"tags", {{"railway", "stop"}, {"name", s.name}}}});
  }
  return json{{"version", 0.6}, {"elements", elements}}.dump();
}

std::string as_gpx(const Layout& l, bool elevations) {
  std::string gpx =
      "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk><trkseg>\n";
  std::vector<std::pair<double, double>> points = l.ways[0];
  points.insert(points.end(), l.ways[1].begin() + 1, l.ways[1].end());
  double along = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    char line[160];
    std::snprintf(line, sizeof line, "<trkpt lat=\"%.7f\" lon=\"%.7f\">", points[i].first,
                  points[i].second);
    gpx += line;
    // 5 per mille up, along the track.
    if (i > 0) {
      const double north = (points[i].first - points[i - 1].first) * 111195;
      const double east = (points[i].second - points[i - 1].second) * 111195 *
                          std::cos(44.0 * 3.14159265358979 / 180);
      along += std::hypot(north, east);
    }
    if (elevations) gpx += "<ele>" + std::to_string(100 + 0.005 * along) + "</ele>";
    gpx += "</trkpt>\n";
  }
  return gpx + "</trkseg></trk></gpx>\n";
}

struct Written {
  TempFolder root;
  std::string geojson = root / "layout.geojson";
  std::string greek = root / "greek.geojson";
  std::string osm = root / "layout.osm.json";
  std::string gpx = root / "track.gpx";
  std::string flat_gpx = root / "flat.gpx";
  Written() {
    const Layout l = small_layout();
    write_plain_file(geojson, as_geojson(l, false));
    write_plain_file(greek, as_geojson(l, true));
    write_plain_file(osm, as_osm_json(l));
    write_plain_file(gpx, as_gpx(l, true));
    write_plain_file(flat_gpx, as_gpx(l, false));
  }
};

TEST(Import, GeoJsonAndOsmJsonOfOneLayoutGiveTheSameLine) {
  Written w;
  const std::string a = w.root / "A", b = w.root / "B";
  const std::vector<std::string> common = {"--from",  "Alfa",  "--to",    "Beta",
                                           "--route", "Prova", "--train", "T1"};
  auto with = [&](std::vector<std::string> args, const std::string& out) {
    args.insert(args.begin(), "import");
    args.insert(args.end(), common.begin(), common.end());
    args.push_back(out);
    return run_scenario(args);
  };
  const auto ra = with({"--osm", w.geojson}, a);
  ASSERT_EQ(ra.status, 0) << ra.err;
  ASSERT_EQ(with({"--osm", w.osm}, b).status, 0);
  EXPECT_EQ(read_file(a + "/Prova_linea.txt"), read_file(b + "/Prova_linea.txt"));
  EXPECT_EQ(read_file(a + "/Prova_T1-.txt"), read_file(b + "/Prova_T1-.txt"));
  const std::string train = read_file(a + "/Prova_T1-.txt");
  EXPECT_NE(train.find("ALFA"), std::string::npos);
  EXPECT_NE(train.find("BETA"), std::string::npos);
  EXPECT_EQ(train.find("GAMMA"), std::string::npos);
  // The change from 120 to 90 km/h where the second way begins.
  EXPECT_NE(read_file(a + "/Prova_linea.txt").find(",    90,  90,  90,  0,"), std::string::npos);
  EXPECT_EQ(run_scenario({"check", a}).status, 0);
  // The real track beside the descriptions, which the view draws and the
  // package leaves out.
  ASSERT_TRUE(file_exists(a + "/.Prova_track.json"));
  const std::string page = w.root / "page.html";
  // (The Linux tool alone: the page holds the files' paths as each system
  // writes them.)
  ASSERT_EQ(tool_test::run(SCENARIO_PATH, {"view", "--html", page, a}).status, 0);
  EXPECT_NE(read_file(page).find("\"track\":{\"x\":["), std::string::npos);
  // Elevations from a GPX track along it: 5 per mille.
  const std::string c = w.root / "C";
  ASSERT_EQ(with({"--osm", w.geojson, "--gpx", w.gpx}, c).status, 0);
  EXPECT_NE(read_file(c + "/Prova_linea.txt").find("pendenza,         0,     5"), std::string::npos)
      << read_file(c + "/Prova_linea.txt");
  // Already there: not replaced without --force.
  const auto again = with({"--osm", w.geojson}, a);
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("is there already"), std::string::npos) << again.err;
}

TEST(Import, AGpxTrackAloneIsALineWithItsGradients) {
  Written w;
  const std::string out = w.root / "G";
  const auto run =
      run_scenario({"import", "--gpx", w.gpx, "--route", "Traccia", "--train", "T1", out});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(read_file(out + "/Traccia_linea.txt").find("pendenza,         0,     5"),
            std::string::npos);
  EXPECT_EQ(run_scenario({"check", out}).status, 0);
  const std::string flat = w.root / "F";
  const auto no_heights =
      run_scenario({"import", "--gpx", w.flat_gpx, "--route", "Traccia", "--train", "T1", flat});
  ASSERT_EQ(no_heights.status, 0) << no_heights.err;
  EXPECT_NE(no_heights.out.find("gradients: no elevations"), std::string::npos) << no_heights.out;
}

// The gradient profile of Fribourg - Bern as a GPX track: a straight line
// with a point every 20 m, its elevations with normal errors of 1 m. The
// import takes the track's elevations every 10 m, their error from their
// own scatter, and writes gradients that follow the real ones as the fit's
// own tests measure (tools/tests/import_fit_test.cpp).
TEST(Import, TheGradientsOfARealProfileFromAGpxTrackWithErrorsOfOneMetre) {
  const json doc = json::parse(read_file(data + "/CH_Fribourg_Bern.json"));
  std::vector<std::pair<double, double>> sections;
  for (const json& v : doc["gradients"]["values"])
    sections.push_back({v[0].get<double>(), v[1].get<double>()});
  const auto length = static_cast<size_t>(doc["stops"]["values"].back().get<double>());
  std::vector<double> truth(length + 1), height(length + 1, 0);
  for (size_t s = 0, k = 0; s <= length; ++s) {
    while (k + 1 < sections.size() && sections[k + 1].first <= static_cast<double>(s)) ++k;
    truth[s] = sections[k].second;
    if (s > 0) height[s] = height[s - 1] + truth[s] / 1000;
  }
  std::mt19937 random(5);
  std::normal_distribution<double> error(0, 1);
  std::string gpx = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><trkseg>\n";
  for (size_t s = 0; s <= length; s += 20) {
    char point[128];
    std::snprintf(point, sizeof point, "<trkpt lat=\"%.7f\" lon=\"7.1\"><ele>%.2f</ele></trkpt>\n",
                  46.8 + static_cast<double>(s) / 111195.0, 500 + height[s] + error(random));
    gpx += point;
  }
  gpx += "</trkseg></trk></gpx>\n";
  TempFolder root;
  write_plain_file(root / "profile.gpx", gpx);
  const std::string out = root / "Profilo";
  const auto run = run_scenario({"import", "--gpx", root / "profile.gpx", "--route", "Profilo",
                                 "--train", "T1", "--json", out});
  ASSERT_EQ(run.status, 0) << run.err;
  const json report = json::parse(run.out);
  // The scatter of points 20 m apart, each with its own error of 1 m,
  // taken at every 10 m between them.
  EXPECT_GT(report["elevation_error_m"].get<double>(), 0.4);
  EXPECT_LT(report["elevation_error_m"].get<double>(), 1.2);
  std::vector<double> written(length + 1, 0);
  std::istringstream in(read_file(out + "/Profilo_linea.txt"));
  for (std::string text; std::getline(in, text);) {
    int position = 0, per_mille = 0;
    if (std::sscanf(text.c_str(), "pendenza, %d, %d", &position, &per_mille) != 2) continue;
    EXPECT_EQ(position % 50, 0) << text;
    for (size_t s = static_cast<size_t>(position); s <= length; ++s) written[s] = per_mille;
  }
  double squares = 0, worst_km = 0;
  for (size_t s = 0; s <= length; ++s) squares += std::pow(written[s] - truth[s], 2);
  for (size_t s = 0; s + 1000 <= length; s += 50) {
    double a = 0, b = 0;
    for (size_t i = s; i < s + 1000; ++i) a += written[i], b += truth[i];
    worst_km = std::max(worst_km, std::abs(a - b) / 1000);
  }
  const double rms = std::sqrt(squares / static_cast<double>(length + 1));
  std::printf("Fribourg - Bern from a GPX track: %.2f per mille RMS, %.2f at worst over a km\n",
              rms, worst_km);
  EXPECT_LE(rms, 3.5);
  EXPECT_LE(worst_km, 3.5);
  EXPECT_EQ(run_scenario({"check", "--strict", out}).status, 0);
}

TEST(Import, RefusalsSayWhatIsWrongWhereAndHowToMendIt) {
  Written w;
  write_plain_file(w.root / "short.hgt", std::string(1000, '\0'));
  write_plain_file(w.root / "N44E008.hgt", std::string(1000, '\0'));
  write_plain_file(w.root / "not.json", "<osm></osm>");
  write_plain_file(w.root / "bad.asc",
                   "ncols 3\nnrows 2\nxllcorner 8\nyllcorner 44\ncellsize 0.01\n1 2 3 4\n");
  write_plain_file(w.root / "bad.gpx", "<kml></kml>");
  write_plain_file(
      w.root / "odd.geojson",
      R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":)"
      R"({"railway":"rail"},"geometry":{"type":"LineString","coordinates":"none"}}]})");
  write_plain_file(w.root / "odd.json",
                   R"({"elements":[{"type":"node","id":"seven","lat":44,"lon":8}]})");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {{"--osm", w.geojson, "--from", "Zeta", "--to", "Beta"},
       {"\"Zeta\" names no stop", "Alfa, Beta, Delta, Gamma"}},
      {{"--osm", w.geojson, "--from", "Alfa", "--to", "Delta"},
       {"no chain of ways joins", "apart"}},
      {{"--osm", w.geojson, "--ways", "1,2,3"}, {"fork at node", "leave out the ways"}},
      {{"--osm", w.geojson, "--ways", "1,4"}, {"does not join it", "give the ways between"}},
      {{"--osm", w.geojson, "--ways", "1,9"}, {"way 9 is not a railway track"}},
      {{"--osm", w.greek, "--from", "Alfa", "--to", "Beta"}, {"Windows-1252", "rename it"}},
      {{"--osm", w.root / "not.json"}, {"is not JSON"}},
      {{"--osm", w.geojson, "--from", "Alfa", "--to", "Beta", "--dem", w.root / "N44E008.hgt"},
       {"holds 1000 bytes, which is not an SRTM tile", "2884802"}},
      {{"--osm", w.geojson, "--from", "Alfa", "--to", "Beta", "--dem", w.root / "short.hgt"},
       {"named by its south-west corner"}},
      {{"--osm", w.geojson, "--from", "Alfa", "--to", "Beta", "--dem", w.root / "bad.asc"},
       {"the grid ends after 4 of its 6 samples"}},
      {{"--gpx", w.root / "bad.gpx"}, {"not GPX"}},
      {{"--osm", w.root / "odd.geojson"}, {"are not a list of positions"}},
      {{"--osm", w.root / "odd.json"}, {"a value is not of the type OSM JSON gives it"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"import"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string out = w.root / "out";
    args.insert(args.end(), {"--route", "Prova", "--train", "T1", out});
    const auto run = run_scenario(args);
    EXPECT_EQ(run.status, 1) << c.args[1];
    for (const std::string& s : c.said) EXPECT_NE(run.err.find(s), std::string::npos) << run.err;
    EXPECT_FALSE(file_exists(out + "/Prova_linea.txt")) << "nothing written for " << c.args[1];
  }
}

// The plan the written curves lay, a point per metre of position.
std::vector<PlanePoint> plan_of(const std::string& description, int32_t last) {
  std::istringstream in(description);
  std::vector<CurveLine> curves;
  for (std::string text; std::getline(in, text);) {
    char side = 0;
    int cls = 0, position = 0, length = 0;
    if (std::sscanf(text.c_str(), "curva%c%d, %d, %d", &side, &cls, &position, &length) == 4)
      curves.push_back({position, length, cls, side == 's'});
  }
  return rebuild_plan(curves, last);
}

// Milestones along synthetic lines laid out as OpenStreetMap has them (ways
// with vertices about 55 m apart, 0.5 m of noise), every kilometre and
// sparse: a kilometre count that jumps between two pieces and falls in the
// second, one that falls throughout, one that rises from km 0 at the start,
// a jump on the curves of a real line, and small jumps. The definitions written show
// each milestone's km as the report says, a definition starts at each jump
// and nowhere else, each runs as its milestones do; between two milestones
// under one definition the km shown, the plan's own stretch over them
// allowed for (its ground metres per metre of position, from the curves
// written), are within 5 m or 0.2 % of the milestones' own.
TEST(Import, ChainageDefinitionsFollowTheMilestonesAcrossAJumpAndAFall) {
  struct Case {
    const char* name;
    double jump_at;  // metres along; 0 for none
    double km_at_start, km_after_jump;
    bool falls_after_jump;
    bool real_profile;  // the curvature of St. Gallen - Wil, else the textbook line
    double every;       // metres between milestones
  };
  const Case cases[] = {
      {"rising, then a jump to a falling count", 14500, 3.2, 61.0, true, false, 1000},
      {"falling throughout", 0, 90.4, 0, false, false, 1000},
      // The line begins at the stop Alfa, 300 m along the way, and the count
      // is 0 some 30 m after it: the plan, short of the track by about that
      // over the milestones, is fitted with km 0 at the start (a definition
      // of 0 at 0, which would read as none).
      {"rising from km 0 at the start", -1, -0.33, 0, false, false, 1000},
      {"sparse, rising, then a jump to a falling count", 14500, 3.2, 61.0, true, false, 4700},
      {"St. Gallen - Wil, rising, then a jump to a higher count", 11500, 65.3, 80.0, false, true,
       1000},
      {"St. Gallen - Wil, sparse, falling", 0, 40.0, 0, false, true, 3700},
      // Small jumps, as where a line was rebuilt shorter or longer: 150 m
      // between milestones 4.7 km apart (3 % of their run, less than a
      // curvy line's stretch), 60 m between milestones a kilometre apart.
      {"sparse, rising, a jump of 150 m", 14500, 3.2, 17.85, false, false, 4700},
      {"St. Gallen - Wil, rising, a jump of 60 m", 8200, 65.3, 73.56, false, true, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const synthetic::Alignment truth =
        synthetic::lay(c.real_profile ? synthetic::from_profile(data + "/CH_StGallen_Wil.json")
                                      : synthetic::textbook());
    // On the ground near 44 N, 8 E.
    auto geo = [](const PlanePoint& p) {
      return GeoPoint{44.0 + p.y / 111132.0, 8.0 + p.x / 80118.0};
    };
    std::vector<GeoPoint> dense;
    std::vector<double> along = {0};
    for (const PlanePoint& p : truth.points) {
      if (!dense.empty()) along.push_back(along.back() + geodesic_length(dense.back(), geo(p)));
      dense.push_back(geo(p));
    }
    const std::vector<PlanePoint> vertices = synthetic::sample(truth, 55, 0.5, 36);
    auto km_of = [&](double s) {
      if (c.jump_at < 0) return c.km_at_start + s / 1000;
      if (c.jump_at == 0) return c.km_at_start - s / 1000;
      if (s < c.jump_at) return c.km_at_start + s / 1000;
      return c.km_after_jump + (c.falls_after_jump ? -1 : 1) * (s - c.jump_at) / 1000;
    };
    json features = json::array();
    json coordinates = json::array();
    for (const PlanePoint& v : vertices) coordinates.push_back({geo(v).lon, geo(v).lat});
    features.push_back({{"type", "Feature"},
                        {"id", "way/1"},
                        {"properties", {{"railway", "rail"}, {"maxspeed", "120"}}},
                        {"geometry", {{"type", "LineString"}, {"coordinates", coordinates}}}});
    auto point = [&](const GeoPoint& g, json properties) {
      features.push_back({{"type", "Feature"},
                          {"properties", properties},
                          {"geometry", {{"type", "Point"}, {"coordinates", {g.lon, g.lat}}}}});
    };
    point(dense[300], {{"railway", "stop"}, {"name", "Alfa"}});
    point(dense[dense.size() - 300], {{"railway", "stop"}, {"name", "Beta"}});
    std::vector<double> milestone_s;
    const auto every = static_cast<size_t>(c.every);
    for (size_t i = 500; i + 500 <= dense.size(); i += every) {
      char km[32];
      const double k = km_of(along[i]);
      // Both ways of writing a position: "12.345" and "12+345".
      if (c.jump_at == 0) {
        const long metres = std::lround(k * 1000);
        std::snprintf(km, sizeof km, "%ld+%03ld", metres / 1000, metres % 1000);
      } else {
        std::snprintf(km, sizeof km, "%.3f", k);
      }
      point(dense[i], {{"railway", "milestone"}, {"railway:position", km}});
      milestone_s.push_back(along[i]);
    }
    TempFolder root;
    const std::string osm = root / "line.geojson", out = root / "Prova";
    write_plain_file(osm, json{{"type", "FeatureCollection"}, {"features", features}}.dump());
    const auto run = run_scenario({"import", "--osm", osm, "--from", "Alfa", "--to", "Beta",
                                   "--route", "Prova", "--train", "T1", "--json", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const json report = json::parse(run.out);
    const json& ms = report["milestones"];
    ASSERT_EQ(ms.size(), milestone_s.size());
    const json& definitions = report["chainage_definitions"];
    ASSERT_EQ(definitions.size(), c.jump_at > 0 ? 2u : 1u);
    const std::string description = read_file(out + "/Prova_linea.txt");
    const std::unique_ptr<CompileRun> compiled_run =
        compile_scenario(locate_scenario(out, "Prova", "T1"), false);
    const std::vector<PlanePoint> plan =
        plan_of(description, report["line_length_m"].get<int32_t>());
    double largest = 0, worst_beyond = 0;
    std::vector<double> worst_metres(definitions.size(), 0);  // under each definition
    for (size_t i = 0; i < ms.size(); ++i) {
      const double position = ms[i]["position_m"];
      const double shown = ms[i]["shown_km"];
      // What the compiled line shows there, the definitions as the package
      // program orders them, at the metre.
      const std::optional<int64_t> compiled =
          chainage_at(*compiled_run->form, std::lround(position));
      ASSERT_TRUE(compiled.has_value()) << "no chainage at " << position;
      EXPECT_NEAR(static_cast<double>(*compiled), shown * 1000, 0.6) << position;
      largest = std::max(largest, std::abs(shown - ms[i]["km"].get<double>()) * 1000);
      // The definition each milestone falls under, and its direction.
      size_t under = 0;
      for (size_t d = 0; d < definitions.size(); ++d) {
        if (definitions[d]["from_m"].get<double>() <= position) under = d;
      }
      const bool falls = c.jump_at == 0 || (milestone_s[i] > c.jump_at && c.falls_after_jump);
      EXPECT_EQ(definitions[under]["falling"].get<bool>(), falls) << position;
      if (i == 0) continue;
      const bool across_jump = milestone_s[i - 1] < c.jump_at && milestone_s[i] > c.jump_at;
      size_t before = 0;
      for (size_t d = 0; d < definitions.size(); ++d) {
        if (definitions[d]["from_m"].get<double>() <= ms[i - 1]["position_m"].get<double>())
          before = d;
      }
      // A definition starts between two milestones where the count jumps,
      // and nowhere else.
      EXPECT_EQ(before != under, across_jump) << position;
      if (across_jump) continue;
      const double from = ms[i - 1]["position_m"];
      const double km_run =
          std::abs(ms[i]["km"].get<double>() - ms[i - 1]["km"].get<double>()) * 1000;
      const double shown_run = std::abs(shown - ms[i - 1]["shown_km"].get<double>()) * 1000;
      const double stretch = plan_length(plan, from, position) / (position - from);
      const double beyond = std::abs(shown_run * stretch - km_run);
      worst_beyond = std::max(worst_beyond, beyond / std::max(5.0, 0.002 * km_run));
      worst_metres[under] = std::max(worst_metres[under], beyond);
    }
    // The goal; on the curves of the real line the plan's own length over a
    // kilometre is off by up to 6.3 m (its arcs are of the classes' radii),
    // held there.
    EXPECT_LE(worst_beyond, c.real_profile && c.every < 2000 ? 1.4 : 1);
    EXPECT_NEAR(report["chainage_difference_m"].get<double>(), largest, 0.2);
    // The report tells the same of each definition.
    for (size_t d = 0; d < definitions.size(); ++d)
      EXPECT_NEAR(definitions[d]["beyond_stretch_m"].get<double>(), worst_metres[d], 0.2) << d;
    // The stretch of each definition with two milestones or more: the plan
    // runs short of the track on the curves.
    for (const json& d : definitions) {
      if (d["milestones"].get<int>() < 2) continue;
      EXPECT_GT(d["stretch"].get<double>(), 0.95);
      EXPECT_LT(d["stretch"].get<double>(), 1.001);
    }
    std::printf(
        "%s: %zu definitions, the largest difference at a milestone %.1f m, between two "
        "milestones at most %.2f of the bound (5 m or 0.2 %%) beyond the plan's stretch\n",
        c.name, definitions.size(), largest, worst_beyond);
    const auto check = run_scenario({"check", "--strict", out});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
  }
}

}  // namespace
