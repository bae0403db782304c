#include "tools/lsp/quick_fixes.h"

#include "model/utf8.h"
#include "tools/lsp/published_diagnostics.h"

nlohmann::json quick_fixes(const Analysis* analysis, const std::string& uri,
                           const nlohmann::json& range) {
  nlohmann::json actions = nlohmann::json::array();
  if (analysis == nullptr) return actions;
  const EditedScenario& edited = analysis->edited;
  const bool line = edited.line.uri == uri;
  if (!line && (edited.train.uri != uri || edited.train_stand_in)) return actions;
  const EditedFile& file = line ? edited.line : edited.train;
  const std::string bytes =
      (line ? edited.scenario.line_text : edited.scenario.train_text).value_or("");
  const int first = range.at("start").at("line").get<int>();
  const int last = range.at("end").at("line").get<int>();
  const DescriptionTexts texts{SourceText(bytes), SourceText(file.utf8)};
  for (const Diagnostic& d : analysis->diagnostics) {
    if (d.file != file.path || !d.fix || d.line - 1 < first || d.line - 1 > last) continue;
    nlohmann::json diagnostic = published_diagnostic(d, texts);
    nlohmann::json edit = {
        {"range", d.fix->from == 0 ? diagnostic["range"]
                                   : columns_range(texts.shown, d.line, d.fix->from, d.fix->to)},
        {"newText", in_utf8(d.fix->text)}};
    actions.push_back({{"title", d.fix->title},
                       {"kind", "quickfix"},
                       {"diagnostics", nlohmann::json::array({diagnostic})},
                       {"isPreferred", true},
                       {"edit", {{"changes", {{uri, nlohmann::json::array({edit})}}}}}});
  }
  return actions;
}
