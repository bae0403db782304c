// Slips in the writing of a line that make the reader take its fields for
// something else: a hyphen in a keyword, a comma in an unquoted text, a
// missing name, a file saved as UTF-8.
#include <cctype>
#include <string>

#include "model/utf8.h"
#include "tools/keyword_table.h"
#include "tools/warning_context.h"

namespace {

// True when the field would hold the words of a keyword of its description
// in any case, its hyphens read as underscores.
bool names_a_keyword(std::string field, bool line) {
  // The field is a copy, so the caller's text keeps its hyphens for the message.
  for (char& c : field) {
    if (c == '-') c = '_';
  }
  return !find_keywords_any_case(line ? Description::line : Description::train, field).empty();
}

// A number follows the field on its line: the author meant it as a keyword.
bool number_follows(std::string_view source_line, size_t from) {
  // The index from is 0-based and just past the field. Without a comma after it, or with only
  // blanks after the comma, there is no next field and the answer is false.
  size_t comma = source_line.find(',', from);
  if (comma == std::string_view::npos) return false;
  size_t next = source_line.find_first_not_of(" \t", comma + 1);
  if (next == std::string_view::npos) return false;
  char c = source_line[next];
  // Only the first character is tested, so -3 and .5 count as numbers as well as 12. The cast is
  // needed because isdigit is undefined for negative char values.
  return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '+' || c == '.';
}

// Goes through the fields the reader skipped as comments and warns only when one opens its line,
// matches a keyword once its hyphens are underscores, and has a number after it. An ordinary
// comment fails at least one of these tests.
void hyphen_in_keyword(WarningContext& context, const WarnedDescription& where) {
  for (const CommentField& comment : where.read.comments) {
    const auto source_line = where.text->line(comment.where.riga);
    if (!where.text->first_field(comment.where.riga, comment.where.colonna)) continue;
    // The empty test must come first, since front() needs at least one character.
    if (comment.text.empty() || comment.text.front() == '-') continue;
    if (!names_a_keyword(comment.text, where.line)) continue;
    // Columns count from 1 and string indexes from 0: a comment of 8 characters at column 3 ends
    // at index 10.
    size_t end = static_cast<size_t>(comment.where.colonna - 1) + comment.text.size();
    if (!number_follows(source_line, end)) continue;
    std::string mended = comment.text;
    for (char& c : mended) {
      if (c == '-') c = '_';
    }
    auto hyphen = static_cast<int>(comment.text.find('-'));
    context.warn(where, comment.where, "keyword-with-hyphen",
                 in_quotes(comment.text) +
                     " holds a hyphen, so the reader skips it as a comment and reads the line's "
                     "values as keyword fields: the line is lost; write the keyword without the "
                     "hyphen, for instance " +
                     in_quotes(mended),
                 comment.where.colonna + hyphen);
  }
}

// The checks below take the last value as the text only for these keywords.
bool is_text_line(const KeywordLine& line) {
  return line.keyword == Keyword::stazione || line.keyword == Keyword::cartello;
}

// Expects a line that passed is_text_line; any keyword but stazione gets the second wording.
std::string what_text(const KeywordLine& line) {
  return line.keyword == Keyword::stazione ? "station name" : "sign-board text";
}

// The stored value is already cut, so the source line is read again to see what followed it.
// Quoted texts may hold commas and are skipped, as is a text on another line than its keyword.
void text_cut_at_comma(WarningContext& context, const WarnedDescription& where) {
  for (const KeywordLine& line : where.read.lines) {
    if (!is_text_line(line) || line.values.empty()) continue;
    const ValueField& text = line.values.back();
    if (text.quoted || text.where.riga != line.where.riga) continue;
    const auto source_line = where.text->line(text.where.riga);
    size_t comma = source_line.find(',', static_cast<size_t>(text.where.colonna - 1));
    if (comma == std::string_view::npos) continue;
    auto rest = source_line.substr(comma + 1);
    size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) continue;
    // With "Porta, Nuova" at column 12, the comma is at index 16, whole is "Porta, Nuova" without
    // trailing blanks, and the warning points at column 17.
    std::string whole(source_line.substr(static_cast<size_t>(text.where.colonna - 1)));
    while (!whole.empty() && (whole.back() == ' ' || whole.back() == '\t')) whole.pop_back();
    context.warn(where, text.where, "text-cut-at-comma",
                 "the " + what_text(line) + " ends at the comma: " + in_quotes(text.written) +
                     " is stored, and " + in_quotes(rest.substr(start)) +
                     " is read as a keyword field; to keep the comma, put the whole text in "
                     "double quotes: " +
                     in_quotes(whole),
                 static_cast<int>(comma) + 1);
  }
}

// A missing name shows in the layout: the last value, taken as the text, stands on another line
// than the value before it.
void name_missing(WarningContext& context, const WarnedDescription& where) {
  for (const KeywordLine& line : where.read.lines) {
    // Two values are the least that can be compared, and they keep the index size() - 2 valid.
    if (!is_text_line(line) || line.values.size() < 2) continue;
    const ValueField& text = line.values.back();
    const ValueField& last_number = line.values[line.values.size() - 2];
    if (text.where.riga == last_number.where.riga) continue;
    const int numbers = static_cast<int>(line.values.size()) - 1;
    std::string taken = in_quotes(text.written) + " on line " + std::to_string(text.where.riga);
    // The loss of the other line is told only when the taken field opens that line and matches a
    // keyword there.
    const bool keyword =
        where.text->first_field(text.where.riga, text.where.colonna) &&
        !find_keywords(where.line ? Section::body : Section::train, text.written).empty();
    context.warn(
        where, line.where, "name-missing",
        "this line ends after its " +
            (numbers == 1 ? std::string("position") : std::to_string(numbers) + " numbers") +
            " without the " + what_text(line) + ": the reader takes the next field, " + taken +
            ", as the " + what_text(line) +
            (keyword ? ", and that line's values are read as keyword fields, so the "
                       "line is lost"
                     : "") +
            "; add the " + what_text(line) + " at the end of this line");
  }
}

// The length of a UTF-8 sequence of two bytes or more starting at i, or 0.
size_t utf8_sequence(std::string_view text, size_t i) {
  // This does not check bounds, so i must be below text.size(); follows checks before it reads.
  auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  auto follows = [&](size_t k) { return k < text.size() && (b(k) & 0xC0) == 0x80; };
  const unsigned char lead = b(i);
  size_t length = 0;
  // Other leads, ASCII and stray continuation bytes among them, leave length at 0. C3 A8 gives 2,
  // while a Windows-1252 E8 before a space gives 0, because a space is no continuation byte.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  for (size_t k = 1; k < length; ++k) {
    if (!follows(i + k)) return 0;
  }
  return length;
}

std::string hex_bytes(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    // Unsigned, so that both halves index digits within 0 to 15: E8 gives 14 and 8.
    auto b = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 0xF];
  }
  return out;
}

void utf8_text(WarningContext& context, const WarnedDescription& where) {
  for (const KeywordLine& line : where.read.lines) {
    if (!is_text_line(line) || line.values.empty()) continue;
    const ValueField& text = line.values.back();
    for (size_t i = 0; i < text.written.size(); ++i) {
      size_t length = utf8_sequence(text.written, i);
      if (length == 0) continue;
      auto bytes = std::string_view(text.written).substr(i, length);
      // The opening quote is not in written, so it adds one: offset 3 in a quoted text at column
      // 10 is column 14.
      int column = text.where.colonna + static_cast<int>(i) + (text.quoted ? 1 : 0);
      // Past a line break the sum is no longer a column of the text's first line, so 0 is passed.
      // Without a break the search gives npos, which is never below i.
      if (text.written.find_first_of("\r\n") < i) column = 0;
      context.warn(where, text.where, "utf8-text",
                   "the " + what_text(line) + " " + in_quotes(text.written) + " holds the bytes " +
                       hex_bytes(bytes) + ", which a file saved as UTF-8 writes for \"" +
                       std::string(bytes) + "\": descriptions are read as Windows-1252, so the " +
                       "driver sees " + in_quotes(bytes) +
                       "; save the file as Windows-1252 (\"ANSI\" in many editors)",
                   column);
      // One warning for each text is enough, at its first sequence.
      break;
    }
  }
}

}  // namespace

void warn_text_slips(WarningContext& context) {
  for (const WarnedDescription* where : {&context.line, &context.train}) {
    // The checks dereference text, so a description without one is skipped here.
    if (!where->text) continue;
    hyphen_in_keyword(context, *where);
    text_cut_at_comma(context, *where);
    name_missing(context, *where);
    utf8_text(context, *where);
  }
}
