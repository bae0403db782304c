// The language server driven as an editor drives it: framed JSON-RPC through
// the real binary's standard input and output, on the bundled sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/lsp_session.h"
#include "tools/tests/windows1252_sample.h"
#include "tools/tests/windows_comparison.h"

namespace {

using nlohmann::json;
using tool_test::LspSession;

const std::string sample = SAMPLE_PATH;
const std::string line_name = "Arvena_Colmaggio_linea.txt";
const std::string train_name = "Arvena_Colmaggio_R3417-.txt";

// A file URI as an editor writes it: every byte but the unreserved ones and
// the slashes percent-encoded.
std::string uri_of(const std::string& path) {
  std::string uri = "file://";
  static constexpr char digits[] = "0123456789ABCDEF";
  for (char c : path) {
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      uri += digits[b >> 4];
      uri += digits[b & 15];
    }
  }
  return uri;
}

const std::string line_uri = uri_of(sample + "/" + line_name);

// The server's own build under the sanitizers holds their shadow memory
// beside its own: there the peaks are told but not held to the bounds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
const std::string train_uri = uri_of(sample + "/" + train_name);

json document(const std::string& uri) { return {{"uri", uri}}; }

json position(int line, int character) { return {{"line", line}, {"character", character}}; }

json range(int line, int start, int end) {
  return {{"start", position(line, start)}, {"end", position(line, end)}};
}

// The completion the server offers at a place of a document.
json completion(LspSession& server, const std::string& uri, int line, int character) {
  return server.request(
      "textDocument/completion",
      {{"textDocument", document(uri)}, {"position", position(line, character)}})["result"];
}

// The sample's texts are plain ASCII: the same in UTF-8.
void open(LspSession& server, const std::string& uri, const std::string& path) {
  server.notify(
      "textDocument/didOpen",
      {{"textDocument",
        {{"uri", uri}, {"languageId", "scenario"}, {"version", 1}, {"text", read_file(path)}}}});
}

void replace(LspSession& server, const std::string& uri, int version, const json& where,
             const std::string& text) {
  server.notify("textDocument/didChange",
                {{"textDocument", {{"uri", uri}, {"version", version}}},
                 {"contentChanges", json::array({{{"range", where}, {"text", text}}})}});
}

// Where the test also runs scenario.exe: under wine, as scripts/test-windows
// sets it up.
std::vector<std::string> windows_command() {
  const char* wine = std::getenv("WINE");
  return {"/usr/bin/env", wine != nullptr && *wine != '\0' ? wine : "wine",
          tool_test::windows_tool(), "lsp"};
}

void initialise(LspSession& server) {
  json reply =
      server.request("initialize", {{"processId", nullptr}, {"capabilities", json::object()}});
  ASSERT_TRUE(reply.contains("result")) << reply.dump();
  server.notify("initialized", json::object());
}

// Both files of the sample open, their first diagnostics received.
void open_sample(LspSession& server) {
  initialise(server);
  open(server, line_uri, sample + "/" + line_name);
  open(server, train_uri, sample + "/" + train_name);
  ASSERT_EQ(server.diagnostics_for(line_uri), json::array());
  ASSERT_EQ(server.diagnostics_for(train_uri), json::array());
}

std::string hover_text(LspSession& server, const std::string& uri, int line, int character) {
  json reply = server.request("textDocument/hover", {{"textDocument", document(uri)},
                                                     {"position", position(line, character)}});
  if (!reply["result"].is_object()) return {};
  return reply["result"]["contents"]["value"].get<std::string>();
}

std::vector<std::string> labels(const json& items) {
  std::vector<std::string> list;
  for (const auto& item : items) list.push_back(item["label"].get<std::string>());
  return list;
}

bool has(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

TEST(Lsp, AnnouncesWhatItServes) {
  LspSession server;
  json reply = server.request("initialize", {{"capabilities", json::object()}});
  const json& capabilities = reply["result"]["capabilities"];
  EXPECT_EQ(capabilities["textDocumentSync"]["openClose"], true);
  EXPECT_EQ(capabilities["textDocumentSync"]["change"], 2);  // incremental
  EXPECT_EQ(capabilities["hoverProvider"], true);
  EXPECT_TRUE(capabilities["completionProvider"].is_object());
  EXPECT_EQ(capabilities["documentSymbolProvider"], true);
  EXPECT_EQ(capabilities["definitionProvider"], true);
  EXPECT_EQ(capabilities["inlayHintProvider"], true);
  EXPECT_EQ(capabilities["foldingRangeProvider"], true);
  EXPECT_EQ(capabilities["codeActionProvider"]["codeActionKinds"],
            json::array({"quickfix", "source.fixAll"}));
  EXPECT_EQ(server.request("shutdown", nullptr)["result"], nullptr);
  server.notify("exit", nullptr);
  EXPECT_EQ(server.wait_for_exit(), 0);
  // Capabilities of any shape are read without harm.
  LspSession odd;
  EXPECT_TRUE(odd.request("initialize", {{"capabilities", {{"workspace", 5}}}}).contains("result"));
}

void fault_shown_and_cleared(LspSession& server) {
  open_sample(server);
  // Line 23 of the train description: "stazione,     6200,  12, ..." -> 6210.
  replace(server, train_uri, 2, range(22, 16, 17), "1");
  json train = server.diagnostics_for(train_uri);
  EXPECT_EQ(server.diagnostics_for(line_uri), json::array());
  ASSERT_FALSE(train.empty());
  EXPECT_EQ(train[0]["severity"], 1);
  EXPECT_EQ(train[0]["code"], "error-8");
  EXPECT_EQ(train[0]["range"], range(22, 14, 18));
  EXPECT_EQ(train[0]["message"],
            "the station's position 6210 m is not a multiple of 50 m: write 6200 m or 6250 m");
  // The lines after it are read on as check reads them: nothing else is wrong.
  EXPECT_EQ(train.size(), 1U) << train.dump(1);

  replace(server, train_uri, 3, range(22, 16, 17), "0");
  EXPECT_EQ(server.diagnostics_for(line_uri), json::array());
  EXPECT_EQ(server.diagnostics_for(train_uri), json::array());
}

TEST(Lsp, ShowsAFaultAsTypedAtItsFieldAndClearsItWhenFixed) {
  LspSession server;
  fault_shown_and_cleared(server);
}

TEST(Lsp, TheWindowsToolServesTheSameWay) {
  if (tool_test::windows_tool().empty()) GTEST_SKIP() << "SCENARIO_EXE names no scenario.exe";
  LspSession server(windows_command());
  fault_shown_and_cleared(server);
  EXPECT_NE(hover_text(server, train_uri, 22, 15).find("track cell 125"), std::string::npos);
  EXPECT_EQ(server.request("shutdown", nullptr)["result"], nullptr);
  server.notify("exit", nullptr);
  EXPECT_EQ(server.wait_for_exit(), 0);
}

// A Windows folder, and the package program there, ignore the case of names:
// so does the tool there. Descriptions named "..._Linea.txt" and "...-.TXT"
// are a scenario, each read from the editor, and a fault goes to the
// document as the editor named it.
TEST(Lsp, OnWindowsTheDescriptionsAreFoundWhateverTheCaseOfTheirNames) {
  if (tool_test::windows_tool().empty()) GTEST_SKIP() << "SCENARIO_EXE names no scenario.exe";
  TempFolder folder;
  const std::string line_path = folder.path() + "/Arvena_Colmaggio_Linea.txt";
  const std::string train_path = folder.path() + "/Arvena_Colmaggio_R3417-.TXT";
  write_plain_file(line_path, read_file(sample + "/" + line_name));
  write_plain_file(train_path, read_file(sample + "/" + train_name));
  const std::string line = uri_of(line_path);
  const std::string train = uri_of(train_path);
  LspSession server(windows_command());
  initialise(server);
  open(server, line, line_path);
  open(server, train, train_path);
  EXPECT_EQ(server.diagnostics_for(line), json::array());
  EXPECT_EQ(server.diagnostics_for(train), json::array());
  // The train's station at 6200 m moved to 6210 m in the editor only.
  replace(server, train, 2, range(22, 16, 17), "1");
  json faults = server.diagnostics_for(train);
  ASSERT_EQ(faults.size(), 1U) << faults.dump(1);
  EXPECT_EQ(faults[0]["code"], "error-8");
  // Hovers and completions know them for what they are too.
  EXPECT_NE(hover_text(server, line, 19, 3).find("curvad2"), std::string::npos);
  json items = server.request("textDocument/completion",
                              {{"textDocument", document(train)}, {"position", position(24, 0)}});
  EXPECT_TRUE(has(labels(items["result"]), "stazione")) << items.dump(1);
  EXPECT_EQ(server.request("shutdown", nullptr)["result"], nullptr);
  server.notify("exit", nullptr);
  EXPECT_EQ(server.wait_for_exit(), 0);
}

// Where names keep their case (Linux), such a name is no description to the
// package program: the document says so rather than showing nothing.
TEST(Lsp, OnLinuxADescriptionNamedInAnotherCaseIsToldToBeRenamed) {
  TempFolder folder;
  const std::string line_path = folder.path() + "/Arvena_Colmaggio_Linea.txt";
  write_plain_file(line_path, read_file(sample + "/" + line_name));
  const std::string line = uri_of(line_path);
  LspSession server;
  initialise(server);
  open(server, line, line_path);
  json faults = server.diagnostics_for(line);
  ASSERT_EQ(faults.size(), 1U) << faults.dump(1);
  EXPECT_EQ(faults[0]["message"],
            "\"Arvena_Colmaggio_Linea.txt\" is no description to the package program here, which "
            "looks for names ending in \"_linea.txt\" in lower case: rename the file to end so");
  EXPECT_EQ(faults[0]["range"], range(0, 0, 0));
}

TEST(Lsp, WithOnlyTheTrainOpenTheLineComesFromTheDiskAndBothArePublished) {
  LspSession server;
  initialise(server);
  // Only the train description is open: the line is read from the disk, and
  // a train fault that depends on nothing else is shown in the train.
  open(server, train_uri, sample + "/" + train_name);
  EXPECT_EQ(server.diagnostics_for(line_uri), json::array());
  EXPECT_EQ(server.diagnostics_for(train_uri), json::array());
  // Line 17 "velocita,        0,   140": a speed too large for its field.
  replace(server, train_uri, 2, range(16, 21, 24), "99999999999");
  json train = server.diagnostics_for(train_uri);
  ASSERT_FALSE(train.empty());
  EXPECT_EQ(train[0]["code"], "error-25");
  EXPECT_EQ(train[0]["range"]["start"], position(16, 21));
}

// The sample in a folder of its own, for tests that change it on disk.
struct SampleCopy {
  TempFolder folder;
  std::string line_path = folder / line_name;
  std::string train_path = folder / train_name;
  std::string line = uri_of(line_path);
  std::string train = uri_of(train_path);
  SampleCopy() {
    write_plain_file(line_path, read_file(sample + "/" + line_name));
    write_plain_file(train_path, read_file(sample + "/" + train_name));
  }
  // Line 23 of the train description: "stazione,     6200" -> 6210.
  void break_train_on_disk() const {
    std::string text = read_file(train_path);
    const std::string station = "stazione,     6200";
    text.replace(text.find(station), station.size(), "stazione,     6210");
    write_plain_file(train_path, text);
  }
};

// With only the line description open, the train description on disk is
// part of the scenario: an editor that can watch files is asked to, and its
// word on a change brings the new diagnostics; a file gone has its own
// cleared.
TEST(Lsp, TheOtherDescriptionIsFollowedOnDiskThroughTheEditorsWatcher) {
  SampleCopy copy;
  LspSession server;
  json reply = server.request(
      "initialize",
      {{"capabilities",
        {{"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", true}}}}}}}});
  ASSERT_TRUE(reply.contains("result"));
  server.notify("initialized", json::object());
  json registration = server.request_from_server("client/registerCapability");
  const json& watch = registration["params"]["registrations"][0];
  EXPECT_EQ(watch["method"], "workspace/didChangeWatchedFiles");
  EXPECT_EQ(watch["registerOptions"]["watchers"],
            json::parse(R"([{"globPattern": "**/*_linea.txt"}, {"globPattern": "**/*-.txt"}])"));
  server.send({{"jsonrpc", "2.0"}, {"id", registration["id"]}, {"result", nullptr}});
  open(server, copy.line, copy.line_path);
  EXPECT_EQ(server.diagnostics_for(copy.line), json::array());
  EXPECT_EQ(server.diagnostics_for(copy.train), json::array());

  copy.break_train_on_disk();
  server.notify("workspace/didChangeWatchedFiles",
                {{"changes", json::array({{{"uri", copy.train}, {"type", 2}}})}});
  json train = server.diagnostics_for(copy.train);
  ASSERT_EQ(train.size(), 1U) << train.dump(1);
  EXPECT_EQ(train[0]["code"], "error-8");

  std::filesystem::remove(copy.train_path);
  server.notify("workspace/didChangeWatchedFiles",
                {{"changes", json::array({{{"uri", copy.train}, {"type", 3}}})}});
  EXPECT_EQ(server.diagnostics_for(copy.train), json::array());
  EXPECT_EQ(server.diagnostics_for(copy.line), json::array());
}

// An editor that does not watch files: the times of the descriptions read
// from the disk are looked at every second.
TEST(Lsp, WithoutAWatcherTheTimesOfTheFilesOnDiskTell) {
  SampleCopy copy;
  LspSession server;
  initialise(server);
  open(server, copy.line, copy.line_path);
  EXPECT_EQ(server.diagnostics_for(copy.line), json::array());
  EXPECT_EQ(server.diagnostics_for(copy.train), json::array());
  copy.break_train_on_disk();
  json train = server.diagnostics_for(copy.train);
  ASSERT_EQ(train.size(), 1U) << train.dump(1);
  EXPECT_EQ(train[0]["code"], "error-8");
  std::filesystem::remove(copy.train_path);
  EXPECT_EQ(server.diagnostics_for(copy.train), json::array());
}

// A train description without its line description: the missing line is
// said on the train description, and nothing is published on a file that
// does not exist.
TEST(Lsp, AMissingLineDescriptionIsSaidOnTheTrainDescription) {
  SampleCopy copy;
  std::filesystem::remove(copy.line_path);
  LspSession server;
  initialise(server);
  open(server, copy.train, copy.train_path);
  json train = server.diagnostics_for(copy.train);
  ASSERT_FALSE(train.empty());
  EXPECT_EQ(train[0]["code"], "error-101");
  EXPECT_EQ(train[0]["range"], range(0, 0, 0));
  server.request("shutdown", nullptr);
  EXPECT_FALSE(server.diagnostics_arrived_for(copy.line));
}

TEST(Lsp, ColumnsCountUtf16AndCharactersWithoutAWindows1252FormAreFaults) {
  LspSession server;
  open_sample(server);
  // "stazione,     6200," with a U+1F600 (two UTF-16 code units) after the
  // keyword and 6200 made 6210: "stazione\U0001F600,     6210,".
  replace(server, train_uri, 2, range(22, 8, 18), "\xF0\x9F\x98\x80,     6210");
  json train = server.diagnostics_for(train_uri);
  ASSERT_GE(train.size(), 2U);
  EXPECT_EQ(train[0]["code"], "not-windows-1252");
  EXPECT_EQ(train[0]["range"], range(22, 8, 10));
  EXPECT_NE(train[0]["message"].get<std::string>().find("U+1F600"), std::string::npos);
  EXPECT_EQ(train[1]["code"], "error-8");
  EXPECT_EQ(train[1]["range"], range(22, 16, 20));
  // The euro sign is in the code page (byte 0x80): no fault for it.
  replace(server, train_uri, 3, range(22, 8, 20), ",     6200");
  replace(server, train_uri, 4, range(20, 2, 2), "\xE2\x82\xAC");
  EXPECT_EQ(server.diagnostics_for(line_uri), json::array());
  EXPECT_EQ(server.diagnostics_for(train_uri), json::array());
}

// Each byte of a text made UTF-8 as Latin-1 reads it: U+0000-U+00FF.
std::string as_latin_1(const std::string& bytes) {
  std::string utf8;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (b >> 6));
      utf8 += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return utf8;
}

// An editor that reads the descriptions as Latin-1 shows 0x92 and 0x80 as
// U+0092 and U+0080: they are taken as the Windows-1252 bytes they are, the
// first told once as a hint to set the encoding, and a character that such
// an editor cannot save is a fault. An editor that read the file as UTF-8
// has U+FFFD for each of those bytes: told once, on the first.
TEST(Lsp, AFileReadAsLatin1IsTakenAsWindows1252AndOneReadAsUtf8IsToldToBeReopened) {
  tool_test::Windows1252Sample scenario;
  const std::string uri = uri_of(scenario.line_path);
  LspSession server;
  initialise(server);
  server.notify("textDocument/didOpen", {{"textDocument",
                                          {{"uri", uri},
                                           {"languageId", "scenario"},
                                           {"version", 1},
                                           {"text", as_latin_1(scenario.bytes)}}}});
  json line = server.diagnostics_for(uri);
  ASSERT_EQ(line.size(), 1U) << line.dump(1);
  EXPECT_EQ(line[0]["code"], "read-as-latin-1");
  EXPECT_EQ(line[0]["severity"], 3);
  // "cartello_indicatore,    71000,   (SANT" and the apostrophe.
  EXPECT_EQ(line[0]["range"], range(93, 38, 39));
  EXPECT_NE(line[0]["message"].get<std::string>().find("0x92 (\u2019 in Windows-1252)"),
            std::string::npos)
      << line[0]["message"];
  EXPECT_NE(line[0]["message"].get<std::string>().find("Windows-1252 (cp1252)"), std::string::npos);
  const std::string hover = hover_text(server, uri, 93, 25);
  EXPECT_NE(hover.find("SANT\u2019ELMO \u00C0 \u20AC"), std::string::npos) << hover;
  // A euro sign typed in a comment: the editor could not save it as Latin-1.
  replace(server, uri, 2, range(0, 0, 0), "- \u20AC\r\n");
  line = server.diagnostics_for(uri);
  ASSERT_EQ(line.size(), 2U) << line.dump(1);
  EXPECT_EQ(line[0]["code"], "not-latin-1");
  EXPECT_EQ(line[0]["severity"], 1);
  EXPECT_EQ(line[0]["range"], range(0, 2, 3));
  EXPECT_EQ(line[1]["code"], "read-as-latin-1");

  // Read as UTF-8, the three bytes are three U+FFFD.
  std::string replaced = scenario.bytes;
  for (const char* byte : {"\x92", "\xC0", "\x80"}) {
    replaced.replace(replaced.find(byte), 1, "\xEF\xBF\xBD");
  }
  server.notify("textDocument/didChange",
                {{"textDocument", {{"uri", uri}, {"version", 3}}},
                 {"contentChanges", json::array({{{"text", replaced}}})}});
  line = server.diagnostics_for(uri);
  ASSERT_EQ(line.size(), 1U) << line.dump(1);
  EXPECT_EQ(line[0]["code"], "reopen-as-windows-1252");
  EXPECT_EQ(line[0]["range"], range(93, 38, 39));
  EXPECT_NE(line[0]["message"].get<std::string>().find("Reopen the file as Windows-1252"),
            std::string::npos);
}

TEST(Lsp, ARouteNameThatAPackageCannotHoldIsSaidOnTheWholeDocument) {
  // The route of "Vall\U0001F600_linea.txt" has no Windows-1252 form: the
  // editor says what "scenario check" and "scenario pack" say of it.
  TempFolder folder;
  const std::string route = "Vall\xF0\x9F\x98\x80";
  write_plain_file(folder / (route + "_linea.txt"), read_file(sample + "/" + line_name));
  write_plain_file(folder / (route + "_R3417-.txt"), read_file(sample + "/" + train_name));
  const std::string uri = uri_of(folder / (route + "_linea.txt"));
  LspSession server;
  initialise(server);
  open(server, uri, folder / (route + "_linea.txt"));
  const json shown = server.diagnostics_for(uri);
  ASSERT_EQ(shown.size(), 1U) << shown.dump();
  EXPECT_EQ(shown[0]["range"], range(0, 0, 0));
  EXPECT_EQ(shown[0]["message"],
            "the route name \"" + route +
                "\" holds a character that Windows-1252, the character set of packages, does "
                "not have; use letters of Western European languages only");
}

TEST(Lsp, HoversTellAKeywordsMeaningAndWhatAValueWasReadAs) {
  LspSession server;
  open_sample(server);
  struct Case {
    std::string uri;
    int line;
    int character;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      // "velocita,        0,   140": the keyword, its values and ranges.
      {train_uri, 16, 3, {"**velocita**", "speed limit", "km/h", "0 to 350", "multiples of 5"}},
      // ... its speed, stored divided by 5.
      {train_uri, 16, 22, {"step 28", "140 km/h"}},
      // "stazione,     6200,  12,  400": kind 12, zone 6200 - 200 to 6200 + 200,
      // in track cell round(6200 / 50 + 1), at chainage 131,200 - 6,200.
      {train_uri, 22, 15, {"track cell 125", "km 125 + 000", "from 6000 m to 6400 m"}},
      {train_uri, 22, 27, {"zone length", "multiple of 100", "from 6000 m to 6400 m"}},
      // On the blanks before a value: that value ("  12", the kind).
      {train_uri, 22, 20, {"value 2", "`kind`"}},
      // "lunghezza percorso,   128000" in the line's general section.
      {line_uri, 4, 5, {"**lunghezza percorso**", "0 to 1000000", "`lunghezza` and `percorso`"}},
      // "cartello_indicatore,    71000": cell round(71000 / 50 + 1); past
      // 70,000 m the chainage rises from 42,000.
      {line_uri, 93, 25, {"track cell 1421", "km 43 + 000", "LINEA DI FERRASCO"}},
  };
  for (const auto& c : cases) {
    const std::string text = hover_text(server, c.uri, c.line, c.character);
    for (const auto& word : c.words) {
      EXPECT_NE(text.find(word), std::string::npos)
          << "line " << c.line << " column " << c.character << ": no \"" << word << "\" in\n"
          << text;
    }
  }
  // A comment has no hover.
  EXPECT_EQ(hover_text(server, train_uri, 20, 5), "");
}

// Beside each position, its track cell and chainage; and a description
// folds by its sections.
TEST(Lsp, InlayHintsTellTheCellAndChainageOfEachPositionAndSectionsFold) {
  LspSession server;
  open_sample(server);
  // "stazione,     6200,  12, ...": cell round(6200 / 50 + 1), at chainage
  // 131,200 - 6,200; the position ends at column 18.
  json hints = server.request("textDocument/inlayHint",
                              {{"textDocument", document(train_uri)}, {"range", range(22, 0, 0)}});
  ASSERT_EQ(hints["result"].size(), 1U) << hints.dump(1);
  EXPECT_EQ(hints["result"][0]["position"], position(22, 18));
  EXPECT_EQ(hints["result"][0]["label"], "cell 125, km 125 + 000");
  // The train description's sections: lines 3, 9, 15, 20, 43, 51 and 108
  // (from 1) are headers.
  json folds = server.request("textDocument/foldingRange", {{"textDocument", document(train_uri)}});
  std::vector<std::pair<int, int>> spans;
  for (const auto& f : folds["result"]) spans.emplace_back(f["startLine"], f["endLine"]);
  const std::vector<std::pair<int, int>> expected = {{2, 7},   {8, 13},  {14, 18},
                                                     {19, 41}, {42, 49}, {50, 106}};
  EXPECT_EQ(spans, expected);
}

// Hovers find a value as the reader does: on a later line than its keyword,
// and a number written with a point, read as the reader reads it.
TEST(Lsp, HoversReadValuesOnLaterLinesAndNumbersAsTheReaderDoes) {
  LspSession server;
  open_sample(server);
  // Line 20 of the line description, "curvad2,      4200,   1500", written
  // over three lines.
  replace(server, line_uri, 2, range(19, 7, 26), "\r\n      4200\r\n   1500");
  EXPECT_EQ(server.diagnostics_for(line_uri), json::array());
  const std::string position_hover = hover_text(server, line_uri, 20, 8);
  EXPECT_NE(position_hover.find("**curvad2**, value 1"), std::string::npos) << position_hover;
  EXPECT_NE(position_hover.find("Read as 4200 m"), std::string::npos) << position_hover;
  const std::string length_hover = hover_text(server, line_uri, 21, 4);
  EXPECT_NE(length_hover.find("**curvad2**, value 2"), std::string::npos) << length_hover;
  replace(server, line_uri, 3, range(20, 7, 7), ".");
  server.diagnostics_for(line_uri);
  const std::string point_hover = hover_text(server, line_uri, 20, 8);
  EXPECT_NE(point_hover.find("Read as 4 m"), std::string::npos) << point_hover;
  // On the keyword's own line too: "curvad2,      4.200,   1500".
  replace(server, line_uri, 4, {{"start", position(19, 7)}, {"end", position(21, 7)}},
          ",      4.200,   1500");
  server.diagnostics_for(line_uri);
  const std::string same_line = hover_text(server, line_uri, 19, 15);
  EXPECT_NE(same_line.find("The reader reads it as 4."), std::string::npos) << same_line;
  EXPECT_NE(same_line.find("Read as 4 m"), std::string::npos) << same_line;
}

// Semantic tokens tell what the readers make of each field: the sample's
// line description begins with two lines that the reader passes over before
// its "[generale]" header, a comment, and "lunghezza percorso,   128000".
TEST(Lsp, SemanticTokensTellWhatTheReadersMakeOfEachField) {
  LspSession server;
  open_sample(server);
  json reply =
      server.request("textDocument/semanticTokens/full", {{"textDocument", document(line_uri)}});
  const json& data = reply["result"]["data"];
  ASSERT_GE(data.size(), 30U) << reply.dump();
  // Each token: lines down, columns along, length, type (keyword 0, comment
  // 1, number 2, string 3, header 4), modifiers.
  const std::vector<int> first(data.begin(), data.begin() + 30);
  const std::vector<int> expected = {0, 0,  60, 1, 0,   // "- Linea Arvena ... linea"
                                     1, 0,  72, 1, 0,   // "- semplice binario ... Ferrasco"
                                     1, 0,  10, 4, 0,   // "[generale]"
                                     1, 0,  79, 1, 0,   // "- lunghezza in metri ..."
                                     1, 0,  18, 0, 0,   // "lunghezza percorso"
                                     0, 22, 6,  2, 0};  // "128000"
  EXPECT_EQ(first, expected);
}

TEST(Lsp, CompletesTheKeywordsOfTheSectionInTheCaseTheReaderNeeds) {
  LspSession server;
  open_sample(server);
  auto complete = [&](const std::string& uri, int line, int character) {
    return completion(server, uri, line, character);
  };
  // Line 5 of the line description stands in the general section.
  json general = complete(line_uri, 4, 0);
  auto general_labels = labels(general);
  EXPECT_TRUE(has(general_labels, "sfondo uno"));
  EXPECT_TRUE(has(general_labels, "ripetizione segnali 4 codici"));
  EXPECT_FALSE(has(general_labels, "pendenza"));
  for (const auto& label : general_labels) {
    EXPECT_TRUE(std::none_of(label.begin(), label.end(), [](char c) {
      return c >= 'A' && c <= 'Z';
    })) << label;
  }
  auto chainage = std::find_if(general.begin(), general.end(), [](const json& item) {
    return item["label"] == "progressiva chilometrica uno";
  });
  ASSERT_NE(chainage, general.end());
  EXPECT_EQ((*chainage)["textEdit"]["newText"],
            "progressiva chilometrica uno, ${1:a}, ${2:b}, ${3:c}");
  EXPECT_EQ((*chainage)["insertTextFormat"], 2);
  // Line 30 is in the body: curves, gradients, boards.
  auto body = labels(complete(line_uri, 29, 0));
  EXPECT_TRUE(has(body, "pendenza"));
  EXPECT_TRUE(has(body, "curvad2"));
  EXPECT_TRUE(has(body, "cartello_indicatore"));
  EXPECT_FALSE(has(body, "sfondo uno"));
  auto train = labels(complete(train_uri, 16, 0));
  EXPECT_TRUE(has(train, "stazione"));
  EXPECT_TRUE(has(train, "segnale"));
  EXPECT_FALSE(has(train, "pendenza"));
  // Past the keyword field there is nothing to complete.
  EXPECT_EQ(complete(train_uri, 16, 15), json::array());
}

// In a position value, completion offers the positions of the nearest free
// track cells of the last compile: a sign board at 3000 m (line 88,
// "cartello_indicatore,     3000,   (ARVENA)...") stands in cell 61, which it
// fills itself.
TEST(Lsp, CompletionOffersTheNearestFreeCellsForAPosition) {
  LspSession server;
  open_sample(server);
  json reply = server.request("textDocument/completion", {{"textDocument", document(line_uri)},
                                                          {"position", position(87, 27)}});
  const json& items = reply["result"];
  ASSERT_FALSE(items.empty()) << reply.dump(1);
  for (const auto& item : items) {
    EXPECT_NE(item["label"], "3000") << item.dump();
    EXPECT_EQ(item["textEdit"]["range"], range(87, 25, 29));
    const int metres = std::stoi(item["label"].get<std::string>());
    EXPECT_EQ(metres % 50, 0);
    EXPECT_LE(std::abs(metres - 3000), 200) << item.dump();
  }
  EXPECT_EQ(items[0]["detail"].get<std::string>().find("track cell "), 0U);
  // A fault that stops the reading leaves the cells after it empty,
  // not free: nothing is offered then. Line 46: "pendenza,     2500,     3"
  // -> "x".
  replace(server, line_uri, 2, range(45, 24, 25), "x");
  ASSERT_FALSE(server.diagnostics_for(line_uri).empty());
  EXPECT_EQ(server.request("textDocument/completion", {{"textDocument", document(line_uri)},
                                                       {"position", position(87, 27)}})["result"],
            json::array());
}

// A fault about a taken cell links to the line that put there what holds
// it: line 54 of the train description, "segnale,     3500, ...", moved onto
// the signal of line 53 at 800 m.
TEST(Lsp, AFaultOnATakenCellLinksTheLineThatPutThereWhatHoldsIt) {
  LspSession server;
  open_sample(server);
  replace(server, train_uri, 2, range(53, 13, 17), " 800");
  json train = server.diagnostics_for(train_uri);
  ASSERT_FALSE(train.empty());
  EXPECT_EQ(train[0]["code"], "error-16") << train.dump(1);
  const json& related = train[0]["relatedInformation"];
  ASSERT_EQ(related.size(), 1U) << train.dump(1);
  EXPECT_EQ(related[0]["location"]["uri"], train_uri);
  EXPECT_EQ(related[0]["location"]["range"], range(52, 0, 61));
  EXPECT_EQ(related[0]["message"], "put a signal in track cell 17");
  // Go to definition on the faulty line leads there too.
  json reply = server.request("textDocument/definition", {{"textDocument", document(train_uri)},
                                                          {"position", position(53, 2)}});
  EXPECT_EQ(reply["result"], json::array({related[0]["location"]})) << reply.dump(1);
  // A fault that names no other line has none.
  replace(server, train_uri, 3, range(53, 13, 17), "3x00");
  train = server.diagnostics_for(train_uri);
  ASSERT_FALSE(train.empty());
  EXPECT_FALSE(train[0].contains("relatedInformation")) << train.dump(1);
}

// Go to definition on a station leads to the sign board of the line
// description that names it: its name or the name's first words in
// parentheses, the nearest when several do.
TEST(Lsp, AStationLeadsToTheSignBoardThatNamesIt) {
  struct Case {
    int train_line;  // from 0
    int board_line;  // from 0; -1 for none
    int board_end;
  };
  const Case cases[] = {
      {21, 87, 56},  // ARVENA CENTRALE: "(ARVENA)(KM 128 + 200 )"
      {31, 92, 63},  // BIVIO FERRASCO: "(BIVIO FERRASCO)(KM 62 + 400 )"
      {38, 97, 76},  // P.M. LE GRAZIE: a quoted text with a comma in it
      {40, 98, 58},  // COLMAGGIO PONTE: "(COLMAGGIO)" only
      {41, 98, 58},  // COLMAGGIO
      {23, -1, 0},   // VILLAFOSCA: no board names it
      {52, -1, 0},   // a signal
  };
  LspSession server;
  initialise(server);
  open(server, train_uri, sample + "/" + train_name);
  for (const Case& c : cases) {
    json reply = server.request(
        "textDocument/definition",
        {{"textDocument", document(train_uri)}, {"position", position(c.train_line, 3)}});
    json expected = json::array();
    if (c.board_line >= 0) {
      expected.push_back({{"uri", line_uri}, {"range", range(c.board_line, 0, c.board_end)}});
    }
    EXPECT_EQ(reply["result"], expected) << "train line " << c.train_line << ": " << reply.dump(1);
  }
}

// Values of a few choices are offered from the keyword table: in the kind
// of a station (line 22 of the train description, "stazione,        0,   8,"),
// the kinds, each with what it makes of the zone; in a curve's keyword field
// (line 20 of the line description, "curvad2, ..."), each side and class
// with its turn.
TEST(Lsp, CompletionOffersStationKindsAndCurveClasses) {
  LspSession server;
  open_sample(server);
  auto complete = [&](const std::string& uri, int line, int character) {
    return completion(server, uri, line, character);
  };
  const json kinds = complete(train_uri, 21, 23);
  const std::vector<std::string> expected = {"2",  "5",  "6",  "7",  "8", "12",
                                             "22", "23", "24", "25", "26"};
  EXPECT_EQ(labels(kinds), expected) << kinds.dump(1);
  for (const auto& item : kinds) EXPECT_EQ(item["textEdit"]["range"], range(21, 22, 23));
  EXPECT_EQ(kinds[1]["documentation"],
            "zone from p - zone to p + 150, a stopping point, no approach codes (a station in "
            "the sample)");
  // The zone, a quantity, has none; nor has a station's name.
  EXPECT_EQ(complete(train_uri, 21, 28), json::array());
  const json curves = complete(line_uri, 19, 3);
  std::map<std::string, std::string> details;
  for (const auto& item : curves) details[item["label"]] = item["detail"];
  EXPECT_EQ(details["curvas3"],
            "left curve, class 3: 0.0004 radians per metre, a radius of about 2500 m");
  EXPECT_EQ(details["curvad6"],
            "right curve, class 6: 0.003 radians per metre, a radius of about 333 m");
  EXPECT_EQ(details.count("curvad1") + details.count("curvas6"), 2U);
}

TEST(Lsp, OutlinesStationsSignalsSlowdownsCurvesAndBoards) {
  LspSession server;
  open_sample(server);
  auto outline = [&](const std::string& uri) {
    return server.request("textDocument/documentSymbol",
                          {{"textDocument", document(uri)}})["result"];
  };
  auto count = [](const json& symbols, const std::string& start) {
    return std::count_if(symbols.begin(), symbols.end(), [&](const json& s) {
      return s["name"].get<std::string>().rfind(start, 0) == 0;
    });
  };
  json train = outline(train_uri);
  EXPECT_EQ(count(train, "station at "), 20);
  EXPECT_EQ(count(train, "signal at "), 55);
  EXPECT_EQ(count(train, "slowdown at "), 2);
  ASSERT_FALSE(train.empty());
  EXPECT_EQ(train[0]["name"], "station at 0 m: ARVENA CENTRALE");
  EXPECT_EQ(train[0]["detail"], "km 131 + 200");
  EXPECT_EQ(train[0]["selectionRange"], range(21, 0, 8));
  json line = outline(line_uri);
  EXPECT_EQ(count(line, "right curve") + count(line, "left curve"), 20);
  EXPECT_EQ(count(line, "speed board at "), 16);
  EXPECT_EQ(count(line, "sign board at "), 11);
  EXPECT_EQ(count(line, "right curve, class 2, at 4200 m"), 1);
  EXPECT_EQ(count(line, "sign board at 3000 m: (ARVENA)(KM 128 + 200 )"), 1);

  // The outline reads the lines as the reader does: a curve whose values
  // stand on the next lines has its entry over all of them, and "4.200" is
  // the 4 m that the reader reads (with a warning).
  replace(server, line_uri, 2, range(19, 7, 26), "\r\n      4200\r\n   1500");
  server.diagnostics_for(line_uri);
  line = outline(line_uri);
  const auto spread_at = std::find_if(line.begin(), line.end(), [&](const json& s) {
    return s["name"] == "right curve, class 2, at 4200 m";
  });
  ASSERT_NE(spread_at, line.end()) << line.dump(1);
  const json spread = *spread_at;
  EXPECT_EQ(spread["range"]["start"], position(19, 0));
  EXPECT_EQ(spread["range"]["end"], position(21, 7));
  EXPECT_EQ(spread["selectionRange"], range(19, 0, 7));
  replace(server, line_uri, 3, range(20, 7, 7), ".");
  server.diagnostics_for(line_uri);
  line = outline(line_uri);
  EXPECT_EQ(count(line, "right curve, class 2, at 4 m"), 1) << line.dump(1);
}

TEST(Lsp, BadInputGetsTheProtocolsErrorAndTheServerGoesOn) {
  LspSession server;
  // A request before initialize.
  json early = server.request(
      "textDocument/hover", {{"textDocument", document(train_uri)}, {"position", position(0, 0)}});
  EXPECT_EQ(early["error"]["code"], -32002);
  // Broken JSON: a parse error with a null id.
  server.send_body("{\"jsonrpc\": \"2.0\", \"id\": 5, \"method\": ");
  json broken = server.next_response();
  EXPECT_EQ(broken["error"]["code"], -32700);
  EXPECT_TRUE(broken["id"].is_null());
  // A header without a length.
  server.send_bytes("Content-Type: x\r\n\r\n");
  EXPECT_EQ(server.next_response()["error"]["code"], -32700);
  initialise(server);
  EXPECT_EQ(server.request("textDocument/unknownThing", json::object())["error"]["code"], -32601);
  // The server still serves after all that.
  open(server, train_uri, sample + "/" + train_name);
  EXPECT_EQ(server.diagnostics_for(train_uri), json::array());
  EXPECT_FALSE(hover_text(server, train_uri, 16, 3).empty());
  EXPECT_EQ(server.request("shutdown", nullptr)["result"], nullptr);
  EXPECT_EQ(server.request("textDocument/hover", {{"textDocument", document(train_uri)},
                                                  {"position", position(16, 3)}})["error"]["code"],
            -32600);
  server.notify("exit", nullptr);
  EXPECT_EQ(server.wait_for_exit(), 0);
}

// JSON nested far deeper than any message of the protocol is refused before
// it is parsed, in params and in an id, before initialize as after it; a
// message just within the limit is served.
TEST(Lsp, JsonNestedTooDeepIsRefusedAndTheServerGoesOn) {
  LspSession server;
  auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  server.send_body(R"({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": )" +
                   nested(131000) + "}");
  json deep = server.next_response();
  EXPECT_EQ(deep["error"]["code"], -32600);
  EXPECT_TRUE(deep["id"].is_null());
  server.send_body(R"({"jsonrpc": "2.0", "method": "initialize", "id": )" + nested(100000) + "}");
  EXPECT_EQ(server.next_response()["error"]["code"], -32600);
  initialise(server);
  server.send_body(R"({"jsonrpc": "2.0", "id": 7, "method": "x/y", "params": {"a": )" + nested(62) +
                   "}}");
  json within = server.next_response();
  EXPECT_EQ(within["id"], 7);
  EXPECT_EQ(within["error"]["code"], -32601);
}

// After each kind of broken frame the requests that follow are answered: the
// reader finds the next header by its Content-Length. A length too large
// takes the start of the next header into its body, and that one message is
// lost with it. What is over the limits is read and dropped, not held.
TEST(Lsp, AfterABrokenFrameTheFollowingRequestsAreAnswered) {
  const std::string body = R"({"jsonrpc": "2.0", "id": 999, "method": "x/y"})";
  const std::string too_long_line = "X-Filler: " + std::string(size_t{256} << 20, 'a') + "\r\n\r\n";
  const size_t over = size_t{40} << 20;
  struct Case {
    std::string what;
    std::string bytes;
    int lost;  // the requests after it that are lost
  };
  const std::vector<Case> cases = {
      {"a negative length", "Content-Length: -5\r\n\r\n" + body, 0},
      {"no Content-Length", "Content-Type: application/json\r\n\r\n" + body, 0},
      {"a line that is no header", "this is no header\r\n\r\n" + body, 0},
      {"a length 10 bytes too large",
       "Content-Length: " + std::to_string(body.size() + 10) + "\r\n\r\n" + body, 1},
      {"a header line of 256 MiB", too_long_line + body, 0},
      {"a body of 40 MiB",
       "Content-Length: " + std::to_string(over) + "\r\n\r\n" + std::string(over, ' '), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LspSession server;
    initialise(server);
    std::string requests;
    for (int id = 1; id <= 20; ++id) {
      const std::string request =
          json{{"jsonrpc", "2.0"}, {"id", 1000 + id}, {"method", "x/y"}}.dump();
      requests += "Content-Length: " + std::to_string(request.size()) + "\r\n\r\n" + request;
    }
    server.send_bytes(c.bytes + requests);
    std::vector<int> answered;
    int faults = 0;
    while (answered.empty() || answered.back() != 20) {
      json reply = server.next_response();
      if (reply["id"].is_null()) {
        ++faults;
      } else {
        answered.push_back(reply["id"].get<int>() - 1000);
      }
    }
    EXPECT_GE(faults, 1) << c.what;
    ASSERT_EQ(answered.size(), 20U - static_cast<size_t>(c.lost)) << c.what;
    for (size_t i = 0; i < answered.size(); ++i) {
      EXPECT_EQ(answered[i], static_cast<int>(i) + 1 + c.lost) << c.what;
    }
    const long peak = server.peak_memory_kib();
    std::fprintf(stderr, "%s: peak %ld KiB\n", c.what.c_str(), peak);
    if (!sanitized) {
      EXPECT_LT(peak, 16 * 1024);
    }
  }
}

// A document of 30 MiB, near the largest message, is held but not compiled:
// it is told so on its first line, and the memory stays bounded.
TEST(Lsp, AHugeDescriptionIsToldToBeTooLargeAndTheMemoryStaysBounded) {
  TempFolder folder;
  const std::string path = folder / "Enorme_linea.txt";
  const std::string comment = "; a comment line of the description, of some length\r\n";
  std::string text = "[generale]\r\nlunghezza percorso, 1000000\r\n";
  while (text.size() < size_t{30} << 20) text += comment;
  LspSession server;
  initialise(server);
  server.notify(
      "textDocument/didOpen",
      {{"textDocument",
        {{"uri", uri_of(path)}, {"languageId", "scenario"}, {"version", 1}, {"text", text}}}});
  json faults = server.diagnostics_for(uri_of(path));
  ASSERT_EQ(faults.size(), 1U) << faults.dump(1);
  EXPECT_NE(faults[0]["message"].get<std::string>().find("30 MiB, more than the 2 MiB"),
            std::string::npos)
      << faults[0]["message"];
  const long peak = server.peak_memory_kib();
  std::fprintf(stderr, "a document of 30 MiB: peak %ld KiB\n", peak);
  if (!sanitized) {
    EXPECT_LT(peak, 192 * 1024);
  }
}

TEST(Lsp, AWholeTextChangeReplacesTheTextAndClosingFallsBackToTheDisk) {
  LspSession server;
  open_sample(server);
  // A change without a range is the whole new text: here the train
  // description with its first station at 10 m.
  std::string text = read_file(sample + "/" + train_name);
  const std::string first = "stazione,        0,";
  ASSERT_NE(text.find(first), std::string::npos);
  text.replace(text.find(first), first.size(), "stazione,       10,");
  server.notify("textDocument/didChange", {{"textDocument", {{"uri", train_uri}, {"version", 2}}},
                                           {"contentChanges", json::array({{{"text", text}}})}});
  EXPECT_EQ(server.diagnostics_for(line_uri), json::array());
  json train = server.diagnostics_for(train_uri);
  ASSERT_FALSE(train.empty());
  EXPECT_EQ(train[0]["code"], "error-8");
  EXPECT_EQ(train[0]["range"], range(21, 16, 18));
  // Closed unsaved, the train description is the one on disk again: the
  // line description is checked with it and nothing is left to show.
  server.notify("textDocument/didClose", {{"textDocument", document(train_uri)}});
  EXPECT_EQ(server.diagnostics_for(line_uri), json::array());
  EXPECT_EQ(server.diagnostics_for(train_uri), json::array());
}

TEST(Lsp, ReadsMessagesRunTogetherOrCutAnywhere) {
  LspSession server;
  auto framed = [](const json& message) {
    const std::string body = message.dump();
    return "content-length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  const json initialize = {{"jsonrpc", "2.0"},
                           {"id", 1},
                           {"method", "initialize"},
                           {"params", {{"capabilities", json::object()}}}};
  const json shutdown = {{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}};
  // Two messages in one write, the header's name in lower case and with a
  // second header line.
  server.send_bytes(
      framed(initialize) + "Content-Length: " + std::to_string(shutdown.dump().size()) +
      "\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n" + shutdown.dump());
  EXPECT_EQ(server.next_response()["id"], 1);
  EXPECT_EQ(server.next_response()["id"], 2);
  // A message cut into single bytes.
  const std::string exit = framed({{"jsonrpc", "2.0"}, {"method", "exit"}});
  for (char c : exit) server.send_bytes(std::string(1, c));
  EXPECT_EQ(server.wait_for_exit(), 0);
}

TEST(Lsp, AnExitWithoutShutdownOrTheEndOfTheInputEndsWithStatusOne) {
  {
    LspSession server;
    initialise(server);
    server.notify("exit", nullptr);
    EXPECT_EQ(server.wait_for_exit(), 1);
  }
  LspSession server;
  initialise(server);
  EXPECT_EQ(server.close_and_wait(), 1);
}

// Hovers tell what the compile of the text as it stands read. A fault that
// traps the reading (a gradient that is no number) leaves the cells after it
// unread, as the package program would leave them; check reads on past that
// line, and what it read then is not what the hovers show.
TEST(Lsp, HoversReadTheTextAsItStandsAlsoPastAFaultCheckLeavesOut) {
  LspSession server;
  open_sample(server);
  const std::string clean = hover_text(server, train_uri, 22, 15);
  EXPECT_NE(clean.find("speed limit 140 km/h, gradient 3, adhesion 100"), std::string::npos)
      << clean;
  // Line 46 of the line description: "pendenza,     2500,     3" -> "x".
  replace(server, line_uri, 2, range(45, 24, 25), "x");
  json line = server.diagnostics_for(line_uri);
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line[0]["code"], "error-25");
  const std::string trapped = hover_text(server, train_uri, 22, 15);
  EXPECT_NE(trapped.find("speed limit 0 km/h, gradient -100, adhesion 0"), std::string::npos)
      << trapped;
}

// Each slip that has a sure mend, made in the sample as typed: the server
// offers its fix on the line, and the fix applied leaves the line clean.
TEST(Lsp, QuickFixesMendSlipsInKeywordsValuesNumbersAndSeparators) {
  struct Slip {
    std::string code;
    json typed_at;  // where the slip is typed
    std::string typed;
    std::string title;
    json fixed_at;  // what the fix replaces
    std::string fixed;
  };
  // Line 20 of the line description: "curvad2,      4200,   1500", 26
  // characters; line 88: "cartello_indicatore,     3000,   (ARVENA)...".
  const Slip slips[] = {
      {"unknown-keyword", range(19, 4, 5), "x", "Write \"curvad2\"", range(19, 0, 7), "curvad2"},
      {"keyword-with-hyphen", range(87, 8, 9), "-", "Write \"cartello_indicatore\"",
       range(87, 0, 19), "cartello_indicatore"},
      {"extra-value", range(19, 26, 26), ",  300, 5", "Remove \"300, 5\"", range(19, 26, 35), ""},
      {"thousands-point", range(19, 15, 15), ".", "Write \"4200\"", range(19, 14, 19), "4200"},
      {"error-25", range(19, 18, 18), "m", "Write \"4200\"", range(19, 14, 19), "4200"},
      {"error-25", range(19, 7, 8), ";", "Write each \";\" as \",\"", range(19, 0, 26),
       "curvad2,      4200,   1500"},
      {"error-25", range(19, 7, 14), "\t", "Write a comma for each tab between fields",
       range(19, 0, 20), "curvad2, 4200,   1500"},
  };
  for (const Slip& slip : slips) {
    SCOPED_TRACE(slip.code);
    LspSession server;
    open_sample(server);
    replace(server, line_uri, 2, slip.typed_at, slip.typed);
    json line = server.diagnostics_for(line_uri);
    const auto fixed = std::find_if(line.begin(), line.end(),
                                    [&](const json& d) { return d["code"] == slip.code; });
    ASSERT_NE(fixed, line.end()) << line.dump(1);

    // The editor asks for the fixes of the slip's line, handing back nothing.
    const int at = slip.typed_at["start"]["line"].get<int>();
    json reply =
        server.request("textDocument/codeAction", {{"textDocument", document(line_uri)},
                                                   {"range", range(at, 0, 0)},
                                                   {"context", {{"diagnostics", json::array()}}}});
    const json& actions = reply["result"];
    ASSERT_EQ(actions.size(), 1U) << reply.dump(1);
    EXPECT_EQ(actions[0]["kind"], "quickfix");
    EXPECT_EQ(actions[0]["title"], slip.title);
    EXPECT_EQ(actions[0]["diagnostics"][0]["code"], slip.code);
    const json& edits = actions[0]["edit"]["changes"][line_uri];
    ASSERT_EQ(edits.size(), 1U);
    EXPECT_EQ(edits[0]["range"], slip.fixed_at);
    EXPECT_EQ(edits[0]["newText"], slip.fixed);
    // Another line has none.
    json other =
        server.request("textDocument/codeAction", {{"textDocument", document(line_uri)},
                                                   {"range", range(at + 1, 0, 0)},
                                                   {"context", {{"diagnostics", json::array()}}}});
    EXPECT_EQ(other["result"], json::array());

    // The fix applied as an editor applies it: the line is clean again.
    replace(server, line_uri, 3, edits[0]["range"], edits[0]["newText"]);
    EXPECT_EQ(server.diagnostics_for(line_uri), json::array());
  }
}

// A field as near to one keyword as to another: each is offered, neither
// first, and "fix all" writes neither.
// Two slips on one line, each with its sure mend: the editor's range or the
// diagnostics it names choose the fix, and only a cursor off both gets
// both. The diagnostics carry the version of the text they were found in.
TEST(Lsp, QuickFixesAreThoseOfTheDiagnosticTheyMend) {
  LspSession server;
  open_sample(server);
  // Line 20 of the line description: "curvad2,      4.200,   1500,  300".
  replace(server, line_uri, 2, range(19, 26, 26), ",  300");
  replace(server, line_uri, 3, range(19, 15, 15), ".");
  json published = server.published_for(line_uri);
  EXPECT_EQ(published["version"], 3);
  const json& line = published["diagnostics"];
  auto with_code = [&](const std::string& code) {
    return *std::find_if(line.begin(), line.end(),
                         [&](const json& d) { return d["code"] == code; });
  };
  const json point = with_code("thousands-point");
  const json extra = with_code("extra-value");
  auto titles = [&](const json& where, const json& named) {
    json reply = server.request("textDocument/codeAction", {{"textDocument", document(line_uri)},
                                                            {"range", where},
                                                            {"context", {{"diagnostics", named}}}});
    std::vector<std::string> list;
    for (const auto& action : reply["result"]) list.push_back(action["title"].get<std::string>());
    return list;
  };
  EXPECT_EQ(titles(point["range"], json::array()), std::vector<std::string>{"Write \"4200\""});
  EXPECT_EQ(titles(range(19, 0, 33), json::array({extra})),
            std::vector<std::string>{"Remove \"300\""});
  EXPECT_EQ(titles(range(19, 0, 0), json::array()).size(), 2U);
}

// A thing on a taken track cell is offered a move to each of the nearest
// free cells that its message names, as a choice: none is preferred, and
// fix all writes none, since a later line may take the cell.
TEST(Lsp, AThingOnATakenCellIsOfferedTheNearestFreeCells) {
  struct Case {
    const char* what;
    bool on_line;  // the line description, else the train description
    int line;      // from 0
    int from, to;  // the range replaced
    const char* text;
    const char* code;
    std::vector<std::string> titles;
    std::vector<std::string> written;
  };
  const std::vector<Case> cases = {
      // Line 54: "segnale,     3500, ..." onto the signal at 800 m.
      {"a signal",
       false,
       53,
       13,
       17,
       " 800",
       "error-16",
       {"Move the signal to 750 m (track cell 16, free)",
        "Move the signal to 850 m (track cell 18, free)"},
       {"750", "850"}},
      // Line 89: "cartello_indicatore,    36500, ..." onto the board at 3000 m.
      {"a sign board",
       true,
       88,
       24,
       29,
       " 3000",
       "error-6",
       {"Move the sign board to 2950 m (track cell 60, free)",
        "Move the sign board to 3050 m (track cell 62, free)"},
       {"2950", "3050"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LspSession server;
    open_sample(server);
    const std::string& uri = c.on_line ? line_uri : train_uri;
    replace(server, uri, 2, range(c.line, c.from, c.to), c.text);
    json published = server.diagnostics_for(uri);
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published[0]["code"], c.code) << published.dump(1);
    json reply = server.request("textDocument/codeAction",
                                {{"textDocument", document(uri)},
                                 {"range", published[0]["range"]},
                                 {"context", {{"diagnostics", json::array({published[0]})}}}});
    std::vector<std::string> titles, written;
    for (const auto& action : reply["result"]) {
      titles.push_back(action["title"].get<std::string>());
      EXPECT_FALSE(action.value("isPreferred", false)) << action.dump();
      const json& edit = action["edit"]["changes"][uri][0];
      EXPECT_EQ(edit["range"], published[0]["range"]) << action.dump();
      written.push_back(edit["newText"].get<std::string>());
    }
    EXPECT_EQ(titles, c.titles) << reply.dump(1);
    EXPECT_EQ(written, c.written);
    json all = server.request("textDocument/codeAction",
                              {{"textDocument", document(uri)},
                               {"range", range(0, 0, 0)},
                               {"context", {{"only", json::array({"source.fixAll"})}}}});
    EXPECT_EQ(all["result"], json::array()) << all.dump(1);
  }
}

TEST(Lsp, AFieldNearTwoKeywordsOffersBothAndFixAllLeavesTheChoice) {
  LspSession server;
  open_sample(server);
  replace(server, line_uri, 2, range(13, 7, 8), "t");  // "sfondo due" as "sfondo tue"
  ASSERT_EQ(server.diagnostics_for(line_uri).size(), 1U);

  json reply =
      server.request("textDocument/codeAction", {{"textDocument", document(line_uri)},
                                                 {"range", range(13, 0, 0)},
                                                 {"context", {{"diagnostics", json::array()}}}});
  const json& actions = reply["result"];
  ASSERT_EQ(actions.size(), 2U) << reply.dump(1);
  const std::string offered[] = {"sfondo due", "sfondo tre"};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(actions[i]["title"], "Write \"" + offered[i] + "\"");
    EXPECT_EQ(actions[i]["kind"], "quickfix");
    EXPECT_EQ(actions[i]["isPreferred"], false);
    EXPECT_EQ(actions[i]["diagnostics"][0]["code"], "unknown-keyword");
    const json& edits = actions[i]["edit"]["changes"][line_uri];
    ASSERT_EQ(edits.size(), 1U);
    EXPECT_EQ(edits[0]["range"], range(13, 0, 10));
    EXPECT_EQ(edits[0]["newText"], offered[i]);
  }

  json all = server.request(
      "textDocument/codeAction",
      {{"textDocument", document(line_uri)},
       {"range", range(0, 0, 0)},
       {"context", {{"diagnostics", json::array()}, {"only", json::array({"source.fixAll"})}}}});
  EXPECT_EQ(all["result"], json::array()) << all.dump(1);
}

// "Fix all", as an editor asks for it on save: every sure mend of the
// description in one edit, as check --fix writes them, values too many left.
TEST(Lsp, FixAllWritesEverySureMendOfTheDescriptionInOneEdit) {
  LspSession server;
  open_sample(server);
  replace(server, line_uri, 2, range(19, 4, 5), "x");         // curvxd2
  replace(server, line_uri, 3, range(87, 8, 9), "-");         // cartello-indicatore
  replace(server, line_uri, 4, range(20, 26, 26), ",  300");  // a value too many
  ASSERT_EQ(server.diagnostics_for(line_uri).size(), 3U);

  json reply = server.request(
      "textDocument/codeAction",
      {{"textDocument", document(line_uri)},
       {"range", range(0, 0, 0)},
       {"context", {{"diagnostics", json::array()}, {"only", json::array({"source.fixAll"})}}}});
  const json& actions = reply["result"];
  ASSERT_EQ(actions.size(), 1U) << reply.dump(1);
  EXPECT_EQ(actions[0]["kind"], "source.fixAll");
  const json& edits = actions[0]["edit"]["changes"][line_uri];
  ASSERT_EQ(edits.size(), 2U) << reply.dump(1);
  EXPECT_EQ(edits[0]["range"], range(19, 0, 7));
  EXPECT_EQ(edits[0]["newText"], "curvad2");
  EXPECT_EQ(edits[1]["range"], range(87, 0, 19));
  EXPECT_EQ(edits[1]["newText"], "cartello_indicatore");

  // Applied as an editor applies them, the last first: the value too many
  // is all that is left.
  replace(server, line_uri, 5, edits[1]["range"], edits[1]["newText"]);
  replace(server, line_uri, 6, edits[0]["range"], edits[0]["newText"]);
  json left = server.diagnostics_for(line_uri);
  ASSERT_EQ(left.size(), 1U) << left.dump(1);
  EXPECT_EQ(left[0]["code"], "extra-value");
}

}  // namespace
