// What an author meets as they type: the whole check of a line description
// and a train description, its JSON, the mends that check --fix writes, and
// the language server's diagnostics, quick fixes, "fix all", hovers,
// completions and outline on the same two texts. The input is split as the
// compile target splits it, so that target's corpus seeds this one.
//
// Invariants: nothing throws but a ToolError; every diagnostic names one of
// the two descriptions and stands within its text (or just after its last
// line), with its column on its line; every mend's columns lie within the
// line it mends; the JSON of the report can be written (it is UTF-8
// throughout); the mends written together leave the text's other lines as
// they were, and a check of the mended text does not ask for them again; the
// keyword lines that the tools find in each description are the keyword
// fields that the readers read.
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "model/utf8.h"
#include "tools/check/applied_fixes.h"
#include "tools/check/check_scenario.h"
#include "tools/check/diagnostic_output.h"
#include "tools/description/keyword_lines.h"
#include "tools/lsp/analysis.h"
#include "tools/lsp/completion.h"
#include "tools/lsp/documents.h"
#include "tools/lsp/hover.h"
#include "tools/lsp/outline.h"
#include "tools/lsp/published_diagnostics.h"
#include "tools/lsp/quick_fixes.h"
#include "tools/system/failure.h"
#include "tools/system/source_text.h"
#include "tools/system/text_encoding.h"

namespace {

const std::string route = "Linea";
const std::string train = "T1";

void check_mend(const QuickFix& fix, std::string_view line, const std::string& what) {
  if (fix.from == 0) return;  // the diagnostic's own field
  if (fix.from < 1 || fix.to < fix.from || static_cast<size_t>(fix.to) > line.size() + 1) {
    invariant_broken(what + " " + fix.title + " spans columns " + std::to_string(fix.from) +
                     " to " + std::to_string(fix.to) + " of a line of " +
                     std::to_string(line.size()) + " bytes");
  }
}

void check_diagnostic(const Diagnostic& d, const ScenarioFolder& scenario) {
  const bool line = d.file == scenario.shown_path(scenario.line_name);
  if (!line && d.file != scenario.shown_path(scenario.train_name)) {
    invariant_broken("a diagnostic names the file " + d.file);
  }
  const SourceText text(line ? *scenario.line_text : *scenario.train_text);
  if (d.message.empty()) invariant_broken("a diagnostic without a message: " + d.kind());
  if (d.line == 0) return;
  // A fault at the end of the text may stand on the line after its last.
  if (d.line < 0 || d.line > text.line_count() + 1) {
    invariant_broken(d.kind() + " at line " + std::to_string(d.line) + " of a text of " +
                     std::to_string(text.line_count()) + " lines");
  }
  const std::string_view source = text.line(d.line);
  if (d.column < 1 || static_cast<size_t>(d.column) > source.size() + 1) {
    invariant_broken(d.kind() + " at column " + std::to_string(d.column) + " of a line of " +
                     std::to_string(source.size()) + " bytes");
  }
  if (d.fix) check_mend(*d.fix, source, d.kind() + "'s fix");
  for (const QuickFix& choice : d.choices) check_mend(choice, source, d.kind() + "'s choice");
}

// The mends written together, as check --fix writes them, change only the
// lines they mend; the text as mended, with the mends written added to
// written.
std::string check_fixes(const std::vector<Diagnostic>& diagnostics, const std::string& file,
                        const std::string& text, std::vector<Diagnostic>& written) {
  std::vector<const Diagnostic*> fixes;
  for (const Diagnostic& d : diagnostics) {
    if (d.fix && d.file == file) fixes.push_back(&d);
  }
  std::vector<AppliedFix> applied;
  std::string fixed = with_fixes(text, fixes, file, applied);
  const SourceText before(text);
  const SourceText after(fixed);
  if (before.line_count() != after.line_count()) {
    invariant_broken("the fixes of " + file + " changed its number of lines");
  }
  size_t changed = 0;
  for (int n = 1; n <= before.line_count(); ++n) {
    if (before.line(n) != after.line(n)) ++changed;
  }
  if (changed != applied.size()) {
    invariant_broken("the fixes of " + file + " changed " + std::to_string(changed) +
                     " lines and told of " + std::to_string(applied.size()));
  }
  for (const Diagnostic* d : fixes_written_together(fixes)) written.push_back(*d);
  return fixed;
}

bool same_mend(const Diagnostic& a, const Diagnostic& b) {
  return a.file == b.file && a.line == b.line && a.kind() == b.kind() &&
         a.fix->text == b.fix->text && a.fix->from == b.fix->from && a.fix->to == b.fix->to;
}

// A mend once written is not asked for again: check --fix run twice would
// otherwise write it for ever.
void check_mended(ScenarioFolder scenario, const std::string& line, const std::string& train_text,
                  const std::vector<Diagnostic>& written) {
  if (written.empty()) return;
  scenario.line_text = line;
  scenario.train_text = train_text;
  for (const Diagnostic& d : check_scenario_report(scenario).diagnostics) {
    if (!d.fix) continue;
    for (const Diagnostic& w : written) {
      if (same_mend(d, w)) {
        invariant_broken(d.kind() + " at line " + std::to_string(d.line) + " asks again for \"" +
                         d.fix->title + "\", which was written");
      }
    }
  }
}

// The tools' keyword lines, which their warnings and the viewer look at, are
// those the readers read: all of them when the readers read both
// descriptions without a fault, the first of them otherwise.
void check_keyword_lines(const CompileRun& run, const std::string& line,
                         const std::string& train_text) {
  const Form1& form = *run.form;
  const bool complete = form.codice_errore == 0 && !form.lettura_fallita;
  const auto& told = run.recorder.keywords;
  for (const auto& [text, source] :
       {std::pair{&line, Sorgente::linea}, std::pair{&train_text, Sorgente::treno}}) {
    const std::string mismatch = keyword_lines_mismatch(
        read_keyword_lines(*text, source == Sorgente::linea), told, source, complete);
    if (!mismatch.empty()) {
      invariant_broken(std::string(source == Sorgente::linea ? "line" : "train") +
                       " description: " + mismatch);
    }
  }
}

// The language server on the same texts, both open in the editor.
void serve(const std::string& folder, const std::string& line, const std::string& train_text) {
  const std::string line_uri = "file://" + folder + "/" + route + "_linea.txt";
  const std::string train_uri = "file://" + folder + "/" + route + "_" + train + "-.txt";
  Documents documents;
  // The editor's text is UTF-8: the input as it stands when it is UTF-8
  // (so characters that the code page cannot hold come too), else decoded.
  auto editor_text = [](const std::string& bytes) {
    return is_utf8(bytes) ? bytes : in_utf8(bytes);
  };
  documents.open(line_uri, editor_text(line), 1);
  documents.open(train_uri, editor_text(train_text), 1);
  // One analysis serves both: it is of the scenario, whichever is asked for.
  std::optional<Analysis> analysis = analyse(*documents.find(line_uri), documents);
  if (!analysis) invariant_broken("no analysis of " + line_uri);
  for (const nlohmann::json& params : publish_params(*analysis, {})) (void)params.dump();
  for (const std::string& uri : {line_uri, train_uri}) {
    const Document& document = *documents.find(uri);
    const int lines = SourceText(document.text).line_count();
    const nlohmann::json all = {{"start", {{"line", 0}, {"character", 0}}},
                                {"end", {{"line", lines}, {"character", 0}}}};
    (void)quick_fixes(&*analysis, uri, all, nlohmann::json::object()).dump();
    (void)fix_all(&*analysis, uri).dump();
    (void)outline(document, &*analysis).dump();
    // Hovers and completions where the faults stand, and at the start, the
    // end and past the end of the first lines and of the line after the last.
    std::vector<TextPosition> places;
    for (const Diagnostic& d : analysis->diagnostics) {
      if (d.line >= 1) places.push_back({d.line - 1, d.caret > 0 ? d.caret - 1 : 0});
    }
    for (int row = 0; row <= std::min(lines, 8); ++row) {
      for (int character : {0, 1, 7, 200}) places.push_back({row, character});
    }
    for (const TextPosition& at : places) {
      (void)hover(document, &*analysis, at).dump();
      (void)completion(document, &*analysis, at).dump();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n) {
  static ScratchArea scratch;
  auto [line, train_text] = two_descriptions(data, n);

  ScenarioFolder scenario;
  scenario.folder = scratch.fresh_folder();
  scenario.route = route;
  scenario.train = train;
  scenario.line_name = route + "_linea.txt";
  scenario.train_name = route + "_" + train + "-.txt";
  scenario.line_text = line;
  scenario.train_text = train_text;
  try {
    const CheckReport report = check_scenario_report(scenario);
    check_keyword_lines(report.run ? *report.run : *compile_scenario(scenario, true), line,
                        train_text);
    for (const Diagnostic& d : report.diagnostics) check_diagnostic(d, scenario);
    (void)diagnostics_json(scenario, report.diagnostics).dump();
    std::vector<Diagnostic> written;
    const std::string mended_line =
        check_fixes(report.diagnostics, scenario.shown_path(scenario.line_name), line, written);
    const std::string mended_train = check_fixes(
        report.diagnostics, scenario.shown_path(scenario.train_name), train_text, written);
    check_mended(scenario, mended_line, mended_train, written);
    serve(scenario.folder, line, train_text);
  } catch (const ToolError&) {
    // A compile that cannot run (the scratch area full): no fault of the texts.
  }
  if (!scratch.strays().empty()) invariant_broken("a file was written outside the scratch folder");
  return 0;
}
