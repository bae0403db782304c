/*
 * Scans the rows of a description from 1 upwards and tests the first field of each for keywords.
 * Both searches rest on keyword_line and answer 0 for no match, which cannot be a row; number_at
 * then takes one value out of a given row.
 */
#include "tools/description/description_lines.h"

#include <string>

#include "model/caratteri.h"
#include "reader/lettore_campi.h"
#include "reader/parole_linea.h"

std::optional<int64_t> number_at(const SourceText& text, int row, int value) {
  const int start = text.first_column(row);
  if (start == 0) return std::nullopt;
  const int column = text.value_column(row, start, value);
  if (column == start) return std::nullopt;
  // The reader itself reads the number, so that it is rounded as read.
  bool failed = false;
  LettoreCampi reader(failed);
  // Columns count from 1 and string offsets from 0: column 7 is offset 6.
  reader.apri_testo(std::string(text.line(row).substr(static_cast<size_t>(column - 1))));
  int32_t number = 0;
  reader.numero(number);
  if (failed) return std::nullopt;
  return number;
}

bool keyword_line(const SourceText& text, int row, Keyword keyword) {
  auto first = text.first_text(row);
  return !first.empty() && !e_commento(first) && holds_keyword(first, keyword);
}

int find_line(const SourceText& text, const std::vector<Keyword>& keywords,
              const std::function<bool(int)>& fits, int skip, bool last) {
  auto any_of = [&](int row) {
    for (Keyword keyword : keywords) {
      if (keyword_line(text, row, keyword)) return true;
    }
    return false;
  };
  int found = 0;
  for (int row = 1; row <= text.line_count(); ++row) {
    if (row == skip || !any_of(row) || !fits(row)) continue;
    found = row;
    if (!last) break;
  }
  return found;
}

int nth_line(const SourceText& text, Keyword keyword, int n) {
  int seen = 0;
  for (int row = 1; row <= text.line_count(); ++row) {
    // seen rises only on rows that hold the keyword, so an n below 1 finds nothing and gives 0.
    if (keyword_line(text, row, keyword) && ++seen == n) return row;
  }
  return 0;
}
