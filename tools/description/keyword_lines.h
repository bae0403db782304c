// A description as the readers take it: each keyword line with the value
// fields that its keyword reads, found with the readers' own field reader and
// the same rules for comments, sections and keywords. The warnings about what
// compiles into something else than the author wrote look at these, and the
// viewer ties what it draws to them. Unlike the readers, the walk goes on past
// a fault that stops the compile, so that the lines after it are found too;
// up to there they are the keyword fields that the readers tell of, which a
// test and the check's fuzz target hold them to (keyword_lines_mismatch).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/posizione_campo.h"
#include "tools/description/event_recorder.h"
#include "tools/description/keyword_table.h"

struct ValueField {
  PosizioneCampo where;
  std::string written;  // the field as it stands in the description
  int64_t number = 0;   // what the reader made of a number field
  bool quoted = false;  // a text field that opened with a double quote
};

struct KeywordLine {
  Keyword keyword;
  const KeywordEntry* entry;  // its row of the keyword table
  PosizioneCampo where;       // the keyword field
  std::string field;          // the keyword field's text
  std::vector<ValueField> values;
};

// A field that the reader skipped as a comment.
struct CommentField {
  PosizioneCampo where;
  std::string text;
};

struct ReadDescription {
  std::vector<KeywordLine> lines;  // in the order read
  std::vector<CommentField> comments;
  // The header that ended the line description's general section (riga 0:
  // none), and its text.
  PosizioneCampo general_end;
  std::string general_end_field;
};

// Reads a line description (line) or a train description (!line) up to its
// end or to the first field that the reader cannot read.
ReadDescription read_keyword_lines(std::string_view text, bool line);

// Where the keyword lines that read_keyword_lines found in a description
// (read) differ from the keyword fields that the readers told of while
// compiling it (told, of both descriptions; source names the one read):
// empty when they agree. The readers stop at the first fault; when they may
// have stopped early (complete false), the fields they told of need only be
// the first of the lines found.
std::string keyword_lines_mismatch(const ReadDescription& read,
                                   const std::vector<ReadKeyword>& told, Sorgente source,
                                   bool complete);

// The keyword's name as the author writes it ("stazione", "indicatori_vmax").
std::string keyword_name(Keyword keyword);

// What a line of the keyword places, in English words ("speed board").
std::string keyword_thing(Keyword keyword);
