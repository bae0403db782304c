#include "tools/read_failure.h"

#include <algorithm>
#include <string_view>

#include "model/caratteri.h"

namespace {

bool has_letter(std::string_view text) {
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0xC0) return true;
  }
  return false;
}

bool is_comment(std::string_view field) { return field.find('-') != std::string_view::npos; }

bool is_header(std::string_view field) {
  return field.find('[') != std::string_view::npos && field.find(']') != std::string_view::npos;
}

// A line whose first field the reader may have taken as a keyword field:
// one with letters that is not a section header.
bool keyword_like(const SourceText& text, int row) {
  auto first = text.first_text(row);
  return has_letter(first) && !is_header(first);
}

std::string quoted(std::string_view text) { return "`" + std::string(text) + "`"; }

std::string line_words(int row) { return "line " + std::to_string(row); }

// The field that starts at column of line row, up to its comma or blank.
std::string_view field_at(const SourceText& text, int row, int column) {
  auto line = text.line(row);
  if (column < 1 || static_cast<size_t>(column) > line.size()) return {};
  auto rest = line.substr(static_cast<size_t>(column - 1));
  size_t end = rest.find_first_of(", \t");
  return rest.substr(0, end);
}

// Which value of line owner (from 1) the field at failed is, counting the
// value fields from the keyword on as the reader takes them, across line
// ends.
int value_index(const SourceText& text, int owner, PosizioneCampo failed) {
  if (failed.riga == owner) {
    const int start = text.first_column(owner);
    for (int k = 1;; ++k) {
      int column = text.value_column(owner, start, k);
      if (column == start || column >= failed.colonna) return k;
    }
  }
  int index = text.value_count(owner) + 1;
  for (int row = owner + 1; row < failed.riga; ++row) {
    // A blank line is one empty field; any other line counts its fields.
    index += text.blank(row) ? 1 : text.value_count(row) + 1;
  }
  return index;
}

// The stored value of a line whose fields were all read: a speed whose
// fifth falls outside 0 to 255, a speed board's value beyond 16 bits, or
// gradient lines that push the fill past the last cell.
bool failed_on_its_own_values(std::string_view keyword) {
  return contiene(keyword, "velocit") || contiene(keyword, "indicatori_v") ||
         contiene(keyword, "pendenza");
}

std::string comment_read_as_keyword(const SourceText& text, int owner) {
  auto first = text.first_text(owner);
  if (!is_comment(first)) return {};
  return "this comment is read as a keyword line, because only two comment lines in a row are "
         "skipped here (ten in the line's general section); ";
}

}  // namespace

ReadFailure explain_read_failure(const SourceText& text, PosizioneCampo failed) {
  ReadFailure out;
  if (failed.riga <= 0) return out;
  const bool at_end = failed.riga > text.line_count() ||
                      static_cast<size_t>(failed.colonna) > text.line(failed.riga).size();
  const bool opens_line = !at_end && text.first_field(failed.riga, failed.colonna);
  int owner = failed.riga;
  if (at_end || opens_line) {
    const bool own_values = opens_line && text.value_count(failed.riga) > 0 &&
                            failed_on_its_own_values(text.first_text(failed.riga));
    if (!own_values || !opens_line) {
      owner = 0;
      for (int row = std::min(failed.riga - (opens_line ? 1 : 0), text.line_count()); row >= 1;
           --row) {
        if (keyword_like(text, row)) {
          owner = row;
          break;
        }
      }
      if (owner == 0) owner = failed.riga;
    }
  }
  auto keyword = text.first_text(owner);
  out.line = owner;
  const std::string prefix = comment_read_as_keyword(text, owner);
  if (owner == failed.riga && !at_end && !opens_line) {
    const int index = value_index(text, owner, failed);
    out.column = failed.colonna;
    auto field = field_at(text, failed.riga, failed.colonna);
    out.message = prefix + "value " + std::to_string(index) + " of " + quoted(keyword) +
                  (field.empty() ? " is empty" : " (" + quoted(field) + ") cannot be read") +
                  ": it must be a whole number (a fraction is rounded) that fits its field";
    return out;
  }
  if (owner == failed.riga) {
    out.column = failed.colonna;
    out.message = prefix + "a value of " + quoted(keyword) +
                  " does not fit where it is stored: a speed whose fifth falls outside 0 to 255 "
                  "(over 1,277 km/h or below 0), a speed board whose speeds give more than 16 "
                  "bits, or gradients that run past the last track cell";
    return out;
  }
  const int index = value_index(text, owner, failed);
  const int given = text.value_count(owner);
  out.column = text.end_column(owner);
  std::string ends = "the line ends after " + std::to_string(given) +
                     (given == 1 ? " value" : " values");
  if (at_end) {
    out.message = prefix + quoted(keyword) + " on " + line_words(owner) +
                  " is short of a value: " + ends +
                  " and the description ends before value " + std::to_string(index);
    return out;
  }
  auto next = field_at(text, failed.riga, failed.colonna);
  out.message = prefix + quoted(keyword) + " on " + line_words(owner) +
                " is short of a value: " + ends + ", so the next field, " +
                (next.empty() ? std::string("an empty one") : quoted(next)) + " on " +
                line_words(failed.riga) + ", was read as its value " + std::to_string(index);
  return out;
}
