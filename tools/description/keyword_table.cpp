#include "tools/description/keyword_table.h"

#include "model/caratteri.h"
#include "model/formati.h"
#include "reader/parole_linea.h"

namespace {

// The forms of values, in an author's words.
constexpr std::string_view whole_metres = "whole metres";
constexpr std::string_view whole_number = "a whole number";
// Fields of one byte or of 16 bits: a number outside them cannot be read.
constexpr std::string_view byte_number = "a whole number from 0 to 255 (outside: error 25)";
constexpr std::string_view short_number =
    "a whole number from -32,768 to 32,767 (outside: error 25)";
constexpr std::string_view per_five = "stored divided by 5: use multiples of 5";

using W = std::string_view;

// ---- The general section ----
constexpr W length_spelling[] = {"lunghezza percorso"};
constexpr W length_words[] = {"lunghezza", "percorso"};
constexpr KeywordValue length_values[] = {
    {.symbol = "L",
     .name = "line length",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .max = 1000000},
};

constexpr W chainage_three_spelling[] = {"progressiva chilometrica tre"};
constexpr W chainage_three_words[] = {"progressiva", "tre"};
constexpr W chainage_two_spelling[] = {"progressiva chilometrica due"};
constexpr W chainage_two_words[] = {"progressiva", "due"};
constexpr W chainage_one_spelling[] = {"progressiva chilometrica uno"};
constexpr W chainage_one_words[] = {"progressiva", "uno"};
constexpr KeywordValue chainage_values[] = {
    {.symbol = "a",
     .name = "start",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .stored = "must be a multiple of 50 (error 2)"},
    {.symbol = "b",
     .name = "chainage",
     .unit = "m",
     .form = whole_metres,
     .stored = "must be a multiple of 50 (error 2); stored as b + 100 when c is 1"},
    {.symbol = "c",
     .name = "direction",
     .form = "1 when the chainage falls as the train advances, 0 when it rises",
     .min = 0,
     .max = 1},
};

constexpr W background_one_spelling[] = {"sfondo uno"};
constexpr W background_one_words[] = {"sfondo", "uno"};
constexpr W background_two_spelling[] = {"sfondo due"};
constexpr W background_two_words[] = {"sfondo", "due"};
constexpr W background_three_spelling[] = {"sfondo tre"};
constexpr W background_three_words[] = {"sfondo", "tre"};
constexpr KeywordValue background_values[] = {
    {.symbol = "n", .name = "background selector", .form = whole_number},
};

constexpr W repetition_spelling[] = {"ripetizione segnali 4 codici",
                                     "ripetizione segnali 9 codici"};
constexpr W repetition_words[] = {"ripetizione", "segnali"};
constexpr KeywordValue repetition_values[] = {
    {.symbol = "start",
     .name = "start",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .stored = "must be a multiple of 50 (error 3)"},
    {.symbol = "end",
     .name = "end",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .stored = "must be a multiple of 50 (error 4); 0 means no repetition"},
};

// ---- The body of the line description ----
constexpr W gradient_spelling[] = {"pendenza"};
constexpr W gradient_words[] = {"pendenza"};
constexpr KeywordValue gradient_values[] = {
    {.symbol = "p", .name = "position", .unit = "m", .form = whole_metres, .min = 0},
    {.symbol = "g",
     .name = "gradient",
     .unit = "per mille",
     .form = whole_number,
     .min = -100,
     .max = 155,
     .stored = "stored as g + 100 cut to a byte: -100 to 155 are kept exactly"},
};

constexpr W curve_spellings[] = {"curvad2", "curvad1", "curvad3", "curvad4", "curvad5", "curvad6",
                                 "curvas1", "curvas2", "curvas3", "curvas4", "curvas5", "curvas6"};
constexpr W curve_words[] = {"curva"};
constexpr KeywordValue curve_values[] = {
    {.symbol = "p", .name = "position", .unit = "m", .form = whole_metres, .min = 0},
    {.symbol = "l", .name = "length", .unit = "m", .form = whole_metres, .min = 0},
};

constexpr W mountain_spelling[] = {"montagna"};
constexpr W mountain_words[] = {"montagna"};
constexpr KeywordValue mountain_values[] = {
    {.symbol = "start", .name = "start", .unit = "m", .form = whole_metres, .min = 0},
    {.symbol = "end", .name = "end", .unit = "m", .form = whole_metres, .min = 0},
    {.symbol = "type",
     .name = "type",
     .form = "a whole number: 1 to 10, or 10 more for markers on every fourth cell",
     .min = 1,
     .max = 20,
     .stored = "type 3 when the stretch starts 150 m or less after the previous one's end"},
};

constexpr W speed_board_spelling[] = {"indicatori_vmax"};
constexpr W speed_board_words[] = {"indicatori_v"};
constexpr KeywordValue speed_board_values[] = {
    {.symbol = "p", .name = "position", .unit = "m", .form = whole_metres, .min = 0},
    {.symbol = "vas",
     .name = "left-hand speed of category a",
     .unit = "km/h",
     .form = whole_number,
     .min = 0,
     .stored = per_five},
    {.symbol = "vbs",
     .name = "left-hand speed of category b",
     .unit = "km/h",
     .form = whole_number,
     .min = 0,
     .stored = per_five},
    {.symbol = "vcs",
     .name = "left-hand speed of category c",
     .unit = "km/h",
     .form = whole_number,
     .min = 0,
     .stored = per_five},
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
     .stored = per_five},
    {.symbol = "vbd",
     .name = "right-hand speed of category b",
     .unit = "km/h",
     .form = whole_number,
     .min = 0,
     .stored = per_five},
    {.symbol = "vcd",
     .name = "right-hand speed of category c",
     .unit = "km/h",
     .form = whole_number,
     .min = 0,
     .stored = per_five},
    {.symbol = "sd",
     .name = "number of right-hand stripes",
     .form = whole_number,
     .min = 0,
     .max = 9},
};

constexpr W sign_board_spelling[] = {"cartello_indicatore"};
constexpr W sign_board_words[] = {"indicat", "cartello"};
constexpr KeywordValue sign_board_values[] = {
    {.symbol = "p", .name = "position", .unit = "m", .form = whole_metres, .min = 0},
    {.symbol = "text", .name = "text", .form = "a text: quote it to hold a comma"},
};

// ---- The train description ----
constexpr W braked_mass_spelling[] = {"percentuale massa frenata"};
constexpr W braked_mass_words[] = {"frenata", "massa"};
constexpr KeywordValue braked_mass_values[] = {
    {.symbol = "m", .name = "braked mass", .unit = "%", .form = whole_number, .min = 0},
};

constexpr W cars_spelling[] = {"numero vetture"};
constexpr W cars_words[] = {"vetture"};
constexpr KeywordValue cars_values[] = {
    {.symbol = "n", .name = "number of cars", .form = whole_number, .min = 0},
};

constexpr W speed_spelling[] = {"velocita"};
constexpr W speed_words[] = {"velocit"};
constexpr KeywordValue speed_values[] = {
    {.symbol = "p", .name = "position", .unit = "m", .form = whole_metres, .min = 0},
    {.symbol = "v",
     .name = "speed limit",
     .unit = "km/h",
     .form = whole_number,
     .min = 0,
     .max = 1277,
     .stored = "stored divided by 5: use multiples of 5 (above 1,277: error 25)"},
};

constexpr W adhesion_spelling[] = {"aderenza"};
constexpr W adhesion_words[] = {"aderenza"};
constexpr KeywordValue adhesion_values[] = {
    {.symbol = "p", .name = "position", .unit = "m", .form = whole_metres, .min = 0},
    {.symbol = "a",
     .name = "adhesion",
     .unit = "%",
     .form = whole_number,
     .min = 0,
     .max = 255,
     .stored = "cut to a byte: 0 to 255 are kept exactly"},
};

constexpr W clock_spelling[] = {"orologio"};
constexpr W clock_words[] = {"orologio"};
constexpr KeywordValue clock_values[] = {
    {.symbol = "hours", .name = "hours", .form = short_number, .min = 0, .max = 23},
    {.symbol = "minutes", .name = "minutes", .form = short_number, .min = 0, .max = 59},
    {.symbol = "seconds", .name = "seconds", .form = short_number, .min = 0, .max = 59},
};

constexpr W sand_spelling[] = {"sabbia"};
constexpr W sand_words[] = {"sabbia"};
constexpr KeywordValue sand_values[] = {
    {.symbol = "n", .name = "quantity of sand", .form = short_number, .min = 0},
};

constexpr W signal_spelling[] = {"segnale"};
constexpr W signal_words[] = {"segnale"};
constexpr std::string_view one_digit = "packed with its pair by tens: keep it to one digit";
constexpr KeywordValue signal_values[] = {
    {.symbol = "p", .name = "position", .unit = "m", .form = whole_metres, .min = 0},
    {.symbol = "sx",
     .name = "left-hand type",
     .form = whole_number,
     .min = 0,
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
     .stored = "stored as rapp x 10 + sx x 3 + dx"},
    {.symbol = "dx",
     .name = "right-hand type",
     .form = whole_number,
     .min = 0,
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
     .stored = "cut to a byte; 1 to 100 become 101; kept only when sx is 2"},
};

constexpr W slowdown_spelling[] = {"rallentamento"};
constexpr W slowdown_words[] = {"rallentamento"};
constexpr KeywordValue slowdown_values[] = {
    {.symbol = "x", .name = "start", .unit = "m", .form = whole_metres, .min = 0},
    {.symbol = "v", .name = "speed", .unit = "km/h", .form = whole_number, .min = 0},
    {.symbol = "l", .name = "length", .unit = "m", .form = whole_metres, .min = 50},
    {.symbol = "f_tt", .name = "value stored with its start and end", .form = whole_number},
    {.symbol = "f_ta",
     .name = "pre-warning switch",
     .form = "a whole number: not 0 for four pre-warning marks"},
    {.symbol = "d_v", .name = "value stored when not 0", .form = whole_number},
};

constexpr W abatement_spelling[] = {"abbattimento"};
constexpr W abatement_words[] = {"abbattimento"};
constexpr KeywordValue abatement_values[] = {
    {.symbol = "p", .name = "position", .unit = "m", .form = whole_metres, .min = 0},
    {.symbol = "w", .name = "speed", .unit = "km/h", .form = "a whole number: 0 or less for none"},
};

constexpr W station_spelling[] = {"stazione"};
constexpr W station_words[] = {"stazione"};
constexpr std::string_view stored_as_written = "stored for the simulator as written";
constexpr KeywordValue station_values[] = {
    {.symbol = "p",
     .name = "position",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
     .stored = "must be a multiple of 50 (error 8)"},
    {.symbol = "kind", .name = "kind", .form = byte_number, .min = 0, .max = 255},
    {.symbol = "zone",
     .name = "zone length",
     .unit = "m",
     .form = whole_metres,
     .min = 0,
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
    {.symbol = "v7", .name = "value 7", .form = short_number, .stored = stored_as_written},
    {.symbol = "v8", .name = "value 8", .form = short_number, .stored = stored_as_written},
    {.symbol = "v9",
     .name = "value 9",
     .form = byte_number,
     .min = 0,
     .max = 255,
     .stored = stored_as_written},
    {.symbol = "v10", .name = "value 10", .form = short_number, .stored = stored_as_written},
    {.symbol = "v11", .name = "value 11", .form = short_number, .stored = stored_as_written},
    {.symbol = "v12", .name = "value 12", .form = short_number, .stored = stored_as_written},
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
     .stored = "stored with the minutes and seconds as seconds"},
    {.symbol = "minutes", .name = "timetable minutes", .form = whole_number, .min = 0, .max = 59},
    {.symbol = "seconds", .name = "timetable seconds", .form = whole_number, .min = 0, .max = 59},
    {.symbol = "name", .name = "name", .form = "a text: quote it to hold a comma"},
};

constexpr KeywordEntry entries[] = {
    // The general section, in the order the reader tests its groups.
    {Description::line, Section::general, length_spelling, length_words, LetterCase::any,
     "The line's length. It sizes everything: the track cells and the ground plan run to 7,000 m "
     "beyond it. Required: a general section without it gives error 104.",
     length_values},
    {Description::line, Section::general, chainage_three_spelling, chainage_three_words,
     LetterCase::exact, "The third chainage definition.", chainage_values},
    {Description::line, Section::general, chainage_two_spelling, chainage_two_words,
     LetterCase::exact, "The second chainage definition.", chainage_values},
    {Description::line, Section::general, chainage_one_spelling, chainage_one_words,
     LetterCase::exact,
     "A chainage definition: from position a along the line the chainage is b, falling as the "
     "train advances when c is 1, rising when it is 0.",
     chainage_values},
    {Description::line, Section::general, background_one_spelling, background_one_words,
     LetterCase::exact, "The first background selector.", background_values},
    {Description::line, Section::general, background_two_spelling, background_two_words,
     LetterCase::exact, "The second background selector.", background_values},
    {Description::line, Section::general, background_three_spelling, background_three_words,
     LetterCase::exact, "The third background selector.", background_values},
    {Description::line, Section::general, repetition_spelling, repetition_words, LetterCase::exact,
     "The stretch with repetition of signals in the cab. The keyword field must hold the digit 4 "
     "or 9, the number of codes (error 5 otherwise; 4 wins when both are there).",
     repetition_values},
    // The body, in the order the reader tests its keywords.
    {Description::line, Section::body, gradient_spelling, gradient_words, LetterCase::any,
     "From position p on, the gradient is g. Write the gradients in order of position, the first "
     "at 0.",
     gradient_values},
    {Description::line, Section::body, curve_spellings, curve_words, LetterCase::any,
     "A curve from position p, l metres long. Any \"s\" in the keyword field makes it turn left, "
     "otherwise right; a digit 1 to 6 in it is its class (none: error 103).",
     curve_values},
    {Description::line, Section::body, mountain_spelling, mountain_words, LetterCase::any,
     "A mountain stretch from start to end, of the given type. At most 80 stretches (error 27).",
     mountain_values},
    {Description::line, Section::body, speed_board_spelling, speed_board_words, LetterCase::any,
     "A speed board at p: the speeds of categories a, b and c and the stripes of the left-hand "
     "board, then the same for the right-hand board.",
     speed_board_values},
    {Description::line, Section::body, sign_board_spelling, sign_board_words, LetterCase::any,
     "A sign board at p showing the text. At most 80 sign boards (error 26); they share the "
     "station table with the stations.",
     sign_board_values},
    // The train description, in the order the reader tests its keywords.
    {Description::train, Section::train, braked_mass_spelling, braked_mass_words, LetterCase::any,
     "The train's braked mass, as a percentage.", braked_mass_values},
    {Description::train, Section::train, cars_spelling, cars_words, LetterCase::any,
     "The number of cars of the train.", cars_values},
    {Description::train, Section::train, speed_spelling, speed_words, LetterCase::any,
     "From position p on, the train's speed limit is v. Write the lines in order of position, "
     "the first at 0.",
     speed_values},
    {Description::train, Section::train, adhesion_spelling, adhesion_words, LetterCase::any,
     "From position p on, the adhesion is a. Write the lines in order of position, the first at "
     "0.",
     adhesion_values},
    {Description::train, Section::train, clock_spelling, clock_words, LetterCase::any,
     "The clock when the run begins.", clock_values},
    {Description::train, Section::train, sand_spelling, sand_words, LetterCase::any,
     "The quantity of sand.", sand_values},
    {Description::train, Section::train, signal_spelling, signal_words, LetterCase::any,
     "A signal at p: the left-hand side's type and aspects, a ratio, the right-hand side's type "
     "and aspects, and a time. It needs a free cell (error 16).",
     signal_values},
    {Description::train, Section::train, slowdown_spelling, slowdown_words, LetterCase::any,
     "A slowdown from position x, l metres long, at v km/h. Its start, end, warning point and "
     "pre-warning cells must be free (errors 18, 19, 17, 20).",
     slowdown_values},
    {Description::train, Section::train, abatement_spelling, abatement_words, LetterCase::any,
     "An abatement point of w km/h at position p. It needs a free cell (error 7).",
     abatement_values},
    {Description::train, Section::train, station_spelling, station_words, LetterCase::any,
     "A station or timetable point at p: its kind, its zone length, ten values for the "
     "simulator, the timetable time and its name. Stations come in order of position.",
     station_values},
};

bool holds(std::string_view field, std::string_view word, LetterCase letter_case) {
  return letter_case == LetterCase::exact ? contiene_esatto(field, word) : contiene(field, word);
}

bool holds_all(const KeywordEntry& entry, std::string_view field, LetterCase letter_case) {
  for (std::string_view word : entry.words) {
    if (!holds(field, word, letter_case)) return false;
  }
  return true;
}

std::string unit_phrase(std::string_view unit) {
  if (unit.empty()) return "";
  if (unit == "m") return " in metres";
  if (unit == "%") return " as a percentage";
  if (unit == "per mille") return " per mille";
  return std::string(" in ").append(unit);
}

// "a position", "an end", but "value 4" and plurals ("hours") as they are.
std::string with_article(std::string_view name) {
  const bool plural = name.ends_with('s') && name.find(" of ") == std::string_view::npos;
  if (name.starts_with("value ") || plural) return std::string(name);
  const bool vowel = std::string_view("aeiou").find(name.front()) != std::string_view::npos;
  std::string text = vowel ? "an " : "a ";
  return text.append(name);
}

}  // namespace

std::span<const KeywordEntry> keyword_table() { return entries; }

std::vector<const KeywordEntry*> find_keywords(Section section, std::string_view field) {
  std::vector<const KeywordEntry*> found;
  if (e_commento(field)) return found;
  for (const KeywordEntry& entry : entries) {
    if (entry.section == section && holds_all(entry, field, entry.letter_case)) {
      found.push_back(&entry);
    }
  }
  return found;
}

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

std::string words_sentence(const KeywordEntry& entry) {
  std::string text = "holds ";
  for (size_t i = 0; i < entry.words.size(); ++i) {
    if (i > 0) text += i + 1 == entry.words.size() ? " and " : ", ";
    text.append("`").append(entry.words[i]).append("`");
  }
  return text + (entry.letter_case == LetterCase::any ? ", any case" : ", in lower case");
}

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

int repetition_codes(std::string_view field) {
  if (contiene_esatto(field, "4")) return 4;
  if (contiene_esatto(field, "9")) return 9;
  return 0;
}
