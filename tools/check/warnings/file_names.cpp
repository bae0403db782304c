// Descriptions that the package would not find under their names, though a
// file one slip away from the name stands in the folder.
#include <string>

#include "tools/check/warnings/warning_context.h"
#include "tools/description/near_file_names.h"

void warn_file_names(WarningContext& context) {
  const ScenarioFolder& s = context.scenario;
  const auto names = files_in(s.folder);
  struct Looked {
    const std::optional<std::string>& text;
    const std::string& name;
    const CheckedDescription& where;
    const char* what;
  };
  for (const Looked& looked : {Looked{s.line_text, s.line_name, context.line, "line"},
                               Looked{s.train_text, s.train_name, context.train, "train"}}) {
    if (looked.text) continue;
    auto near = near_names(names, looked.name);
    if (near.empty()) continue;
    context.warn(looked.where, {}, Warning::near_file_name,
                 std::string("the package looks for the ") + looked.what + " description as \"" +
                     looked.name + "\", which is not in the folder" + did_you_mean(near) +
                     (near.front().how.find("case") != std::string::npos
                          ? " (Windows would find it, Linux does not)"
                          : ""));
  }
}
