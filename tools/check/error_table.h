// The error numbers the package program can show, one row each: what they
// mean for an author and what follows them, as docs/errors.md tells it, and
// what the tools need to know to point at the fault.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/errori.h"

// What the package program does after the fault, as the outcomes of
// docs/errors.md name it.
enum class Outcome {
  line_stop,           // the line reader stops; the train description is not read
  train_stop,          // the train reader stops; the files are written from what was read
  written_then_shown,  // reading goes on or has ended; the files are written, then the stop
  nothing_compiled,    // no compiled file is written
  special,             // a course of its own, told in the row's words
};

struct ErrorRow {
  Errore code;
  // One line for messages: what went wrong.
  std::string_view summary;
  // The "## The numbers" table of docs/errors.md, in its Markdown: what the
  // number means for the author, and what happens after it.
  std::string_view meaning;
  std::string_view outcome_text;
  Outcome outcome;
  // The fault records its position in metres along the line (valore_errato).
  bool has_position;
  // Which value of the faulty line the caret points at (0: the keyword
  // field).
  int faulty_value;

  int number() const { return numero_di(code); }
};

// Every row, in ascending order of number.
std::span<const ErrorRow> error_table();

// The row of a number; nullptr for a number the package program never shows.
const ErrorRow* find_error(int number);

// The summary of a number, or "error N" for one without a row.
std::string error_meaning(int number);

// True for the numbers that record the position in metres of the line at
// fault (valore_errato).
bool error_has_position(int number);
