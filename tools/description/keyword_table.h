// Every keyword of the line and train descriptions, one entry each: where it
// means something, how an author writes it, which words the reader looks for
// in a keyword field (the readers' own, model/parole_chiave.h), the values
// that follow it, as docs/guide.md tells them, and what its lines place along
// the line. Messages, warnings, hovers, completions, the outline and the
// viewer share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/parole_chiave.h"

// A keyword of a description, as its reader names it: one per row of the
// table, in its order.
using Keyword = ParolaChiave;

enum class Description { line, train };

// Where a keyword is looked for: the line's general section, the line's body
// after it, or anywhere in the train description after its "[generale]".
enum class Section { general, body, train };

// How the reader compares a keyword's words with a field.
enum class LetterCase { exact, any };

// Where along the run a choice belongs: anywhere, or only at the first or the
// last of its keyword's lines (the sample's kinds of its first and last
// station).
enum class ChoicePlace { anywhere, first, last };

// A value that an author chooses among a few, with what it makes of the line.
struct ValueChoice {
  int64_t value;
  std::string_view meaning;
  ChoicePlace place = ChoicePlace::anywhere;
};

struct KeywordValue {
  // The name the guide gives it in its lists ("p", "vas", "L").
  std::string_view symbol{};
  // A short name for an author ("position", "left-hand speed of category a").
  std::string_view name{};
  // "m", "km/h", "per mille", "%", or empty for none.
  std::string_view unit{};
  // The form the value must have, in an author's words ("whole metres").
  std::string_view form{};
  // The range an author can mean by it: a railway's speeds, a line's lengths,
  // zone sizes, times, counts. Every value but a text has one; a value
  // outside it is warned about at its field.
  std::optional<int64_t> min{};
  std::optional<int64_t> max{};
  // For a value stored in one byte, the lowest value that the byte keeps:
  // it keeps byte_from to byte_from + 255 as written and cuts the others.
  std::optional<int64_t> byte_from{};
  // How it is stored when that differs from as written; empty otherwise.
  std::string_view stored{};
  // The values an editor offers for it, for one whose values each mean a
  // different thing; empty for a quantity.
  std::span<const ValueChoice> choices{};
  // For a speed of one category of trains, the index among the line's values
  // of the same board's speed of the category below it: the categories'
  // speeds rise from a (the slowest trains) to c, by at most
  // widest_category_step from one to the next.
  std::optional<size_t> category_below{};
};

// The unit that an author may write a value of a unit in by mistake, with
// how many of the value's unit one of it makes: kilometres for metres, a
// fraction for a percentage, percent for per mille. Empty where none is
// likely.
struct MistakenUnit {
  std::string_view question;  // "written in kilometres?"
  std::string_view unit;      // the mistaken unit after a number: " km"
  int64_t factor = 0;
};
MistakenUnit mistaken_unit(const KeywordValue& value);

// The most that a board's speed for one category of trains stands above the
// one for the category below it, in km/h: a railway's boards step by some
// tens at most (the sample's by 10).
inline constexpr int64_t widest_category_step = 50;

// What a keyword's lines put along the line, as the viewer draws it.
enum class LineRole {
  signal,
  slowdown,
  abatement,
  speed_board,
  sign_board,
  station,
  mountain,
  gradient,
  curve,
  speed_limit,
  adhesion,
};

struct KeywordEntry {
  Keyword keyword;
  Description description;
  Section section;
  // What an author should write, as the sample writes it. A family of
  // spellings (the curves) lists all of them, the usual one first.
  std::span<const std::string_view> spellings;
  // The words the reader looks for: a field holding all of them, anywhere and
  // in any order, is this keyword.
  std::span<const std::string_view> words;
  LetterCase letter_case;
  // One or two sentences for an author.
  std::string_view meaning;
  std::span<const KeywordValue> values;
  // What a line of it places, in an author's English ("speed board"); the
  // canonical spelling when it places nothing with a name of its own.
  std::string_view thing{};
  // How many of its first values are positions along the line (a stretch's
  // start and end: 2); 0 when it places nothing at a position.
  int positions = 0;
  // Which value is a length counted on from the position; 0 for none.
  size_t length_value = 0;
  // Whether it puts something into the track cells, which run on 7,000 m past
  // the line's far end.
  bool on_track_cells = false;
  // Whether its lines set a value from their position on, up to the next
  // line's (a profile): they go in order of position, one at each.
  bool profile = false;
  // Whether its position p goes into the track cell round(p / 50) rather
  // than the next one, round(p / 50) + 1.
  bool takes_index_cell = false;
  // What the viewer draws for a line of it, if anything.
  std::optional<LineRole> role{};
  // The kind of symbol an editor's outline shows its lines as (the language
  // server protocol's SymbolKind); 0: the outline leaves them out.
  int outline_symbol = 0;
  // The fewest metres that a railway leaves between two things of it, one
  // after the other, from position to position; 0 when no spacing applies.
  int fewest_metres_apart = 0;
  // For a thing with a length: the shortest that a railway makes it; 0 for
  // none.
  int fewest_metres_long = 0;
  // A keyword of the same description whose things change the speed at their
  // start and at their end (a slowdown's boards): a thing of this one keeps
  // fewest_metres_apart from those ends too.
  std::optional<Keyword> apart_from_ends_of{};
  // Why those figures, or why no spacing applies, in an author's words, for
  // the guide: every keyword that places a thing at a position has one.
  std::string_view spacing_reason{};

  std::string_view canonical() const { return spellings.front(); }
  // What a line of it places ("speed board", "percentuale massa frenata").
  std::string_view thing_name() const { return thing.empty() ? canonical() : thing; }
};

// The readers' words of a keyword.
constexpr std::span<const std::string_view> words_of(Keyword keyword) {
  const ParoleDiChiave& words = parole_di(keyword);
  return {words.parole, words.parole[1].empty() ? size_t{1} : size_t{2}};
}

// Every entry: the line's general section, the line's body, then the train
// description, each in the order the reader tests its keywords; the entry of
// a keyword stands at its number.
std::span<const KeywordEntry> keyword_table();
const KeywordEntry& keyword_entry(Keyword keyword);

// The entries the reader takes the keyword field for, in the order it reads
// their values: a field may hold the words of several. A comment field (one
// holding a hyphen) is none. In the general section, keywords other than the
// length match only when their words are written in lower case; the general
// section's keywords mean nothing in the body.
std::vector<const KeywordEntry*> find_keywords(Section section, std::string_view field);

// As find_keywords, but for a comment field too: the readers replace only so
// many comment fields in a row (2, or 10 in the general section), and take
// the field then in hand for every keyword it holds, hyphen or not.
std::vector<const KeywordEntry*> find_keywords_in_any_field(Section section,
                                                            std::string_view field);

// As find_keywords, but ignoring the case of every word and the section of
// the line (line fields meet the keywords of both its sections): what the
// author probably meant, for hovers and suggestions.
std::vector<const KeywordEntry*> find_keywords_any_case(Description description,
                                                        std::string_view field);

// Whether the field holds every word of the keyword, in any case: a keyword
// field of the line's body or of the train is that keyword.
bool holds_keyword(std::string_view field, Keyword keyword);

// "holds `lunghezza` and `percorso`, any case".
std::string words_sentence(const KeywordEntry& entry);

// "2 values: a position and a length in metres".
std::string values_sentence(const KeywordEntry& entry);

// What a curve's keyword field names: its side (any "s" in it, either case,
// makes a left-hand curve) and its class, the lowest of the digits 1 to 6
// that it holds (0: none, which is error 103).
struct CurveName {
  bool left;
  int curve_class;
};
CurveName curve_name(std::string_view field);

// The number of codes a signal-repetition keyword names: 4 when it holds the
// digit 4, else 9 when it holds 9, else 0 (error 5).
int repetition_codes(std::string_view field);
