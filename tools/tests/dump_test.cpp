// scenario dump: compiled files of known bytes, decoded into text and JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace {

// Built from a count because the tables are mostly NUL bytes, at which a plain C string would end.
std::string zeros(size_t n) { return std::string(n, '\0'); }

// A station table: the first station of the sample line "stazione, 0, 8,
// 300, 0, 0, 0, 1,1,0, 4,1,1, 1, 10,53, 0, VERONA P.N.", one sign board and
// the settings of records 81 to 86, all laid out by hand.
std::string station_table() {
  // A record takes 34 bytes plus the length of its name. The name stands at offset 16, after its
  // length in two bytes at offset 14, so a changed name needs a changed length byte too, or the
  // records after it are read from the wrong place.
  std::string t = zeros(34);  // record 0
  // Numbers have their low byte first. After the kind 8 come the zone's ends: d4 fe ff ff is -300
  // and 2c 01 00 00 is 300. The length 0x0b counts the 11 characters of the name. The last four
  // bytes, 0c 99 00 00, are 0x990c = 39180 seconds, which is 10 * 3600 + 53 * 60, or 10:53:00.
  t += bytes_of({0x08, 0xd4, 0xfe, 0xff, 0xff, 0x2c, 0x01, 0x00, 0x00, 0, 0, 0, 0, 0, 0x0b, 0x00}) +
       "VERONA P.N." +
       bytes_of(
           {0x01, 0, 0x01, 0, 0x04, 0, 0x01, 0, 0x01, 0, 0x00, 0x01, 0x00, 0x00, 0x0c, 0x99, 0, 0});
  // Records without a name still take their 34 bytes, since a record is known by its place in the
  // file and not by a number of its own.
  for (int r = 2; r <= 79; ++r) t += zeros(34);
  // 14 + 2 + 7 + 18 = 41 bytes, the 34 and the 7 characters of the name.
  t += zeros(14) + bytes_of({7, 0}) + "(PONTE)" + zeros(18);                          // 80
  // The chainage is at offset 5: b4 bd 01 00 is 0x1bdb4 = 114100 m. The 1 after it is the
  // direction.
  t += bytes_of({0, 0, 0, 0, 0, 0xb4, 0xbd, 0x01, 0x00, 0x01, 0, 0, 0}) + zeros(21);  // 81
  t += zeros(34) + zeros(34);                                                         // 82, 83
  // The braked mass 120 is at offset 1, the line length 20 c5 01 00 = 0x1c520 = 116000 m at offset
  // 5 and the 6 cars at offset 9.
  t += bytes_of({0, 120, 0, 0, 0, 0x20, 0xc5, 0x01, 0x00, 6, 0, 0, 0}) + zeros(21);   // 84
  // After the route's 14 characters, 54 53 is the mark 0x5354 = 21332. The last four bytes, 39 30
  // 00 00, are the competition code 0x3039 = 12345.
  t += bytes_of({0, 1, 0, 0, 0}) + zeros(9) + bytes_of({14, 0}) + "Verona_Bologna" +
       bytes_of({0x54, 0x53}) + zeros(12) + bytes_of({0x39, 0x30, 0, 0});  // 85
  // d0 07 00 00 is 2000 m and 80 b5 01 00 is 112000 m, then 9 codes and the name's length 6.
  // Behind the name stand the sand, c8 = 200, and the clock as three values of two bytes: 10, 52,
  // 45.
  t += bytes_of({0, 0xd0, 0x07, 0, 0, 0x80, 0xb5, 0x01, 0x00, 9, 0, 0, 0, 0, 6, 0}) + "IR2255" +
       bytes_of({0xc8, 0, 0, 0, 10, 0, 52, 0, 45, 0}) + zeros(8);  // 86
  return t;
}

// 50 track cells: speed limit 200 km/h, gradient 0 and adhesion 100 in cells
// 0 to 46; the marks and code in cell 1; a station mark; the sample's signal
// in cell 42 with its first approach code; a signal whose code spilled into
// its ratio, in cell 20; two speed boards.
std::string track_cells() {
  // 50 cells of 15 bytes make 750. In a cell, byte 0 is the kind, bytes 1 to 8 are four values of
  // two bytes, byte 10 is the approach code, and bytes 12 to 14 hold speed limit, gradient and
  // adhesion.
  std::string c;
  for (int i = 0; i < 50; ++i) {
    std::string cell = zeros(15);
    // The speed limit is stored in steps of 5 km/h: 0x28 = 40 gives 200. The gradient is stored
    // with 100 added, so 0x64 = 100 reads as 0. Cells 47 to 49 keep zero bytes and so read as 0
    // km/h and gradient -100, which gives the dump a second run to report.
    if (i < 47) cell.replace(12, 3, bytes_of({0x28, 0x64, 0x64}));
    c += cell;
  }
  // Overwrites the start of a cell and leaves the length as it is. The longest head used here has
  // 11 bytes, so the speed limit, gradient and adhesion from byte 12 on survive.
  auto put = [&](int i, const std::string& head) {
    c.replace(size_t{15} * static_cast<size_t>(i), head.size(), head);
  };
  // Kind 0 is a free cell, yet its values count: 52 54 is the mark 0x5452 = 21586 and c8 05 the
  // competition code 0x05c8 = 1480.
  put(1, bytes_of({0, 0x52, 0x54, 0xc8, 0x05}));
  // The value 1 is the number of the station's record in the station table, which holds the name.
  put(5, bytes_of({0x0a, 0x01, 0x00}));
  // A pair of speeds is packed as left / 5 * 100 + right / 5: 13 09 is 0x0913 = 2323, so 23 and
  // 23, or 115/115 km/h. In the same way 2424 gives 120/120 and 2626 gives 130/130.
  put(27, bytes_of({0x06, 0x13, 0x09, 0x78, 0x09, 0x42, 0x0a, 0x00, 0x00}));
  // 2929, 3030 and 3232 give 145, 150 and 160 km/h on both sides. The fourth value, 0x16 = 22,
  // holds the stripes as tens and units: 2/2.
  put(30, bytes_of({0x06, 0x71, 0x0b, 0xd6, 0x0b, 0xa0, 0x0c, 0x16, 0x00}));
  // 0x51 = 81 in byte 10 is code 8 * 10 + step 1. It stands two cells, 100 m, before the signal in
  // cell 42.
  put(40, bytes_of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x51}));
  // Aspects are tens and units: 0x2a = 42 is 4/2 and 0x0b = 11 is 1/1. The fourth value is ratio *
  // 10 + code, here 0 * 10 + 8.
  put(42, bytes_of({0x01, 0x2a, 0x00, 0x0b, 0x00, 0x0b, 0x00, 0x08, 0x00}));
  // A signal of types 3 and 1, code 3 * 3 + 1 = 10, ratio 0: its fourth
  // value 0 * 10 + 10 reads as ratio 1, code 0; the approach code 101 in the
  // cell 100 m before keeps the code.
  put(20, bytes_of({0x01, 0x0b, 0x00, 0x0b, 0x00, 0x0b, 0x00, 0x0a, 0x00}));
  // 0x65 = 101 is code 10, step 1. Without it the dump could not tell the code 10 of cell 20 from
  // ratio 1 with code 0.
  put(18, zeros(10) + bytes_of({0x65}));
  return c;
}

// A ground plan of the points 0 to 4: (0, 0) and (0, 1) as integers, (0, 2)
// as doubles, the last two empty.
std::string ground_plan() {
  // A value is a type code of two bytes and its data: 2 has a two-byte integer, 5 an eight-byte
  // double, 0 nothing. All five x come first, then all five y, so each half is integer, integer,
  // double, empty, empty. The final 0x40 makes the double 2.0.
  return bytes_of({2, 0, 0, 0, 2, 0, 0, 0, 5, 0}) + zeros(8) + zeros(4) +
         bytes_of({2, 0, 0, 0, 2, 0, 1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0x40}) + zeros(4);
}

// Writes the three inputs anew for each test that declares one. The names matter: the tests expect
// a bad V_T.dat to be refused as track cells and a bad V_linea.dat as a ground plan.
struct File {
  // Has to stay the first member: the paths below are built from it, and members are initialised
  // in the order of their declaration.
  TempFolder folder;
  std::string sim = folder / "V_T.sim";
  std::string dat = folder / "V_T.dat";
  std::string plan = folder / "V_linea.dat";
  File() {
    write_plain_file(sim, station_table());
    write_plain_file(dat, track_cells());
    write_plain_file(plan, ground_plan());
  }
};

// Looks for the text anywhere in the output, so it may be part of a line or several lines in a
// row. A miss does not end the test, and one run shows all the misses of a list.
void expect_contains(const std::string& text, const std::string& line) {
  EXPECT_NE(text.find(line), std::string::npos) << "expected the line\n"
                                                << line << "\nin\n"
                                                << text;
}

TEST(Dump, DecodesTheStationTableWithFieldNamesAndTheRolesOfTheSettings) {
  File f;
  auto outcome = tool_test::run_scenario({"dump", f.sim});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  for (const char* line :
       {"stations: 1\n",
        "  record 1: \"VERONA P.N.\", tipo 8, posizione 0 m, zone -300 to 300 m, orario 39180 "
        "(10:53:00)\n",
        "    dato_4 0, dato_5 0, dato_6 0, dato_7 1, dato_8 1, dato_9 0, dato_10 4, dato_11 1, "
        "dato_12 1, dato_13 1\n",
        "sign boards: 1\n  record 80: \"(PONTE)\"\n",
        "  record 81: from 0 m, chainage 114100 m, direction 1 (falling)\n",
        "make-up and line (record 84): braked mass 120 %, line length 116000 m, cars 6\n",
        "backgrounds (record 85): sfondo uno 1, sfondo tre 0, sfondo due 0; route "
        "\"Verona_Bologna\"; mark 21332; competition code 12345\n",
        "repetition of signals (record 86): from 2000 m to 112000 m, 9 codes; train "
        "\"IR2255\"; sand 200; clock 10:52:45\n"}) {
    expect_contains(outcome.out, line);
  }
  // The same file again as JSON, where numbers are compared as numbers: -300 shows that the zone's
  // start is read with its sign.
  auto json = nlohmann::json::parse(tool_test::run_scenario({"dump", "--json", f.sim}).out);
  const auto& t = json["files"][0]["content"];
  EXPECT_EQ(t["stations"][0]["zone_start_m"], -300);
  EXPECT_EQ(t["stations"][0]["time"], "10:53:00");
  EXPECT_EQ(t["clock"]["time"], "10:52:45");
  EXPECT_EQ(t["mark"], 21332);
  EXPECT_EQ(t["chainages"][0]["chainage_m"], 114100);
}

TEST(Dump, DecodesTheCellsWithKindNamesAndValues) {
  File f;
  auto outcome = tool_test::run_scenario({"dump", f.sim, f.dat});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The station's name in cell 5 comes from the .sim file given along with the .dat. Runs of equal
  // values are merged: cells 0 to 46 end at 47 * 50 = 2350 m.
  for (const char* line : {"cell 1: valore_1 21586 (mark), valore_2 1480 (competition code)\n",
                           "  cell 5 (250 m): fermata: station record 1 \"VERONA P.N.\"\n",
                           "  cell 27 (1350 m, placed at 1300 m): indicatore_vmax: a 115/115 km/h, "
                           "b 120/120 km/h, c 130/130 km/h; "
                           "stripes 0/0\n",
                           "  cell 30 (1500 m, placed at 1450 m): indicatore_vmax: a 145/145 km/h, "
                           "b 150/150 km/h, c 160/160 km/h; "
                           "stripes 2/2\n",
                           "  cell 42 (2100 m, placed at 2050 m): segnale: s1/d1 4/2, s2/d2 1/1, "
                           "s3/d3 1/1, rapp 0, sx*3+dx 8 "
                           "(approach codes 81 to 84), tempo 0\n",
                           "  cell 20 (1000 m, placed at 950 m): segnale: s1/d1 1/1, s2/d2 1/1, "
                           "s3/d3 1/1, rapp 1, sx*3+dx 0 (approach codes 101 to 104: written as "
                           "code 10, whose tens went into the ratio), tempo 0\n",
                           "approach codes:\n  cell 18: 101 (code 10, step 1)\n  cell 40: 81 "
                           "(code 8, step 1)\n",
                           "speed limit:\n  cells 0 to 46 (0 to 2350 m): 200 km/h\n"
                           "  cells 47 to 49 (2350 to 2500 m): 0 km/h\n",
                           "gradient:\n  cells 0 to 46 (0 to 2350 m): 0\n"}) {
    expect_contains(outcome.out, line);
  }
  // The packed values must come out taken apart: aspect 42 as left 4 and right 2, speeds 2929 as
  // 145. The index into the list is the cell's number.
  auto json = nlohmann::json::parse(tool_test::run_scenario({"dump", "--json", f.dat}).out);
  const auto& c = json["files"][0]["content"]["cells"];
  EXPECT_EQ(c[42]["kind"], "segnale");
  EXPECT_EQ(c[42]["decoded"]["aspect_1"]["left"], 4);
  EXPECT_EQ(c[42]["decoded"]["aspect_1"]["right"], 2);
  EXPECT_EQ(c[42]["decoded"]["signal_code"], 8);
  EXPECT_EQ(c[30]["decoded"]["a"]["left_kmh"], 145);
  EXPECT_EQ(c[30]["decoded"]["stripes_left"], 2);
  EXPECT_EQ(c[40]["approach_code"], 81);
  // Cell 10 holds nothing but its track bytes, which a free cell reports as well.
  EXPECT_EQ(c[10]["speed_limit_kmh"], 200);
  EXPECT_EQ(c[10]["gradient"], 0);
}

TEST(Dump, DecodesTheGroundPlanAsASummaryOrOneRowPerMetre) {
  File f;
  auto outcome = tool_test::run_scenario({"dump", f.plan});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // Ten values, half of them x, make five points. Points 3 and 4 are empty, so the last one
  // computed is 2.
  expect_contains(outcome.out, "ground plan: points 0 to 4 (5 points, one per metre)\n");
  expect_contains(outcome.out, "  values: 4 integers, 2 doubles, 4 empty (from point 3)\n");
  expect_contains(outcome.out,
                  "  last point computed: 2 at (0.000, 2.000), heading 0.000 degrees\n");
  auto csv = tool_test::run_scenario({"dump", "--csv", f.plan});
  // Compared whole, to show that the empty points 3 and 4 get no row. The points run along y,
  // hence heading 0 and curvature 0.
  EXPECT_EQ(csv.out,
            "distance_m,x,y,heading_deg,curvature_per_m\n"
            "0,0.000000,0.000000,0.000000,0.000000000\n"
            "1,0.000000,1.000000,0.000000,0.000000000\n"
            "2,0.000000,2.000000,0.000000,0.000000000\n");
  auto cells = tool_test::run_scenario({"dump", "--csv", f.dat});
  expect_contains(cells.out,
                  "distance_m,cell,kind,speed_limit_kmh,gradient,adhesion,mountain_type,placed_m\n"
                  "0,0,libero,200,0,100,0,\n");
  expect_contains(cells.out, "2100,42,segnale,200,0,100,0,2050\n");
  // Cell 49 has zero bytes for its track values: the gradient 0 - 100 shows as -100. The row ends
  // in a comma because a free cell has no place to give.
  expect_contains(cells.out, "2450,49,libero,0,-100,0,0,\n");
}

TEST(Dump, RefusesFilesThatDoNotDecodeWhole) {
  TempFolder c;
  // Record 84 starts at byte 2874, since the names of records 1 and 80 add 11 + 7 bytes to 84 * 34
  // = 2856. It ends at 2908, so a cut at 2900 falls inside it. In the ground plans, type 5 needs
  // eight bytes but has two, and a single value cannot be both an x and a y.
  struct Case {
    std::string name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"V_T.sim", station_table().substr(0, 2900), "cut short inside record 84"},
      {"V_T.sim", station_table() + "x", "1 bytes after the 87 records"},
      {"V_T.dat", track_cells() + "x", "751 bytes: the track cells take 15 bytes each"},
      {"V_linea.dat", bytes_of({7, 0}), "unknown type code 7 at offset 0"},
      {"V_linea.dat", bytes_of({5, 0, 1, 2}), "cut short inside the value at offset 0"},
      {"V_linea.dat", bytes_of({2, 0, 1, 0}), "1 values"},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.reason);
    write_plain_file(c / test_case.name, test_case.bytes);
    auto outcome = tool_test::run_scenario({"dump", c / test_case.name});
    // Status 1 is for a file that cannot be decoded; the tests of the options below expect 2 for a
    // command line that is refused.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(test_case.reason), std::string::npos) << outcome.err;
  }
}

// A file that is neither compiled nor a package is named for what it is,
// with what to do instead.
TEST(Dump, TellsADescriptionOrAnyOtherFileFromWhatItDecodes) {
  TempFolder c;
  // The copies with other names, one with its ending in capitals, are still told apart as line or
  // train, while a plain note with the same ending is not taken for either.
  struct Case {
    std::string name;
    std::string bytes;
    std::string said;
  } cases[] = {
      {"Valle_linea.txt", tool_test::test_line(),
       "Valle_linea.txt: this is a line description, not a compiled file or a package: run "
       "\"scenario check\" or \"scenario compile\" on its folder"},
      {"Valle_R1-.txt", tool_test::test_train_text(),
       "Valle_R1-.txt: this is a train description, not a compiled file or a package: run "
       "\"scenario check\" or \"scenario compile\" on its folder"},
      {"linea_copia.txt", tool_test::test_line(), "linea_copia.txt: this is a line description"},
      {"treno.TXT", tool_test::test_train_text(), "treno.TXT: this is a train description"},
      {"appunti.txt", "a note of the author's\r\n",
       "appunti.txt: this is not a compiled file or a package"},
      {"corto.exe", "MZ and not much more", "corto.exe: this is not a compiled file or a package"},
      // Past the program's space it is a package, and a damaged one.
      {"rotto.exe", "MZ" + zeros(50000), "rotto.exe: damaged package at offset "},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    write_plain_file(c / test_case.name, test_case.bytes);
    auto outcome = tool_test::run_scenario({"dump", c / test_case.name});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    // The expected text starts with the file's name, so joining it to the folder gives the full
    // path with which the message has to begin.
    EXPECT_NE(outcome.err.find(c / test_case.said), std::string::npos) << outcome.err;
  }
}

// --csv-dir writes each table as a file of its own, --table prints one.
TEST(Dump, WritesOneCsvFilePerTableOrPrintsOneTable) {
  File f;
  TempFolder out;
  const std::string folder = out / "tabelle";
  auto outcome = tool_test::run_scenario({"dump", "--csv-dir", folder, f.sim, f.dat, f.plan});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The folder did not exist before the run, so this also shows that the command creates it. The
  // list must match exactly.
  EXPECT_EQ(folder_entries(folder),
            (std::vector<std::string>{"cells.csv", "plan.csv", "stations.csv"}))
      << "nothing else, no temporary file left";
  struct Table {
    std::string name;
    std::string first_lines;
  } tables[] = {
      {"plan",
       "distance_m,x,y,heading_deg,curvature_per_m\n"
       "0,0.000000,0.000000,0.000000,0.000000000\n"},
      {"stations",
       "record,kind_code,position_m,zone_start_m,zone_end_m,time_s,time,name\n"
       "1,8,0,-300,300,39180,10:53:00,\"VERONA P.N.\"\n"},
      {"cells",
       "distance_m,cell,kind,speed_limit_kmh,gradient,adhesion,mountain_type,placed_m\n"
       "0,0,libero,200,0,100,0,\n"},
  };
  for (const auto& table : tables) {
    SCOPED_TRACE(table.name);
    const std::string written = read_file(folder + "/" + table.name + ".csv");
    EXPECT_EQ(written.substr(0, table.first_lines.size()), table.first_lines);
    EXPECT_EQ(written.find('#'), std::string::npos) << "one table, no separators";
    auto one = tool_test::run_scenario({"dump", "--table", table.name, f.sim, f.dat, f.plan});
    ASSERT_EQ(one.status, 0) << one.err;
    // Both ways of asking for a table must give the same bytes, even with all three inputs on the
    // command line.
    EXPECT_EQ(one.out, written);
  }

  // One file cannot hold the tables of two inputs; nothing is written then.
  write_plain_file(out / "W_T.dat", read_file(f.dat));
  const std::string second = out / "seconda";
  auto twice = tool_test::run_scenario({"dump", "--csv-dir", second, f.dat, out / "W_T.dat"});
  EXPECT_EQ(twice.status, 2);
  EXPECT_NE(twice.err.find("both give the cells table"), std::string::npos) << twice.err;
  // The clash has to be found before the folder is made, or a refused command would leave an empty
  // folder behind.
  EXPECT_FALSE(file_exists(second));
  EXPECT_EQ(tool_test::run_scenario({"dump", "--table", "cells", f.dat, out / "W_T.dat"}).status,
            2);
  // Refused requests: a table that the input does not hold, an unknown table name, and two forms
  // of output at once.
  EXPECT_EQ(tool_test::run_scenario({"dump", "--table", "plan", f.dat}).status, 2);
  EXPECT_EQ(tool_test::run_scenario({"dump", "--table", "curves", f.dat}).status, 2);
  EXPECT_EQ(tool_test::run_scenario({"dump", "--json", "--table", "cells", f.dat}).status, 2);
  EXPECT_EQ(tool_test::run_scenario({"dump", "--csv", "--csv-dir", second, f.dat}).status, 2);
}

// A cell's position is 50 m times its number in the text, the CSV and the
// JSON alike, and so is the place of what it holds, worked out by hand from
// the rules of where things land.
TEST(Dump, GivesACellOnePositionInTextCsvAndJson) {
  File f;
  struct Case {
    int cell;
    int position;
    int placed;  // -1: no place of its own (free, a station mark)
    std::string text;
  } cases[] = {
      {42, 2100, 2050, "  cell 42 (2100 m, placed at 2050 m): segnale: "},
      {27, 1350, 1300, "  cell 27 (1350 m, placed at 1300 m): indicatore_vmax: "},
      {5, 250, -1, "  cell 5 (250 m): fermata: "},
      {10, 500, -1, ""},
  };
  // The three forms are made once from the .dat file alone, then read for all the cases.
  auto text = tool_test::run_scenario({"dump", f.dat}).out;
  auto csv = tool_test::run_scenario({"dump", "--table", "cells", f.dat}).out;
  auto json = nlohmann::json::parse(tool_test::run_scenario({"dump", "--json", f.dat}).out);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    if (!c.text.empty()) expect_contains(text, c.text);
    // The leading newline ties the match to the start of a row. Without it "500,10," could also
    // match the end of a longer position. The header line makes sure that a newline comes before
    // the first row too.
    std::string row = "\n" + std::to_string(c.position) + "," + std::to_string(c.cell) + ",";
    size_t at = csv.find(row);
    ASSERT_NE(at, std::string::npos) << csv;
    std::string line = csv.substr(at + 1, csv.find('\n', at + 1) - at - 1);
    std::string placed = c.placed < 0 ? "" : std::to_string(c.placed);
    // placed_m is the last column, so the text after the last comma is its value, empty for a cell
    // without a place.
    EXPECT_EQ(line.substr(line.rfind(',') + 1), placed) << line;
    const auto& cell = json["files"][0]["content"]["cells"][static_cast<size_t>(c.cell)];
    EXPECT_EQ(cell["position_m"], c.position);
    if (c.placed < 0) {
      // JSON leaves the key out where the CSV has an empty field.
      EXPECT_FALSE(cell.contains("placed_m"));
    } else {
      EXPECT_EQ(cell["placed_m"], c.placed);
    }
  }
}

TEST(Dump, CompilesAPackageFirstAndDecodesItsThreeFiles) {
  TempFolder c;
  ASSERT_EQ(tool_test::pack_test_scenario(c.path(), "pacchetto"), 0);
  auto outcome = tool_test::run_scenario({"dump", c / "pacchetto"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The heading names the package, the file inside it and the kind of table. The station's name in
  // the stop below shows that the tables of one package are decoded together.
  expect_contains(outcome.out, "== " + c / "pacchetto" + ": Valle_linea.dat (plan) ==\n");
  expect_contains(outcome.out, "== " + c / "pacchetto" + ": Valle_R1.sim (stations) ==\n");
  expect_contains(outcome.out, "== " + c / "pacchetto" + ": Valle_R1.dat (cells) ==\n");
  expect_contains(outcome.out, "fermata: station record 2 \"VALLE\"\n");
  expect_contains(outcome.out, "    1000 to 1800 m: right, class 3");
}

// The bundled sample packed, run, and decoded: the counts follow from its
// descriptions (a 128,000 m line, 20 curves, 20 stations, a signal at 800 m).
TEST(Dump, TheSamplePackedAndRunDecodesAsItsDescriptionsSay) {
  TempFolder c;
  std::vector<std::string> args = {
      "pack",    "--target",         "linux",   "-o",   c / "Arvena_Colmaggio",
      "--route", "Arvena_Colmaggio", "--train", "R3417"};
  // Passes on all the files of the sample folder; --route and --train choose what is packed.
  for (const auto& name : folder_entries(SAMPLE_PATH)) {
    args.push_back(std::string(SAMPLE_PATH) + "/" + name);
  }
  auto packing = tool_test::run_scenario(args);
  ASSERT_EQ(packing.status, 0) << packing.err;
  EXPECT_EQ(packing.err, "") << "both descriptions are carried";
  // Running the packed program is what writes the three compiled files next to it, so the dump
  // below needs this step to have succeeded.
  auto launch = tool_test::run(c / "Arvena_Colmaggio", {});
  ASSERT_EQ(launch.status, 0) << launch.err;

  auto outcome =
      tool_test::run_scenario({"dump", c / "Arvena_Colmaggio_linea.dat",
                               c / "Arvena_Colmaggio_R3417.sim", c / "Arvena_Colmaggio_R3417.dat"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The plan goes 7000 m past the 128,000 m line. 135000 / 50 = 2700, and cell 0 counts too, which
  // makes 2701 cells.
  expect_contains(outcome.out, "ground plan: points 0 to 135000 (135001 points, one per metre)\n");
  expect_contains(outcome.out, "  curves: 20\n");
  expect_contains(outcome.out, "stations: 20\n");
  expect_contains(outcome.out, "track cells 0 to 2700 (2701 cells of 50 m)\n");
  // A signal at 800 m is held by the cell one further on, 17 * 50 = 850 m. Its code 7 gives the
  // approach codes 7 * 10 + 1 to 7 * 10 + 4.
  expect_contains(outcome.out,
                  "  cell 17 (850 m, placed at 800 m): segnale: s1/d1 2/2, s2/d2 1/1, s3/d3 0/0, "
                  "rapp 0, sx*3+dx 7 "
                  "(approach codes 71 to 74), tempo 0\n");
}

}  // namespace
