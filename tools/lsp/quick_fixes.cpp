#include "tools/lsp/quick_fixes.h"

#include <string_view>

#include "tools/keyword_table.h"

namespace {

// The editor hands back the diagnostics it holds: the replacement is taken
// only when it is the spelling of a keyword, never as text of the editor's.
bool is_spelling(std::string_view text) {
  for (const KeywordEntry& entry : keyword_table()) {
    for (std::string_view spelling : entry.spellings) {
      if (spelling == text) return true;
    }
  }
  return false;
}

}  // namespace

nlohmann::json quick_fixes(const std::string& uri, const nlohmann::json& params) {
  nlohmann::json actions = nlohmann::json::array();
  const nlohmann::json& context = params.at("context");
  if (!context.contains("diagnostics")) return actions;
  for (const nlohmann::json& d : context.at("diagnostics")) {
    if (d.value("source", "") != "scenario" || !d.contains("data")) continue;
    const nlohmann::json& data = d.at("data");
    if (!data.is_object() || !data.contains("replacement") || !data["replacement"].is_string()) {
      continue;
    }
    const std::string replacement = data["replacement"].get<std::string>();
    if (!is_spelling(replacement) || !d.contains("range")) continue;
    nlohmann::json edit = {{"range", d.at("range")}, {"newText", replacement}};
    actions.push_back({{"title", "Write \"" + replacement + "\""},
                       {"kind", "quickfix"},
                       {"diagnostics", nlohmann::json::array({d})},
                       {"isPreferred", true},
                       {"edit", {{"changes", {{uri, nlohmann::json::array({edit})}}}}}});
  }
  return actions;
}
