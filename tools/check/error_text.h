// A recorded fault in words, in English, made concrete with the model.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class Form1;
class SourceText;

// True when the track cell holds a slowdown's start and no slowdown's end
// follows it: the track cell checks record 13 at such a start.
bool slowdown_without_end(const Form1& form, int64_t cell);

// The message for a recorded fault, made concrete with what the model holds
// after the compile (the cell and what already holds it). position is the
// recorded position (valore_errato); keyword the keyword field of the line at
// fault, when known.
// Where the things in the track cells and the stations came from, as
// "file:line" (empty when not known): the messages name the line that put
// there what is in the way.
struct Origins {
  std::function<std::string(int64_t cell)> of_cell;
  std::function<std::string(int station)> of_station;  // the station of record n
  // The value-th value of the line at fault, when it is a number.
  std::function<std::optional<int64_t>(int value)> value;
  // Told each mend that the message offers by a new value of the line at
  // fault: its value-th value written as written (the nearest free cells).
  std::function<void(int value, int64_t written, const std::string& title)> mend;
};

std::string fault_message(const Form1& form, int number, int64_t position, std::string_view keyword,
                          const Origins& origins = {});

// A description without "[generale]", after which its reading begins (the
// line description: error 102; the train description: nothing of it read):
// row is the line of a header one slip from it, or the first line that the
// reader would have read, 0 when there is none. Says what the header at row
// is, or where to write the header.
std::string general_header_missing(const SourceText& text, int row, bool train, bool near);
