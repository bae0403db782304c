#include "tools/check/warnings/field_separators.h"

#include <algorithm>
#include <utility>

#include "tools/check/warnings/warning_context.h"
#include "tools/description/keyword_table.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

bool digit(char c) { return c >= '0' && c <= '9'; }

// The line with each run of blanks that holds a tab and stands between two
// fields written as a comma and a blank. A field after the run that is a
// comment ("- a note", not "-5") is no field the tab parts.
std::string tabs_as_commas(std::string_view line) {
  std::string out;
  size_t i = 0;
  while (i < line.size()) {
    if (!blank(line[i])) {
      out += line[i++];
      continue;
    }
    const size_t end = std::min(line.find_first_not_of(" \t", i), line.size());
    const std::string_view run = line.substr(i, end - i);
    const bool comment =
        end < line.size() && line[end] == '-' && !(end + 1 < line.size() && digit(line[end + 1]));
    const bool between =
        !out.empty() && out.back() != ',' && end < line.size() && line[end] != ',' && !comment;
    out +=
        between && run.find('\t') != std::string_view::npos ? std::string(", ") : std::string(run);
    i = end;
  }
  return out;
}

// The comment field is a whole line of another separator that names a
// keyword and gives it a number: the author's keyword line, lost.
bool lost_keyword_line(const CommentField& comment, std::string_view line, bool in_line) {
  if (comment.text.empty() || comment.text.front() == '-') return false;
  const std::string_view text = comment.text;
  const size_t part = text.find_first_of(";\t");
  if (part == std::string_view::npos) return false;
  std::string keyword(text.substr(0, part));
  keyword.erase(keyword.find_last_not_of(' ') + 1);
  const size_t value = text.find_first_not_of("; \t", part);
  if (value == std::string_view::npos) return false;
  const char c = text[value];
  if (!digit(c) && c != '-' && c != '+' && c != '.') return false;
  const Description description = in_line ? Description::line : Description::train;
  return !find_keywords_any_case(description, keyword).empty() &&
         separator_of(line) != Separator::comma;
}

}  // namespace

std::string with_numbers_unquoted(std::string_view line) {
  std::string out;
  size_t i = 0;
  while (i < line.size()) {
    const size_t close = line[i] == '"' ? line.find('"', i + 1) : std::string_view::npos;
    if (close != std::string_view::npos) {
      const std::string_view inside = line.substr(i + 1, close - i - 1);
      const size_t digit_at = inside.find_first_of("0123456789");
      const bool number = digit_at != std::string_view::npos &&
                          inside.find_first_not_of("+-.0123456789") == std::string_view::npos;
      out += number ? std::string(inside) : std::string(line.substr(i, close - i + 1));
      i = close + 1;
      continue;
    }
    out += line[i++];
  }
  return out;
}

Separator separator_of(std::string_view line) {
  if (line.find(';') != std::string_view::npos) return Separator::semicolon;
  return tabs_as_commas(line) != line ? Separator::tab : Separator::comma;
}

std::string with_commas(std::string_view line) {
  if (line.find(';') == std::string_view::npos) return tabs_as_commas(line);
  std::string commas(line);
  std::replace(commas.begin(), commas.end(), ';', ',');
  return commas;
}

QuickFix separator_fix(std::string_view line) {
  return QuickFix{separator_of(line) == Separator::tab ? "Write a comma for each tab between fields"
                                                       : "Write each \";\" as \",\"",
                  with_commas(line), 1, static_cast<int>(line.size()) + 1};
}

std::string separator_words(Separator separator) {
  return separator == Separator::tab ? "tabs" : "semicolons";
}

std::string separator_mend(Separator separator) {
  return separator == Separator::tab
             ? "write a comma between fields (a spreadsheet saved as tab-separated text writes "
               "tabs)"
             : "write each \";\" as \",\" (a spreadsheet saved in an Italian setting writes "
               "semicolons)";
}

// A line parted by semicolons or tabs that holds a hyphen (a negative number,
// a note) is all one field with a hyphen to the reader: a comment, skipped
// with no fault to tell it. The line with commas is the fix.
void warn_other_separators(WarningContext& context) {
  for (const CheckedDescription* where : {&context.line, &context.train}) {
    if (!where->text) continue;
    for (const CommentField& comment : where->read.comments) {
      if (!where->text->first_field(comment.where.riga, comment.where.colonna)) continue;
      const std::string_view line = where->text->line(comment.where.riga);
      if (!lost_keyword_line(comment, line, where->line)) continue;
      const Separator separator = separator_of(line);
      const size_t hyphen = comment.text.find('-');
      QuickFix fix = separator_fix(line);
      context.warn(*where, comment.where, Warning::semicolon_or_tab_separated,
                   "the fields of this line are parted by " + separator_words(separator) +
                       ", so the reader takes all of it for one field, and since that holds a "
                       "hyphen it skips the field as a comment: the line is lost; " +
                       separator_mend(separator) + ": " + in_quotes(fix.text),
                   comment.where.colonna + static_cast<int>(hyphen));
      context.warnings.back().fix = std::move(fix);
    }
  }
}
