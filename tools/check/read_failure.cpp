#include "tools/check/read_failure.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "model/caratteri.h"
#include "reader/parole_linea.h"
#include "tools/check/warnings/field_separators.h"
#include "tools/compiled/line_limits.h"
#include "tools/description/keyword_table.h"

namespace {

std::string quoted(std::string_view text) { return "`" + std::string(text) + "`"; }

std::string line_words(int row) { return "line " + std::to_string(row); }

// The field that starts at column of line row, up to its comma or blank.
std::string_view field_at(const SourceText& text, int row, int column) {
  auto line = text.line(row);
  if (column < 1 || static_cast<size_t>(column) > line.size()) return {};
  auto rest = line.substr(static_cast<size_t>(column - 1));
  return rest.substr(0, rest.find_first_of(", \t"));
}

class Explainer {
 public:
  Explainer(const SourceText& text, bool train)
      : text_(text), train_(train), body_header_(train ? 0 : first_body_header(text)) {}

  ReadFailure explain(PosizioneCampo failed) {
    ReadFailure out;
    if (failed.riga <= 0) return out;
    const bool at_end = failed.riga > text_.line_count() ||
                        static_cast<size_t>(failed.colonna) > text_.line(failed.riga).size();
    const bool opens_line = !at_end && text_.first_field(failed.riga, failed.colonna);
    int owner = failed.riga;
    if (at_end || opens_line) {
      // The field opens its line: it was read as a value of the keyword line
      // above when that line is short of values, else its own line's values
      // could not be stored.
      const int above =
          keyword_line_above(std::min(failed.riga - (at_end ? 0 : 1), text_.line_count()));
      if (above > 0 && (at_end || value_index(above, failed) <= needed(above))) owner = above;
    }
    // A comment with a comma whose next field names a keyword, with no
    // keyword line between it and the failure but one whose keyword field
    // the failure opens: the reader was reading that keyword's values, and
    // the comment, however many lines up, is where to mend it.
    for (int row = std::min(failed.riga, text_.line_count()); row >= 1; --row) {
      if (!comment_keywords(row).empty()) {
        if (in_comments_values(row, failed, at_end)) return explain_comment(row, failed, at_end);
        break;
      }
      if (row < failed.riga && !keywords(row).empty()) break;
    }
    out.line = owner;
    auto keyword = text_.first_text(owner);
    std::string message = comment_read_as_keyword(owner);
    const auto entries = keywords(owner);
    if (owner == failed.riga && !opens_line && !at_end) {
      const int index = value_index(owner, failed);
      auto field = field_at(text_, failed.riga, failed.colonna);
      out.column = failed.colonna;
      const KeywordValue* value = value_of(entries, index);
      message += (value != nullptr ? "the " + std::string(value->name)
                                   : "value " + std::to_string(index)) +
                 " of " + quoted(keyword) + " is " + what_is_wrong(field);
      if (value != nullptr && !value->form.empty()) {
        message += ": it must be " + std::string(value->form);
      }
      if (value != nullptr && value->min && value->max &&
          what_is_wrong(field).find("too ") != std::string::npos) {
        message += "; an author means " + grouped_number(*value->min) + " to " +
                   grouped_number(*value->max) +
                   (value->unit.empty() ? "" : " " + std::string(value->unit)) + " by it";
      }
      // The field itself a number in double quotes; the fix takes the quotes
      // from every number of the line, as a spreadsheet put them on all.
      if (with_numbers_unquoted(field) != field) {
        const std::string unquoted = with_numbers_unquoted(text_.line(failed.riga));
        message +=
            "; write the number without its double quotes (a spreadsheet saves them so "
            "when told to quote every field)";
        out.fix = QuickFix{"Take the double quotes from around the numbers", unquoted, 1,
                           static_cast<int>(text_.line(failed.riga).size()) + 1};
      }
      const std::string_view number = number_before_unit(field);
      if (!number.empty()) {
        const std::string unit(field.substr(number.size()));
        message += "; write the number alone, without \"" + unit + "\"";
        out.fix = QuickFix{"Write \"" + std::string(number) + "\"", std::string(number),
                           failed.colonna, failed.colonna + static_cast<int>(field.size())};
      }
      message += printed_time(owner, failed, value);
      // A no-break space, which a web page or a spreadsheet pastes for a
      // blank, looks like one but is no blank to the reader.
      if (field.find('\xA0') != std::string_view::npos) {
        std::string plain(text_.line(failed.riga));
        std::replace(plain.begin(), plain.end(), '\xA0', ' ');
        message +=
            "; it holds a no-break space (character 160, pasted from a web page or a "
            "spreadsheet), which looks like a blank but is not skipped as spaces and tabs are: "
            "write a plain space";
        out.fix = QuickFix{"Write plain spaces for the no-break spaces", plain, 1,
                           static_cast<int>(plain.size()) + 1};
      }
      // A time written as the printed timetable writes it, in one field: its
      // parts as values of their own, a seconds value of 0 added when the
      // line is short of it too.
      const int given = values_on_line(owner, entries);
      std::vector<std::string> time = time_in_one_field(field);
      const bool a_time =
          value != nullptr && std::string_view(value->name).ends_with("hours") && !time.empty();
      if (a_time) {
        if (time.size() == 2 && needed(owner) - given >= 2) time.push_back("0");
        std::string written;
        for (const std::string& part : time) written += (written.empty() ? "" : ", ") + part;
        message +=
            "; a time is three values, its hours, minutes and seconds, each a number: write \"" +
            written + "\"";
      }
      // A line one or more values short takes a later field, often its text,
      // in place of a number.
      if (given < needed(owner) && !entries.empty() && !a_time) {
        message += "; " + quoted(keyword) + " needs " + values_needed(entries) +
                   ", and the line gives " + std::to_string(given) +
                   ": is a value missing before it?";
      }
      out.message = message + separators(owner, out);
      return out;
    }
    if (owner == failed.riga && !at_end) {
      out.column = failed.colonna;
      out.message = message + stored_fault(keyword);
      return out;
    }
    out.column = text_.end_column(owner);
    // The text ends before any keyword line: nothing there to owe a value.
    if (at_end && entries.empty() && keyword.empty()) {
      out.message = message + "the " + (train_ ? "train" : "line") + " description " +
                    (text_.line_count() == 0 ? "is empty" : "ends before its first keyword line") +
                    ": " +
                    (train_ ? "start it with \"[generale]\" and its \"velocita\" and "
                              "\"aderenza\" lines"
                            : "start it with \"[generale]\" and its \"lunghezza percorso\" line");
      return out;
    }
    const int index = value_index(owner, failed);
    const int given = text_.value_count(owner);
    message += quoted(keyword) + " on " + line_words(owner) + " needs " + values_needed(entries) +
               "; " + values_given(given);
    std::string slip = note_without_hyphen(owner);
    if (slip.empty()) slip = comma_after_keyword(owner, entries, out);
    const KeywordValue* value = value_of(entries, index);
    const std::string as =
        value != nullptr ? "its " + std::string(value->name) : "its value " + std::to_string(index);
    if (at_end) {
      out.message = message + ", and the description ends before " + as +
                    printed_time(owner, failed, value) + separators(owner, out) + slip;
      return out;
    }
    auto next = field_at(text_, failed.riga, failed.colonna);
    out.message = message + ", so the next field, " +
                  (next.empty() ? std::string("an empty one") : quoted(next)) + " on " +
                  line_words(failed.riga) + ", was read as " + as +
                  printed_time(owner, failed, value) + separators(owner, out) + slip;
    return out;
  }

 private:
  // A keyword field that ends in a number after a blank, as "curvas4
  // 18000": the comma after the keyword was left out, so the number is part
  // of the keyword field and no value. The words that say so, with the comma
  // put in as the fix; empty for any other keyword field.
  std::string comma_after_keyword(int row, const std::vector<const KeywordEntry*>& entries,
                                  ReadFailure& out) const {
    const std::string_view field = text_.first_text(row);
    auto is_number = [](std::string_view word) {
      return word.find_first_of("0123456789") != std::string_view::npos &&
             word.find_first_not_of("+-.0123456789") == std::string_view::npos;
    };
    // The numbers at the field's end, each after a blank: "orologio 6 40 0"
    // holds all three of the clock's values.
    size_t cut = field.size();
    for (;;) {
      const size_t head_end = field.find_last_not_of(" \t", cut - 1);
      if (head_end == std::string_view::npos) break;
      const size_t blank = field.find_last_of(" \t", head_end);
      if (blank == std::string_view::npos ||
          !is_number(field.substr(blank + 1, head_end - blank))) {
        break;
      }
      cut = blank;
      if (cut == 0) break;
    }
    if (entries.empty() || cut == field.size() || cut == 0) return {};
    const std::string_view head = field.substr(0, field.find_last_not_of(" \t", cut - 1) + 1);
    const std::string_view number = field.substr(field.find_first_not_of(" \t", cut));
    if (find_keywords(section_of(row), head) != entries) return {};
    // A keyword that holds a digit of its own ("curvas4", "ripetizione
    // segnali 4 codici") may stand after a blank: a lone digit is the
    // keyword's, not a value.
    const bool keyword_digit = std::any_of(entries.begin(), entries.end(), [](const auto* e) {
      return std::any_of(e->spellings.begin(), e->spellings.end(), [](std::string_view w) {
        return w.find_first_of("0123456789") != std::string_view::npos;
      });
    });
    if (keyword_digit && number.substr(0, number.find_first_of(" \t")).size() == 1) return {};
    const std::string mended = std::string(head) + ", " + std::string(number);
    const int from = text_.first_column(row);
    out.fix = QuickFix{"Write a comma after " + quoted(head), mended, from,
                       from + static_cast<int>(field.size())};
    return "; the comma after the keyword is missing: " + quoted(field) +
           " is one field, the keyword field, so " + quoted(number) +
           " is part of it and not read as values: write " + quoted(mended);
  }

  // A keyword field that holds three or more words besides the keyword's,
  // as "nota: rallentamento per frana al km 25": a note whose hyphen was
  // left out, read as a keyword line because it names the keyword. The
  // words that say so; empty for any other keyword field.
  std::string note_without_hyphen(int row) const {
    const std::string_view field = text_.first_text(row);
    const auto entries = keywords(row);
    int others = 0;
    for (size_t at = 0; at < field.size();) {
      const size_t end = std::min(field.find_first_of(" \t", at), field.size());
      const std::string_view word = field.substr(at, end - at);
      const bool letters = std::any_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      });
      const bool keyword_word = std::any_of(entries.begin(), entries.end(), [&](const auto* e) {
        return std::any_of(e->words.begin(), e->words.end(),
                           [&](std::string_view w) { return contiene(word, w); });
      });
      if (letters && !keyword_word) ++others;
      at = field.find_first_not_of(" \t", end);
      if (at == std::string_view::npos) break;
    }
    if (others < 3 || e_commento(field)) return {};
    return "; is line " + std::to_string(row) +
           " a note? It holds the keyword's words among others, so it is read as a keyword "
           "line: start a note with a hyphen, \"- \", and keep commas out of it";
  }

  // The row of the line's first section header after its general section,
  // 0 when there is none.
  static int first_body_header(const SourceText& text) {
    int general = 0;
    for (int r = 1; r <= text.line_count(); ++r) {
      auto first = text.first_text(r);
      if (general == 0) {
        if (contiene(text.line(r), "[generale]")) general = r;
      } else if (e_intestazione(first) && !e_commento(first)) {
        return r;
      }
    }
    return 0;
  }

  // Where line row stands: in the line's general section or its body, or in
  // the train description.
  Section section_of(int row) const {
    if (train_) return Section::train;
    return body_header_ != 0 && body_header_ < row ? Section::body : Section::general;
  }

  // The keywords the reader takes line row's first field for; a comment
  // taken as a keyword field counts with the words it holds.
  std::vector<const KeywordEntry*> keywords(int row) const {
    std::string field(text_.first_text(row));
    if (comment_taken(row)) std::replace(field.begin(), field.end(), '-', ' ');
    return find_keywords(section_of(row), field);
  }

  // A comment line that the reader takes as a keyword field: only two comment
  // fields in a row are skipped (ten in the line's general section).
  bool comment_taken(int row) const {
    if (!e_commento(text_.first_text(row))) return false;
    int run = 0;
    for (int r = row; r >= 1 && e_commento(text_.first_text(r)); --r) ++run;
    const int skipped = section_of(row) == Section::general ? 10 : 2;
    return run % (skipped + 1) == 0;
  }

  int keyword_line_above(int row) const {
    for (int r = row; r >= 1; --r) {
      if (!keywords(r).empty()) return r;
    }
    return 0;
  }

  int needed(int row) const {
    int count = 0;
    for (const KeywordEntry* entry : keywords(row)) count += static_cast<int>(entry->values.size());
    return count;
  }

  // Which value of line owner (from 1) the field at failed is, counting the
  // value fields from the keyword on as the reader takes them, across line
  // ends.
  int value_index(int owner, PosizioneCampo failed) const {
    const int start = text_.first_column(owner);
    if (failed.riga == owner) {
      for (int k = 1;; ++k) {
        int column = text_.value_column(owner, start, k);
        if (column == start || column >= failed.colonna) return k;
      }
    }
    int index = text_.value_count(owner) + 1;
    for (int row = owner + 1; row < failed.riga && row <= text_.line_count(); ++row) {
      // A blank line is one empty field; any other line counts its fields.
      index += text_.blank(row) ? 1 : text_.value_count(row) + 1;
    }
    return index;
  }

  static const KeywordValue* value_of(const std::vector<const KeywordEntry*>& entries, int index) {
    for (const KeywordEntry* entry : entries) {
      if (index <= static_cast<int>(entry->values.size())) return &entry->values[index - 1];
      index -= static_cast<int>(entry->values.size());
    }
    return nullptr;
  }

  static std::string values_needed(const std::vector<const KeywordEntry*>& entries) {
    if (entries.size() == 1) return values_sentence(*entries.front());
    std::string words;
    for (const KeywordEntry* entry : entries) {
      words += (words.empty() ? "" : ", then ") + values_sentence(*entry) + " for " +
               quoted(entry->canonical());
    }
    return words;
  }

  static std::string values_given(int given) {
    if (given == 0) return "the line gives none";
    return "the line ends after " + std::to_string(given) + (given == 1 ? " value" : " values");
  }

  // A time written with colons, as "6:52" or "6:40:00": its hours, minutes
  // and seconds as numbers; empty for any other field.
  static std::vector<std::string> time_in_one_field(std::string_view field) {
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
      const size_t colon = field.find(':', from);
      const std::string_view part =
          field.substr(from, colon == std::string_view::npos ? colon : colon - from);
      if (part.empty() || part.size() > 2 ||
          part.find_first_not_of("0123456789") != std::string_view::npos) {
        return {};
      }
      parts.push_back(std::to_string(std::stoi(std::string(part))));
      if (colon == std::string_view::npos) break;
      from = colon + 1;
    }
    if (parts.size() < 2 || parts.size() > 3) return {};
    return parts;
  }

  // How many values line row gives: blanks end a number, so the line's
  // fields are counted as the reader takes them, but a keyword whose last
  // value is a text (a station's name, a sign board's) takes the last field
  // whole, blanks and all, as that one value.
  int values_on_line(int row, const std::vector<const KeywordEntry*>& entries) const {
    const int all = text_.value_count(row);
    if (entries.size() != 1 || entries.front()->values.empty() ||
        entries.front()->values.back().min) {
      return all;
    }
    const std::string_view line = text_.line(row);
    const size_t comma = line.rfind(',');
    if (comma == std::string_view::npos || line.find('"') != std::string_view::npos) return all;
    const int start = text_.first_column(row);
    int before = 0;
    for (int k = 1;; ++k) {
      const int column = text_.value_column(row, start, k);
      if (column == start || column > static_cast<int>(comma) + 1) break;
      before = k;
    }
    return before + 1;
  }

  // The number of a field written with its unit, as "15300m", "90km/h" or
  // "110%"; empty for any other field.
  static std::string_view number_before_unit(std::string_view field) {
    const size_t unit = field.find_first_not_of("+-.0123456789");
    if (unit == 0 || unit == std::string_view::npos) return {};
    if (field.find_first_of("0123456789") > unit) return {};
    auto rest = field.substr(unit);
    const bool letters = std::all_of(rest.begin(), rest.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '%' ||
             c == '\x89';  // the per mille sign in Windows-1252
    });
    return letters ? field.substr(0, unit) : std::string_view();
  }

  // A line whose fields are parted by semicolons or tabs: the words that say
  // so, and the line with commas as the fix.
  std::string separators(int row, ReadFailure& out) const {
    const std::string_view line = text_.line(row);
    const Separator separator = separator_of(line);
    if (separator == Separator::comma) return {};
    out.fix = separator_fix(line);
    return "; the fields of " + line_words(row) + " are parted by " + separator_words(separator) +
           ", and the descriptions part them by commas: " + separator_mend(separator);
  }

  // A time written as a timetable prints it, "23.23" or "7:10" for hours
  // and minutes in one field, before a time's minutes or seconds that are
  // not a number, or missing from a line that ends early: the reader took
  // it for the hours (rounded), and the fields after it slid into the places
  // of the minutes and seconds.
  std::string printed_time(int owner, PosizioneCampo failed, const KeywordValue* value) const {
    if (value == nullptr || (value->name.find("minutes") == std::string_view::npos &&
                             value->name.find("seconds") == std::string_view::npos)) {
      return {};
    }
    const int start = text_.first_column(owner);
    for (int k = 1;; ++k) {
      const int column = text_.value_column(owner, start, k);
      if (column == start || (failed.riga == owner && column >= failed.colonna)) return {};
      const std::string_view field = field_at(text_, owner, column);
      const size_t mark = field.find_first_of(".:");
      if (mark == 0 || mark == std::string_view::npos || mark > 2 || field.size() != mark + 3 ||
          field.find_first_not_of("0123456789", mark + 1) != std::string_view::npos ||
          field.substr(0, mark).find_first_not_of("0123456789") != std::string_view::npos) {
        continue;
      }
      std::string hint = "; " + quoted(field);
      hint +=
          " is a time as a timetable prints it, hours and minutes in one field: the reader takes "
          "it for the hours, and the fields after it for the minutes and seconds; write the "
          "three as values of their own: ";
      hint.append(field.substr(0, mark)).append(", ").append(field.substr(mark + 1)).append(", 0");
      return hint;
    }
  }

  static std::string what_is_wrong(std::string_view field) {
    if (field.empty()) return "empty";
    const bool digits = field.find_first_not_of("+-.0123456789") == std::string_view::npos;
    return quoted(field) + (digits ? ", too large for its field" : ", not a number");
  }

  static std::string stored_fault(std::string_view keyword) {
    if (holds_keyword(keyword, Keyword::velocita)) {
      return "the speed of " + quoted(keyword) +
             " has no code: a speed is stored as its fifth, which must lie in 0 to 255 (0 to "
             "1,277 km/h)";
    }
    if (holds_keyword(keyword, Keyword::indicatori_v_max)) {
      return "the speeds of " + quoted(keyword) +
             " do not fit their stored values: each pair gives left-hand speed x 20 + "
             "right-hand speed / 5, which must fit 16 bits";
    }
    if (holds_keyword(keyword, Keyword::pendenza)) {
      return "the gradient lines near the end of the line push the gradients past the last "
             "track cell: keep gradient positions within the line";
    }
    return "a value of " + quoted(keyword) + " does not fit where it is stored";
  }

  // The column of the field after a comment line's first comma, where that
  // field begins; 0 when the line holds no comma.
  int after_comment_comma(int row) const {
    const std::string_view line = text_.line(row);
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return 0;
    const size_t start = line.find_first_not_of(" \t", comma + 1);
    return start == std::string_view::npos ? 0 : static_cast<int>(start) + 1;
  }

  // The field after a comment line's first comma, without the blanks around.
  std::string comment_next_field(int row) const {
    const int column = after_comment_comma(row);
    if (column == 0) return {};
    std::string field(text_.line(row).substr(static_cast<size_t>(column - 1)));
    field = field.substr(0, field.find(','));
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
    return field;
  }

  // The keywords that the field after a comment line's comma names: the
  // reader skips the comment and takes that field for a keyword field.
  std::vector<const KeywordEntry*> comment_keywords(int row) const {
    if (!e_commento(text_.first_text(row)) || comment_taken(row)) return {};
    const std::string field = comment_next_field(row);
    if (field.empty()) return {};
    return find_keywords(section_of(row), field);
  }

  // Which value of the comment's keyword (from 1) the field at failed is,
  // counting the fields after the keyword field across line ends as the
  // reader takes them: a blank line is one empty field.
  int comment_value_index(int row, PosizioneCampo failed, bool at_end) const {
    const int keyword = after_comment_comma(row);
    auto index_in = [&](int n, int start, int column) {
      for (int k = 1;; ++k) {
        const int at = text_.value_column(n, start, k);
        if (at == start || at >= column) return k;
      }
    };
    if (failed.riga == row) return index_in(row, keyword, failed.colonna);
    int index = index_in(row, keyword, static_cast<int>(text_.line(row).size()) + 2) - 1;
    for (int n = row + 1; n < failed.riga && n <= text_.line_count(); ++n) {
      index += text_.blank(n) ? 1 : text_.value_count(n) + 1;
    }
    if (at_end || text_.first_field(failed.riga, failed.colonna)) return index + 1;
    return index + 1 + index_in(failed.riga, text_.first_column(failed.riga), failed.colonna);
  }

  bool in_comments_values(int row, PosizioneCampo failed, bool at_end) const {
    int needed = 0;
    for (const KeywordEntry* entry : comment_keywords(row)) {
      needed += static_cast<int>(entry->values.size());
    }
    const int index = comment_value_index(row, failed, at_end);
    return index >= 1 && index <= needed;
  }

  // The failure told at the comment whose keyword's values the reader was
  // reading, with the mend that keeps the comment a comment.
  ReadFailure explain_comment(int row, PosizioneCampo failed, bool at_end) const {
    const auto entries = comment_keywords(row);
    const KeywordEntry& entry = *entries.front();
    const int index = comment_value_index(row, failed, at_end);
    const KeywordValue* value = value_of(entries, index);
    const std::string field =
        at_end ? std::string() : std::string(field_at(text_, failed.riga, failed.colonna));
    // A comment line below, taken where a number belongs.
    const bool comment = !at_end && text_.first_field(failed.riga, failed.colonna) &&
                         e_commento(text_.first_text(failed.riga));
    const std::string thing(entry.thing_name());
    const bool vowel = std::string_view("aeiou").find(thing.front()) != std::string_view::npos;
    ReadFailure out;
    out.line = row;
    out.column = after_comment_comma(row);
    out.message =
        "this comment holds a comma, so the field after it, \"" + comment_next_field(row) +
        "\", is read as " + (vowel ? "an " : "a ") + thing + " line, which needs " +
        values_needed(entries) +
        "; the reader takes them from the fields after it, across line ends, and " +
        (value != nullptr ? "its " + std::string(value->name)
                          : "its value " + std::to_string(index)) +
        " is the field on " + line_words(failed.riga) + ", " +
        (field.empty() ? std::string("an empty one")
         : comment     ? "the comment " + quoted(text_.first_text(failed.riga)) + ", not a number"
                       : what_is_wrong(field)) +
        ": keep commas out of comments (a semicolon does no harm)";
    std::string mended(text_.line(row).substr(static_cast<size_t>(text_.first_column(row) - 1)));
    std::replace(mended.begin(), mended.end(), ',', ';');
    out.fix = QuickFix{"Write the comment's commas as semicolons", mended, text_.first_column(row),
                       static_cast<int>(text_.line(row).size()) + 1};
    return out;
  }

 public:
  std::string comma_left_out(int row, std::optional<QuickFix>& fix) const {
    if (row < 1 || row > text_.line_count() || !note_without_hyphen(row).empty()) return {};
    ReadFailure out;
    std::string words = comma_after_keyword(row, keywords(row), out);
    fix = out.fix;
    return words;
  }

  std::string comment_read_as_keyword(int row) const {
    if (!comment_row(row)) return {};
    auto entries = keywords(row);
    std::string what = "keyword";
    if (!entries.empty()) {
      // A family of spellings (the curves) is named by its word.
      const KeywordEntry& entry = *entries.front();
      what = quoted(entry.spellings.size() > 1 ? entry.words.front() : entry.canonical());
    }
    const bool general = section_of(row) == Section::general;
    return "this comment is read as a " + what + " line, because only " +
           (general ? "ten" : "two") + " comment lines in a row are skipped " +
           (general ? "in the general section" : "here") + "; ";
  }

 private:
  bool comment_row(int row) const {
    return row >= 1 && row <= text_.line_count() && comment_taken(row);
  }

  const SourceText& text_;
  bool train_;
  int body_header_;
};

}  // namespace

ReadFailure explain_read_failure(const SourceText& text, PosizioneCampo failed, bool train) {
  return Explainer(text, train).explain(failed);
}

std::string comma_after_keyword(const SourceText& text, int row, bool train,
                                std::optional<QuickFix>& fix) {
  return Explainer(text, train).comma_left_out(row, fix);
}

std::string comment_read_as_keyword(const SourceText& text, int row, bool train) {
  return Explainer(text, train).comment_read_as_keyword(row);
}
