// Slips in the writing of a line that make the reader take its fields for
// something else: a hyphen in a keyword, a comma in an unquoted text, a
// missing name, a value more than the keyword reads, a file saved as UTF-8.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "model/utf8.h"
#include "reader/parole_linea.h"
#include "tools/check/warnings/warning_context.h"
#include "tools/description/keyword_table.h"

namespace {

// True when the field would hold the words of a keyword of its description
// in any case, its hyphens read as underscores.
bool names_a_keyword(std::string field, bool line) {
  for (char& c : field) {
    if (c == '-') c = '_';
  }
  return !find_keywords_any_case(line ? Description::line : Description::train, field).empty();
}

// A number follows the field on its line: the author meant it as a keyword.
bool number_follows(std::string_view source_line, size_t from) {
  size_t comma = source_line.find(',', from);
  if (comma == std::string_view::npos) return false;
  size_t next = source_line.find_first_not_of(" \t", comma + 1);
  if (next == std::string_view::npos) return false;
  char c = source_line[next];
  return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '+' || c == '.';
}

void hyphen_in_keyword(WarningContext& context, const CheckedDescription& where) {
  for (const CommentField& comment : where.read.comments) {
    const auto source_line = where.text->line(comment.where.riga);
    if (!where.text->first_field(comment.where.riga, comment.where.colonna)) continue;
    if (comment.text.empty() || comment.text.front() == '-') continue;
    if (!names_a_keyword(comment.text, where.line)) continue;
    size_t end = static_cast<size_t>(comment.where.colonna - 1) + comment.text.size();
    if (!number_follows(source_line, end)) continue;
    std::string mended = comment.text;
    for (char& c : mended) {
      if (c == '-') c = '_';
    }
    auto hyphen = static_cast<int>(comment.text.find('-'));
    context.warn(where, comment.where, Warning::keyword_with_hyphen,
                 in_quotes(comment.text) +
                     " holds a hyphen, so the reader skips it as a comment and reads the line's "
                     "values as keyword fields: the line is lost; write the keyword without the "
                     "hyphen, for instance " +
                     in_quotes(mended),
                 comment.where.colonna + hyphen);
    context.warnings.back().fix = field_rewrite(source_line, comment.where.colonna, comment.text,
                                                "Write " + in_quotes(mended), mended);
  }
}

bool is_text_line(const KeywordLine& line) {
  return line.keyword == Keyword::stazione || line.keyword == Keyword::cartello;
}

std::string what_text(const KeywordLine& line) {
  return line.keyword == Keyword::stazione ? "station name" : "sign-board text";
}

void text_cut_at_comma(WarningContext& context, const CheckedDescription& where) {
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
    std::string whole(source_line.substr(static_cast<size_t>(text.where.colonna - 1)));
    while (!whole.empty() && (whole.back() == ' ' || whole.back() == '\t')) whole.pop_back();
    // A number where the text goes, and more after it: a value too many
    // before the text (a second time, a chainage), which took the text's
    // place; quoting would make a name of numbers.
    const std::string_view written = trimmed(text.written);
    if (!written.empty() && written.find_first_not_of("0123456789.+-") == std::string_view::npos) {
      const bool station = line.keyword == Keyword::stazione;
      context.warn(where, text.where, Warning::text_cut_at_comma,
                   "the " + what_text(line) + " is " + in_quotes(text.written) +
                       ", a number, and the line goes on with " + in_quotes(rest.substr(start)) +
                       ": it gives more values than " + in_quotes(line.field) + " reads (" +
                       values_sentence(*line.entry) +
                       "), so a value took the text's place, and what follows is read as a "
                       "keyword field; take out the values too many" +
                       (station ? " (a second time, for arrival and departure? A station has "
                                  "one time, its hours, minutes and seconds, then its name)"
                                : ""));
      continue;
    }
    context.warn(where, text.where, Warning::text_cut_at_comma,
                 "the " + what_text(line) + " ends at the comma: " + in_quotes(text.written) +
                     " is stored, and " + in_quotes(rest.substr(start)) +
                     " is read as a keyword field; to keep the comma, put the whole text in "
                     "double quotes: " +
                     in_quotes(whole),
                 static_cast<int>(comma) + 1);
  }
}

// The reader drops what follows a quoted text's closing quote up to the
// next comma: "(BIVIO)" NORD is stored as (BIVIO).
void text_after_quote(WarningContext& context, const CheckedDescription& where) {
  for (const KeywordLine& line : where.read.lines) {
    if (!is_text_line(line) || line.values.empty()) continue;
    const ValueField& text = line.values.back();
    if (!text.quoted || text.written.find_first_of("\r\n") != std::string::npos) continue;
    const auto source_line = where.text->line(text.where.riga);
    const size_t open = static_cast<size_t>(text.where.colonna - 1);
    const size_t close = source_line.find('"', open + 1);
    if (close == std::string_view::npos) continue;
    const auto rest = source_line.substr(close + 1, source_line.find(',', close) - close - 1);
    const size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) continue;
    std::string dropped(rest.substr(start));
    while (!dropped.empty() && (dropped.back() == ' ' || dropped.back() == '\t')) {
      dropped.pop_back();
    }
    context.warn(where, text.where, Warning::text_after_quote,
                 "the " + what_text(line) + " " + in_quotes(text.written) +
                     " is stored, and the reader drops " + in_quotes(dropped) +
                     " after its closing quote; to keep it, move it inside the quotes: \"" +
                     in_utf8(text.written) + " " + in_utf8(dropped) + "\"",
                 static_cast<int>(close + 2 + start));
  }
}

// A text that a word processor put in typographic quotes (or guillemets),
// which the reader does not take for quotes: they reach the driver, and a
// comma inside still ends the text.
void typographic_quote(WarningContext& context, const CheckedDescription& where) {
  static constexpr struct {
    char open, close;
  } pairs[] = {{'\x93', '\x94'}, {'\x91', '\x92'}, {'\xAB', '\xBB'}};
  for (const KeywordLine& line : where.read.lines) {
    if (!is_text_line(line) || line.values.empty()) continue;
    const ValueField& text = line.values.back();
    if (text.quoted || text.where.riga != line.where.riga || text.written.empty()) continue;
    const auto pair = std::find_if(std::begin(pairs), std::end(pairs),
                                   [&](const auto& q) { return text.written.front() == q.open; });
    if (pair == std::end(pairs)) continue;
    const auto source_line = where.text->line(text.where.riga);
    const size_t from = static_cast<size_t>(text.where.colonna - 1);
    std::string rest(trimmed(source_line.substr(from)));
    const bool closed = rest.size() > 1 && rest.back() == pair->close;
    context.warn(where, text.where, Warning::typographic_quote,
                 "the " + what_text(line) + " begins with a typographic quote " +
                     in_utf8(std::string(1, pair->open)) +
                     ", as a word processor writes it: the reader takes only the straight "
                     "double quote \" for a quote, so the driver sees " +
                     in_utf8(std::string(1, pair->open)) +
                     (closed ? " and " + in_utf8(std::string(1, pair->close)) : "") +
                     " on the board, and a comma inside still ends the text; write straight "
                     "double quotes (\"...\"), or none when the text holds no comma");
    if (!closed) continue;
    rest.front() = '"';
    rest.back() = '"';
    context.warnings.back().fix =
        QuickFix{"Write straight double quotes", rest, text.where.colonna,
                 static_cast<int>(from + trimmed(source_line.substr(from)).size()) + 1};
  }
}

// A comment line holding a comma: the part after it is a field of its own,
// and when that names a keyword, it is read as that keyword's line, with
// values taken from the fields after it, often from the lines below.
// "a curve", "an abatement point".
std::string with_article(std::string_view thing) {
  const bool vowel = std::string_view("aeiou").find(thing.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(thing);
}

void comment_with_comma(WarningContext& context, const CheckedDescription& where) {
  for (const CommentField& comment : where.read.comments) {
    if (comment.text.empty() || comment.text.front() != '-') continue;
    if (!where.text->first_field(comment.where.riga, comment.where.colonna)) continue;
    const auto source_line = where.text->line(comment.where.riga);
    const size_t comma = static_cast<size_t>(comment.where.colonna - 1) + comment.text.size();
    if (comma >= source_line.size() || source_line[comma] != ',') continue;
    std::string next(source_line.substr(comma + 1, source_line.find(',', comma + 1) - comma - 1));
    const size_t start = next.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    next.erase(0, start);
    while (!next.empty() && (next.back() == ' ' || next.back() == '\t')) next.pop_back();
    std::vector<const KeywordEntry*> found =
        find_keywords(where.line ? Section::body : Section::train, next);
    if (found.empty() && where.line) found = find_keywords(Section::general, next);
    if (found.empty()) continue;
    std::string mended(source_line.substr(static_cast<size_t>(comment.where.colonna - 1)));
    std::replace(mended.begin(), mended.end(), ',', ';');
    context.warn(where, comment.where, Warning::comment_with_comma,
                 "this comment holds a comma, so the rest of its line is read as fields: " +
                     in_quotes(next) + " holds the words of `" +
                     std::string(found.front()->canonical()) + "` and is read as " +
                     with_article(found.front()->thing_name()) +
                     " line, whose values are taken from the fields after it, on the lines "
                     "below if need be; keep commas out of comments (a semicolon does no harm)",
                 static_cast<int>(comma) + 1);
    context.warnings.back().fix =
        QuickFix{"Write the comment's commas as semicolons", mended, comment.where.colonna,
                 static_cast<int>(source_line.size()) + 1};
  }
}

// A name left empty by a comma that ends its line: an editor's word wrap,
// or a spreadsheet's empty last cell, put the name on a line of its own (or
// nowhere), and the driver sees none.
void name_empty(WarningContext& context, const CheckedDescription& where, const KeywordLine& line) {
  const ValueField& text = line.values.back();
  if (text.quoted || !trimmed(text.written).empty()) return;
  const int next = text.where.riga + 1;
  std::string wrapped;
  if (next <= where.text->line_count() && !where.text->blank(next)) {
    const std::string_view first = trimmed(where.text->first_text(next));
    if (!first.empty() && first.front() != '-' && first.front() != '[' &&
        find_keywords(where.line ? Section::body : Section::train, first).empty()) {
      wrapped = ": is " + in_quotes(first) + " on line " + std::to_string(next) +
                ", which names no keyword, the " + what_text(line) +
                ", put on a line of its own? Join the two lines";
    }
  }
  context.warn(where, text.where, Warning::name_missing,
               "the " + what_text(line) +
                   " of this line is empty: the line ends with a comma after its last number, "
                   "so the driver sees no " +
                   (line.keyword == Keyword::stazione ? "name" : "text") +
                   (wrapped.empty() ? "; write it after the last comma" : wrapped));
}

void name_missing(WarningContext& context, const CheckedDescription& where) {
  for (const KeywordLine& line : where.read.lines) {
    if (!is_text_line(line) || line.values.size() < 2) continue;
    const ValueField& text = line.values.back();
    const ValueField& last_number = line.values[line.values.size() - 2];
    if (text.where.riga == last_number.where.riga) {
      name_empty(context, where, line);
      continue;
    }
    const int numbers = static_cast<int>(line.values.size()) - 1;
    std::string taken = in_quotes(text.written) + " on line " + std::to_string(text.where.riga);
    const bool keyword =
        where.text->first_field(text.where.riga, text.where.colonna) &&
        !find_keywords(where.line ? Section::body : Section::train, text.written).empty();
    context.warn(
        where, line.where, Warning::name_missing,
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

// What the keyword field of a line reads: the values of each keyword it
// names, in turn.
std::string values_read(const std::vector<const KeywordLine*>& group) {
  if (group.size() == 1) return values_sentence(*group.front()->entry);
  size_t count = 0;
  std::string names;
  for (size_t i = 0; i < group.size(); ++i) {
    count += group[i]->entry->values.size();
    if (i > 0) names += i + 1 == group.size() ? " and " : ", ";
    names += in_quotes(group[i]->entry->canonical());
  }
  return std::to_string(count) + " values, those of " + names;
}

// The fields that a keyword line gives on its own line after the values its
// keywords read. The reader takes each for a keyword field, and skips one
// that names no keyword, so a value too many changes nothing: the author
// meant it for something. Text lines have their own warning (a comma in the
// text), and a trailing comment or a keyword of a line of its own is read as
// written.
void extra_values(WarningContext& context, const CheckedDescription& where) {
  const auto& lines = where.read.lines;
  for (size_t i = 0; i < lines.size();) {
    // A field of several keywords reads each one's values in turn.
    std::vector<const KeywordLine*> group{&lines[i]};
    for (++i; i < lines.size() && lines[i].where.riga == group.front()->where.riga &&
              lines[i].where.colonna == group.front()->where.colonna;
         ++i) {
      group.push_back(&lines[i]);
    }
    const KeywordLine& line = *group.back();
    if (is_text_line(line) || line.values.empty()) continue;
    const ValueField& last = line.values.back();
    if (last.where.riga != line.where.riga) continue;
    const auto source_line = where.text->line(last.where.riga);
    const size_t end = static_cast<size_t>(last.where.colonna - 1) + last.written.size();
    if (end >= source_line.size()) continue;
    const std::string_view after = source_line.substr(end);
    const size_t comma = after.find_first_not_of(" \t");
    if (comma == std::string_view::npos || after[comma] != ',') continue;
    const std::string_view rest = trimmed(after.substr(comma + 1));
    if (rest.empty() || rest.find('"') != std::string_view::npos) continue;
    bool skipped = true;
    int count = 0;
    for (size_t from = 0; from <= rest.size(); ++count) {
      size_t to = rest.find(',', from);
      if (to == std::string_view::npos) to = rest.size();
      const std::string_view field = trimmed(rest.substr(from, to - from));
      if (e_commento(field) || !find_keywords(line.entry->section, field).empty()) skipped = false;
      from = to + 1;
    }
    if (!skipped) continue;
    const size_t first = end + comma + 1 + after.substr(comma + 1).find_first_not_of(" \t");
    const PosizioneCampo at{last.where.riga, static_cast<int32_t>(first) + 1};
    // The fix takes out the comma after the last value and all that follows
    // it, to the line's last character that is not blank.
    const auto rest_end = static_cast<size_t>(rest.data() - source_line.data()) + rest.size();
    const QuickFix fix{"Remove " + in_quotes(rest), "", static_cast<int>(end) + 1,
                       static_cast<int>(rest_end) + 1};
    // Digits right after the last value's comma, with no blank: a number
    // written with a decimal comma, which the reader takes as two fields.
    const bool decimal_comma = comma == 0 && count == 1 && !last.written.empty() &&
                               rest.data() == after.data() + 1 &&
                               rest.find_first_not_of("0123456789") == std::string_view::npos;
    const std::string decimal = last.written + "." + std::string(rest);
    // Three digits after the comma of a value in metres: its thousands, as
    // English writes them ("52,000"); a point there would make it 52 m.
    const auto& values = line.entry->values;
    const bool thousands_comma = decimal_comma && rest.size() == 3 &&
                                 line.values.size() <= values.size() &&
                                 values[line.values.size() - 1].unit == "m";
    const std::string whole = last.written + std::string(rest);
    context.warn(
        where, at, Warning::extra_value,
        "this line gives more values than " + in_quotes(group.front()->field) + " reads (" +
            values_read(group) + "): the reader skips " + in_quotes(rest) +
            (thousands_comma
                 ? " as a field that names no keyword, and the value is " + last.written +
                       " m; if " + in_quotes(last.written + "," + std::string(rest)) + " means " +
                       whole + " m, write it without the comma: " + in_quotes(whole) +
                       " (a point would mark decimals)"
             : decimal_comma ? " as a field that names no keyword; if " +
                                   in_quotes(last.written + "," + std::string(rest)) +
                                   " is one number, write it with a point: " + in_quotes(decimal)
             : count == 1 ? " as a field that names no keyword, so it changes nothing; "
                            "remove it; if it belongs to another keyword, give it a line "
                            "of its own with that keyword"
                          : " as fields that name no keyword, so they change nothing; "
                            "remove them; if they belong to another keyword, give them a "
                            "line of their own with that keyword"));
    // A decimal comma has two mends, and the editor is offered neither.
    if (thousands_comma) {
      context.warnings.back().fix = QuickFix{"Write \"" + whole + "\"", whole, last.where.colonna,
                                             static_cast<int>(first) + 4};
    } else if (!decimal_comma) {
      context.warnings.back().fix = fix;
    }
  }
}

// The length of a UTF-8 sequence of two bytes or more starting at i, or 0.
size_t utf8_sequence(std::string_view text, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  auto follows = [&](size_t k) { return k < text.size() && (b(k) & 0xC0) == 0x80; };
  const unsigned char lead = b(i);
  size_t length = 0;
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
    auto b = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 0xF];
  }
  return out;
}

void utf8_text(WarningContext& context, const CheckedDescription& where) {
  for (const KeywordLine& line : where.read.lines) {
    if (!is_text_line(line) || line.values.empty()) continue;
    const ValueField& text = line.values.back();
    for (size_t i = 0; i < text.written.size(); ++i) {
      size_t length = utf8_sequence(text.written, i);
      if (length == 0) continue;
      auto bytes = std::string_view(text.written).substr(i, length);
      int column = text.where.colonna + static_cast<int>(i) + (text.quoted ? 1 : 0);
      if (text.written.find_first_of("\r\n") < i) column = 0;
      context.warn(where, text.where, Warning::utf8_text,
                   "the " + what_text(line) + " " + in_quotes(text.written) + " holds the bytes " +
                       hex_bytes(bytes) + ", which a file saved as UTF-8 writes for \"" +
                       std::string(bytes) + "\": descriptions are read as Windows-1252, so the " +
                       "driver sees " + in_quotes(bytes) +
                       "; save the file as Windows-1252 (\"ANSI\" in many editors)",
                   column);
      break;
    }
  }
}

// What a description saved otherwise than as Windows-1252 text was saved
// as, by its byte order mark or by its zero bytes (the high bytes of plain
// letters: one in two for UTF-16, three in four for UTF-32); empty for none.
std::string other_encoding(std::string_view text) {
  using namespace std::string_view_literals;
  if (text.starts_with("\xFF\xFE\0\0"sv) || text.starts_with("\0\0\xFE\xFF"sv)) return "UTF-32";
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return "UTF-16";
  if (text.starts_with("\xEF\xBB\xBF")) return "UTF-8 with a byte order mark";
  const std::string_view head = text.substr(0, 512);
  const auto zeros = std::count(head.begin(), head.end(), '\0');
  const auto size = static_cast<std::ptrdiff_t>(head.size());
  if (head.empty() || zeros * 4 < size) return "";
  return zeros * 4 >= size * 3 ? "UTF-32" : "UTF-16";
}

// An error of the tools' own: the package program reads such a file byte by
// byte and finds none of its keywords, or not its first.
void encoding(WarningContext& context, const CheckedDescription& where,
              const std::optional<std::string>& text) {
  if (!text) return;
  const std::string saved_as = other_encoding(*text);
  if (saved_as.empty()) return;
  const bool mark = saved_as.starts_with("UTF-8");
  context.warn(where, {1, 1}, Warning::not_windows_1252,
               "the file is saved as " + saved_as +
                   (mark ? " (\"UTF-8 with BOM\" in some editors): the mark's three bytes stand "
                           "before its first field, which is then no keyword"
                         : std::string(" (\"Unicode\" in some editors): read byte by byte, as "
                                       "the descriptions are, none of its keywords is found")) +
                   "; save it as Windows-1252 text: \"ANSI\" in Notepad's Save As, "
                   "\"Western (Windows 1252)\" in other editors");
  context.warnings.back().severity = Severity::error;
}

}  // namespace

void warn_encodings(WarningContext& context) {
  encoding(context, context.line, context.scenario.line_text);
  encoding(context, context.train, context.scenario.train_text);
}

void warn_text_slips(WarningContext& context) {
  for (const CheckedDescription* where : {&context.line, &context.train}) {
    if (!where->text) continue;
    hyphen_in_keyword(context, *where);
    comment_with_comma(context, *where);
    text_cut_at_comma(context, *where);
    text_after_quote(context, *where);
    typographic_quote(context, *where);
    name_missing(context, *where);
    extra_values(context, *where);
    utf8_text(context, *where);
  }
}
