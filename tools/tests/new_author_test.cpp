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
// copy of it, is told at its line (or at one of the two lines it swaps) by a
// diagnostic that follows from no other.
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
      told = told || (name == names[m.file] && !d.contains("follows") &&
                      (line == m.line || (m.edit == Edit::swap && line == m.line + 1)));
    }
    EXPECT_TRUE(told) << (m.file == line ? "line" : "train") << " description, line " << m.line
                      << ": not told\n"
                      << report.dump(1);
  }
}

// A second new author's scenario, written from the guide alone: a 46 km line
// with 10 stations, 18 signals, two slowdowns and a climb through two
// mountain stretches, clean under --strict; and 33 mistakes made in copies
// of it, one at a time, each told at its line. A last station given the
// first station's kind 8 is not told: the kinds are values for the
// simulator, which the guide leaves to the author.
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
       "indicatori_vmax,    17500,    70,   75,   80,  1,    70,   75,   80",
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

}  // namespace
