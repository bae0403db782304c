#include "tools/lsp/quick_fixes.h"

#include <optional>

#include "model/utf8.h"
#include "tools/applied_fixes.h"
#include "tools/lsp/published_diagnostics.h"

namespace {

// The description of uri in the analysis, as the fixes need it.
struct FixedFile {
  const EditedFile* file;
  DescriptionTexts texts;
};

std::optional<FixedFile> fixed_file(const Analysis* analysis, const std::string& uri) {
  if (analysis == nullptr) return std::nullopt;
  const EditedScenario& edited = analysis->edited;
  const bool line = edited.line.uri == uri;
  if (!line && (edited.train.uri != uri || edited.train_stand_in)) return std::nullopt;
  const EditedFile& file = line ? edited.line : edited.train;
  const std::optional<std::string>& bytes =
      line ? edited.scenario.line_text : edited.scenario.train_text;
  if (!bytes) return std::nullopt;
  return FixedFile{&file, DescriptionTexts{SourceText(*bytes), SourceText(file.utf8)}};
}

nlohmann::json edit_of(const Diagnostic& d, const DescriptionTexts& texts,
                       const nlohmann::json& diagnostic) {
  return {{"range", d.fix->from == 0 ? diagnostic["range"]
                                     : columns_range(texts.shown, d.line, d.fix->from, d.fix->to)},
          {"newText", in_utf8(d.fix->text)}};
}

}  // namespace

nlohmann::json quick_fixes(const Analysis* analysis, const std::string& uri,
                           const nlohmann::json& range) {
  nlohmann::json actions = nlohmann::json::array();
  const auto fixed = fixed_file(analysis, uri);
  if (!fixed) return actions;
  const int first = range.at("start").at("line").get<int>();
  const int last = range.at("end").at("line").get<int>();
  for (const Diagnostic& d : analysis->diagnostics) {
    if (d.file != fixed->file->path || !d.fix || d.line - 1 < first || d.line - 1 > last) continue;
    nlohmann::json diagnostic = published_diagnostic(d, fixed->texts);
    nlohmann::json edit = edit_of(d, fixed->texts, diagnostic);
    actions.push_back({{"title", d.fix->title},
                       {"kind", "quickfix"},
                       {"diagnostics", nlohmann::json::array({diagnostic})},
                       {"isPreferred", true},
                       {"edit", {{"changes", {{uri, nlohmann::json::array({edit})}}}}}});
  }
  return actions;
}

nlohmann::json fix_all(const Analysis* analysis, const std::string& uri) {
  nlohmann::json actions = nlohmann::json::array();
  const auto fixed = fixed_file(analysis, uri);
  if (!fixed) return actions;
  std::vector<const Diagnostic*> of_file;
  for (const Diagnostic& d : analysis->diagnostics) {
    if (d.file == fixed->file->path && d.fix) of_file.push_back(&d);
  }
  nlohmann::json edits = nlohmann::json::array();
  nlohmann::json diagnostics = nlohmann::json::array();
  for (const Diagnostic* d : fixes_written_together(of_file)) {
    nlohmann::json diagnostic = published_diagnostic(*d, fixed->texts);
    edits.push_back(edit_of(*d, fixed->texts, diagnostic));
    diagnostics.push_back(diagnostic);
  }
  if (edits.empty()) return actions;
  actions.push_back({{"title", "Write every sure mend"},
                     {"kind", "source.fixAll"},
                     {"diagnostics", diagnostics},
                     {"edit", {{"changes", {{uri, edits}}}}}});
  return actions;
}
