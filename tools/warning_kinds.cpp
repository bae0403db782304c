/*
 * Keeps one fixed table that pairs the name of a warning kind with a text explaining it, and
 * answers from it alone. Callers can get the table itself, test whether a name is in it, or get
 * the names joined into one string, in table order.
 */
#include "tools/warning_kinds.h"

#include <algorithm>
#include <iterator>

namespace {

// The names are matched as plain strings elsewhere: add_written_vs_compiled drops warnings on
// finding "train-unread" or "lines-unread", so renaming either here alone would break that match.
constexpr WarningKind kinds[] = {
    {"general-keyword-case", "a general-section keyword not in lower case: ignored"},
    {"general-keyword-after-section",
     "a general-section keyword after the section has ended: ignored"},
    {"unknown-keyword", "the first field of a line that matches no keyword: the line is ignored"},
    {"last-field-unread", "a keyword line is the last field of its file: never read"},
    {"lines-unread", "lines after a fault that the description never reached"},
    {"train-unread", "the line description stopped, so the train description was not read"},
    {"train-stopped",
     "the train description stopped at its first signal or slowdown line because of a fault in "
     "the line description"},
    {"gradient-out-of-order", "a gradient line before cells already filled"},
    {"curve-overlap", "a curve that starts before the end of the plan laid so far"},
    {"profile-not-from-zero", "a speed-limit or adhesion profile that does not start at 0"},
    {"profile-missing", "no speed-limit or no adhesion line at all"},
    {"station-beyond-line", "a station beyond the end of the line"},
    {"quote-spans-lines",
     "a quoted field not closed on its line: it runs on to the line of the next `\"`, or to the "
     "end of the file"},
    {"error-cap", "the check stopped looking for faults after 100 errors"},
};

}  // namespace

// The span points into the static table, so it stays valid for the whole run.
std::span<const WarningKind> warning_kinds() { return kinds; }

// Compares the full name, case included: "error-cap" is found, "Error-cap" is not.
bool is_warning_kind(std::string_view name) {
  return std::any_of(std::begin(kinds), std::end(kinds),
                     [&](const WarningKind& k) { return k.name == name; });
}

std::string warning_kind_names() {
  std::string names;
  // The separator goes before a name once something is there, so none leads or trails.
  for (const WarningKind& k : kinds) names += (names.empty() ? "" : ", ") + std::string(k.name);
  return names;
}
