// A new author's scenario, written apart from the tests' own fixtures: a
// 52 km line with 10 stations and 18 signals, and 31 mistakes of the kinds a
// new author makes, each told at its line by check, and what it tells of
// them alone: the follower of a cascade stands under its cause.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace {

enum File { line, train };

struct Slip {
  File file;
  int line;
  std::string what;
};

TEST(NewAuthor, EachMistakeIsToldAtItsLine) {
  const Slip slips[] = {
      {line, 2, "line length 520000 where all ends by 51,500"},
      {line, 8, "comment with comma naming a keyword"},
      {line, 11, "gradient with a decimal comma"},
      {line, 12, "gradient of 120 per mille (ten times)"},
      {line, 14, "curve end written as its length"},
      {line, 16, "curve naming no side"},
      {line, 20, "overlapping mountain stretch"},
      {line, 21, "mountain type 25"},
      {line, 23, "speed board right side 700/750/800"},
      {line, 24, "speed board 112 not multiple of 5"},
      {line, 25, "text after closing quote"},
      {line, 26, "sign board text cut at comma"},
      {line, 27, "keyword with a hyphen"},
      {train, 2, "braked mass 1100 (ten times)"},
      {train, 3, "80 cars"},
      {train, 6, "speed limit lines swapped: told at the second"},
      {train, 8, "second adhesion at one position"},
      {train, 9, "clock hours 25"},
      {train, 12, "station name saved as UTF-8"},
      {train, 13, "station zone 4000"},
      {train, 15, "station position off 50 m steps"},
      {train, 17, "time backwards"},
      {train, 18, "6 km in one minute"},
      {train, 19, "zone not multiple of 100"},
      {train, 28, "thousands point in a position"},
      {train, 31, "aspect 12"},
      {train, 33, "misspelled keyword"},
      {train, 35, "semicolon separated line"},
      {train, 37, "signal position in km"},
      {train, 39, "slowdown speed and length swapped"},
      {train, 40, "slowdown 30 m long"},
  };
  auto outcome = tool_test::run_scenario({"check", "--json", NEW_AUTHOR_PATH});
  const nlohmann::json report = nlohmann::json::parse(outcome.out);
  std::set<std::pair<File, int>> told;
  for (const auto& d : report["diagnostics"]) {
    const std::string name = std::filesystem::path(d["file"].get<std::string>()).filename();
    told.insert({name.ends_with("_linea.txt") ? line : train, d.value("line", 0)});
    // Nothing is told on a line without a mistake but what follows from one.
    if (d.contains("follows")) continue;
    bool on_a_slip = d.value("line", 0) == 0;
    for (const Slip& s : slips) {
      on_a_slip = on_a_slip || (s.line == d.value("line", 0) &&
                                (s.file == line) == name.ends_with("_linea.txt"));
    }
    EXPECT_TRUE(on_a_slip) << "told where no mistake stands: " << d;
  }
  for (const Slip& s : slips) {
    EXPECT_TRUE(told.contains({s.file, s.line}))
        << (s.file == line ? "line" : "train") << " description, line " << s.line << ": " << s.what
        << " is not told\n"
        << report.dump(1);
  }
}

// The edits that make one mistake in a copy of a fixture.
enum class Edit { replace, insert, remove, swap };

struct Mistake {
  File file;
  int line;
  Edit edit;
  std::string text;  // the line written, without its line end
  std::string what;
};

// The text's lines, parted at CR LF.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The fixture is clean under --strict, and each mistake, made alone in a
// copy of it, is told at its line (or at one of the two lines it swaps, or,
// for a line pasted twice, at its twin) by a diagnostic that follows from no
// other.
void expect_clean_and_each_told(const std::filesystem::path& fixture, const std::string (&names)[2],
                                std::span<const Mistake> mistakes) {
  {
    auto outcome = tool_test::run_scenario({"check", "--strict", fixture.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  }
  for (const Mistake& m : mistakes) {
    SCOPED_TRACE(m.what);
    TempFolder folder;
    std::string texts[2];
    for (int f = 0; f < 2; ++f) texts[f] = read_file((fixture / names[f]).string());
    std::vector<std::string> lines = lines_of(texts[m.file]);
    const auto at = lines.begin() + (m.line - 1);
    switch (m.edit) {
      case Edit::replace:
        *at = m.text;
        break;
      case Edit::insert:
        lines.insert(at, m.text);
        break;
      case Edit::remove:
        lines.erase(at);
        break;
      case Edit::swap:
        std::iter_swap(at, at + 1);
        break;
    }
    texts[m.file] = joined(lines);
    for (int f = 0; f < 2; ++f) write_plain_file((folder / names[f]), texts[f]);
    auto outcome = tool_test::run_scenario({"check", "--json", "--strict", folder.path()});
    const nlohmann::json report = nlohmann::json::parse(outcome.out);
    bool told = false;
    for (const auto& d : report["diagnostics"]) {
      const std::string name = std::filesystem::path(d["file"].get<std::string>()).filename();
      const int line = d.value("line", 0);
      const bool twin = m.edit == Edit::insert && static_cast<size_t>(m.line) < lines.size() &&
                        lines[static_cast<size_t>(m.line)] == m.text;
      told = told || (name == names[m.file] && !d.contains("follows") &&
                      (line == m.line || ((m.edit == Edit::swap || twin) && line == m.line + 1)));
    }
    EXPECT_TRUE(told) << (m.file == line ? "line" : "train") << " description, line " << m.line
                      << ": not told\n"
                      << report.dump(1);
  }
}

// A second new author's scenario, written from the guide alone: a 46 km line
// with 10 stations, 18 signals, two slowdowns and a climb through two
// mountain stretches, clean under --strict; and 33 mistakes made in copies
// of it, one at a time, each told at its line.
TEST(NewAuthor, ASecondScenarioIsCleanAndEachOfItsMistakesIsToldAtItsLine) {
  const std::filesystem::path fixture = SECOND_AUTHOR_PATH;
  const std::string names[] = {"Sorvana_Brenta_linea.txt", "Sorvana_Brenta_R52-.txt"};
  const Mistake mistakes[] = {
      {line, 20, Edit::replace, "pendneza,   10000,     6", "keyword transposed: pendneza"},
      {line, 10, Edit::replace, "curvadestra3,     3000,    700",
       "curve named curvadestra3 (the s makes it left)"},
      {line, 30, Edit::replace,
       "indicatori_vmax,    30500,    25,   26,   28,  0,    25,   26,   28,  0",
       "speed board speeds in m/s"},
      {line, 20, Edit::replace, "pendenza,   10,     6", "gradient position in km"},
      {line, 4, Edit::replace, "lunghezza percorso,   46", "line length in km"},
      {line, 11, Edit::replace, "curvas2,     1200,   7500", "curve position and length swapped"},
      {train, 18, Edit::replace,
       "stazione,     9000,  22,  500,  2, 1, 0,  1, 0, 0,  3, 1, 0,  1,  52,  6,  0,  PRATOLUNGO",
       "station hours and minutes swapped"},
      {train, 19, Edit::replace,
       "stazione,    14000,  12,  400,  1, 1, 0,  1, 0, 0,  3, 1, 0,  1,   6, 53, 30,  CASALE DEL "
       "RIO",
       "timetable too tight (5 km in 90 s)"},
      {train, 12, Edit::remove, "", "first speed limit line forgotten"},
      {train, 27, Edit::replace, "- attenzione, velocita ridotta a 50 nella trincea dei Tornanti",
       "comma in a comment before a keyword word"},
      {train, 37, Edit::insert, "segnale,    11500,   1,   1, 0, 0,   0,   1,   1, 0, 0,     0",
       "signal line duplicated"},
      {train, 22, Edit::insert,
       "stazione,    23000,   5,  300,  1, 0, 0,  1, 0, 0,  3, 1, 0,  1,   7,  9,  0,  FERMATA "
       "TORNANTI",
       "station line duplicated"},
      {train, 22, Edit::swap, "", "two station lines swapped"},
      {train, 9, Edit::swap, "", "adhesion lines swapped"},
      {train, 19, Edit::replace,
       "stazione,    14000,  12,  400,  1, 1, 0,  1, 0, 0,  3, 1, 0,  1,   6, 57, 30,  CASALE DEL "
       "RI\xC3\x92",
       "train description saved as UTF-8 with an accented name"},
      {line, 26, Edit::replace, "montagna,   25000,   30000,   13",
       "second mountain stretch overlapping the first"},
      {train, 48, Edit::replace, "segnale,    47300,   2,   3, 1, 1,   1,   2,   3, 1, 1,    60",
       "signal beyond the line end"},
      {train, 24, Edit::replace,
       "stazione,    38000,  22, 4000,  2, 1, 0,  1, 0, 0,  3, 1, 0,  1,   7, 24, 30,  BRENTA "
       "BASSA",
       "station zone 4000 m"},
      {train, 40, Edit::replace, "segnale,    18100,   2,   2, 1, 0,   0,   1,   2, 1, 0,     0",
       "signal inside a station zone"},
      {train, 29, Edit::replace, "rallentamento,    35000,    80,    0.6,   1,   0,   0",
       "slowdown length in km"},
      {line, 12, Edit::replace, "curvad4,    12800,    0.45", "curve length in km"},
      {line, 21, Edit::replace, "pendenza,   18000,    1.8", "gradient in percent"},
      {train, 6, Edit::replace, "orologio,   6:40:00", "clock with colons"},
      {line, 29, Edit::replace,
       "indicatori_vmax,    17500,    70,   75,   80,  0,    70,   75,   80",
       "speed board missing a stripe value"},
      {train, 24, Edit::replace,
       "stazione,    38000,  22,  500,  2, 1, 0,  1, 0, 0,  3, 1, 0,  1,   7, 24, 30,  BRENTA "
       "BASSA, SCALO",
       "station name with an unquoted comma"},
      {train, 22, Edit::replace,
       "stazione,    28500,  26,  200,  0, 0, 0,  0, 0, 0,  3, 1, 0,  0,   7,  4,  0,  P.M. PASSO "
       "DEL CERVO",
       "times going backwards (typo 7:04 after 7:09)"},
      {train, 6, Edit::replace, "orologio,   6  50  0", "clock set after the first departure"},
      {train, 36, Edit::replace, "segnale,    11,500,   1,   1, 0, 0,   0,   1,   1, 0, 0,     0",
       "decimal comma in a signal position"},
      {train, 13, Edit::replace, "velocita,    18000,    9", "speed limit 9 for 90"},
      {line, 35, Edit::insert, "cartello_indicatore,    48000,   (FINE LINEA)",
       "sign board beyond the line end"},
      {train, 28, Edit::replace, "rallentamento,    50,    21000,    800,   1,   1,   0",
       "slowdown speed and start swapped"},
      {line, 25, Edit::replace, "montagna,   26000,   18000,   2",
       "mountain start and end swapped"},
      {train, 1, Edit::replace, "\xEF\xBB\xBF- Regionale 52 Sorvana - Brenta Alta",
       "train description with a UTF-8 BOM"},
  };
  expect_clean_and_each_told(fixture, names, mistakes);
}

// A third new author's scenario, a fast main line through a plain written
// from the guide alone: 62 km, 10 stations (a junction and a signal box among
// them), 25 signals, two slowdowns, eight curves of classes 1 to 3, seven
// speed boards of three categories and three sign boards with their
// chainages; and the mistakes made in copies of it that are told at their
// line. Four are not: a gradient of -20 for -2 per mille, which a railway
// has; a speed board moved onto the sign board's cell, told at the sign
// board, which names it (either line may be the one moved); a stopping
// station given the junction kind 25, and an abatement point at 5,850 m for
// 58,500 m, both values the guide leaves to the author.
TEST(NewAuthor, AThirdScenarioIsCleanAndEachOfItsMistakesIsToldAtItsLine) {
  const std::filesystem::path fixture = THIRD_AUTHOR_PATH;
  const std::string names[] = {"Valdena_Porto_linea.txt", "Valdena_Porto_R2261-.txt"};
  const Mistake mistakes[] = {
      {line, 4, Edit::replace, "lunghezza percorso,   6200",
       "line length with a digit lost (62000 -> 6200)"},
      {line, 5, Edit::replace, "progressiva chilometrica uno,        0,    18300,   1",
       "chainage direction copied from the guide (1, falling) for a rising chainage"},
      {line, 11, Edit::replace, "ripetizione segnali 9 codici,   1000,   610000",
       "repetition end with an extra zero"},
      {line, 14, Edit::replace, "curvas2,      9800,   12000", "curve length with an extra zero"},
      {line, 16, Edit::replace, "curvas8,     24500,    900",
       "curve class typed 8 (no such class)"},
      {line, 17, Edit::replace, "curvad2,      1400,  31000",
       "curve position and length in each other's places"},
      {line, 19, Edit::replace, "curvd3,     47800,    700", "keyword typo curvd3"},
      {line, 23, Edit::replace, "pendenza,     6000,     0.2",
       "gradient in percent (0.2 %) for 2 per mille"},
      {line, 25, Edit::replace, "pendenza,     2200,     3",
       "gradient position with a digit lost (22000 -> 2200)"},
      {line, 31, Edit::replace, "montagna,    20000,     2900,    2",
       "mountain end with a digit lost"},
      {line, 32, Edit::replace, "montagna,    22000,    36000,   12",
       "mountain line left over from the guide example"},
      {line, 34, Edit::replace,
       "indicatori_vmax,        0,   140,  150,  160,  0,   140,  150,  160,  0",
       "first speed board at 0 m"},
      {line, 36, Edit::replace,
       "indicatori_vmax,    20400,   100,  110,  120,  0,   100,  110,  210,  0",
       "right-hand rank c speed transposed 120 -> 210"},
      {line, 38, Edit::replace,
       "indicatori_vmax,    39000,   140,  130,  120,  0,   140,  130,  120,  0",
       "speed board ranks written in reverse order (a fastest)"},
      {line, 40, Edit::replace,
       "indicatori_vmax,     59.5,    90,   95,  100,  0,    90,   95,  100,  0",
       "speed board position in km"},
      {line, 42, Edit::replace,
       "cartello_indicatore,    10000,   (PASSAGGIO A LIVELLO, KM 28 + 300 )",
       "sign-board text with a comma, unquoted"},
      {line, 44, Edit::replace, "cartello_indicatore,    68300,   (PONTE SUL FIUME)(KM 68 + 300 )",
       "sign board placed at its chainage instead of its position"},
      {train, 4, Edit::replace, "percentuale massa frenata,   12",
       "braked mass with a digit lost (120 -> 12)"},
      {train, 6, Edit::replace, "orologio,   7:25:00", "clock written with colons"},
      {train, 9, Edit::replace, "aderenza,    35000,    0.85",
       "adhesion as a fraction, not a percentage"},
      {train, 12, Edit::swap, "", "speed-limit lines swapped"},
      {train, 16, Edit::replace,
       "stazione,     7000,  12,  450,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   7, 35, 30,  CASALNUOVO",
       "station zone 450 (not a multiple of 100)"},
      {train, 17, Edit::insert,
       "stazione,     7000,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   7, 35, 30,  CASALNUOVO",
       "station line pasted twice"},
      {train, 19, Edit::replace,
       "stazione,    26500,  22,  600,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   8, 49, 30,  MONTORSO",
       "timetable hour typed 8 for 7"},
      {train, 26, Edit::replace, "rallentamento,   29000,  800,    80,   1,   1,   0",
       "slowdown speed and length swapped"},
      {train, 32, Edit::replace, "segnale,     6900,   2,   3, 1, 1,   1,   2,   3, 1, 1,  60",
       "entry signal typed 6900 for 6300, inside the station zone"},
      {train, 1, Edit::replace, "\xEF\xBB\xBF- Regionale veloce 2261 Valdena Centrale - Porto",
       "train description saved with a UTF-8 byte order mark"},
      {train, 22, Edit::replace,
       "stazione,    47500,  26,  200,  0, 0, 0,  0, 0, 0,  3, 1, 0,  0,   8,  0,  6,  LE FORNACI",
       "timetable minutes and seconds swapped"},
      {train, 24, Edit::replace,
       "stazione,    65100,   2,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   8, 17,  0,  PORTO",
       "last station position transposed 61500 -> 65100"},
      {train, 27, Edit::replace, "rallentamento,   45000,   60, 45600,   1,   1,   0",
       "slowdown end written for its length"},
      {train, 45, Edit::replace, "segnale,     3680,   2,   2, 1, 0,   0,   1,   2, 1, 0,   0",
       "signal position with a digit lost (36800 -> 3680)"},
  };
  expect_clean_and_each_told(fixture, names, mistakes);
}

// A fifth new author's scenario, a retired driver's: a 44 km suburban and
// regional line whose chainage falls along the run (km 52 + 400 to
// km 8 + 400), halts 2 km apart, 23 signals, three slowdowns with abatement
// points, speed boards of three categories with their announcing stripes,
// and a late-evening train that runs past midnight; clean under --strict.
// Its mistakes lean to railway habits carried into the wrong field: km-posts
// for positions, the platform's length for the zone, the printed timetable,
// the 12-hour clock. Two of the trial's are not told: the first gradient
// line left out (the cells before the next one get 0 per mille, as the line
// meant) and a board for category a alone with 0 for b and c (a 0 sets
// nothing, which such a board may mean).
TEST(NewAuthor, AFifthScenarioIsCleanAndEachOfItsMistakesIsToldAtItsLine) {
  const std::filesystem::path fixture = FIFTH_AUTHOR_PATH;
  const std::string names[] = {"Caselle_Montalto_linea.txt", "Caselle_Montalto_R2371-.txt"};
  const Mistake mistakes[] = {
      {line, 6, Edit::replace, "progressiva chilometrica uno,        0,   52.4,   1",
       "chainage written in km (52.4 for 52400)"},
      {line, 6, Edit::replace, "progressiva chilometrica uno,        0,   52400,   0",
       "falling chainage written with flag 0"},
      {line, 13, Edit::remove, "",
       "[curve] left out: the general section not closed before the curves"},
      {line, 36, Edit::replace, "pendenza,    22500,    1.8",
       "gradient in percent (1.8 for 18 per mille)"},
      {line, 39, Edit::replace, "pendenza,    18400,   -15",
       "gradient at its chainage (km 18+400) for its position 34000"},
      {line, 17, Edit::replace, "curvad1000,     7100,    350",
       "curve named by its radius, not its class"},
      {line, 48, Edit::replace,
       "indicatori_vmax,      500,    90,   80,   70,   0,    90,   80,   70,   0",
       "board ranks reversed: a taken as the fastest rank"},
      {line, 54, Edit::replace,
       "indicatori_vmax,    16300,    60,   60,   60,   1,    60,   60,   60,   1",
       "stripes on the restricting board itself"},
      {line, 56, Edit::replace, "indicatori_vmax,    26900,    95,  105,  115,   0",
       "board written for one side only (single track)"},
      {line, 64, Edit::replace,
       "cartello_indicatore,   26150,   \"(PIEVE D'ARSA)(KM 26 + 250, PASSAGGIO A LIVELLO)",
       "closing quote forgotten"},
      {line, 5, Edit::replace, "lunghezza percorso,   44 000",
       "length with a space before its thousands"},
      {line, 29, Edit::insert, "lunghezza percorso,   46000",
       "second length line left in the body (measured again)"},
      {line, 9, Edit::replace, "sfondo 1,   3", "background keyword with a digit for its word"},
      {train, 8, Edit::replace, "orologio,   11  16  0", "clock in 12-hour form for 23:16"},
      {train, 21, Edit::replace,
       "stazione,     2200,   5,  300,  1, 0, 0,  1, 0, 0,  3, 1, 0,  1,  23.23,  CASELLE SAN VITO",
       "time in the printed form hh.mm"},
      {train, 31, Edit::replace,
       "stazione,    44000,   2,  600,  3, 1, 0,  1, 0, 0,  3, 1, 0,  1,  24, 10,  0,  MONTALTO",
       "after midnight written as 24:10"},
      {train, 30, Edit::replace,
       "stazione,    33500,  12,  400,  1, 1, 0,  1, 0, 0,  3, 1, 0,  1,   0,  0,  0,  ROCCABRUNA",
       "a stop timed at midnight 0:00:00"},
      {train, 21, Edit::replace,
       "stazione,     2200,   5,  220,  1, 0, 0,  1, 0, 0,  3, 1, 0,  1,  23, 23, 30,  CASELLE SAN "
       "VITO",
       "the halt's platform length (220 m) for its zone"},
      {train, 23, Edit::replace,
       "stazione,     6100,  400,  12,  1, 1, 0,  1, 0, 0,  3, 1, 0,  1,  23, 28, 30,  LE FORNACI",
       "kind and zone swapped"},
      {train, 27, Edit::insert,
       "stazione,    14000,   5,  300,  1, 0, 0,  1, 0, 0,  3, 1, 0,  1,  23, 37, 30,  BOSCO ALTO",
       "new halt copied from the line above, name and time left"},
      {train, 36, Edit::replace, "rallentamento,    23500,   800,    60,   1,   1,   0",
       "slowdown speed and length swapped"},
      {train, 38, Edit::replace, "rallentamento,    21900,    80,   1200,   1,   0,   0",
       "slowdown at its chainage (km 21+900) for its position 30500"},
      {train, 38, Edit::replace, "rallentamento,    30500,    80,   1.2,   1,   0,   0",
       "slowdown length in km"},
      {train, 40, Edit::replace, "abbattimento,    60,   15900",
       "abatement point: speed and position swapped"},
      {train, 12, Edit::replace, "aderenza,    22500,    0,8",
       "adhesion as a fraction with a decimal comma"},
      {train, 64, Edit::replace, "segnale,    30700,   1,   1, 0, 0,   0,   1,   1, 0, 0,     0",
       "signal position with digits transposed (37000 -> 30700)"},
      {train, 56, Edit::replace, "segnale,    33400,   2,   3, 1, 1,   1,   2,   3, 1, 1,    60",
       "signal at its chainage (km 33+400) for its position 19000"},
      {train, 3, Edit::remove, "", "[generale] of the train description left out"},
      {train, 41, Edit::replace, "abbattimento,    42.6,     0", "abatement position in km"},
      {train, 16, Edit::remove, "", "speed-limit line at 0 left out"},
      {line, 12, Edit::replace, "ripetizione segnali,   500,   43500",
       "repetition without its number of codes"},
      {train, 34, Edit::replace, "rallentamento,     9000,    30,   9300,   1,   1,   0",
       "slowdown end written for its length"},
      {line, 62, Edit::replace, "cartello_indicatore,   16.45,   (BIVIO CERRETO)(KM 35 + 950 )",
       "sign board position in km"},
  };
  expect_clean_and_each_told(fixture, names, mistakes);
}

// A fourth new author's scenario, a winding mountain branch written in a
// Windows editor: 46 km, 10 stations, 20 signals, three slowdowns, 35 curves
// of 333 to 1,000 m, gradients up to 35 per mille, nine mountain stretches;
// CR LF, a tab after every comma, "-- ... --" comments and blank lines, the
// timetable ported from a printed one. Clean under --strict, and 34 of the
// author's 35 mistakes told each at its line. The other, a comma lost
// between a position and a text, compiles as meant: a number ends at a
// blank.
TEST(NewAuthor, AFourthScenarioIsCleanAndEachOfItsMistakesIsToldAtItsLine) {
  const std::string names[] = {"Cimalta_Rovena_linea.txt", "Cimalta_Rovena_R5521-.txt"};
  const std::vector<Mistake> mistakes = {
      {train, 1, Edit::replace, "\xEF\xBB\xBF-- Treno regionale R 5521 Rovena - Cimalta --",
       "train description saved as UTF-8 with a byte order mark"},
      {line, 107, Edit::replace,
       "cartello_indicatore,\t21150,\t(FINE GALLERIA DEL CORNO)(PI\xC3\x88 DEL CORNO)",
       "line description saved as UTF-8, a sign board with an accented letter"},
      {train, 3, Edit::remove, "", "the train's [generale] left out"},
      {line, 4, Edit::replace, "[ generale ]", "the general header with blanks inside"},
      {line, 13, Edit::insert, "[generale]", "a second [generale] above the signal repetition"},
      {train, 7, Edit::replace, "orologio,\t6:40:00", "clock with colons"},
      {train, 5, Edit::replace, "percentuale massa frenata,\t110%", "braked mass with a % sign"},
      {line, 6, Edit::replace, "lunghezza percorso,\t46.000", "length with a thousands point"},
      {line, 10, Edit::replace, "Sfondo uno,\t3", "general keyword with a capital"},
      {line, 23, Edit::replace, "CURVA DESTRA 5,\t10200,\t300", "curve side spelt out"},
      {line, 62, Edit::replace, "Pendenza,\t14600,\t3,5", "gradient in percent, decimal comma"},
      {line, 93, Edit::replace, "indicatori_vmax\t9900\t55\t60\t65\t0\t55\t60\t65\t0",
       "speed board pasted from a spreadsheet: tabs and no commas"},
      {line, 108, Edit::replace,
       "cartello_indicatore,\t34450,\t\"(BIVIO FORCELLA)(DEVIATOIO, KM 36 + 750 )",
       "quoted sign board without its closing quote"},
      {line, 63, Edit::replace,
       "Pendenza,\xA0"
       "19000,\t20",
       "a no-break space before a value"},
      {train, 17, Edit::replace, "velocita,\t0,\t9O", "letter O for a zero"},
      {train, 47, Edit::replace, "segnale,\t3600,\t2,\t31, 1,\t1,\t2,\t3, 1, 1,\t60",
       "comma lost between two aspects"},
      {train, 28, Edit::replace,
       "stazione,\t24000,\t22,\t500,\t2, 1, 0,\t1, 0, 0,\t3, 1, 0,\t1,\t7,\t12,\t0,\tMOLINO",
       "time's minutes transposed, 7:12 for 7:21"},
      {train, 29, Edit::replace,
       "stazione,\t29800,\t12,\t400,\t1, 1, 0,\t1, 0, 0,\t3, 1, 0,\t1,\t8,\t29,\t0,\tCASERA",
       "an hour too many, 8:29 for 7:29"},
      {train, 26, Edit::replace,
       "stazione,\t14000,\t12,\t400,\t1, 1, 0,\t1, 0, 0,\t3, 1, 0,\t1,\t7,\t70,\t0,\tSAN VIGILIO",
       "the printed 7.07 typed as 7 70"},
      {train, 24, Edit::replace,
       "stazione,\t4500,\t12,\t400,\t1, 1, 0,\t1, 0, 0,\t3, 1, 0,\t1,\t6:52,\t0,\tROVENA ALTA",
       "a time as h:mm in one field"},
      {train, 7, Edit::replace, "orologio,\t6\t50\t0", "clock after the first departure"},
      {train, 27, Edit::replace,
       "stazione,\t19500,\t26,\t200,\t0, 0, 0,\t0, 0, 0,\t3, 1, 0,\t0,\t17,\t14,\t0,\tP.M. "
       "GALLERIA DEL CORNO",
       "hour 17 for 7"},
      {train, 29, Edit::replace,
       "stazione,\t29800,\t12,\t400,\t1, 1, 0,\t1, 0, 0,\t3, 1, 0,\t1,\t7,\t29,\t0,\tSAN VIGILIO",
       "station line copied, its name left"},
      {train, 58, Edit::insert, "segnale,\t27300,\t1,\t1, 0, 0,\t0,\t1,\t1, 0, 0,\t0",
       "signal line pasted twice"},
      {line, 30, Edit::insert, "CURVAD6,\t17300,\t260", "curve line pasted twice"},
      {line, 101, Edit::replace, "indicatori_vmax,\t46100,\t30,\t30,\t30,\t0,\t30,\t30,\t30,\t0",
       "terminus board on the last station's stopping point"},
      {train, 32, Edit::replace,
       "stazione,\t46000,\t8,\t400,\t3, 1, 0,\t1, 0, 0,\t3, 1, 0,\t1,\t7,\t53,\t0,\tCIMALTA",
       "last station copied from the first: its kind 8 stops the train past the line's end"},
      {train, 38, Edit::replace, "rallentamento,\t26000,\t40,\t0.6,\t1,\t0,\t0",
       "slowdown length in km"},
      {train, 24, Edit::replace,
       "stazione,\t4500,\t400,\t12,\t1, 1, 0,\t1, 0, 0,\t3, 1, 0,\t1,\t6,\t52,\t0,\tROVENA ALTA",
       "station kind and zone swapped"},
      {train, 49, Edit::replace, "segnale,\t700,\t1,\t1, 0, 0,\t0,\t1,\t1, 0, 0,\t0",
       "a digit lost, 700 for 7000"},
      {line, 44, Edit::replace, "CURVAD6,\t36.1,\t220", "curve position in km"},
      {line, 60, Edit::swap, "", "two gradient lines swapped"},
      {line, 92, Edit::replace, "indicatori_vmax,\t9350,\t50,\t50,\t50,\t0,\t50,\t50,\t50,\t0",
       "speed board on a station's stopping point"},
      {train, 28, Edit::replace,
       "stazione,\t24000,\t22,\t500,\t2, 1, 0,\t1, 0, 0,\t3, 1, 0,\t1,\t7,\t21,\tMOLINO",
       "the seconds of a time left out"},
  };
  expect_clean_and_each_told(FOURTH_AUTHOR_PATH, names, mistakes);
}

// A seventh new author's scenario, a hobbyist's, grown from the guide's short
// example into a 56 km coastal line: 10 stations, 20 signals, two slowdowns,
// speed boards of three ranks, tunnels and bridges with their sign boards, a
// climb to a summit at 36.8 km, a chainage rising from km 100, and a fast
// regional timetable within a minute of the fastest run on every leg; clean
// under --strict. Its mistakes lean to what the example leaves behind (its
// repetition's end, its clock, its make-up pasted again) and to renumbering;
// and each of the 35 is told at its line.
TEST(NewAuthor, ASeventhScenarioIsCleanAndEachOfItsMistakesIsToldAtItsLine) {
  const std::string names[] = {"Riva_Salina_linea.txt", "Riva_Salina_RV2281-.txt"};
  const std::vector<Mistake> mistakes = {
      {line, 48, Edit::replace, "cartello_indicatore,   3000,   (GALLERIA CAPO NERO)(KM 8 + 100 )",
       "sign board keeps the example's chainage text KM 8 + 100"},
      {line, 8, Edit::replace, "ripetizione segnali 4 codici,   1000,   11000",
       "signal repetition keeps the example's end 11000 on a 56 km line"},
      {train, 5, Edit::replace, "orologio,   9  0  0",
       "clock left at the example's 9:00 while the train leaves at 8:00"},
      {train, 30, Edit::insert, "rallentamento,   8500,   60,   500,   1,   1,   0",
       "the example's slowdown left in, after the new ones"},
      {train, 12, Edit::insert, "numero vetture,   4",
       "a second make-up line with the example's 4 cars pasted under [aderenze]"},
      {train, 39, Edit::replace, "segnale,   2390,   2,   3, 1, 1,   1,   2,   3, 1, 1,  60",
       "signal renumbered 23900 -> 2390 (a zero lost)"},
      {line, 17, Edit::replace, "curvad3,    2700,   900", "curve renumbered 27000 -> 2700"},
      {line, 53, Edit::replace,
       "cartello_indicatore,  27100,   (PONTE TORRENTE ARGO)(KM 172 + 100 )",
       "sign board chainage 127 typed 172"},
      {line, 45, Edit::replace,
       "indicatori_vmax,     47,   120,  130,  140,  0,   120,  130,  140,  0",
       "speed board position written in km (47)"},
      {line, 29, Edit::replace, "pendenza,  25000,   120", "summit gradient 12 typed 120"},
      {train, 10, Edit::replace, "aderenza,  33600,     8", "tunnel adhesion 80 typed 8"},
      {line, 43, Edit::replace,
       "indicatori_vmax,  33000,    70,   75,   80,  0,    70,   75,    8,  0",
       "right-hand category c speed 80 typed 8"},
      {train, 29, Edit::replace, "rallentamento,   45000,   80,   0.4,   1,   1,   0",
       "slowdown length in km (0.4)"},
      {line, 21, Edit::replace, "curvad2,   47500,   1.5", "curve length in km (1.5)"},
      {train, 15, Edit::replace, "velocita,  38000,    39", "speed limit in m/s (39 for 140 km/h)"},
      {line, 29, Edit::replace, "pendenza,  25000,   1.2",
       "gradient in percent (1.2) for 12 per mille"},
      {train, 24, Edit::replace,
       "stazione,  42500,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,  34,  8,  0,  SANTA ROSA",
       "timetable hours and minutes swapped"},
      {line, 37, Edit::replace, "montagna,  39000,   2500,   3",
       "mountain stretch: length written for end"},
      {train, 22, Edit::replace,
       "stazione,  30500, 400,   12,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   8, 23, 45,  MONTE SECCO",
       "station kind and zone swapped"},
      {train, 28, Edit::replace, "rallentamento,   21000,    1,   600,  60,   1,   0",
       "slowdown speed and f_tt swapped"},
      {line, 30, Edit::swap, "", "two gradient lines swapped"},
      {line, 14, Edit::insert, "curvad3,   11000,   700", "a curve line duplicated"},
      {train, 45, Edit::insert, "segnale,  37200,   2,   2, 1, 0,   0,   1,   2, 1, 0,   0",
       "a signal line duplicated"},
      {train, 36, Edit::replace, "segnale,  12450,   2,   2, 1, 0,   0,   1,   2, 1, 0,   0",
       "exit signal moved into the station's zone before the stopping point"},
      {line, 22, Edit::replace, "curvas4,   55800,   400",
       "last curve runs past the buffer stop (55800+400 > 56000)"},
      {train, 29, Edit::replace, "rallentamento,   55200,   60,  1500,   1,   1,   0",
       "slowdown runs past the end of the line"},
      {line, 5, Edit::replace, "progressiva chilometrica,   0,   100000,   0",
       "chainage keyword without its number word"},
      {train, 19, Edit::replace,
       "stazione,  12500,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   8,  4, 30,  PORTO SCURO",
       "time copied from the station above"},
      {line, 1, Edit::replace,
       "\xEF\xBB\xBF- Riva - Salina: la linea costiera, cresciuta dalla Borgo - Lago",
       "line description saved as UTF-8 with BOM"},
      {line, 28, Edit::replace, "pendenza,  19OOO,   -3", "letter O for zero"},
      {train, 20, Edit::replace,
       "stazione,  18000,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   8, 13,  0,  SCOGLIERA",
       "time 30 s too tight"},
      {line, 17, Edit::insert, "nota: curva e galleria", "a note written without its hyphen"},
      {line, 15, Edit::replace, "curvad5 stretta,   16100,   350",
       "a word added to a right curve's keyword holding an s"},
      {train, 1, Edit::replace, "[generale", "general header without its closing bracket"},
      {line, 56, Edit::replace,
       "cartello_indicatore,  39100,   (GALLERIA DELL\xE2\x80\x99"
       "ACQUA)(KM 139 + 100 )",
       "typographic apostrophe saved as UTF-8"},
  };
  expect_clean_and_each_told(SEVENTH_AUTHOR_PATH, names, mistakes);
}

// An eighth new author's scenario, from one used to another simulator's: a
// 68 km double-track main line with a junction, a signal box, a climb through
// the hills to a summit tunnel, 11 stations ending at a long platform, 28
// signals, two slowdowns for works, speed boards of three ranks and an
// intercity timetable within 30 s of the fastest run on its tightest legs;
// clean under --strict. Its mistakes lean to the rarer kinds: a change made
// in one line and not in the one that depends on it, things of the line
// written into the train and the other way round, units and meanings of the
// other simulator (a curve's angle, stripes for the tracks), editors' habits
// (a comment begun with an en dash or "//", a minus made a dash, curly
// quotes) and kinds copied with a line. Each of these 32 is told at its line.
// Three of the author's mistakes are not, and no rule could tell them without
// warning about real lines: a curve's length given as its angle in degrees
// (35 m is a real short bend, and the import writes curves a few metres
// long), a descent after the summit written without its minus (a climb of
// 15 per mille after one of 22 is as real), and a comma after a line's last
// value, which changes nothing.
TEST(NewAuthor, AnEighthScenarioIsCleanAndEachOfItsMistakesIsToldAtItsLine) {
  const std::string names[] = {"Valdorno_Pietralta_linea.txt", "Valdorno_Pietralta_IC581-.txt"};
  const std::vector<Mistake> mistakes = {
      {train, 25, Edit::replace,
       "stazione,    39800,  12,  400,  1, 1, 0,  1, 0, 0,  3, 1, 0,  1,   0,  0,  0,  GRETA",
       "dependent: station moved, its exit signal left"},
      {train, 19, Edit::replace,
       "stazione,        0,   8,  400,  2, 1, 0,  1, 0, 0,  3, 1, 0,  1,   6, 30,  0,  VALDORNO "
       "CENTRALE",
       "dependent: first time moved earlier, clock left"},
      {line, 34, Edit::insert, "velocita,    40000,   130",
       "line/train mix-up: speed limit in the line"},
      {train, 4, Edit::insert, "lunghezza percorso,   68000",
       "line/train mix-up: line length in the train"},
      {line, 55, Edit::insert, "cartello_indicatore,        0,   (VALDORNO CENTRALE)(KM 12 + 000 )",
       "placement: station name board at 0 m"},
      {train, 43, Edit::replace, "segnale,     7400,   2,   2, 1, 0,   0,   1,   2, 1, 0,     0",
       "placement: exit signal at the platform end"},
      {train, 11, Edit::replace, "aderenza,    44000,   0.8", "unit: adhesion as a fraction"},
      {line, 35, Edit::replace, "pendenza,    44000,   2.2", "unit: gradient in percent"},
      {train, 5, Edit::replace, "percentuale massa frenata,   480", "unit: braked mass in tonnes"},
      {train, 28, Edit::replace,
       "stazione,    59800,   2,  400,  1, 1, 0,  1, 0, 0,  3, 1, 0,  1,   0,  0,  0,  SELVAPIANA",
       "neighbours: terminus kind on a middle station"},
      {train, 27, Edit::replace,
       "stazione,    52300,  26,  600,  2, 1, 0,  1, 0, 0,  3, 1, 0,  1,   7, 10,  0,  ROCCABRUNA",
       "neighbours: signal-box kind on a timed station"},
      {train, 9, Edit::replace, "\x96 aderenza ridotta nella galleria del Colle",
       "editor: comment begun with an en dash"},
      {line, 35, Edit::insert, "// pendenza massima nella galleria",
       "editor: comment begun with //"},
      {line, 56, Edit::replace,
       "cartello_indicatore,    44000,   \x93(GALLERIA DEL COLLE), KM 56\x94",
       "editor: curly quotes around a text with a comma"},
      {line, 43, Edit::replace, "montagna,    48000,     5000,    4",
       "other sim: mountain stretch as start and length"},
      {line, 16, Edit::replace, "curva3,     11000,   1500",
       "typing: curve without its side letter"},
      {train, 27, Edit::replace,
       "stazione,    52300,  24,  600,  2, 1, 0,  1, 0, 0,  3, 1, 0,  1,   7,  9,  0,   7, 10,  0, "
       " ROCCABRUNA",
       "other sim: arrival and departure times"},
      {train, 46, Edit::replace, "segnale,    14700,   2,   2, 1, 0,   0,   1,   2, 1, 0,     0",
       "placement: exit signal on the platform"},
      {train, 44, Edit::replace, "segnale,    1O800,   1,   1, 0, 0,   0,   1,   1, 0, 0,     0",
       "typing: letter O for zero"},
      {line, 51, Edit::replace,
       "indicatori_vmax,    47500,   110;  120,  135,  0,   110,  120,  135,  0",
       "typing: one semicolon for a comma"},
      {train, 23, Edit::replace,
       "stazione,    28600,  23,  600,  2, 1, 0,  1, 0, 0,  3, 1, 0,  1,   6, 56,  0,  \"PONTE "
       "ALLA VALLE",
       "typing: quote opened and never closed"},
      {train, 47, Edit::replace, "segnale,    18600,,   1,   1, 0, 0,   0,   1,   1, 0, 0,     0",
       "typing: two commas in a row"},
      {line, 12, Edit::replace, "Ripetizione segnali 9 codici,   1000,   67000",
       "case: general keyword capitalised"},
      {line, 36, Edit::replace,
       "pendenza,    47000,   \x96"
       "15",
       "editor: minus autocorrected to an en dash"},
      {line, 58, Edit::replace, "cartello_indicatore,    62000,   (KM 8 + 000 )",
       "copy-paste: sign-board text left from the board copied"},
      {line, 7, Edit::replace, "progressiva chilometrica uno,        0,    12000,   1",
       "semantics: chainage direction 1 taken for rising"},
      {line, 46, Edit::replace,
       "indicatori_vmax,      500,   130,  145,  160,  2,   130,  145,  160,  2",
       "semantics: stripes taken for the number of tracks"},
      {train, 34, Edit::replace, "rallentamento,    24000,   100,   1200,   1,   0,   0",
       "copy-paste: slowdown copied, start left"},
      {line, 12, Edit::replace, "ripetizione segnali 9 codici,   1000,   68500",
       "placement: repetition end past the buffers"},
      {train, 7, Edit::replace, "orologio,   6:35:00", "other sim: clock in one field"},
      {train, 4, Edit::replace, "numero vetture,   581", "mix-up: train number for the cars"},
      {line, 21, Edit::replace, "curvas450,     42000,    450",
       "other sim: curve named by its radius"},
  };
  expect_clean_and_each_told(EIGHTH_AUTHOR_PATH, names, mistakes);
}

// A tenth new author's scenario, from a driver of the simulator who writes a
// first one: a 52 km line over a plain to a junction and then into the hills,
// 10 stations (the junction among them), 20 signals, a slowdown for track
// works and an abatement point, speed boards of three ranks with one 2-1-0
// announcement, 12 curves, gradients to 22 per mille, three mountain
// stretches and a regional express timetable; clean under --strict. Its
// mistakes spread over typing, units, fields in each other's places, order,
// copy-paste, the timetable, editors' habits and the file itself, a third of
// them of rarer kinds (a junction's kind 25 with a digit lost, a third
// comment line naming a keyword, curly quotes, a text with a value missing
// before it). One of the author's is not in the table, and no rule could tell
// it without warning about real lines: a gradient's position a digit short
// (500 m for 5,000 m), still in order and 500 m from the one before.
TEST(NewAuthor, ATenthScenarioIsCleanAndEachOfItsMistakesIsToldAtItsLine) {
  const std::string names[] = {"Pianella_Montecorvo_linea.txt", "Pianella_Montecorvo_RE2261-.txt"};
  const std::vector<Mistake> mistakes = {
      {line, 27, Edit::replace, "pendenza,  26000,   1.2",
       "gradient written in percent (1.2 %) instead of per mille"},
      {train, 19, Edit::replace,
       "stazione,   6000,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   8, 62,  0,  SAN MARCO",
       "timetable minutes transposed (62 for 26)"},
      {train, 33, Edit::replace, "segnale,   30000,   2,   3, 1, 1,   1,   2,   3, 1, 1,  60",
       "signal position with an extra zero (30000 for 3000)"},
      {line, 13, Edit::replace, "curvas1,   2000,   1500",
       "curve position: a digit dropped (2000 for 20000)"},
      {train, 29, Edit::replace, "rallentamento,  32000,   800,   60,   1,   1,   0",
       "slowdown speed and length in each other's places"},
      {train, 13, Edit::replace, "velocita,  26000,   31", "speed limit in m/s (31 for 110 km/h)"},
      {line, 4, Edit::replace, "lunghezza percorso,   52", "line length in km"},
      {train, 6, Edit::replace, "orologio,   8:15:00", "clock written with colons"},
      {train, 18, Edit::replace,
       "stazione,      0,   8,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   8, 20,  0,  PIANELLA "
       "CENTRALE, BINARIO 1",
       "station name with an unquoted comma"},
      {train, 19, Edit::replace,
       "stazione,   6000,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   8, 26,  SAN MARCO",
       "station line without its seconds field"},
      {train, 23, Edit::swap, "", "two station lines swapped (ROVERE after VALTORTA)"},
      {train, 37, Edit::insert, "segnale,   9500,   2,   3, 1, 1,   1,   2,   3, 1, 1,  60",
       "signal line pasted twice, position not changed"},
      {train, 26, Edit::replace,
       "stazione,  46500,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   9,  9,  0,  COLLE ALTO",
       "copied station line: name left from the one before"},
      {line, 34, Edit::replace, "montagna,  36000,  34000,   12",
       "mountain stretch end mistyped below its start"},
      {line, 16, Edit::replace, "curvd5,   31000,    350", "curve keyword misspelt (curvd5)"},
      {line, 28, Edit::replace,
       "pendenza\x09"
       "33000\x09"
       "18",
       "a line typed with tabs for commas"},
      {line, 29, Edit::replace, "pendenza,  40000,   2,2",
       "gradient with a decimal comma (2,2 % for 22 per mille)"},
      {line, 49, Edit::insert, "abbattimento,   38500,   90",
       "abatement point written into the line description"},
      {line, 43, Edit::replace, "indicatori_vmax,  44500,    85,   90,   95,  0,    85,   90,   95",
       "speed board without its last stripes value"},
      {line, 47, Edit::replace,
       "cartello_indicatore,  36500,   \"(INIZIO GALLERIA)(GALLERIA DEL CORVO)",
       "quoted sign-board text never closed"},
      {train, 27, Edit::replace,
       "stazione,  51500,   8,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   9, 16,  0,  MONTECORVO",
       "last station given the first station's kind 8 (copied)"},
      {line, 5, Edit::replace, "progressiva chilometrica uno,   0,   1.2,   0",
       "chainage written in km (1.2)"},
      {line, 8, Edit::replace, "ripetizione segnali 4 codici,   1000,   11000",
       "signal repetition end left from the small template"},
      {train, 18, Edit::insert, "- velocita massima 140 sulla pianura",
       "three comment lines in a row, the third naming velocita"},
      {line, 1, Edit::replace,
       "\xEF"
       "\xBB"
       "\xBF"
       "- Pianella - Montecorvo: pianura fino al bivio Rovere, poi linea di montagna",
       "line description saved with a UTF-8 byte order mark"},
      {train, 2, Edit::replace, "[generali]", "train [generale] header misspelt"},
      {train, 45, Edit::replace, "segnale,  35400,   2,   3, 1, 1,   1,   2,   3, 1, 1,  60",
       "signal position digits transposed (35400 for 34500), into the station"},
      {train, 22, Edit::replace,
       "stazione,  24000,   5,  200,  0, 0, 0,  0, 0, 0,  3, 1, 0,  0,   8, 42, 30,  BIVIO ROVERE",
       "junction kind 25 typed as 5 (digit dropped)"},
      {line, 14, Edit::replace, "curva destra 4,  26500,    500",
       "curve side written as a word (destra)"},
      {train, 14, Edit::replace, "velocita,  44000,   10",
       "speed limit: a digit dropped (10 for 100)"},
      {train, 20, Edit::replace,
       "stazione,  12500,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   8,  0, 32,  BORGOVECCHIO",
       "timetable minutes and seconds swapped"},
      {line, 39, Edit::replace,
       "indicatori_vmax,  30500,    85,   90,   95,  0,    58,   90,   95,  0",
       "speed-board speed digits transposed (58 for 85)"},
      {line, 47, Edit::replace,
       "cartello_indicatore,  36500,   \x93"
       "(INIZIO GALLERIA)(GALLERIA, DEL CORVO)\x94"
       "",
       "sign-board text with a comma in curly quotes (word processor)"},
      {train, 25, Edit::replace,
       "stazione,  41000,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,  21,  2,  0,  COLLE ALTO",
       "timetable hour written as afternoon (21 for 9)"},
  };
  expect_clean_and_each_told(TENTH_AUTHOR_PATH, names, mistakes);
}

// An eleventh new author's scenario, from a signalling engineer, precise about
// signals and blocks and careless with the rest: a 48.5 km electrified line
// through a 9 km tunnel, 8 stations (three passed, as kind 25), 24 signals of
// varied aspects, a speed restriction through the tunnel announced by 2- and
// 1-stripe boards, a slowdown with its abatement point, gradients into and out
// of the tunnel, curves, sign boards at the tunnel mouths and the stations and
// a semi-fast timetable; clean under --strict. Two of its mistakes compiled in
// silence at their first run: a gradient in percent written with a point and
// no fraction (-1.0 for -10 per mille), and an abatement point typed at the
// slowdown's start. Two of the trial's are not in the table: three comment
// lines in a row, the third naming segnale (told, but made by three inserted
// lines), and a comma after a line's last value, which compiles as meant.
TEST(NewAuthor, AnEleventhScenarioIsCleanAndEachOfItsMistakesIsToldAtItsLine) {
  const std::string names[] = {"Valtorre_Brenno_linea.txt", "Valtorre_Brenno_RV2261-.txt"};
  const std::vector<Mistake> mistakes = {
      {line, 31, Edit::replace,
       "indicatori_vmax,     500,   1200,  130,  140,  0,   120,  130,  140,  0",
       "speed board: a digit too many (1200 for 120)"},
      {line, 20, Edit::replace, "pendenza,    1400,    12",
       "gradient position: a digit dropped (1400 for 14000)"},
      {train, 22, Edit::replace, "rallentamento,   31000,   800,    60,   1,   1,   0",
       "slowdown speed and length in each other's places"},
      {line, 13, Edit::replace, "curvas1,    2000,   3000",
       "curve position: a digit dropped (2000 for 20000)"},
      {line, 5, Edit::replace, "progressiva chilometrica uno,   0,   100.000,   0",
       "chainage with a thousands point (100.000)"},
      {line, 12, Edit::replace, "curvd4,   14500,    600", "curve keyword misspelt (curvd4)"},
      {train, 2, Edit::replace, "numero vettur,   6", "keyword cut short (numero vettur)"},
      {line, 23, Edit::replace, "pendenza,   27000,   -1.0",
       "gradient in percent with a decimal point (-1.0 for -10 per mille)"},
      {train, 8, Edit::replace, "aderenza,   18000,    0.85", "adhesion as a fraction (0.85)"},
      {line, 4, Edit::replace, "lunghezza percorso,   48.5", "line length in km (48.5)"},
      {train, 5, Edit::replace, "orologio,   8:00:00", "clock written with colons"},
      {train, 22, Edit::replace, "rallentamento,   31000,    60,   0.8,   1,   1,   0",
       "slowdown length in km (0.8)"},
      {train, 16, Edit::replace,
       "stazione,   16000,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,  16,  8,  0,  CASELLE",
       "timetable hours and minutes swapped (16:08 for 8:16)"},
      {train, 28, Edit::replace, "segnale,    6700,   2,   3, 1, 1,   2,   3, 1, 1,  60",
       "signal line without its ratio"},
      {train, 13, Edit::replace,
       "stazione,       0,  400,    8,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   8,  2,  0,  VALTORRE",
       "station kind and zone in each other's places"},
      {train, 37, Edit::insert, "segnale,   25600,   2,   2, 1, 0,   0,   1,   2, 1, 0,   0",
       "signal line pasted twice, position not changed"},
      {train, 18, Edit::swap, "", "two station lines swapped (PIEVE before MONTALTO)"},
      {line, 42, Edit::insert, "cartello_indicatore,   26950,   (KM 127 + 000 )",
       "sign board pasted at the position of the one above"},
      {train, 33, Edit::replace, "segnale,   16100,   2,   3, 1, 1,   1,   2,   3, 1, 1,  60",
       "signal moved into a station's zone"},
      {train, 48, Edit::replace, "segnale,   49300,   2,   2, 1, 0,   0,   1,   2, 1, 0,   0",
       "last signal past the line's end"},
      {train, 23, Edit::replace, "abbattimento,    31000,    90",
       "abatement point typed at the slowdown's start"},
      {line, 36, Edit::replace,
       "indicatori_vmax,   64500,    80,   80,   80,  0,    80,   80,   80,  0",
       "speed board past the track cells (64500 for 46500)"},
      {train, 19, Edit::replace,
       "stazione,   41000,  25,  200,  0, 0, 0,  0, 0, 0,  3, 1, 0,  0,   8, 34,  0,  MONTALTO",
       "copied station line: name left from the one copied"},
      {line, 43, Edit::replace, "cartello_indicatore,   47650,   (MONTALTO)(KM 134 + 650 )",
       "copied sign board: text left from the one copied"},
      {train, 18, Edit::replace,
       "stazione,   35000,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   8, 19,  0,  MONTALTO",
       "timetable time earlier than the one before"},
      {train, 17, Edit::replace,
       "stazione,   29500,  25,  200,  0, 0, 0,  0, 0, 0,  3, 1, 0,  0,   8, 23, 60,  BRENNE SUD",
       "timetable seconds 60"},
      {train, 1, Edit::remove, "", "train description without its [generale]"},
      {line, 38, Edit::replace,
       "cartello_indicatore,    5650,   (SAN FELE)(CITT\xC3\x80"
       ")",
       "sign-board text saved as UTF-8"},
      {train, 22, Edit::replace,
       "rallentamento\x09"
       "31000\x09"
       "60\x09"
       "800\x09"
       "1\x09"
       "1\x09"
       "0",
       "slowdown line typed with tabs for commas"},
      {train, 12, Edit::insert, "nota: velocita ridotta in galleria",
       "comment line without its hyphen, naming velocita"},
      {train, 15, Edit::replace,
       "stazione,   12500,  25,  200,  0, 0, 0,  0, 0, 0,  3, 1, 0,  0,   8, 12, 30,  ROCCAPIANA, "
       "BIVIO NORD",
       "station name with an unquoted comma"},
      {line, 8, Edit::replace, "ripetizione segnali 4 codici,   1000,   470000",
       "signal repetition end: a digit too many"},
      {line, 34, Edit::remove, "", "the board that 2- and 1-stripe boards announce deleted"},
  };
  expect_clean_and_each_told(ELEVENTH_AUTHOR_PATH, names, mistakes);
}

// A sixth new author's scenario, a high-speed line written in an evening by
// copying blocks of lines: 90 km, six stations (a junction and a signal box
// among them), 51 signals every 1.8 km, speed boards of 160, 250 and 300 km/h
// into and out of two cities and a tunnel, a slowdown for works in the
// tunnel; clean under --strict. Its mistakes are those of block copying and
// haste: values a zero short or long, units of other trades (km, m/s,
// percent), fields in each other's places, lines left from the block copied,
// a board or a time forgotten, timetable digits. Two of the trial's are not
// in the table, both told at the other line they concern: a slowdown moved
// onto a signal's cell (error 16 at the signal, which names the slowdown's
// line), and a slowdown ten times too long (told at the stations whose times
// it makes impossible, with the slowdown named as what holds them back).
TEST(NewAuthor, ASixthScenarioIsCleanAndEachOfItsMistakesIsToldAtItsLine) {
  const std::string names[] = {"Valpiana_Monteforte_linea.txt", "Valpiana_Monteforte_AV9521-.txt"};
  const Mistake mistakes[] = {
      {train, 12, Edit::replace, "velocita,        0,   30", "train limit 300 km/h, a zero lost"},
      {line, 43, Edit::replace,
       "indicatori_vmax,    84000,   160,  160,  160,  0,   160,  160,  106,  0", "160 typed 106"},
      {train, 24, Edit::replace, "abbattimento,    83500,   1600", "abatement 160, extra zero"},
      {train, 22, Edit::replace, "rallentamento,    44000,    80,   1.5,   1,   1,   0",
       "slowdown length in km"},
      {line, 27, Edit::replace, "pendenza,    38000,    1.5", "gradient in percent (15 per mille)"},
      {train, 24, Edit::replace, "abbattimento,    83500,   44",
       "abatement speed in m/s (160 km/h)"},
      {line, 46, Edit::replace,
       "cartello_indicatore,    40.3,   (INIZIO GALLERIA SERRA)(KM 40 + 300 )",
       "sign board position in km"},
      {line, 34, Edit::replace, "montagna,    36000,    12,   50000",
       "mountain type and end swapped"},
      {line, 38, Edit::replace,
       "indicatori_vmax,     7500,   0,  250,  250,  250,   250,  250,  250,  0",
       "left stripes written first"},
      {train, 17, Edit::replace,
       "stazione,    52000,  12,  600,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   21,  8,  0,  CASELLE AV",
       "hours and minutes swapped (8:21)"},
      {line, 28, Edit::swap, "", "gradient lines 44000 and 52000 swapped"},
      {line, 16, Edit::swap, "", "curve lines 33000 and 41000 swapped"},
      {line, 47, Edit::replace,
       "cartello_indicatore,    48000,   (INIZIO GALLERIA SERRA)(KM 40 + 300 )",
       "board copied, text left (FINE ... KM 48 + 000)"},
      {train, 17, Edit::replace,
       "stazione,    52000,  12,  600,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   8, 21,  0,  VALPIANA "
       "PORTA EST",
       "station copied, name left (CASELLE AV)"},
      {train, 55, Edit::replace, "segnale,   51800,   2,   3, 1, 1,   1,   2,   3, 1, 1,  60",
       "entry signal of Caselle 51400 typed 51800, inside the zone"},
      {line, 11, Edit::replace, "ripetizione segnali 9 codici,   1000,   8900",
       "repetition to 89000, a zero lost"},
      {train, 8, Edit::remove, "", "the adhesion line at 0 forgotten"},
      {line, 41, Edit::remove, "", "the 300 km/h board after the tunnel forgotten"},
      {train, 16, Edit::replace,
       "stazione,    11500,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   5, 53,  0,  PIEVE",
       "station moved 500 m on, its exit signal at 11,800 m not"},
      {train, 14, Edit::replace,
       "stazione,        0,   8,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   0,  0,  0,  VALPIANA "
       "CENTRALE",
       "departure time 8:00 forgotten"},
      {train, 16, Edit::replace,
       "stazione,    30000,  25,  200,  0, 0, 0,  0, 0, 0,  3, 1, 0,  0,   8, 31,  0,  BIVIO SAN "
       "CARLO",
       "8:13 typed 8:31"},
      {train, 6, Edit::replace, "orologio,   8  5  0",
       "clock set to the second station time (7:55)"},
      {train, 19, Edit::replace,
       "stazione,    89500,   2,  600,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   9, 34,  0,  MONTEFORTE",
       "arrival 8:34 typed 9:34"},
      {train, 1, Edit::replace,
       "\xEF\xBB\xBF"
       "- Treno AV 9521 Valpiana Centrale - Monteforte",
       "train saved as UTF-8 with BOM"},
      {train, 17, Edit::insert, "cartello_indicatore,    30000,   (BIVIO SAN CARLO)",
       "a sign board pasted into the train description"},
      {line, 30, Edit::replace, "pendenza\t61000\t-12",
       "a gradient line pasted from a spreadsheet, tabs"},
      {line, 45, Edit::replace,
       "cartello_indicatore,     2500,   (VALPIANA CITT\xC3\x80"
       ")(KM 2 + 500 )",
       "sign-board text typed in a UTF-8 editor"},
      {line, 39, Edit::replace,
       "indicatori_vmax    12000,   300,  300,  300,  0,   300,  300,  300,  0",
       "comma after the keyword lost"},
      {train, 49, Edit::replace, "segnale,   48100,   2,   2, 1, 0,   0,   1,   2, 1, 0,   0",
       "signal 41800 transposed to 48100"},
      {line, 14, Edit::replace, "cruvas1,     14000,   3500", "curvas1 misspelt"},
      {train, 9, Edit::swap, "", "adhesion lines swapped"},
      {train, 46, Edit::replace, "segnale,   34600,   2,   2, 1, 0,   0,   1,   2, 1, 0,   0",
       "signal 36400 copied, position left 34600"},
      {train, 18, Edit::replace,
       "stazione,    75000,  26,  200,  0, 0, 0,  0, 0, 0,  3, 1, 0,  0,   8, 28,  POSTO DI "
       "MOVIMENTO ROVERE",
       "seconds forgotten"},
      {line, 27, Edit::replace, "pendenza,    38000,    1,5",
       "gradient 15 written with a decimal comma, 1,5"},
  };
  expect_clean_and_each_told(SIXTH_AUTHOR_PATH, names, mistakes);
}

// A ninth new author's scenario, a schoolteacher's class project: the
// 36 km single-track line past the town, 7 stations (a request halt and a
// passing loop among them), 16 signals, two level-crossing slowdowns, an
// 18 per mille ramp through the woods, speed boards with an announcing one,
// sign boards for the bridges and crossings, and the first train of the
// morning; clean under --strict. Its mistakes lean to the rarer kinds: a
// thing where the driver cannot use it, a change made in one place and not
// in the one that depends on it, a side or a rank mixed up, a board or a
// chainage written for the other direction, a word processor's habits. Four
// of the author's 35 are not told at their line: the adhesion's return to
// 100 % left out, and the ramp written downhill (-18 for 18), both of which
// a line may have; a mountain stretch begun 100 m after the one before,
// which the compile continues as type 3, as the sample's does on purpose;
// and a comment after a gradient's value, which compiles as meant, the
// number ending at the blank.
TEST(NewAuthor, ANinthScenarioIsCleanAndEachOfItsMistakesIsToldAtItsLine) {
  const std::string names[] = {"Castelbruno_Pratolungo_linea.txt",
                               "Castelbruno_Pratolungo_R6101-.txt"};
  const std::vector<Mistake> mistakes = {
      {train, 31, Edit::replace, "segnale,    145OO,   2,   2, 1, 0,   0,   1,   2, 1, 0,   0",
       "letter O for zero in a position"},
      {line, 24, Edit::replace, "pendenza,    12000,     6,5",
       "decimal comma in a gradient (6,5 per mille)"},
      {line, 28, Edit::replace, "pendenza    26000,    -5", "comma after the keyword left out"},
      {line, 18, Edit::replace, "curvad4;    25500,    500",
       "semicolon for the comma after a curve keyword"},
      {line, 26, Edit::replace, "pendenza,    19000,     1.8",
       "ramp gradient in percent (1.8) for per mille"},
      {train, 23, Edit::replace, "rallentamento,    8300,     8,    200,   1,   1,   0",
       "slowdown speed in m/s (8) for 30 km/h"},
      {train, 6, Edit::replace, "orologio,   5.35", "clock in Italian dotted form 5.35"},
      {train, 9, Edit::replace, "aderenza,    21000,    0.85",
       "adhesion as a fraction 0.85 for 85 %"},
      {line, 37, Edit::replace, "indicatori_vmax,    21600,    80,   85,   90,   0",
       "speed board written for one side only (4 values)"},
      {line, 38, Edit::replace,
       "indicatori_vmax,    35800,    50,   50,   50,   0,    50,   50,   50,   0",
       "arrival board past the last station's stopping point (driver never uses it)"},
      {train, 15, Edit::replace,
       "stazione,     5200,  23,    0,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   5, 46,  0,  SAN ROCCO "
       "(FERMATA A RICHIESTA)",
       "request halt given zone 0 (no platform length)"},
      {train, 14, Edit::replace,
       "stazione,        0,   8,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   6, 40,  0,  CASTELBRUNO",
       "first station's time moved an hour later, clock and other times not"},
      {train, 20, Edit::replace,
       "stazione,    35500,   8,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   6, 24,  0,  PRATOLUNGO",
       "last station copied with the first station's kind 8"},
      {line, 37, Edit::replace,
       "indicatori_vmax,    21600,    80,   85,   90,   0,    90,   85,   80,   0",
       "right-hand board's categories in reverse order"},
      {train, 26, Edit::replace, "segnale,      800,   1,   2, 1, 0,   0,   2,   2, 1, 0,   0",
       "signal's left and right types swapped (code 5 for 7)"},
      {line, 6, Edit::replace, "progressiva chilometrica uno,        0,    12400,   1",
       "chainage direction 1 (falling) on a rising line"},
      {line, 35, Edit::replace,
       "indicatori_vmax,    18900,    60,   65,   70,   1,    60,   65,   70,   1",
       "announcement (stripes) board placed after the board it announces"},
      {train, 12, Edit::replace, "velocita,        0,    90,,,,,,",
       "trailing empty cells of a spreadsheet row"},
      {line, 41, Edit::replace,
       "cartello_indicatore,     6400,   \x93(PONTE SUL TORRENTE LURA)(KM 18 + 800 )\x94",
       "typographic quotes round a sign text (word processor)"},
      {train, 22, Edit::replace, "\x96 rallentamento per i passaggi a livello guasti",
       "comment begun with an en dash (word processor autocorrect), holding a keyword"},
      {train, 18, Edit::replace,
       "stazione,    23500,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   6,  9,  0,\r\nROCCAVIVA",
       "line hard-wrapped before the station name"},
      {train, 13, Edit::replace, "[stazione]",
       "section header written in the singular: holds a keyword"},
      {line, 45, Edit::replace,
       "cartello_indicatore,    20250,   (PASSAGGIO A LIVELLO)(KM 20 + 800 )",
       "level-crossing board copied, chainage text left"},
      {line, 36, Edit::replace,
       "indicatori_vmax,    18400,    60,   65,   70,   1,    60,   65,   70,   1",
       "announcement board copied for the restriction, stripes left"},
      {train, 15, Edit::replace,
       "stazione,     5200,  23,  200,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   5, 40,  0,  SAN ROCCO "
       "(FERMATA A RICHIESTA)",
       "request halt's time copied from the station before"},
      {train, 25, Edit::insert, "abbattimento,    35800,    30",
       "abatement point past the last station's stopping point"},
      {train, 35, Edit::replace, "segnale,    23900,   2,   3, 1, 1,   1,   2,   3, 1, 1,  60",
       "entry signal placed after the station (other direction)"},
      {line, 12, Edit::replace, "ripetizione segnali quattro codici,   1000,   35000",
       "number of codes as a word"},
      {train, 24, Edit::replace, "rallentamento,   20000,    50,    400,   1,   2,   0",
       "pre-warning switch 2 (two boards)"},
      {line, 32, Edit::replace, "montagna,    26000,    28000,    0", "mountain type 0 for none"},
  };
  expect_clean_and_each_told(NINTH_AUTHOR_PATH, names, mistakes);
}

}  // namespace

// A twelfth new author's scenario, a model-railway club member's own valley
// line: 42 km along a river into a mountain town, eight stations, 18 signals,
// boards of 2 and 1 stripes before the steep final ramp, sign boards at the
// bridges and stations, a landslide slowdown with its abatement point, and a
// morning regional; clean under --strict. Its mistakes are the slips of hand
// typing over every class: digits, separators, units of other trades, fields
// in each other's places, lines copied or pasted twice, things placed where
// they cannot be, timetable slips, file and editor habits.
TEST(NewAuthor, ATwelfthScenarioIsCleanAndEachOfItsMistakesIsToldAtItsLine) {
  const std::string names[] = {"Pontesecco_Rocca_linea.txt", "Pontesecco_Rocca_R2261-.txt"};
  const std::vector<Mistake> mistakes = {
      {line, 17, Edit::replace, "curvad4,     2050,   500",
       "curve position: a digit dropped (2050 for 20500)"},
      {line, 53, Edit::replace, "cartello_indicatore,   13600,   (CASTAGNETO)(KM 16 + 300 )",
       "sign board position: two digits swapped (13600 for 16300)"},
      {train, 19, Edit::replace,
       "stazione,    29500,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   7, 91, 30,  BORGO SERRA",
       "timetable minutes: two digits swapped (91 for 19)"},
      {line, 16, Edit::replace, "curvas4    18000,   600",
       "curve keyword without its comma (the position in the keyword field)"},
      {train, 17, Edit::replace,
       "stazione,    16500,  12,  400,  0, 0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   7,  2,  0,  "
       "CASTAGNETO",
       "station line with one value too many"},
      {line, 34, Edit::replace, "pendenza,   37500,   3,2",
       "gradient with a decimal comma (3,2 for 3.2 % = 32 per mille)"},
      {train, 24, Edit::replace, "rallentamento,   25500,   30,   0.5,   1,   1,   0",
       "slowdown length in km (0.5)"},
      {train, 35, Edit::replace, "segnale,  19.2,   2,   2, 1, 0,   0,   1,   2, 1, 0,   0",
       "signal position in km (19.2)"},
      {train, 12, Edit::replace, "velocita,    24000,    22",
       "speed limit in metres a second (22 for 80 km/h)"},
      {train, 9, Edit::replace, "aderenza,    34000,    0.85", "adhesion as a fraction (0.85)"},
      {train, 6, Edit::replace, "orologio,   6  40", "clock without its seconds"},
      {line, 38, Edit::replace, "montagna,   24000,   12,   28000",
       "mountain stretch type and end in each other's places"},
      {train, 16, Edit::replace,
       "stazione,    11000,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,  55,  6,  0,  SAN VITO",
       "timetable hours and minutes swapped (55:06 for 6:55)"},
      {train, 25, Edit::replace, "abbattimento,    60,   26500",
       "abatement point position and speed in each other's places"},
      {line, 42, Edit::replace,
       "indicatori_vmax,   12000,    90,   85,   80,   0,    90,   85,   80,   0",
       "speed board categories written from c to a"},
      {line, 31, Edit::swap, "", "two gradient lines swapped"},
      {train, 19, Edit::insert,
       "stazione,    29500,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   7, 19, 30,  BORGO SERRA",
       "station line pasted twice"},
      {train, 20, Edit::replace,
       "stazione,    36000,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   7, 27,  0,  BORGO SERRA",
       "copied station line: name left from the one copied"},
      {line, 57, Edit::replace, "cartello_indicatore,   35800,   (BORGO SERRA)(KM 29 + 300 )",
       "copied sign board: text left from the one copied"},
      {train, 32, Edit::replace, "segnale,  11100,   2,   3, 1, 1,   1,   2,   3, 1, 1,  60",
       "exit signal typed inside the station zone (11100 for 11600)"},
      {line, 35, Edit::replace, "pendenza,   415000,    5",
       "gradient position: a zero too many (415000)"},
      {train, 25, Edit::replace, "abbattimento,    26050,   60",
       "abatement point 50 m after the slowdown's end"},
      {train, 18, Edit::replace,
       "stazione,    22000,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   6,  9,  0,  RIO FREDDO",
       "timetable hour mistyped: time runs backwards"},
      {train, 14, Edit::replace,
       "stazione,        0,   2,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   6, 42,  0,  PONTESECCO",
       "first station given the terminus kind (2 for 8)"},
      {train, 2, Edit::remove, "", "train description without its [generale]"},
      {train, 17, Edit::replace,
       "stazione,    16500,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   7,  2,  0,  CASTAGNETO "
       "CITT\xC3\x80"
       "",
       "station name saved as UTF-8"},
      {line, 14, Edit::replace,
       "curvas5\x09"
       "13000\x09"
       "300",
       "curve line typed with tabs for commas"},
      {line, 7, Edit::replace, "Sfondo due,   1", "general keyword with a capital (Sfondo due)"},
      {line, 43, Edit::replace,
       "indicatori v max,   23000,    60,   65,   70,   0,    60,   65,   70,   0",
       "speed board keyword with blanks for the underscore"},
      {line, 44, Edit::replace,
       "indicatori_vmax,   27200,    70,   75,   80,   0,    70,   75,   80",
       "speed board without its last stripes"},
      {line, 55, Edit::replace,
       "cartello_indicatore,   23200,   \"(PONTE DEL DIAVOLO)(KM 23 + 200 )",
       "sign-board text with a quote never closed"},
      {train, 30, Edit::replace, "segnale,   8500,   2,   2, 1, 0,   0,   1,   2, 10, 0,   0",
       "signal aspect of two digits (10 for 1)"},
      {train, 23, Edit::replace, "nota: rallentamento per frana al km 25 + 500",
       "comment line without its hyphen, naming rallentamento"},
      {train, 19, Edit::replace,
       "stazione,    29520,  12,  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   7, 19, 30,  BORGO SERRA",
       "station position off the 50 m steps"},
      {train, 24, Edit::replace, "rallentamento,   25.500,   30,   500,   1,   1,   0",
       "slowdown start with a thousands point (25.500)"},
  };
  expect_clean_and_each_told(TWELFTH_AUTHOR_PATH, names, mistakes);
}
