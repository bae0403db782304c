/*
 * Builds code actions for one description from the mends that the analysis attached to its
 * diagnostics. Both entry points look the description up by its URI and give an empty list when
 * the analysis does not cover it. Each diagnostic is put in its protocol form again, so that its
 * range can place the edit and, in quick_fixes, be compared with what the editor sent. Edits are
 * placed by the text that was analysed, so the caller must pass an analysis of the text as it now
 * stands.
 */
#include "tools/lsp/quick_fixes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "model/utf8.h"
#include "tools/check/applied_fixes.h"
#include "tools/lsp/published_diagnostics.h"

namespace {

// The description of uri in the analysis, as the fixes need it.
struct FixedFile {
  // Points into the analysis, so a FixedFile must not outlive it.
  const EditedFile* file;
  DescriptionTexts texts;
};

std::optional<FixedFile> fixed_file(const Analysis* analysis, const std::string& uri) {
  if (analysis == nullptr) return std::nullopt;
  const EditedScenario& edited = analysis->edited;
  const bool line = edited.line.uri == uri;
  // A train description that stands in for a missing one has no document to edit.
  if (!line && (edited.train.uri != uri || edited.train_stand_in)) return std::nullopt;
  const EditedFile& file = line ? edited.line : edited.train;
  const std::optional<std::string>& bytes =
      line ? edited.scenario.line_text : edited.scenario.train_text;
  if (!bytes) return std::nullopt;
  return FixedFile{&file, DescriptionTexts{SourceText(*bytes), SourceText(file.utf8)}};
}

nlohmann::json edit_of(const QuickFix& fix, const Diagnostic& d, const DescriptionTexts& texts,
                       const nlohmann::json& diagnostic) {
  // A fix with from 0 replaces the whole field, the range already published; otherwise its own
  // columns on the diagnostic's line are replaced. The new text is turned into UTF-8 for the
  // editor.
  return {{"range", fix.from == 0 ? diagnostic["range"]
                                  : columns_range(texts.shown, d.line, fix.from, fix.to)},
          {"newText", in_utf8(fix.text)}};
}

// The quick fix that writes fix, offered for the diagnostic d, published as
// diagnostic; a sure mend is the one that the editor offers first.
nlohmann::json action_of(const QuickFix& fix, const Diagnostic& d, const nlohmann::json& diagnostic,
                         const FixedFile& fixed, const std::string& uri, bool sure) {
  nlohmann::json edit = edit_of(fix, d, fixed.texts, diagnostic);
  return {{"title", fix.title},
          {"kind", "quickfix"},
          {"diagnostics", nlohmann::json::array({diagnostic})},
          {"isPreferred", sure},
          {"edit", {{"changes", {{uri, nlohmann::json::array({edit})}}}}}};
}

}  // namespace

namespace {

std::pair<int, int> position_of(const nlohmann::json& position) {
  // As a pair, positions compare by line first and then by character. A missing member throws,
  // which the server answers as bad parameters.
  return {position.at("line").get<int>(), position.at("character").get<int>()};
}

bool overlap(const nlohmann::json& a, const nlohmann::json& b) {
  // Ranges that merely touch count as overlapping, so a cursor (an empty range) at character 7
  // still meets a field from 3 to 7.
  return position_of(a.at("start")) <= position_of(b.at("end")) &&
         position_of(b.at("start")) <= position_of(a.at("end"));
}

bool among(const nlohmann::json& diagnostic, const nlohmann::json& listed) {
  for (const auto& d : listed) {
    // Code and range together identify a diagnostic; the message is not compared. An entry lacking
    // either yields null there and does not match.
    if (d.is_object() && d.value("code", nlohmann::json()) == diagnostic["code"] &&
        d.value("range", nlohmann::json()) == diagnostic["range"]) {
      return true;
    }
  }
  return false;
}

}  // namespace

nlohmann::json quick_fixes(const Analysis* analysis, const std::string& uri,
                           const nlohmann::json& range, const nlohmann::json& context) {
  nlohmann::json actions = nlohmann::json::array();
  const auto fixed = fixed_file(analysis, uri);
  if (!fixed) return actions;
  const int first = range.at("start").at("line").get<int>();
  const int last = range.at("end").at("line").get<int>();
  // A context without a usable list counts as naming nothing, and the requested range decides
  // instead.
  const nlohmann::json listed =
      context.is_object() && context.contains("diagnostics") && context["diagnostics"].is_array()
          ? context["diagnostics"]
          : nlohmann::json::array();
  std::vector<std::pair<const Diagnostic*, nlohmann::json>> on_lines;
  for (const Diagnostic& d : analysis->diagnostics) {
    if (d.file != fixed->file->path || d.line - 1 < first || d.line - 1 > last) continue;
    if (!d.fix && d.choices.empty()) continue;
    on_lines.emplace_back(&d, published_diagnostic(d, fixed->texts));
  }
  // The diagnostics the editor names, else those under the range, else
  // those of its lines.
  auto mended = [&](const nlohmann::json& diagnostic) {
    if (!listed.empty()) return among(diagnostic, listed);
    return overlap(diagnostic["range"], range);
  };
  const bool any_named = std::any_of(on_lines.begin(), on_lines.end(),
                                     [&](const auto& entry) { return mended(entry.second); });
  for (const auto& [d, diagnostic] : on_lines) {
    // When the editor named diagnostics, those that match none are skipped, even if that leaves no
    // action. When it named none, a hit under the range rules out the others of its lines; without
    // such a hit they are all offered.
    if ((any_named || !listed.empty()) && !mended(diagnostic)) continue;
    if (d->fix) actions.push_back(action_of(*d->fix, *d, diagnostic, *fixed, uri, true));
    for (const QuickFix& choice : d->choices) {
      actions.push_back(action_of(choice, *d, diagnostic, *fixed, uri, false));
    }
  }
  return actions;
}

nlohmann::json fix_all(const Analysis* analysis, const std::string& uri) {
  nlohmann::json actions = nlohmann::json::array();
  const auto fixed = fixed_file(analysis, uri);
  if (!fixed) return actions;
  std::vector<const Diagnostic*> of_file;
  for (const Diagnostic& d : analysis->diagnostics) {
    // Diagnostics that offer just choices are left out, as the author must pick among those.
    if (d.file == fixed->file->path && d.fix) of_file.push_back(&d);
  }
  nlohmann::json edits = nlohmann::json::array();
  nlohmann::json diagnostics = nlohmann::json::array();
  // The edits go out in one list, and the protocol applies such a list to the text as it was
  // before any of them, so no range is shifted for an earlier edit.
  for (const Diagnostic* d : fixes_written_together(of_file)) {
    nlohmann::json diagnostic = published_diagnostic(*d, fixed->texts);
    edits.push_back(edit_of(*d->fix, *d, fixed->texts, diagnostic));
    diagnostics.push_back(diagnostic);
  }
  if (edits.empty()) return actions;
  actions.push_back({{"title", "Write every sure mend"},
                     {"kind", "source.fixAll"},
                     {"diagnostics", diagnostics},
                     {"edit", {{"changes", {{uri, edits}}}}}});
  return actions;
}
