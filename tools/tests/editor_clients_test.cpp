// The server through real editors that this project did not write: Neovim
// headless and Emacs in batch (with eglot), each run with the settings that
// docs/editors.md gives for it, on a description in Windows-1252 that holds
// "’", "€" and "À". The editor gets no false diagnostic and the right hover,
// and saves the same bytes; a "€" typed in it is saved as the byte 0x80.
// Neovim also runs with its defaults, which read such a file as Latin-1: the
// server tells that once, as a hint, and the saved bytes are the same too.
// A test whose editor is not installed is skipped and says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/tool_run.h"
#include "tools/tests/windows1252_sample.h"

namespace {

using nlohmann::json;

const std::string sample = SAMPLE_PATH;
const std::string line_name = "Arvena_Colmaggio_linea.txt";
const std::string train_name = "Arvena_Colmaggio_R3417-.txt";

// The program of that name on the PATH; empty when there is none.
std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    std::string candidate = folder;
    candidate.append("/").append(name);
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The indented block of docs/editors.md after the line that ends with intro,
// without its indent.
std::string doc_block(const std::string& intro) {
  std::istringstream doc(read_file(EDITORS_DOC_PATH));
  std::string line;
  while (std::getline(doc, line)) {
    if (line.size() >= intro.size() &&
        line.compare(line.size() - intro.size(), intro.size(), intro) == 0)
      break;
  }
  std::string block;
  std::getline(doc, line);  // the blank line before the block
  while (std::getline(doc, line) && (line.empty() || line.rfind("    ", 0) == 0)) {
    block += (line.empty() ? "" : line.substr(4)) + "\n";
  }
  return block;
}

// "cartello_indicatore,    71000,   (SANT...": the hover on its position.
constexpr int hover_line = 93;
constexpr int hover_character = 25;
const std::string shown_name = "SANT\u2019ELMO \u00C0 \u20AC";

// Runs the editor's command with the environment of the drivers, and gives
// what the driver wrote.
json drive(const tool_test::Windows1252Sample& scenario, std::vector<std::string> command,
           const std::string& typed) {
  const std::string result = scenario.folder / "result.json";
  const std::string tools =
      std::string(SCENARIO_PATH).substr(0, std::string(SCENARIO_PATH).rfind('/'));
  std::vector<std::string> args = {"PATH=" + tools + ":" + std::getenv("PATH"),
                                   "HOME=" + scenario.folder.path(),
                                   "LANG=C.UTF-8",
                                   "SCENARIO=" + std::string(SCENARIO_PATH),
                                   "DESCRIPTION=" + scenario.line_path,
                                   "RESULT=" + result,
                                   "HOVER_LINE=" + std::to_string(hover_line),
                                   "HOVER_CHARACTER=" + std::to_string(hover_character)};
  if (!typed.empty()) args.push_back("TYPED=" + typed);
  args.insert(args.end(), command.begin(), command.end());
  const tool_test::Outcome outcome = tool_test::run("/usr/bin/env", args, scenario.folder.path());
  EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  if (!file_exists(result)) return json::object();
  return json::parse(read_file(result));
}

json codes(const json& diagnostics) {
  json list = json::array();
  for (const auto& d : diagnostics) list.push_back(d["code"]);
  return list;
}

TEST(EditorClients, NeovimWithTheGuidesSettingsKeepsWindows1252) {
  const std::string nvim = on_path("nvim");
  if (nvim.empty()) GTEST_SKIP() << "nvim is not installed (the Debian package neovim)";
  tool_test::Windows1252Sample scenario;
  const std::string init = scenario.folder / "init.lua";
  write_plain_file(init, doc_block("In `init.lua`:"));
  json seen = drive(scenario,
                    {nvim, "--headless", "--clean", "-c", "luafile " + init, "-c",
                     "luafile " + std::string(EDITOR_DRIVERS_PATH) + "/drive.lua"},
                    "\u20AC");
  EXPECT_EQ(seen["encoding"], "cp1252");
  EXPECT_EQ(seen["diagnostics"], json::array()) << seen.dump(1);
  EXPECT_NE(seen["hover"].get<std::string>().find(shown_name), std::string::npos) << seen["hover"];
  EXPECT_EQ(seen["diagnostics_after_typing"], json::array()) << seen.dump(1);
  EXPECT_EQ(read_file(scenario.line_path), "- \x80\r\n" + scenario.bytes);
}

TEST(EditorClients, NeovimWithItsDefaultsReadsLatin1AndIsToldOnceAndSavesTheSameBytes) {
  const std::string nvim = on_path("nvim");
  if (nvim.empty()) GTEST_SKIP() << "nvim is not installed (the Debian package neovim)";
  tool_test::Windows1252Sample scenario;
  json seen = drive(scenario,
                    {nvim, "--headless", "--clean", "-c",
                     "luafile " + std::string(EDITOR_DRIVERS_PATH) + "/drive.lua"},
                    "");
  EXPECT_EQ(seen["encoding"], "latin1");
  EXPECT_EQ(codes(seen["diagnostics"]), json::array({"read-as-latin-1"})) << seen.dump(1);
  EXPECT_NE(seen["hover"].get<std::string>().find(shown_name), std::string::npos) << seen["hover"];
  EXPECT_EQ(read_file(scenario.line_path), scenario.bytes);
}

TEST(EditorClients, EmacsEglotWithTheGuidesSettingsKeepsWindows1252) {
  const std::string emacs = on_path("emacs");
  if (emacs.empty()) GTEST_SKIP() << "emacs is not installed (the Debian package emacs-nox)";
  if (tool_test::run(emacs, {"--batch", "-q", "--eval", "(require 'eglot)"}).status != 0) {
    GTEST_SKIP() << "Emacs has no eglot (the Debian package elpa-eglot, or Emacs 29)";
  }
  tool_test::Windows1252Sample scenario;
  const std::string init = scenario.folder / "init.el";
  write_plain_file(init, doc_block("In `init.el`:"));
  json seen = drive(
      scenario,
      {emacs, "--batch", "-q", "-l", init, "-l", std::string(EDITOR_DRIVERS_PATH) + "/drive.el"},
      "\u20AC");
  EXPECT_EQ(seen["encoding"].get<std::string>().rfind("windows-1252", 0), 0U) << seen["encoding"];
  EXPECT_EQ(seen["diagnostics"], json::array()) << seen.dump(1);
  EXPECT_NE(seen["hover"].get<std::string>().find(shown_name), std::string::npos) << seen["hover"];
  EXPECT_EQ(seen["diagnostics_after_typing"], json::array()) << seen.dump(1);
  EXPECT_EQ(read_file(scenario.line_path), "- \x80\r\n" + scenario.bytes);
}

}  // namespace
