// The number of codes of the signal repetition is a digit that the reader
// looks for anywhere in the keyword field, "4" before "9": a field that holds
// both is read as 4 codes, whatever the author meant by the other.
#include <string>

#include "tools/check/warnings/warning_context.h"
#include "tools/description/keyword_table.h"

void warn_repetition_codes(WarningContext& context) {
  if (!context.line.text) return;
  for (const KeywordLine& line : context.line.read.lines) {
    if (line.keyword != Keyword::ripetizione) continue;
    const size_t four = line.field.find('4');
    const size_t nine = line.field.find('9');
    if (four == std::string::npos || nine == std::string::npos) continue;
    const int codes = repetition_codes(line.field);
    context.warn(context.line, line.where, Warning::repetition_codes,
                 in_quotes(line.field) + " holds both \"4\" and \"9\", and is read as " +
                     std::to_string(codes) +
                     " codes: the reader takes a \"4\" anywhere in the field first; keep only "
                     "the number of codes meant, as in \"ripetizione segnali 9 codici\"",
                 line.where.colonna + static_cast<int>(nine < four ? nine : four));
  }
}
