// The kinds of warning that the tools give, each with what it means: what
// --allow accepts, and the lists that docs/guide.md shows. A warning is made
// with one of these values, so a kind outside the list does not compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// In the order of the guide's lists: what the readers pass over, the slips
// that compile into something else, then what pack, dump and plot warn about.
enum class Warning : uint8_t {
  // No value is numbered by hand, so they run from 0 to 72 without a gap. warning_name uses the
  // value as an index into the rows, so a new kind needs its row inserted at the same place.
  general_keyword_case,
  // Here the keyword's place is at fault, where the kind above is about its letter case.
  general_keyword_after_section,
  unknown_keyword,
  last_field_unread,
  // This kind and the next two differ in how much is lost: the lines after a fault, the whole
  // train description, or the train description from its first signal or slowdown line on.
  lines_unread,
  train_unread,
  train_stopped,
  // Reading starts only after the header, so one slip in it loses the whole description.
  general_header_missing,
  gradient_out_of_order,
  // For example, a curve at 500 m with a length of 200 m lays the plan to 700 m, so a next curve
  // at 650 m overlaps it.
  curve_overlap,
  // Needs at least one line of the profile, such as a first one at 200 m; with no line at all the
  // kind is profile_missing.
  profile_not_from_zero,
  profile_missing,
  station_beyond_line,
  // One open quote can swallow several lines, since a line's end does not close the field.
  quote_spans_lines,
  // Tells about the check itself: after this, silence about the later lines does not mean that
  // they hold no faults.
  error_cap,
  // Reading goes field by field, so skipping the keyword as a comment does not skip its values:
  // each is then tried as a keyword.
  keyword_with_hyphen,
  // Unquoted, the text "North, upper" is kept as "North", and "upper" is then tried as a keyword.
  text_cut_at_comma,
  // Two slips share this kind: without a closing comma the next field is taken and its line lost,
  // while with one the name is merely empty.
  name_missing,
  extra_value,
  not_windows_1252,
  // Concerns a single name or text, not the whole file. For example, an e with a grave accent is
  // the two bytes C3 A8 in UTF-8, and Windows-1252 shows each byte as a character of its own.
  utf8_text,
  negative_position,
  // On a line of 10,000 m the cells run on to 17,000 m, so a board at 12,000 m still has a cell to
  // be stored in, but no train reaches it.
  beyond_line_end,
  // Takes both ways of writing a stretch: a start and an end, as in 900 to 400, or a position with
  // a negative length.
  start_after_end,
  // From 10:20 to 10:05 is a step back, but from 23:50 to 0:10 is a fall of 23 hours 40 minutes
  // and so a run past midnight. In 10:00, 14:00, 10:10, 10:20 the slip is told at 14:00, which is
  // 3 hours 40 minutes past the last time, while the others span only 20 minutes.
  times_backwards,
  // The lower bound on a leg's time; time_far_after_run is the upper one, measured from the same
  // fastest run.
  timetable_cannot_be_met,
  // The letter s alone decides for left, so "destra", which holds one, turns the curve left.
  curve_side,
  // Digits outside 1 to 6 do not count: 52 gives class 2, and 75 gives class 5.
  curve_class,
  repetition_codes,
  // Measured against the train's signals, so a repetition in good order and within the line can
  // still be told.
  repetition_short,
  // A speed of 47 cannot be kept by a speed limit or board. A slowdown does keep 47, and is told
  // only because it is an unlikely figure.
  speed_not_multiple_of_5,
  fraction_rounded,
  // Kept apart from fraction_rounded because the digits after the point were meant as thousands:
  // the stored position is a thousand times too small, not off by a part of a metre.
  thousands_point,
  // Without commas nothing ends the first field, so a hyphen anywhere in the line, even in a
  // value, makes all of it a comment.
  semicolon_or_tab_separated,
  value_cut,
  // Concerns meaning, where value_cut concerns storage: a clock hour of 24 or an aspect of 10 fits
  // a byte, but lies above the limits of 23 and 9.
  value_out_of_range,
  near_file_name,
  profile_out_of_order,
  // The order of the lines decides the result: swapping two overlapping lines changes the type of
  // the shared cells.
  stretch_overlap,
  // The limit depends on the kind of thing: two signals 150 m apart are told, two speed boards 150
  // m apart are not.
  closer_than_railways,
  // For a curve at 12,000 m, a length between 12,000 and 13,200 looks like an end position. A
  // length beyond that tenth is told only when it runs the curve over the next one.
  length_written_as_end,
  // Judged by the neighbours of the same keyword: 12.5 between 12,000 and 13,000 is told.
  position_in_km,
  // With the farthest thing at 20,000 m, a length above 40,000 m is told.
  line_far_longer,
  // Of ten positions in the two descriptions, six must lie beyond the end; five are not more than
  // half. Telling it at the length spares the reader a search through lines that are right.
  line_far_shorter,
  before_the_start,
  // Unlike before_the_start, this also takes speed boards, and it asks that the line end too soon
  // for another station, since otherwise the things may belong to a stretch still to be described.
  past_the_last_stop,
  // A signal at 2,000 m puts its codes in the cells from 1,600 to 1,900 m, and one at 2,200 m in
  // those from 1,800 to 2,100 m. They share 1,800 and 1,900 m, where the later line wins.
  approach_codes_overwritten,
  // A zone of 0 m is the special case: its end is the station itself, so the cell before the end
  // lies before the station.
  stopping_point_misplaced,
  stored_otherwise,
  text_after_quote,
  // Such a mark does not open a quoted field, so text_cut_at_comma can follow from the same slip.
  typographic_quote,
  // The comma ends the comment field, so only the part before it is skipped and the part after it
  // is read afresh.
  comment_with_comma,
  // Speeds of 100, 90, 110 fall at the second category; 60, 120, 120 rise by 60 at once. Both are
  // told.
  category_speeds,
  signal_in_station_zone,
  // With types 3 and 5 on one signal, at least two others must have 5 and 3, and no other may have
  // 3 and 5. A second signal of the same pair makes it a choice rather than a slip.
  signal_sides_swapped,
  // The text KM 28 + 300 means 28,300 m. On a board where the chainage is 29,500 m it is 1,200 m
  // off and told; where it is 28,900 m it is 600 m off and passes.
  sign_board_chainage,
  // In 4,000, 50,000, 6,000 the middle line is the odd one, since the others keep their order
  // without it.
  position_out_of_order,
  // A clock at 2:00 for a first time of 14:00 stands twelve hours early. A clock after the first
  // time is times_backwards instead.
  clock_far_before,
  // For example 23:50:00, 0:00:00, 0:10:00: the middle time is plausible as written, yet it is
  // read as no time.
  time_at_midnight,
  // With 120 in force and a board of 90 ahead within 3,000 m, a striped side showing 60 is lower
  // than both, so it announces nothing that follows.
  stripes_on_restriction,
  // Letter case does not tell names apart: Nord and NORD count as the same.
  station_name_repeated,
  // Repeating a setting with the same values changes nothing, so only differing values are told.
  setting_repeated,
  station_kind_misplaced,
  // Uses the same 3,000 m reach as stripes_on_restriction, but here no board is found within it.
  stripes_announce_nothing,
  // Both tests must hold. With a fastest run of 40 minutes, a leg of 110 minutes is over an hour
  // late but under three times 40, and passes; one of 120 minutes is told.
  time_far_after_run,
  // Needs a time at some later station, so a timetable left wholly without times is not told.
  departure_time_missing,
  // A board with other speeds in between makes the repeat a normal return: 90, 60, 90 is not told,
  // 90, 90 is.
  board_repeats_speeds,
  // The value passes a range test, so only the comparison shows it: a train limit of 12 where the
  // boards say 120.
  zero_lost,
  // The file is present, unlike in the next kind, so a trial on Windows alone does not show the
  // trouble.
  description_case,
  description_not_carried,
  compiled_file_carried,
  packed_with_errors,
  compile_fault,  // the last: the list below checks that each has its row
};

// The texts are views of string literals, which last as long as the program, so a view taken from
// a row may be kept.
struct WarningKind {
  // Repeats the row's index on purpose: the order can then be checked, and a search by name can
  // return the value without converting an index.
  Warning warning;
  // Must be unique, since warning_named returns the first match. The comparison is exact, so
  // letter case and hyphens count.
  std::string_view name;  // as the reports and --allow write it
  std::string_view meaning;
};

// The list: a kind's row stands at its value's place.
inline constexpr WarningKind warning_kind_rows[] = {
    {Warning::general_keyword_case, "general-keyword-case",
     "a general-section keyword not in lower case: ignored"},
    {Warning::general_keyword_after_section, "general-keyword-after-section",
     "a general-section keyword after the section has ended: ignored (told at a second "
     "`[generale]` that ended the section above it)"},
    {Warning::unknown_keyword, "unknown-keyword",
     "the first field of a line that matches no keyword: the line is ignored (one slip from a "
     "keyword, or a keyword of the other description, it is told which)"},
    {Warning::last_field_unread, "last-field-unread",
     "a keyword line is the last field of its file: never read"},
    {Warning::lines_unread, "lines-unread",
     "lines after a fault that the description never reached"},
    {Warning::train_unread, "train-unread",
     "the line description stopped, so the train description was not read"},
    {Warning::train_stopped, "train-stopped",
     "the train description stopped at its first signal or slowdown line because of a fault in "
     "the line description"},
    {Warning::general_header_missing, "general-header-missing",
     "a train description without `[generale]`, after which reading begins: none of its lines is "
     "read (told at a header one slip from it, or at its first keyword line)"},
    {Warning::gradient_out_of_order, "gradient-out-of-order",
     "a gradient line before cells already filled"},
    {Warning::curve_overlap, "curve-overlap",
     "a curve that starts before the end of the plan laid so far"},
    {Warning::profile_not_from_zero, "profile-not-from-zero",
     "a speed-limit or adhesion profile that does not start at 0"},
    {Warning::profile_missing, "profile-missing", "no speed-limit or no adhesion line at all"},
    {Warning::station_beyond_line, "station-beyond-line", "a station beyond the end of the line"},
    {Warning::quote_spans_lines, "quote-spans-lines",
     "a quoted field not closed on its line: it runs on to the line of the next `\"`, or to the "
     "end of the file"},
    {Warning::error_cap, "error-cap", "the check stopped looking for faults after 100 errors"},
    {Warning::keyword_with_hyphen, "keyword-with-hyphen",
     "a keyword field holds a hyphen, so it is skipped as a comment and the line's values are read "
     "as keyword fields: the line is lost"},
    {Warning::text_cut_at_comma, "text-cut-at-comma",
     "an unquoted station name or sign-board text ends at a comma; the rest is read as a keyword "
     "field (a number in its place, with more after it: values too many before the text, such as "
     "a second time)"},
    {Warning::name_missing, "name-missing",
     "a station or sign-board line ends without its name or text: the next field, usually the next "
     "line's keyword, is taken for it, and that line is lost; or it ends with a comma, which "
     "leaves the name empty (the name wrapped onto a line of its own)"},
    {Warning::extra_value, "extra-value",
     "a keyword line that goes on after the values its keyword reads: the reader skips the "
     "rest as fields that name no keyword"},
    {Warning::not_windows_1252, "not-windows-1252",
     "an error: a description that is not Windows-1252 text (UTF-16 or UTF-32 by its byte order "
     "mark or its zero bytes, or with a UTF-8 byte order mark), told at line 1 with how to save "
     "it; `pack` refuses it without `--force`"},
    {Warning::utf8_text, "utf8-text",
     "a name or text holds bytes that a file saved as UTF-8 writes for one letter; descriptions "
     "are Windows-1252, so the driver sees two odd characters"},
    {Warning::negative_position, "negative-position", "a position below 0"},
    {Warning::beyond_line_end, "beyond-line-end",
     "a thing placed past the end of the line (but within the track cells, which run on for 7,000 "
     "m), a curve, slowdown or mountain stretch that ends past it, or a chainage's start or the "
     "signal repetition's start or end past it: the train never gets there"},
    {Warning::start_after_end, "start-after-end",
     "a mountain stretch or signal repetition that ends before it starts, or a curve, slowdown or "
     "station zone of negative length"},
    {Warning::times_backwards, "times-backwards",
     "a station's timetable time earlier than the one before, or the clock set after the first "
     "time (a time of 0:00:00 counts as none; a fall of more than 12 hours as a run past "
     "midnight); a time later than the next two by more than they and the one before it span is "
     "told at its own line"},
    {Warning::timetable_cannot_be_met, "timetable-cannot-be-met",
     "a station's timetable time earlier than the fastest run from the timed point before allows, "
     "under the train's speed limit, the speed boards of its rank and the slowdowns, with its "
     "acceleration and braking (section 5, \"The running-time calculation\")"},
    {Warning::curve_side, "curve-side",
     "a curve meant to turn right (a `d` after `curva`, or `destra`) whose field holds an `s`, "
     "which makes it turn left; or a curve field that names no side (`curva 4`), which turns "
     "right"},
    {Warning::curve_class, "curve-class",
     "a curve field with several digits: the class is the lowest digit 1 to 6 it holds, not the "
     "first one written"},
    {Warning::repetition_codes, "repetition-codes",
     "a signal repetition whose keyword field holds both `4` and `9`: it is read as 4 codes"},
    {Warning::repetition_short, "repetition-short",
     "a signal repetition that leaves out most of the train's signals (at least two): an end or a "
     "start left from a shorter line, or a digit lost; the cab repeats none of them"},
    {Warning::speed_not_multiple_of_5, "speed-not-multiple-of-5",
     "a speed that is not a multiple of 5: a speed limit or speed-board speed is kept in steps of "
     "5 km/h, and a slowdown's or abatement point's, kept as written, is no railway's (in metres "
     "a second?)"},
    {Warning::fraction_rounded, "fraction-rounded",
     "a number with a fraction, stored rounded to a whole number"},
    {Warning::thousands_point, "thousands-point",
     "metres written with a point before their thousands, as in Italian: the point marks "
     "decimals, so 128.000 is stored as 128; or with a blank there, which ends the number, so "
     "44 000 is read as 44"},
    {Warning::semicolon_or_tab_separated, "semicolon-or-tab-separated",
     "a keyword line whose fields are parted by semicolons or tabs, as a spreadsheet saves them, "
     "and that holds a hyphen: the reader takes it for one comment field, and the line is lost"},
    {Warning::value_cut, "value-cut",
     "a value that does not fit the byte it is stored in, and is kept cut to it"},
    {Warning::value_out_of_range, "value-out-of-range",
     "a value outside the range its field means (an aspect above 9, a mountain type above 20, a "
     "clock hour above 23, a slowdown shorter than 50 m...)"},
    {Warning::near_file_name, "near-file-name",
     "a description is missing, and a file in the folder has its name but for one letter case, one "
     "hyphen or one character: \"did you mean ...\""},
    {Warning::profile_out_of_order, "profile-out-of-order",
     "a speed-limit or adhesion line before the one above it, or a profile line in the cell of "
     "the one above, which then holds for one cell or none"},
    {Warning::stretch_overlap, "stretch-overlap",
     "two mountain stretches that share cells: the later line's type takes them"},
    {Warning::closer_than_railways, "closer-than-railways",
     "two things of one kind closer than a railway places them (signals 200 m, stations 300 m, "
     "speed boards 100 m...), or a slowdown shorter than 100 m: the rules take them, no railway "
     "has them"},
    {Warning::length_written_as_end, "length-written-as-end",
     "a curve's or slowdown's length longer than its position, that runs it over the next one "
     "or lies within a tenth of the position past it: its end written for its length"},
    {Warning::position_in_km, "position-in-km",
     "a position a thousand times smaller than the positions of the lines of its keyword around "
     "it: kilometres written for metres"},
    {Warning::line_far_longer, "line-far-longer",
     "a line length more than twice as far as the farthest thing on the line"},
    {Warning::line_far_shorter, "line-far-shorter",
     "a line length that most of what is placed on the line lies beyond (at least two things, "
     "and more than half of all the positions in both descriptions): the length in km, or a "
     "digit lost; one stray position past the end is its own line's fault (error 15)"},
    {Warning::before_the_start, "before-the-start",
     "a signal, slowdown or abatement point of the train before the first station's stopping "
     "point, where the train starts: the driver never passes it"},
    {Warning::past_the_last_stop, "past-the-last-stop",
     "a signal, slowdown or abatement point of the train, or a speed board, past the last "
     "station's stopping point, where the run ends, on a line that ends too soon after it for "
     "another station: the driver never passes it"},
    {Warning::approach_codes_overwritten, "approach-codes-overwritten",
     "a signal's approach codes (the cells 100 to 400 m before it) in the cells where a station's "
     "stopping point or another signal put theirs, or a station's stopping point on a signal, a "
     "speed board or sign board (told at the board), an abatement point or a slowdown's point: "
     "the later line writes over the earlier without a word"},
    {Warning::stopping_point_misplaced, "stopping-point-misplaced",
     "a station whose kind and zone put its stopping point (the cell before the zone's end) "
     "past the line's end, or farther on than a centred zone would and past a signal after the "
     "station or at the last station, where the run ends, or, with a zone of 0 m, before the "
     "station: the warning says where the driver stops"},
    {Warning::stored_otherwise, "stored-otherwise",
     "a value that the compiled files hold otherwise than written, beyond the documented "
     "rounding: the warning says what the driver gets"},
    {Warning::text_after_quote, "text-after-quote",
     "text after the closing quote of a quoted field, which the reader drops"},
    {Warning::typographic_quote, "typographic-quote",
     "a station name or sign-board text that begins with a typographic quote or a guillemet, as a "
     "word processor writes them: not a quote for the reader, so the driver sees it, and a comma "
     "inside still ends the text"},
    {Warning::comment_with_comma, "comment-with-comma",
     "a comment line holding a comma, whose part after the comma names a keyword: it is read as "
     "that keyword's line, with values from the fields after it"},
    {Warning::category_speeds, "category-speeds",
     "a speed board whose speeds fall from category a to c, or rise by more than 50 km/h from "
     "one category to the next: written in the reverse order, or a digit mistyped"},
    {Warning::signal_in_station_zone, "signal-in-station-zone",
     "a signal inside a station's zone before its stopping point, where a stopping train meets "
     "it on the platform: entry signals stand before the zone, exit signals after the stopping "
     "point"},
    {Warning::signal_sides_swapped, "signal-sides-swapped",
     "a signal whose left-hand and right-hand types are those of two or more other signals the "
     "other way round, and of no other signal: its sides swapped, which changes its code and its "
     "approach codes"},
    {Warning::sign_board_chainage, "sign-board-chainage",
     "a sign board whose text shows a chainage (`KM 28 + 300`) more than 1,000 m from the "
     "chainage at its position; when every board of a chainage definition is that far off and "
     "the definition's other direction fits them, it is told at the definition's direction; "
     "where no definition covers the boards (all of them 0: cleared), a board more than "
     "1,000 m from the count that most of the others keep"},
    {Warning::position_out_of_order, "position-out-of-order",
     "a line whose position breaks the order of position that the other lines of its keyword "
     "keep: a digit slipped, or a chainage written where the position goes"},
    {Warning::clock_far_before, "clock-far-before",
     "the clock set more than an hour before the first time of the timetable, so the train "
     "stands that long before it leaves: most often the clock in 12-hour form"},
    {Warning::time_at_midnight, "time-at-midnight",
     "a station written 0:00:00 where the run passes midnight between the times around it: "
     "0:00:00 means no time, and the station drops out of the timetable"},
    {Warning::stripes_on_restriction, "stripes-on-restriction",
     "a speed board side with stripes, which announces the next board and sets no speed, "
     "showing less than that board (within 3,000 m) and than the speed in force: the stripes "
     "given to the board that sets the speed; or showing what the board before it shows with "
     "as many stripes (copied from it), or, right after the board that sets what it shows, less "
     "than the board it announces (placed for the other direction)"},
    {Warning::station_name_repeated, "station-name-repeated",
     "a station with the name of an earlier one, letter case aside: a line copied and its name "
     "left"},
    {Warning::setting_repeated, "setting-repeated",
     "a setting (the line's length, a chainage, a background, the signal repetition, the train's "
     "make-up, sand or clock) written again with other values: the later line replaces the "
     "earlier without a word"},
    {Warning::station_kind_misplaced, "station-kind-misplaced",
     "a station with the kind the sample gives its first or its last station (8, 2) on the way, "
     "or with a kind that passes the point (25 and above) where its ten values for the simulator "
     "are those of the stations that stop, or the other way round: a line copied with its kind "
     "left"},
    {Warning::stripes_announce_nothing, "stripes-announce-nothing",
     "a speed board side with stripes, which announces the next board and sets no speed, with no "
     "board after it within 3,000 m to announce: the speed in force goes on past it; stripes "
     "taken for something else (the number of tracks?)"},
    {Warning::time_far_after_run, "time-far-after-run",
     "a station's time an hour or more later than the fastest run from the timed point before "
     "gets there, and three times its time or more: the hour mistyped, or hours and minutes "
     "swapped (told at the time out of step, once, when the leg after it is as long)"},
    {Warning::departure_time_missing, "departure-time-missing",
     "the first station, where the train starts, without a time (0:00:00) while later stations "
     "have times: the driver's timetable gives no departure"},
    {Warning::board_repeats_speeds, "board-repeats-speeds",
     "a speed board that sets the very speeds of the board before it, with none between that "
     "changes them: the board that changed them back forgotten, or speeds copied"},
    {Warning::zero_lost, "zero-lost",
     "a value in its range that is a tenth of what the things it goes with point to: the "
     "train's speed limit a tenth of the line's speed boards over its stretch"},
    {Warning::description_case, "description-case",
     "a description that the package looks for is carried under its name in other letter case: "
     "Windows finds it, Linux does not"},
    {Warning::description_not_carried, "description-not-carried",
     "a description that the package looks for is not among the files"},
    {Warning::compiled_file_carried, "compiled-file-carried",
     "a compiled file of the route among the files to carry: the package program compiles the "
     "descriptions itself"},
    {Warning::packed_with_errors, "packed-with-errors",
     "a package written from a scenario with errors, as `--force` asks"},
    {Warning::compile_fault, "compile-fault",
     "the compile of a package or folder recorded a fault but wrote its files: what is shown is "
     "what was read"},
};

// Each kind's row stands at its value's place, and every value has one.
constexpr bool warning_rows_in_enum_order() {
  // Runs over the rows, not the enum's values, so a row missing at the very end passes here; the
  // second assertion catches it by comparing 72 + 1 with the number of rows.
  for (size_t i = 0; i < std::size(warning_kind_rows); ++i) {
    // If the first two rows were swapped, row 0 would hold value 1 and the result would be false.
    if (static_cast<size_t>(warning_kind_rows[i].warning) != i) return false;
  }
  return true;
}
// Evaluated at compile time in every source that includes this header, so a misplaced row stops
// the build instead of giving warnings the wrong name.
static_assert(warning_rows_in_enum_order(),
              "the rows of the kinds stand in the order of enum Warning");
// The enum's last value: a value added after it moves this test with it.
static_assert(static_cast<size_t>(Warning::compile_fault) + 1 == std::size(warning_kind_rows),
              "every value of enum Warning has its row");

// Every kind, in the order of the enum and of the guide's lists.
std::span<const WarningKind> warning_kinds();

// The value must be one of the enum's: it goes straight in as an index, with no range check. The
// view returned points into the table's literals.
std::string_view warning_name(Warning warning);

// The kind named so; none when no kind is.
std::optional<Warning> warning_named(std::string_view name);

// True only for an exact name; an empty string gives false, since no row has an empty name.
bool is_warning_kind(std::string_view name);

// The names, comma-separated, for a usage message.
std::string warning_kind_names();
