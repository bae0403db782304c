// Benchmark of the language server, driven as an editor drives it (framed
// JSON-RPC through the real binary's standard input and output), on the
// sample and on the generated 1,000,000 m line:
//   keystroke to diagnostic  a change that makes a fault (then one that mends
//                            it), to the diagnostics published for it
//   20,000 edits             one change message holding 20,000 edits of the
//                            line description (a Replace All), to the answer
//                            of the request sent after it
//   hover, outline           a request sent just after a change, to its answer
// Each figure is the median of its runs.
//   lsp_bench [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/long_line.h"
#include "tools/tests/lsp_session.h"

namespace {

using nlohmann::json;
using tool_test::LspSession;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

json position(int line, int character) { return {{"line", line}, {"character", character}}; }

json one_edit(int line, int start, int end, const std::string& text) {
  return {{"range", {{"start", position(line, start)}, {"end", position(line, end)}}},
          {"text", text}};
}

struct Scenario {
  std::string name;
  std::string line_uri;
  std::string train_uri;
  std::string line_text;
  std::string train_text;
  // A keystroke in the train description that makes a fault: the line and
  // column of a digit of a station's position, the digit typed and the one
  // that mends it.
  int line;
  int column;
  std::string fault;
  std::string mend;
};

std::string first_station(const std::string& text, int& line, int& column) {
  size_t at = text.find("\nstazione,");
  line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at) + 1, '\n'));
  const size_t end = text.find('\n', at + 1);
  const std::string row = text.substr(at + 1, end - at - 1);
  const size_t digits = row.find_first_of("0123456789");
  const size_t last = row.find_first_not_of("0123456789", digits) - 1;
  column = static_cast<int>(last);
  return row.substr(last, 1);
}

void open(LspSession& server, const std::string& uri, const std::string& text) {
  server.notify("textDocument/didOpen",
                {{"textDocument",
                  {{"uri", uri}, {"languageId", "scenario"}, {"version", 1}, {"text", text}}}});
}

void run(const Scenario& s, int runs) {
  LspSession server;
  server.request("initialize", {{"capabilities", json::object()}});
  server.notify("initialized", json::object());
  open(server, s.line_uri, s.line_text);
  open(server, s.train_uri, s.train_text);
  server.diagnostics_for(s.line_uri);
  server.diagnostics_for(s.train_uri);
  int version = 2;
  auto change = [&](const std::string& uri, const json& changes) {
    server.notify(
        "textDocument/didChange",
        {{"textDocument", {{"uri", uri}, {"version", version++}}}, {"contentChanges", changes}});
  };
  std::vector<double> keystroke;
  for (int n = 0; n < runs; ++n) {
    for (const std::string& digit : {s.fault, s.mend}) {
      const auto start = Clock::now();
      change(s.train_uri, json::array({one_edit(s.line, s.column, s.column + 1, digit)}));
      server.diagnostics_for(s.train_uri);
      keystroke.push_back(ms_since(start));
      server.diagnostics_for(s.line_uri);
    }
  }
  std::vector<double> hover;
  std::vector<double> outline;
  for (int n = 0; n < runs; ++n) {
    change(s.train_uri, json::array({one_edit(s.line, s.column, s.column + 1, s.mend)}));
    auto start = Clock::now();
    server.request("textDocument/hover",
                   {{"textDocument", {{"uri", s.train_uri}}}, {"position", position(s.line, 2)}});
    hover.push_back(ms_since(start));
    change(s.line_uri, json::array({one_edit(0, 0, 0, "")}));
    start = Clock::now();
    server.request("textDocument/documentSymbol", {{"textDocument", {{"uri", s.line_uri}}}});
    outline.push_back(ms_since(start));
  }
  // A Replace All of the line description's first field on 20,000 lines
  // (or as many as it has), from the text's end as one editor sends them.
  const int lines = static_cast<int>(std::count(s.line_text.begin(), s.line_text.end(), '\n'));
  json edits = json::array();
  for (int line = std::min(lines, 20000) - 1; line >= 0; --line) {
    edits.push_back(one_edit(line, 0, 0, ""));
  }
  std::vector<double> replace_all;
  for (int n = 0; n < runs; ++n) {
    const auto start = Clock::now();
    change(s.line_uri, edits);
    server.request("textDocument/hover",
                   {{"textDocument", {{"uri", s.line_uri}}}, {"position", position(0, 0)}});
    replace_all.push_back(ms_since(start));
  }
  std::printf(
      "%-22s keystroke to diagnostic %7.1f ms   hover %5.2f ms   outline %6.2f ms   "
      "%zu edits in one change %6.1f ms\n",
      s.name.c_str(), median(keystroke), median(hover), median(outline), edits.size(),
      median(replace_all));
}

std::string uri_of(const std::filesystem::path& path) { return "file://" + path.string(); }

int bench(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const std::filesystem::path sample =
      std::filesystem::path(SOURCE_DIR) / "samples/Arvena_Colmaggio";
  Scenario small{"sample",
                 uri_of(sample / "Arvena_Colmaggio_linea.txt"),
                 uri_of(sample / "Arvena_Colmaggio_R3417-.txt"),
                 read_all(sample / "Arvena_Colmaggio_linea.txt"),
                 read_all(sample / "Arvena_Colmaggio_R3417-.txt"),
                 0,
                 0,
                 "1",
                 ""};
  small.mend = first_station(small.train_text, small.line, small.column);
  // The digit made wrong: a position off by 1 m.
  small.fault = small.mend == "1" ? "2" : "1";
  // The long line's documents stand in a folder that does not exist: both
  // are open, so nothing is read from the disk.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lsp_bench_lunga";
  GeneratedDescriptions d = generate_long_line(1000);
  Scenario big{"1,000,000 m line",
               uri_of(folder / "Lunga_linea.txt"),
               uri_of(folder / "Lunga_T1000-.txt"),
               d.line,
               d.train,
               0,
               0,
               "1",
               ""};
  big.mend = first_station(big.train_text, big.line, big.column);
  big.fault = big.mend == "1" ? "2" : "1";
  run(small, runs);
  run(big, runs);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return bench(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lsp_bench: %s\n", e.what());
    return 1;
  }
}
