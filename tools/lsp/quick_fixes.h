// The quick fixes an editor offers on a diagnostic: a keyword written one slip
// away from a keyword, replaced by it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

// The CodeAction list for a codeAction request's params on document uri:
// one per diagnostic of this server's that the editor hands back with a
// replacement.
nlohmann::json quick_fixes(const std::string& uri, const nlohmann::json& params);
