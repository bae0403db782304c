/*
 * Holds one table of what the tools know of each keyword, with the functions that search it and
 * turn its rows into sentences. The arrays of spellings and values come first, as the rows of
 * entries point into them; a compile-time check ties a row's place to its keyword's number, which
 * makes keyword_entry a plain index. A field is matched by the words it holds, not by equality
 * with a spelling, so one field can match several rows, and the searches return lists in table
 * order.
 */
#include "tools/description/keyword_table.h"

#include <iterator>

#include "model/caratteri.h"
#include "model/formati.h"
#include "reader/parole_linea.h"

namespace {

// The forms of values, in an author's words.
constexpr std::string_view whole_metres = "whole metres";
constexpr std::string_view whole_number = "a whole number";
// Fields of one byte or of 16 bits: a number outside them cannot be read.
constexpr std::string_view byte_number = "a whole number from 0 to 255 (outside: error 25)";
// What can be read is wider than what an author is likely to mean: the station values with this
// form have a max of 999, so 5,000 is read without error 25 and yet lies outside the range.
constexpr std::string_view short_number =
    "a whole number from -32,768 to 32,767 (outside: error 25)";
// A speed of 60 is stored as 12, which stands for 60 again; 62 is no multiple of 5 and cannot come
// back as 62.
constexpr std::string_view per_five = "stored divided by 5: use multiples of 5";

// The ranges an author can mean. Positions and lengths run to the longest
// line the reader takes; speeds to what a railway runs at.
constexpr int64_t farthest = 1000000;
constexpr int64_t fastest = 350;

using W = std::string_view;

// ---- The general section ----
constexpr W length_spelling[] = {"lunghezza percorso"};
constexpr KeywordValue length_values[] = {
    {.symbol = "L",
     .name = "line length",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest},
};

// The three definitions share one set of values and stand in the table as three, two, one, the
// order in which the reader tests them. Their words are matched in lower case only, unlike those
// of lunghezza, which take any case.
constexpr W chainage_three_spelling[] = {"progressiva chilometrica tre"};
constexpr W chainage_two_spelling[] = {"progressiva chilometrica due"};
constexpr W chainage_one_spelling[] = {"progressiva chilometrica uno"};
// With c at 1 a chainage b of 12,000 is stored as 12,100; the added 100 keeps it a multiple of 50.
// b may run to twice the farthest position, since a kilometre count need not be 0 where the line
// begins.
constexpr KeywordValue chainage_values[] = {
    {.symbol = "a",
     .name = "start",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest,
     .stored = "must be a multiple of 50 (error 2)"},
    {.symbol = "b",
     .name = "chainage",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = 2 * farthest,
     .stored = "must be a multiple of 50 (error 2); stored as b + 100 when c is 1"},
    {.symbol = "c",
     .name = "direction",
     .form = "1 when the chainage falls as the train advances, 0 when it rises",
     .min = 0,
     .max = 1},
};

constexpr W background_one_spelling[] = {"sfondo uno"};
constexpr W background_two_spelling[] = {"sfondo due"};
constexpr W background_three_spelling[] = {"sfondo tre"};
constexpr KeywordValue background_values[] = {
    {.symbol = "n", .name = "background selector", .form = whole_number, .min = 0, .max = 255},
};

// Both spellings belong to one keyword: the digit in the field, taken out by repetition_codes,
// tells which of the two was written.
constexpr W repetition_spelling[] = {"ripetizione segnali 4 codici",
                                     "ripetizione segnali 9 codici"};
constexpr KeywordValue repetition_values[] = {
    {.symbol = "start",
     .name = "start",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest,
     .stored = "must be a multiple of 50 (error 3)"},
    {.symbol = "end",
     .name = "end",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest,
     .stored = "must be a multiple of 50 (error 4); 0 means no repetition"},
};

// ---- The body of the line description ----
constexpr W gradient_spelling[] = {"pendenza"};
// byte_from is the lowest gradient that survives storage: -100 is stored as 0, -12 as 88 and 155
// as 255. One step lower, -101 gives -1, which a byte holds as 255, the same as for 155. The
// author's range of -80 to 80 lies well inside.
constexpr KeywordValue gradient_values[] = {
    {.symbol = "p",
     .name = "position",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest},
    {.symbol = "g",
     .name = "gradient",
     .unit = "per mille",
     .form = whole_number,
     .min = -80,
     .max = 80,
     .byte_from = -100,
     .stored = "stored as g + 100 cut to a byte: -100 to 155 are kept exactly"},
};

// The letter after curva gives the side and the digit gives the class. curve_name reads both back
// from the field: curvad2 is a right-hand curve of class 2, curvas3 a left-hand one of class 3.
constexpr W curve_spellings[] = {"curvad2", "curvad1", "curvad3", "curvad4", "curvad5", "curvad6",
                                 "curvas1", "curvas2", "curvas3", "curvas4", "curvas5", "curvas6"};
constexpr KeywordValue curve_values[] = {
    {.symbol = "p",
     .name = "position",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest},
    {.symbol = "l", .name = "length", .unit = "m", .form = whole_metres, .min = 0, .max = 10000},
};

constexpr W mountain_spelling[] = {"montagna"};
// A type above 10 is the type 10 lower, with markers: 14 is type 4 with markers. A stretch that
// starts at 1,150 after one that ended at 1,000 becomes type 3 whatever was written, while one
// that starts at 1,200 keeps its own. Start and end are both positions, which is why the row has
// positions at 2.
constexpr KeywordValue mountain_values[] = {
    {.symbol = "start",
     .name = "start",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest},
    {.symbol = "end", .name = "end", .unit = "m", .form = whole_metres, .min = 0, .max = farthest},
    {.symbol = "type",
     .name = "type",
     .form = "a whole number: 1 to 10, or 10 more for markers on every fourth cell",
     .min = 1,
     .max = 20,
     .stored = "type 3 when the stretch starts 150 m or less after the previous one's end"},
};

constexpr W speed_board_spelling[] = {"indicatori_vmax"};
// category_below holds an index into this same array, not a speed: vbs points at vas (1), vcs at
// vbs (2), vbd at vad (5) and vcd at vbd (6). A value put in before these shifts the indices, so
// they must be changed with it. The two boards do not point at each other: the chain starts afresh
// at vad.
constexpr KeywordValue speed_board_values[] = {
    {.symbol = "p",
     .name = "position",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest},
    {.symbol = "vas",
     .name = "left-hand speed of category a",
     .unit = "km/h",
     .form = whole_number,
     .min = 0,
     .max = fastest,
     .stored = per_five},
    {.symbol = "vbs",
     .name = "left-hand speed of category b",
     .unit = "km/h",
     .form = whole_number,
     .min = 0,
     .max = fastest,
     .stored = per_five,
     .category_below = 1},
    {.symbol = "vcs",
     .name = "left-hand speed of category c",
     .unit = "km/h",
     .form = whole_number,
     .min = 0,
     .max = fastest,
     .stored = per_five,
     .category_below = 2},
    {.symbol = "ss",
     .name = "number of left-hand stripes",
     .form = whole_number,
     .min = 0,
     .max = 9},
    {.symbol = "vad",
     .name = "right-hand speed of category a",
     .unit = "km/h",
     .form = whole_number,
     .min = 0,
     .max = fastest,
     .stored = per_five},
    {.symbol = "vbd",
     .name = "right-hand speed of category b",
     .unit = "km/h",
     .form = whole_number,
     .min = 0,
     .max = fastest,
     .stored = per_five,
     .category_below = 5},
    {.symbol = "vcd",
     .name = "right-hand speed of category c",
     .unit = "km/h",
     .form = whole_number,
     .min = 0,
     .max = fastest,
     .stored = per_five,
     .category_below = 6},
    {.symbol = "sd",
     .name = "number of right-hand stripes",
     .form = whole_number,
     .min = 0,
     .max = 9},
};

constexpr W sign_board_spelling[] = {"cartello_indicatore"};
// The text stands last because read_values takes the numbers first and stops at the first text. A
// text has no range, so min and max are left out.
constexpr KeywordValue sign_board_values[] = {
    {.symbol = "p",
     .name = "position",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest},
    {.symbol = "text", .name = "text", .form = "a text: quote it to hold a comma"},
};

// ---- The train description ----
constexpr W braked_mass_spelling[] = {"percentuale massa frenata"};
constexpr KeywordValue braked_mass_values[] = {
    // Below 30 % no train is let run: a digit lost.
    {.symbol = "m",
     .name = "braked mass",
     .unit = "%",
     .form = whole_number,
     .min = 30,
     .max = 250},
};

constexpr W cars_spelling[] = {"numero vetture"};
constexpr KeywordValue cars_values[] = {
    {.symbol = "n", .name = "number of cars", .form = whole_number, .min = 0, .max = 50},
};

constexpr W speed_spelling[] = {"velocita"};
// Has its own wording in place of per_five for the sake of the upper limit, which fits a quotient
// rounded to a byte: 1,277 / 5 is 255.4 and rounds to 255, while 1,278 / 5 is 255.6 and rounds to
// 256, one too many.
constexpr KeywordValue speed_values[] = {
    {.symbol = "p",
     .name = "position",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest},
    {.symbol = "v",
     .name = "speed limit",
     .unit = "km/h",
     .form = whole_number,
     .min = 0,
     .max = fastest,
     .stored = "stored divided by 5: use multiples of 5 (above 1,277: error 25)"},
};

constexpr W adhesion_spelling[] = {"aderenza"};
// Storage keeps the low byte of a, so 300 would become 44 (300 - 256); from 0 to 255 nothing
// changes, which is what byte_from 0 says. The author's range is narrower at both ends, so an
// adhesion can be stored exactly and still be out of range.
constexpr KeywordValue adhesion_values[] = {
    {.symbol = "p",
     .name = "position",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest},
    // Wet leaves leave a rail about a sixth of its dry grip; below 15 % no
    // track is that slippery: a digit lost (8 for 80).
    {.symbol = "a",
     .name = "adhesion",
     .unit = "%",
     .form = whole_number,
     .min = 15,
     .max = 100,
     .byte_from = 0,
     .stored = "cut to a byte: 0 to 255 are kept exactly"},
};

constexpr W clock_spelling[] = {"orologio"};
// Each value has a range of its own, so midnight is 0, 0, 0 and an hour of 24 is outside. The
// plural names take no article when values_sentence joins them: "3 values: hours, minutes and
// seconds".
constexpr KeywordValue clock_values[] = {
    {.symbol = "hours", .name = "hours", .form = whole_number, .min = 0, .max = 23},
    {.symbol = "minutes", .name = "minutes", .form = whole_number, .min = 0, .max = 59},
    {.symbol = "seconds", .name = "seconds", .form = whole_number, .min = 0, .max = 59},
};

constexpr W sand_spelling[] = {"sabbia"};
constexpr KeywordValue sand_values[] = {
    {.symbol = "n", .name = "quantity of sand", .form = whole_number, .min = 0, .max = 1000},
};

constexpr W signal_spelling[] = {"segnale"};
// Single digits stay apart in a pair packed by tens: 3 and 7 make 37. Longer numbers run into
// their neighbour: 1 and 12 make 22, the same as 2 and 2.
constexpr std::string_view one_digit = "packed with its pair by tens: keep it to one digit";
// The left-hand side comes before the ratio and the right-hand side after it, though sx, rapp and
// dx are stored together: rapp 2, sx 1 and dx 2 give 20 + 3 + 2 = 25. With sx at 2, a tempo of 40
// is stored as 101 and one of 150 as 150; with another sx the time is not kept. The order here is
// the order of the fields on the line, so it cannot follow the storage.
constexpr KeywordValue signal_values[] = {
    {.symbol = "p",
     .name = "position",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest},
    {.symbol = "sx",
     .name = "left-hand type",
     .form = whole_number,
     .min = 0,
     .max = 3,
     .stored = "stored as rapp x 10 + sx x 3 + dx"},
    {.symbol = "s1",
     .name = "left-hand first aspect",
     .form = whole_number,
     .min = 0,
     .max = 9,
     .stored = one_digit},
    {.symbol = "s2",
     .name = "left-hand second aspect",
     .form = whole_number,
     .min = 0,
     .max = 9,
     .stored = one_digit},
    {.symbol = "s3",
     .name = "left-hand third aspect",
     .form = whole_number,
     .min = 0,
     .max = 9,
     .stored = one_digit},
    {.symbol = "rapp",
     .name = "ratio",
     .form = whole_number,
     .min = 0,
     .max = 9,
     .stored = "stored as rapp x 10 + sx x 3 + dx"},
    {.symbol = "dx",
     .name = "right-hand type",
     .form = whole_number,
     .min = 0,
     .max = 3,
     .stored = "stored as rapp x 10 + sx x 3 + dx"},
    {.symbol = "d1",
     .name = "right-hand first aspect",
     .form = whole_number,
     .min = 0,
     .max = 9,
     .stored = one_digit},
    {.symbol = "d2",
     .name = "right-hand second aspect",
     .form = whole_number,
     .min = 0,
     .max = 9,
     .stored = one_digit},
    {.symbol = "d3",
     .name = "right-hand third aspect",
     .form = whole_number,
     .min = 0,
     .max = 9,
     .stored = one_digit},
    {.symbol = "tempo",
     .name = "time",
     .form = whole_number,
     .min = 0,
     .max = 255,
     .byte_from = 0,
     .stored = "cut to a byte; 1 to 100 become 101; kept only when sx is 2"},
};

constexpr W slowdown_spelling[] = {"rallentamento"};
// l is the third value, which the row names as length_value 2. Its range starts at 50 while the
// row sets fewest_metres_long to 100: these are separate limits, and a change to one leaves the
// other as it was. f_ta counts as on for a number other than 0, but its range stops at 1, so a 5
// is taken as on and is still out of range.
constexpr KeywordValue slowdown_values[] = {
    {.symbol = "x", .name = "start", .unit = "m", .form = whole_metres, .min = 0, .max = farthest},
    // A railway restricts to 10 km/h at the slowest (a train would walk
    // through less): a lower speed is a digit lost or another field's value.
    {.symbol = "v",
     .name = "speed",
     .unit = "km/h",
     .form = whole_number,
     .min = 10,
     .max = fastest},
    {.symbol = "l", .name = "length", .unit = "m", .form = whole_metres, .min = 50, .max = 20000},
    {.symbol = "f_tt",
     .name = "value stored with its start and end",
     .form = whole_number,
     .min = 0,
     .max = 255},
    {.symbol = "f_ta",
     .name = "pre-warning switch",
     .form = "a whole number: not 0 for four pre-warning marks",
     .min = 0,
     .max = 1},
    {.symbol = "d_v",
     .name = "value stored when not 0",
     .form = whole_number,
     .min = 0,
     .max = 255},
};

constexpr W abatement_spelling[] = {"abbattimento"};
// A w of 0 and one of -1 both mean none and both lie in the range; -2 means none too but is
// outside it.
constexpr KeywordValue abatement_values[] = {
    {.symbol = "p",
     .name = "position",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest},
    {.symbol = "w",
     .name = "speed",
     .unit = "km/h",
     .form = "a whole number: 0 or less for none",
     .min = -1,
     .max = fastest},
};

constexpr W station_spelling[] = {"stazione"};
// For values that the compile passes on unchanged, as opposed to v5 and v6, which it may clear.
constexpr std::string_view stored_as_written = "stored for the simulator as written";
// The kinds of station: the zone each gives around p, whether it marks a
// stopping point and approach codes, and the kinds the sample uses.
constexpr ValueChoice station_kinds[] = {
    {2,
     "zone from p - zone / 2 to p + zone / 2, a stopping point and approach codes (the sample's "
     "last station)",
     ChoicePlace::last},
    {5,
     "zone from p - zone to p + 150, a stopping point, no approach codes (a station in the "
     "sample)"},
    {6, "zone from p - zone to p + 150, a stopping point, no approach codes"},
    {7, "zone from p - zone to p + zone, a stopping point and approach codes"},
    {8,
     "zone from p - zone to p + zone, a stopping point and approach codes (the sample's first "
     "station)",
     ChoicePlace::first},
    {12,
     "zone from p - zone / 2 to p + zone / 2, a stopping point and approach codes (a station in "
     "the sample)"},
    {22, "as 12 (a station in the sample)"},
    {23, "as 12 (a station in the sample)"},
    {24, "as 12 (a station in the sample)"},
    {25, "marks nothing in the track cells (a junction in the sample)"},
    {26, "marks nothing in the track cells (a signal box in the sample)"},
};

// For a station at 1,000 with a zone of 300, kind 5 covers 700 to 1,150, kind 7 covers 700 to
// 1,300 and kind 12 covers 850 to 1,150. As the zone is a multiple of 100, half of it is still a
// multiple of 50, as p is. A v6 other than 0 adds 50 m for kind 12, unless the station is the
// first, and is cleared for kind 7. The timetable time becomes one number: 8, 30, 15 is 28,800 +
// 1,800 + 15 = 30,615 seconds.
constexpr KeywordValue station_values[] = {
    {.symbol = "p",
     .name = "position",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = farthest,
     .stored = "must be a multiple of 50 (error 8)"},
    {.symbol = "kind",
     .name = "kind",
     .form = byte_number,
     .min = 0,
     .max = 255,
     .choices = station_kinds},
    {.symbol = "zone",
     .name = "zone length",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = 1500,
     .stored = "must be a multiple of 100 (error 9)"},
    {.symbol = "v4",
     .name = "value 4",
     .form = byte_number,
     .min = 0,
     .max = 255,
     .stored = stored_as_written},
    {.symbol = "v5",
     .name = "value 5",
     .form = byte_number,
     .min = 0,
     .max = 255,
     .stored = "cleared for the first station and when the zone is shorter than 600 m"},
    {.symbol = "v6",
     .name = "value 6",
     .form = byte_number,
     .min = 0,
     .max = 255,
     .stored = "not 0 lengthens the zone by 50 m for kinds other than 5 to 8; cleared for kinds "
               "5 to 8 and for the first station"},
    {.symbol = "v7",
     .name = "value 7",
     .form = short_number,
     .min = 0,
     .max = 999,
     .stored = stored_as_written},
    {.symbol = "v8",
     .name = "value 8",
     .form = short_number,
     .min = 0,
     .max = 999,
     .stored = stored_as_written},
    {.symbol = "v9",
     .name = "value 9",
     .form = byte_number,
     .min = 0,
     .max = 255,
     .stored = stored_as_written},
    {.symbol = "v10",
     .name = "value 10",
     .form = short_number,
     .min = 0,
     .max = 999,
     .stored = stored_as_written},
    {.symbol = "v11",
     .name = "value 11",
     .form = short_number,
     .min = 0,
     .max = 999,
     .stored = stored_as_written},
    {.symbol = "v12",
     .name = "value 12",
     .form = short_number,
     .min = 0,
     .max = 999,
     .stored = stored_as_written},
    {.symbol = "v13",
     .name = "value 13",
     .form = byte_number,
     .min = 0,
     .max = 255,
     .stored = stored_as_written},
    {.symbol = "hours",
     .name = "timetable hours",
     .form = whole_number,
     .min = 0,
     .max = 23,
     .stored = "stored with the minutes and seconds as seconds"},
    {.symbol = "minutes", .name = "timetable minutes", .form = whole_number, .min = 0, .max = 59},
    {.symbol = "seconds", .name = "timetable seconds", .form = whole_number, .min = 0, .max = 59},
    {.symbol = "name", .name = "name", .form = "a text: quote it to hold a comma"},
};

// A row's place must equal its keyword's number, so a new row goes where the readers' enumeration
// has it. The searches walk the rows in this order, and a field that matches several has their
// values read in the same order. positions counts the leading values that are positions along the
// line: 2 for a stretch with a start and an end, 1 for a single point. length_value is an index
// into values from 0, so the 2 in rallentamento is l. Members left out keep the defaults of
// KeywordEntry.
constexpr KeywordEntry entries[] = {
    // The general section, in the order the reader tests its groups.
    {.keyword = Keyword::lunghezza,
     .description = Description::line,
     .section = Section::general,
     .spellings = length_spelling,
     .words = words_of(Keyword::lunghezza),
     .letter_case = LetterCase::any,
     .meaning = "The line's length. It sizes everything: the track cells and the ground plan run "
                "to 7,000 m beyond it. Required: a general section without it gives error 104.",
     .values = length_values},
    {.keyword = Keyword::progressiva_tre,
     .description = Description::line,
     .section = Section::general,
     .spellings = chainage_three_spelling,
     .words = words_of(Keyword::progressiva_tre),
     .letter_case = LetterCase::exact,
     .meaning = "The third chainage definition.",
     .values = chainage_values,
     .positions = 1,
     .spacing_reason = "a chainage definition starts a kilometre count, which a line may "
                       "change anywhere; there are three at most"},
    {.keyword = Keyword::progressiva_due,
     .description = Description::line,
     .section = Section::general,
     .spellings = chainage_two_spelling,
     .words = words_of(Keyword::progressiva_due),
     .letter_case = LetterCase::exact,
     .meaning = "The second chainage definition.",
     .values = chainage_values,
     .positions = 1,
     .spacing_reason = "a chainage definition starts a kilometre count, which a line may "
                       "change anywhere; there are three at most"},
    {.keyword = Keyword::progressiva_uno,
     .description = Description::line,
     .section = Section::general,
     .spellings = chainage_one_spelling,
     .words = words_of(Keyword::progressiva_uno),
     .letter_case = LetterCase::exact,
     .meaning = "A chainage definition: from position a along the line the chainage is b, falling "
                "as the train advances when c is 1, rising when it is 0.",
     .values = chainage_values,
     .positions = 1,
     .spacing_reason = "a chainage definition starts a kilometre count, which a line may "
                       "change anywhere; there are three at most"},
    {.keyword = Keyword::sfondo_uno,
     .description = Description::line,
     .section = Section::general,
     .spellings = background_one_spelling,
     .words = words_of(Keyword::sfondo_uno),
     .letter_case = LetterCase::exact,
     .meaning = "The first background selector.",
     .values = background_values},
    {.keyword = Keyword::sfondo_due,
     .description = Description::line,
     .section = Section::general,
     .spellings = background_two_spelling,
     .words = words_of(Keyword::sfondo_due),
     .letter_case = LetterCase::exact,
     .meaning = "The second background selector.",
     .values = background_values},
    {.keyword = Keyword::sfondo_tre,
     .description = Description::line,
     .section = Section::general,
     .spellings = background_three_spelling,
     .words = words_of(Keyword::sfondo_tre),
     .letter_case = LetterCase::exact,
     .meaning = "The third background selector.",
     .values = background_values},
    {.keyword = Keyword::ripetizione,
     .description = Description::line,
     .section = Section::general,
     .spellings = repetition_spelling,
     .words = words_of(Keyword::ripetizione),
     .letter_case = LetterCase::exact,
     .meaning =
         "The stretch with repetition of signals in the cab. The keyword field must hold the digit "
         "4 or 9, the number of codes (error 5 otherwise; 4 wins when both are there).",
     .values = repetition_values,
     .positions = 2,
     .spacing_reason = "one stretch for the whole line"},
    // The body, in the order the reader tests its keywords.
    {.keyword = Keyword::pendenza,
     .description = Description::line,
     .section = Section::body,
     .spellings = gradient_spelling,
     .words = words_of(Keyword::pendenza),
     .letter_case = LetterCase::any,
     .meaning = "From position p on, the gradient is g. Write the gradients in order of position, "
                "the first at 0.",
     .values = gradient_values,
     .thing = "gradient",
     .positions = 1,
     .on_track_cells = true,
     .profile = true,
     .takes_index_cell = true,
     .role = LineRole::gradient,
     .fewest_metres_apart = 50,
     .spacing_reason = "a railway changes its grade through a vertical curve, never twice within "
                       "50 m"},
    {.keyword = Keyword::curva,
     .description = Description::line,
     .section = Section::body,
     .spellings = curve_spellings,
     .words = words_of(Keyword::curva),
     .letter_case = LetterCase::any,
     .meaning = "A curve from position p, l metres long. Any \"s\" in the keyword field makes it "
                "turn left, otherwise right; a digit 1 to 6 in it is its class (none: error 103).",
     .values = curve_values,
     .thing = "curve",
     .positions = 1,
     .length_value = 1,
     .on_track_cells = true,
     .role = LineRole::curve,
     .outline_symbol = 12,
     .spacing_reason =
         "the curves draw the ground plan, and a bend of the track may be drawn as several "
         "short curves one after another (the import writes some a few metres long); "
         "`curve-overlap` tells two that overlap"},
    {.keyword = Keyword::montagna,
     .description = Description::line,
     .section = Section::body,
     .spellings = mountain_spelling,
     .words = words_of(Keyword::montagna),
     .letter_case = LetterCase::any,
     .meaning = "A mountain stretch from start to end, of the given type. At most 80 stretches "
                "(error 27).",
     .values = mountain_values,
     .thing = "mountain stretch",
     .positions = 2,
     .on_track_cells = true,
     .role = LineRole::mountain,
     .spacing_reason = "a mountain stretch is the scenery beside the track, which may change "
                       "anywhere; `stretch-overlap` tells two that overlap"},
    {.keyword = Keyword::indicatori_v_max,
     .description = Description::line,
     .section = Section::body,
     .spellings = speed_board_spelling,
     .words = words_of(Keyword::indicatori_v_max),
     .letter_case = LetterCase::any,
     .meaning = "A speed board at p: the speeds of categories a, b and c and the stripes of the "
                "left-hand board, then the same for the right-hand board.",
     .values = speed_board_values,
     .thing = "speed board",
     .positions = 1,
     .on_track_cells = true,
     .role = LineRole::speed_board,
     .outline_symbol = 7,
     .fewest_metres_apart = 100,
     .spacing_reason = "a driver reads one board and acts on it before the next: no railway sets "
                       "two closer than 100 m"},
    {.keyword = Keyword::cartello,
     .description = Description::line,
     .section = Section::body,
     .spellings = sign_board_spelling,
     .words = words_of(Keyword::cartello),
     .letter_case = LetterCase::any,
     .meaning = "A sign board at p showing the text. At most 80 sign boards (error 26); they share "
                "the station table with the stations.",
     .values = sign_board_values,
     .thing = "sign board",
     .positions = 1,
     .on_track_cells = true,
     .role = LineRole::sign_board,
     .outline_symbol = 15,
     .spacing_reason = "boards of different meanings stand side by side (a station's name beside a "
                       "kilometre board); one a cell is all the compile asks (error 6)"},
    // The train description, in the order the reader tests its keywords.
    {.keyword = Keyword::massa_frenata,
     .description = Description::train,
     .section = Section::train,
     .spellings = braked_mass_spelling,
     .words = words_of(Keyword::massa_frenata),
     .letter_case = LetterCase::any,
     .meaning = "The train's braked mass, as a percentage.",
     .values = braked_mass_values},
    {.keyword = Keyword::vetture,
     .description = Description::train,
     .section = Section::train,
     .spellings = cars_spelling,
     .words = words_of(Keyword::vetture),
     .letter_case = LetterCase::any,
     .meaning = "The number of cars of the train.",
     .values = cars_values},
    {.keyword = Keyword::velocita,
     .description = Description::train,
     .section = Section::train,
     .spellings = speed_spelling,
     .words = words_of(Keyword::velocita),
     .letter_case = LetterCase::any,
     .meaning = "From position p on, the train's speed limit is v. Write the lines in order of "
                "position, the first at 0.",
     .values = speed_values,
     .thing = "speed limit",
     .positions = 1,
     .on_track_cells = true,
     .profile = true,
     .takes_index_cell = true,
     .role = LineRole::speed_limit,
     .fewest_metres_apart = 100,
     .spacing_reason = "the train's limit changes where the line's does, at speed boards, which "
                       "stand 100 m apart at the least"},
    {.keyword = Keyword::aderenza,
     .description = Description::train,
     .section = Section::train,
     .spellings = adhesion_spelling,
     .words = words_of(Keyword::aderenza),
     .letter_case = LetterCase::any,
     .meaning = "From position p on, the adhesion is a. Write the lines in order of position, the "
                "first at 0.",
     .values = adhesion_values,
     .thing = "adhesion",
     .positions = 1,
     .on_track_cells = true,
     .profile = true,
     .takes_index_cell = true,
     .role = LineRole::adhesion,
     .fewest_metres_apart = 50,
     .spacing_reason = "the rail's grip changes over stretches of track (a tunnel, a wet cutting), "
                       "none shorter than 50 m, and the cells keep one value for each 50 m"},
    {.keyword = Keyword::orologio,
     .description = Description::train,
     .section = Section::train,
     .spellings = clock_spelling,
     .words = words_of(Keyword::orologio),
     .letter_case = LetterCase::any,
     .meaning = "The clock when the run begins.",
     .values = clock_values,
     .thing = "clock"},
    {.keyword = Keyword::sabbia,
     .description = Description::train,
     .section = Section::train,
     .spellings = sand_spelling,
     .words = words_of(Keyword::sabbia),
     .letter_case = LetterCase::any,
     .meaning = "The quantity of sand.",
     .values = sand_values},
    {.keyword = Keyword::segnale,
     .description = Description::train,
     .section = Section::train,
     .spellings = signal_spelling,
     .words = words_of(Keyword::segnale),
     .letter_case = LetterCase::any,
     .meaning = "A signal at p: the left-hand side's type and aspects, a ratio, the right-hand "
                "side's type and aspects, and a time. It needs a free cell (error 16).",
     .values = signal_values,
     .thing = "signal",
     .positions = 1,
     .on_track_cells = true,
     .role = LineRole::signal,
     .outline_symbol = 24,
     .fewest_metres_apart = 200,
     .spacing_reason = "each signal protects the block after it, and no railway makes a block "
                       "shorter than 200 m"},
    {.keyword = Keyword::rallentamento,
     .description = Description::train,
     .section = Section::train,
     .spellings = slowdown_spelling,
     .words = words_of(Keyword::rallentamento),
     .letter_case = LetterCase::any,
     .meaning = "A slowdown from position x, l metres long, at v km/h. Its start, end, warning "
                "point and pre-warning cells must be free (errors 18, 19, 17, 20).",
     .values = slowdown_values,
     .thing = "slowdown",
     .positions = 1,
     .length_value = 2,
     .on_track_cells = true,
     .role = LineRole::slowdown,
     .outline_symbol = 14,
     .fewest_metres_apart = 200,
     .fewest_metres_long = 100,
     .spacing_reason =
         "a slowdown begins at a board as binding as a signal: two that begin closer than 200 m "
         "are one slowdown at the lower speed; and no railway restricts less than 100 m of track, "
         "which a train passes in a few seconds, in less than its own length"},
    {.keyword = Keyword::abbattimento,
     .description = Description::train,
     .section = Section::train,
     .spellings = abatement_spelling,
     .words = words_of(Keyword::abbattimento),
     .letter_case = LetterCase::any,
     .meaning = "An abatement point of w km/h at position p. It needs a free cell (error 7).",
     .values = abatement_values,
     .thing = "abatement point",
     .positions = 1,
     .on_track_cells = true,
     .takes_index_cell = true,
     .role = LineRole::abatement,
     .fewest_metres_apart = 100,
     .apart_from_ends_of = Keyword::rallentamento,
     .spacing_reason = "an abatement point lowers the speed as a speed board does, and stands as "
                       "far from the next, and from a slowdown's start and end, where the "
                       "slowdown's boards change the speed: 100 m at the least"},
    {.keyword = Keyword::stazione,
     .description = Description::train,
     .section = Section::train,
     .spellings = station_spelling,
     .words = words_of(Keyword::stazione),
     .letter_case = LetterCase::any,
     .meaning = "A station or timetable point at p: its kind, its zone length, ten values for the "
                "simulator, the timetable time and its name. Stations come in order of position.",
     .values = station_values,
     .thing = "station",
     .positions = 1,
     .length_value = 2,
     .role = LineRole::station,
     .outline_symbol = 2,
     .fewest_metres_apart = 300,
     .spacing_reason = "no railway sets two stations, or a station and a junction, closer than "
                       "300 m: each needs its platform or its points"},
};

// Compares each row's keyword with its index at compile time. The loop alone would pass a table
// that lacks its last rows, as the rows before them still match; the count against
// numero_parole_chiave catches that. A row out of place stops the build before keyword_entry can
// return the wrong one.
constexpr bool each_at_its_number() {
  for (size_t i = 0; i < std::size(entries); ++i) {
    if (static_cast<size_t>(entries[i].keyword) != i) return false;
  }
  return std::size(entries) == numero_parole_chiave;
}
static_assert(each_at_its_number(), "one entry for each of the readers' keywords, in their order");

bool holds(std::string_view field, std::string_view word, LetterCase letter_case) {
  return letter_case == LetterCase::exact ? contiene_esatto(field, word) : contiene(field, word);
}

// Asks for the presence of each word, in whatever order and with other text between or around
// them. A row with no words would hold for every field.
bool holds_all(const KeywordEntry& entry, std::string_view field, LetterCase letter_case) {
  for (std::string_view word : entry.words) {
    if (!holds(field, word, letter_case)) return false;
  }
  return true;
}

// The leading space is part of the phrase, so that it can be appended straight to a value's name,
// and a value without a unit adds nothing. Units not listed fall through to the last line: km/h
// gives " in km/h".
std::string unit_phrase(std::string_view unit) {
  if (unit.empty()) return "";
  if (unit == "m") return " in metres";
  if (unit == "%") return " as a percentage";
  if (unit == "per mille") return " per mille";
  return std::string(" in ").append(unit);
}

// "a position", "an end", but "value 4" and plurals ("hours") as they are.
std::string with_article(std::string_view name) {
  // The s of "number of cars" belongs to the words after "of", so such a name still takes an
  // article: "a number of cars". A name such as "braked mass" ends in s without an "of" and goes
  // without one.
  const bool plural = name.ends_with('s') && name.find(" of ") == std::string_view::npos;
  if (name.starts_with("value ") || plural) return std::string(name);
  const bool vowel = std::string_view("aeiou").find(name.front()) != std::string_view::npos;
  std::string text = vowel ? "an " : "a ";
  return text.append(name);
}

}  // namespace

// Refers to the constant table itself, which lasts for the whole run, so spans and row pointers
// taken from it can be kept.
std::span<const KeywordEntry> keyword_table() { return entries; }

// There is no range check: the number is used as an index, which the static_assert above makes
// right for each of the readers' keywords.
const KeywordEntry& keyword_entry(Keyword keyword) { return entries[static_cast<size_t>(keyword)]; }

// Rejects comment fields before the search. A walk that skips comments by the readers' counts
// needs find_keywords_in_any_field instead, because there a comment past the count is still tested
// for keywords.
std::vector<const KeywordEntry*> find_keywords(Section section, std::string_view field) {
  if (e_commento(field)) return {};
  return find_keywords_in_any_field(section, field);
}

// Tests each row of the section with that row's own letter case and goes on after a match: two
// rows whose words both stand in the field are both returned. The pointers lead into entries, so
// they outlive the list. No match gives an empty list, and a row of another section is passed over
// even if its words are there.
std::vector<const KeywordEntry*> find_keywords_in_any_field(Section section,
                                                            std::string_view field) {
  std::vector<const KeywordEntry*> found;
  for (const KeywordEntry& entry : entries) {
    if (entry.section == section && holds_all(entry, field, entry.letter_case)) {
      found.push_back(&entry);
    }
  }
  return found;
}

// Looks through a whole description instead of one section, and lets capitals pass for every row.
// A chainage keyword in capitals, or a body keyword written in the general section, is found here
// though find_keywords would miss it for that section. Comments still give nothing.
std::vector<const KeywordEntry*> find_keywords_any_case(Description description,
                                                        std::string_view field) {
  std::vector<const KeywordEntry*> found;
  if (e_commento(field)) return found;
  for (const KeywordEntry& entry : entries) {
    if (entry.description == description && holds_all(entry, field, LetterCase::any)) {
      found.push_back(&entry);
    }
  }
  return found;
}

// Ignores the row's own letter case and does not look for a comment; keyword_line makes that test
// before it calls this. For a keyword with an exact match it can therefore say yes to a field that
// find_keywords leaves out.
bool holds_keyword(std::string_view field, Keyword keyword) {
  return holds_all(keyword_entry(keyword), field, LetterCase::any);
}

std::string words_sentence(const KeywordEntry& entry) {
  std::string text = "holds ";
  for (size_t i = 0; i < entry.words.size(); ++i) {
    // The last word is joined with "and" and those between with a comma, while the first has
    // nothing before it. With two words only the "and" appears.
    if (i > 0) text += i + 1 == entry.words.size() ? " and " : ", ";
    text.append("`").append(entry.words[i]).append("`");
  }
  return text + (entry.letter_case == LetterCase::any ? ", any case" : ", in lower case");
}

// Joins the names of the values and gathers their units: curve_values gives "2 values: a position
// and a length in metres", since both are in m, while gradient_values gives "2 values: a position
// in metres and a gradient per mille". A run ends where the next value has another unit, so the
// same unit further on is said again.
std::string values_sentence(const KeywordEntry& entry) {
  const std::span<const KeywordValue> values = entry.values;
  std::string text =
      std::to_string(values.size()) + (values.size() == 1 ? " value: " : " values: ");
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += i + 1 == values.size() ? " and " : ", ";
    text += with_article(values[i].name);
    // A unit shared by a run of values is said once, after the last of them.
    if (i + 1 == values.size() || values[i + 1].unit != values[i].unit) {
      text += unit_phrase(values[i].unit);
    }
  }
  return text;
}

// The side is left when the letter s stands anywhere in the field, so "curvad2 est" is a left-hand
// curve of class 2. The class is the first in classi_curva whose digit is in the field, not the
// first digit written: "curvad5 2" gives class 2. With no such digit the class stays 0.
CurveName curve_name(std::string_view field) {
  CurveName name{contiene(field, "s"), 0};
  for (size_t i = 0; i < formati::classi_curva.size(); ++i) {
    if (contiene(field, formati::classi_curva[i].cifra)) {
      name.curve_class = static_cast<int>(i) + 1;
      break;
    }
  }
  return name;
}

// Guesses from the unit alone how a number could have come out too small, and gives the factor
// between the two units: 12 for 12 km is 12,000 m, 0.8 for a percentage is 80 %, and 1.2 % is 12
// per mille. Units with no such guess, km/h among them, give a MistakenUnit with its default
// members.
MistakenUnit mistaken_unit(const KeywordValue& value) {
  if (value.unit == "m") return {"written in kilometres?", " km", 1000};
  if (value.unit == "%") return {"a fraction for a percentage?", "", 100};
  if (value.unit == "per mille") return {"written in percent?", " %", 10};
  return {};
}

// The digit may stand anywhere in the field, inside a longer number too: a field with 14 holds a
// 4. A result of 0 stands for neither digit, the case of error 5.
int repetition_codes(std::string_view field) {
  if (contiene_esatto(field, "4")) return 4;
  if (contiene_esatto(field, "9")) return 9;
  return 0;
}
