// The quick fixes an editor offers on the diagnostics of a range: a keyword
// one slip of the keyboard from a keyword written as that keyword, a hyphen
// in a keyword written as an underscore, values too many taken out, metres
// written without their thousands point, a number without its unit or its
// double quotes, a line's semicolons or tabs as commas; and, where the author
// must choose, each keyword that a field may have meant.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tools/lsp/analysis.h"

// The CodeAction list for range (the protocol's Range) of the description
// uri: for each diagnostic mended, its fix, the preferred one, and one for
// each choice that it offers (a field as near to "sfondo due" as to "sfondo
// tre"). The diagnostics mended are those that the context names, else
// those under the range, else those of its lines (a cursor at a line's
// start). The fixes come from the server's own analysis of the text as it
// stands: what the editor hands back only chooses among them.
nlohmann::json quick_fixes(const Analysis* analysis, const std::string& uri,
                           const nlohmann::json& range, const nlohmann::json& context);

// The "fix all" action of the description uri (kind source.fixAll, as an
// editor asks for it on save): every fix that check --fix would write, in one
// edit; an empty list when there is none.
nlohmann::json fix_all(const Analysis* analysis, const std::string& uri);
