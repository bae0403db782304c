// What scenario.exe does with what is dropped onto it from Explorer, decided
// from the files alone: the same rules on both systems, with the folder's
// own comparison of names (the run under wine is in windows_tool_test.cpp).
#include "tools/cli/explorer_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tools/system/temp_folder.h"

namespace {

using Args = std::vector<std::string>;

// Builds two small scenario folders under a temporary root, then runs dropped_command over a table
// of drops. Each row expects either a command with an empty message, or no command and a message
// holding a given fragment. The files hold a letter or a few words, so the rows that expect a
// command are met without valid descriptions inside.
TEST(ExplorerStart, WhatIsDroppedGetsACheckOfItsFolderAListOrAMessage) {
  TempFolder root;
  const std::string one = root / "Valle";
  const std::string two = root / "Monti";
  const std::string& parent = root.path();
  std::filesystem::create_directories(one);
  std::filesystem::create_directories(two);
  write_file(one + "/Valle_linea.txt", "l");
  write_file(one + "/Valle_R1-.txt", "t");
  write_file(one + "/Valle_R1_scheda_treno.txt", "d");
  // Two routes, one of whose names begins the other's, and two trains.
  write_file(two + "/Monti_linea.txt", "l");
  write_file(two + "/Monti_Alti_linea.txt", "l");
  // The split between route and train is at stake here: Monti_Alti_R3-.txt has to give route
  // Monti_Alti and train R3, not route Monti and train Alti_R3.
  write_file(two + "/Monti_Alti_R2-.txt", "t");
  write_file(two + "/Monti_Alti_R3-.txt", "t");
  write_file(two + "/foto.png", "not a package");
  // MZ is the signature that opens a Windows executable; what follows is no real program.
  write_file(root / "pacchetto.exe", "MZ and the rest");
  // Shared by the five Valle rows: whichever of its files is dropped, the last argument stays the
  // folder, not the file.
  const Args check_valle = {"check", "--route", "Valle", "--train", "R1", one};

  struct Case {
    const char* what;
    Args dropped;
    Args command;         // empty: a message
    // A fragment, not the whole text; rows with a command leave it empty, and it is not searched
    // for there.
    const char* message;  // in the message
  };
  // Some fragments also fix an order of names: Monti comes before Valle although Valle is created
  // first, and Monti_Alti before Monti.
  const Case cases[] = {
      {"the scenario folder", {one}, check_valle, ""},
      {"its line description", {one + "/Valle_linea.txt"}, check_valle, ""},
      {"its train description", {one + "/Valle_R1-.txt"}, check_valle, ""},
      {"a document of it", {one + "/Valle_R1_scheda_treno.txt"}, check_valle, ""},
      {"several of its files", {one + "/Valle_R1-.txt", one + "/Valle_linea.txt"}, check_valle, ""},
      {"a train of the longer route",
       {two + "/Monti_Alti_R3-.txt"},
       {"check", "--route", "Monti_Alti", "--train", "R3", two},
       ""},
      {"a package", {root / "pacchetto.exe"}, {"list", root / "pacchetto.exe"}, ""},
      {"nothing", {}, {"--help"}, ""},
      {"a shortcut's command", {"check", one}, {"check", one}, ""},
      {"the folder above", {parent}, {}, "the scenario folders Monti, Valle inside it do"},
      {"a folder of two routes", {two}, {}, "several routes (Monti_Alti, Monti)"},
      {"a route of two trains",
       {two + "/Monti_Alti_linea.txt"},
       {},
       "several trains of route Monti_Alti (R2, R3): drop the train description"},
      {"a route without a train", {two + "/Monti_linea.txt"}, {}, "write one"},
      {"another file", {two + "/foto.png"}, {}, "foto.png is no scenario folder"},
      {"files of two folders",
       {one + "/Valle_linea.txt", two + "/Monti_linea.txt"},
       {},
       "several places"},
      {"a folder and a file", {one, two + "/Monti_linea.txt"}, {}, "several places"},
  };
  for (const Case& c : cases) {
    // A failed EXPECT lets the loop go on, so the trace tells which row it belongs to.
    SCOPED_TRACE(c.what);
    const Dropped dropped = dropped_command(c.dropped);
    EXPECT_EQ(dropped.command, c.command);
    // Branches on the expected command, already compared above, so a row's kind does not depend on
    // the result.
    if (c.command.empty()) {
      EXPECT_NE(dropped.message.find(c.message), std::string::npos) << dropped.message;
      EXPECT_EQ(dropped.message.find("--"), std::string::npos)
          << "no option, which Explorer cannot give: " << dropped.message;
    } else {
      EXPECT_EQ(dropped.message, "");
    }
  }
}

}  // namespace
