#include "tools/check/warning_kinds.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr WarningKind kinds[] = {
    {"general-keyword-case", "a general-section keyword not in lower case: ignored"},
    {"general-keyword-after-section",
     "a general-section keyword after the section has ended: ignored"},
    {"unknown-keyword",
     "the first field of a line that matches no keyword: the line is ignored (one slip from a "
     "keyword, or a keyword of the other description, it is told which)"},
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
    {"keyword-with-hyphen",
     "a keyword field holds a hyphen, so it is skipped as a comment and the line's values are read "
     "as keyword fields: the line is lost"},
    {"text-cut-at-comma",
     "an unquoted station name or sign-board text ends at a comma; the rest is read as a keyword "
     "field"},
    {"name-missing",
     "a station or sign-board line ends without its name or text: the next field, usually the next "
     "line's keyword, is taken for it, and that line is lost"},
    {"extra-value",
     "a keyword line that goes on after the values its keyword reads: the reader skips the "
     "rest as fields that name no keyword"},
    {"utf16-file",
     "a description saved as UTF-16: read byte by byte as Windows-1252, its keywords are not "
     "found"},
    {"utf8-text",
     "a name or text holds bytes that a file saved as UTF-8 writes for one letter; descriptions "
     "are Windows-1252, so the driver sees two odd characters"},
    {"negative-position", "a position below 0"},
    {"beyond-line-end",
     "a thing placed past the end of the line (but within the track cells, which run on for 7,000 "
     "m): the train never gets there"},
    {"start-after-end",
     "a mountain stretch or signal repetition that ends before it starts, or a curve, slowdown or "
     "station zone of negative length"},
    {"times-backwards",
     "a station's timetable time earlier than the one before (a time of 0:00:00 counts as none; a "
     "fall of more than 12 hours as a run past midnight)"},
    {"timetable-cannot-be-met",
     "a station's timetable time earlier than the fastest run from the timed point before allows, "
     "under the train's speed limit, the speed boards of its rank and the slowdowns, with its "
     "acceleration and braking (section 5, \"The running-time calculation\")"},
    {"curve-side",
     "a curve meant to turn right (a `d` after `curva`, or `destra`) whose field holds an `s`, "
     "which makes it turn left; or a curve field that names no side (`curva 4`), which turns "
     "right"},
    {"curve-class",
     "a curve field with several digits: the class is the lowest digit 1 to 6 it holds, not the "
     "first one written"},
    {"repetition-codes",
     "a signal repetition whose keyword field holds both `4` and `9`: it is read as 4 codes"},
    {"speed-not-multiple-of-5",
     "a speed limit or speed-board speed that is not a multiple of 5: speeds are kept in steps of "
     "5 km/h"},
    {"fraction-rounded", "a number with a fraction, stored rounded to a whole number"},
    {"thousands-point",
     "metres written with a point before their thousands, as in Italian: the point marks "
     "decimals, so 128.000 is stored as 128"},
    {"semicolon-or-tab-separated",
     "a keyword line whose fields are parted by semicolons or tabs, as a spreadsheet saves them, "
     "and that holds a hyphen: the reader takes it for one comment field, and the line is lost"},
    {"value-cut", "a value that does not fit the byte it is stored in, and is kept cut to it"},
    {"value-out-of-range",
     "a value outside the range its field means (an aspect above 9, a mountain type above 20, a "
     "clock hour above 23, a slowdown shorter than 50 m...)"},
    {"near-file-name",
     "a description is missing, and a file in the folder has its name but for one letter case, one "
     "hyphen or one character: \"did you mean ...\""},
};

}  // namespace

std::span<const WarningKind> warning_kinds() { return kinds; }

bool is_warning_kind(std::string_view name) {
  return std::any_of(std::begin(kinds), std::end(kinds),
                     [&](const WarningKind& k) { return k.name == name; });
}

std::string warning_kind_names() {
  std::string names;
  for (const WarningKind& k : kinds) names += (names.empty() ? "" : ", ") + std::string(k.name);
  return names;
}
