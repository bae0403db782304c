// Every keyword of the line and train descriptions, one entry each: where it
// means something, how an author writes it, which words the reader looks for
// in a keyword field, and the values that follow it, as docs/guide.md tells
// them. Messages, range warnings, hovers and completions share it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class Description { line, train };

// Where a keyword is looked for: the line's general section, the line's body
// after it, or anywhere in the train description after its "[generale]".
enum class Section { general, body, train };

// How the reader compares a keyword's words with a field.
enum class LetterCase { exact, any };

struct KeywordValue {
  // The name the guide gives it in its lists ("p", "vas", "L").
  std::string_view symbol{};
  // A short name for an author ("position", "left-hand speed of category a").
  std::string_view name{};
  // "m", "km/h", "per mille", "%", or empty for none.
  std::string_view unit{};
  // The form the value must have, in an author's words ("whole metres").
  std::string_view form{};
  // The range it means, where one exists.
  std::optional<int64_t> min{};
  std::optional<int64_t> max{};
  // How it is stored when that differs from as written; empty otherwise.
  std::string_view stored{};
};

struct KeywordEntry {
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

  std::string_view canonical() const { return spellings.front(); }
};

// Every entry: the line's general section, the line's body, then the train
// description, each in the order the reader tests its keywords.
std::span<const KeywordEntry> keyword_table();

// The entries the reader takes the keyword field for, in the order it reads
// their values: a field may hold the words of several. A comment field (one
// holding a hyphen) is none. In the general section, keywords other than the
// length match only when their words are written in lower case; the general
// section's keywords mean nothing in the body.
std::vector<const KeywordEntry*> find_keywords(Section section, std::string_view field);

// As find_keywords, but ignoring the case of every word and the section of
// the line (line fields meet the keywords of both its sections): what the
// author probably meant, for hovers and suggestions.
std::vector<const KeywordEntry*> find_keywords_any_case(Description description,
                                                        std::string_view field);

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
