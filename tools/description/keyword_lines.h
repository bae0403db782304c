// A description as the readers take it: each keyword line with the value
// fields that its keyword reads, found with the readers' own field reader and
// the same rules for comments, sections and keywords. The warnings about what
// compiles into something else than the author wrote look at these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/posizione_campo.h"

// A keyword of a description, as its reader names it (one per row of the
// keyword table, in its order).
enum class Keyword : uint8_t {
  lunghezza,
  progressiva_tre,
  progressiva_due,
  progressiva_uno,
  sfondo_uno,
  sfondo_due,
  sfondo_tre,
  ripetizione,
  pendenza,
  curva,
  montagna,
  indicatori_v_max,
  cartello,
  massa_frenata,
  vetture,
  velocita,
  aderenza,
  orologio,
  sabbia,
  segnale,
  rallentamento,
  abbattimento,
  stazione,
};

struct ValueField {
  PosizioneCampo where;
  std::string written;  // the field as it stands in the description
  int64_t number = 0;   // what the reader made of a number field
  bool quoted = false;  // a text field that opened with a double quote
};

struct KeywordEntry;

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
};

// Reads a line description (line) or a train description (!line) up to its
// end or to the first field that the reader cannot read.
ReadDescription read_keyword_lines(std::string_view text, bool line);

// The keyword's name as the author writes it ("stazione", "indicatori_vmax").
std::string keyword_name(Keyword keyword);

// What a line of the keyword places, in English words ("speed board").
std::string keyword_thing(Keyword keyword);
