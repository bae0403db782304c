// A description that could not be read (error 25), told at its cause: the
// keyword line whose value was missing or unreadable, rather than the field
// where the reader tripped, which may be the next line's keyword.
#pragma once

#include <optional>
#include <string>

#include "model/posizione_campo.h"
#include "tools/check/quick_fix.h"
#include "tools/system/source_text.h"

struct ReadFailure {
  int line = 0;    // the keyword line at fault; 0 when none is known
  int column = 0;  // where the caret goes: the field at fault, or where the missing value belongs
  std::string message;          // English, 8-bit text quoted as it stands
  std::optional<QuickFix> fix;  // on line, when the mend is sure
};

// failed is where the reader stood when it failed (the field it was reading,
// or the keyword field of the line whose value it could not store); train
// tells which description text is.
ReadFailure explain_read_failure(const SourceText& text, PosizioneCampo failed, bool train);

// When line row is a comment that the reader takes as a keyword field (only
// two comment lines in a row are skipped, ten in the line's general
// section), the words that say so, ending in "; "; empty otherwise.
std::string comment_read_as_keyword(const SourceText& text, int row, bool train);

// When line row's keyword field ends in numbers after a blank ("curvas4
// 18000"), the comma after its keyword left out: the words that say so,
// beginning with "; ", with the comma put in as fix; empty otherwise.
std::string comma_after_keyword(const SourceText& text, int row, bool train,
                                std::optional<QuickFix>& fix);
