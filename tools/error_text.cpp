/*
 * Turns error numbers into English at two levels of detail. error_meaning gives a fixed sentence
 * that needs nothing but the number, while fault_message adds the position, the track cell and
 * what holds it, and falls back on error_meaning for numbers without a case of its own.
 * error_has_position tells which numbers come with a position, and slowdown_without_end separates
 * two causes that share number 13. The form is only read, and its cells are described as they are
 * at the time of the call, so the message has to be built before they change.
 */
#include "tools/error_text.h"

#include <cstdint>

#include "model/caratteri.h"
#include "model/celle.h"
#include "model/form1.h"
#include "model/numeri.h"
#include "tools/kinds.h"

namespace {

std::string metres(int64_t position) { return std::to_string(position) + " m"; }

// What holds cell c, when the cells exist and c is one of them.
std::string holder(const Form1& form, int64_t cell) {
  // An index outside the cells gives no words instead of a read out of bounds. The phrase starts
  // with its own comma, so taken_cell can append the result without testing it.
  if (cell < 0 || cell >= static_cast<int64_t>(form.tratti.size())) return {};
  uint8_t kind = form.tratti[static_cast<size_t>(cell)].tipo;
  // A free cell or one marked as mountain has no holder worth naming, so the message then ends at
  // the cell number.
  if (kind == libero || kind == montagna) return {};
  return ", which already holds " + kind_words(kind);
}

// The cell is passed besides the position because callers derive it differently: the abatement
// point uses indice_di, the others cella_di.
std::string taken_cell(const Form1& form, const std::string& thing, int64_t position,
                       int64_t cell) {
  return thing + " at " + metres(position) + " falls on track cell " + std::to_string(cell) +
         holder(form, cell);
}

// Error 15 covers three cases, told apart here by the sign of the position and by the keyword.
std::string beyond_cells(const Form1& form, std::string_view keyword, int64_t position) {
  int64_t last_cell = form.ultimo_tratto;
  bool station = contiene(keyword, "stazione");
  // With last_cell 340, the cells span 17,000 m: a station is accepted up to 16,200 m and anything
  // else up to 16,900 m.
  int64_t last_position = 50 * last_cell - (station ? 800 : 100);
  // Tested first, since a negative station position would also pass the next test and be blamed on
  // its zone end.
  if (position < 0) {
    return "the position " + metres(position) + " lies before the start of the line";
  }
  // The position itself is within the limit, so what went beyond the cells must be the zone's end.
  if (station && position <= last_position) {
    return "the station at " + metres(position) + " has its zone end beyond the last track cell";
  }
  return "the position " + metres(position) + " lies beyond the track cells: the last " +
         std::string(station ? "station position" : "position") + " accepted is " +
         metres(last_position) + " (line length + 7,000 m, less " + (station ? "800" : "100") +
         " m)";
}

}  // namespace

// True only when the cell holds a slowdown's start and no cell from there to the last holds an
// end. The scan does not stop at another start, so the end of a later slowdown counts as well.
bool slowdown_without_end(const Form1& form, int64_t cell) {
  const int64_t last = ultima_cella(form.tratti, form.ultimo_tratto);
  if (cell < 0 || cell > last) return false;
  if (form.tratti[static_cast<size_t>(cell)].tipo != inizio_rallentamento) return false;
  for (int64_t c = cell + 1; c <= last; ++c) {
    if (form.tratti[static_cast<size_t>(c)].tipo == fine_rallentamento) return false;
  }
  return true;
}

// These are exactly the numbers whose sentence in fault_message uses p. A new message that prints
// p needs its number here too.
bool error_has_position(int number) {
  switch (number) {
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 26:
    case 27:
      return true;
    default:
      return false;
  }
}

// A number without a case, such as 14, comes back as "error 14", so the result is never empty.
std::string error_meaning(int number) {
  switch (number) {
    case 1:
      return "the line length is greater than 1,000,000 m or below 0";
    case 2:
      return "a chainage definition has a start or a chainage that is not a multiple of 50 m";
    case 3:
      return "the start of the signal repetition is not a multiple of 50 m";
    case 4:
      return "the end of the signal repetition is not a multiple of 50 m";
    case 5:
      return "the signal repetition line names neither 4 nor 9 codes";
    case 6:
      return "a sign board falls on a track cell that already holds a mark";
    case 7:
      return "an abatement point falls on a track cell that already holds a mark";
    case 8:
      return "a station's position is not a multiple of 50 m";
    case 9:
      return "a station's zone length is not a multiple of 100 m";
    case 10:
      return "too many stations: the station records reach the sign-board texts";
    case 11:
      return "no free cell for an abatement point in front of a signal before a slowdown";
    case 12:
      return "no free cell for an abatement point before the start of a slowdown";
    case 13:
      return "no free cell for an abatement point inside or after a slow slowdown, or a "
             "slowdown whose end was lost (too short, negative, or under a station's stopping "
             "point)";
    case 15:
      return "a position lies beyond the track cells";
    case 16:
      return "a signal falls on a track cell that already holds a mark";
    case 17:
      return "a slowdown's warning point falls on a taken track cell";
    case 18:
      return "a slowdown's start falls on a taken track cell";
    case 19:
      return "a slowdown's end falls on a taken track cell";
    case 20:
      return "a slowdown's pre-warning cells are taken";
    case 21:
      return "a speed board falls on a taken track cell";
    case 22:
      return "a station's zone begins less than 350 m after the previous station's zone";
    case 24:
      return "a station's zone ends at 100 m or less from the start of the line";
    case 25:
      return "a description cannot be read: a value is missing, is not a number or does "
             "not fit its field";
    case 26:
      return "an 81st sign board: no station-table record is left for its text";
    case 27:
      return "an 81st mountain stretch: at most 80 can be recorded";
    case 101:
      return "the line description does not exist";
    case 102:
      return "the line description holds no \"[generale]\"";
    case 103:
      return "a curve names no curvature class, or the ground plan grows beyond "
             "1,000,000 points";
    case 104:
      return "the general section ended without a line length (\"lunghezza percorso\")";
    case 1250:
      return "track cell 1 already holds a value where the compile plants its mark";
    case 1251:
      return "track cell 1 already holds a value where the compile plants its code";
    case 1252:
      return "the package is damaged or unsafe";
    case 1253:
      return "a carried or compiled file cannot be created or written";
    default:
      return "error " + std::to_string(number);
  }
}

// What p means depends on the number: usually the position of the thing at fault, for 17 to 20
// that of the slowdown, and for 11 to 13 a value whose fiftieth part is the track cell. keyword
// matters only for 15 and 103.
std::string fault_message(const Form1& form, int number, int64_t p, std::string_view keyword) {
  // The line length is kept in the station table, in the fine_zona field of this record.
  const auto& length_record = form.tabella_stazioni[record_treno_linea];
  switch (number) {
    case 1:
      return "the line length " + metres(length_record.fine_zona) +
             " is refused: it must be 0 to 1,000,000 m";
    case 6:
      return taken_cell(form, "the sign board", p, cella_di(p));
    case 7:
      return taken_cell(form, "the abatement point", p, indice_di(p));
    case 8:
      return "the station's position " + metres(p) + " is not a multiple of 50 m";
    case 9:
      return "the zone length of the station at " + metres(p) + " is not a multiple of 100 m";
    case 10:
      // indice_cartello moves down from record_cartelli by one for each sign board, so the
      // difference is their number. An index of 70 leaves room for 68 stations.
      return "too many stations: with " + std::to_string(record_cartelli - form.indice_cartello) +
             " sign boards in the line description, at most " +
             std::to_string(form.indice_cartello - 2) + " stations fit in the station table";
    case 11:
      return "no free cell for an abatement point in front of the signal in track cell " +
             std::to_string(p / 50) + " (placed at about " + metres(p - 50) +
             "), which stands up to 1,000 m before a slowdown's warning point: both cells in "
             "front of it are taken";
    case 12:
      return "no free cell for one of the three abatement points before the slowdown that "
             "starts in track cell " +
             std::to_string(p / 50) + " (at about " + metres(p - 50) +
             "): the three cells tried at 250 to 350, 550 to 650 or 900 to 1,000 m before it "
             "are all taken";
    case 13:
      // A lost end is looked for first, because its remedy is a change to the slowdown or the
      // station; only when an end exists is the lack of a free cell the cause.
      if (slowdown_without_end(form, p / 50)) {
        return "the slowdown that starts in track cell " + std::to_string(p / 50) + " (at about " +
               metres(p - 50) +
               ") has no end after it: its length is too short (under 50 m its start can take "
               "its end's cell) or negative, or a station listed after it put its stopping "
               "point (the cell before the zone's end) on its end; give the slowdown a length "
               "of 50 m or more, or move the station";
      }
      return "no free cell for an abatement point at track cell " + std::to_string(p / 50) + " (" +
             metres(p) +
             "), inside the slow slowdown or in front of the first signal "
             "after it: that cell and its neighbours are taken";
    case 15:
      return beyond_cells(form, keyword, p);
    case 16:
      return taken_cell(form, "the signal", p, cella_di(p));
    case 17:
      // p is the slowdown's own position, so both the place and the cell are worked out 1,200 m
      // earlier: a slowdown at 5,000 m has its warning point at 3,800 m.
      return taken_cell(form,
                        "the warning point (1,200 m before the slowdown at " + metres(p) + ")",
                        p - 1200, cella_di(p - 1200));
    case 18:
      return taken_cell(form, "the start of the slowdown", p, cella_di(p));
    case 19:
      // The length is not passed in, so the end's own position cannot be given and both possible
      // causes are named.
      return "the end of the slowdown that starts at " + metres(p) +
             " falls on a taken track cell, or beyond the last one";
    case 20:
      return "one of the four pre-warning cells in front of the warning point of the "
             "slowdown at " +
             metres(p) + " is taken";
    case 21:
      return taken_cell(form, "the speed board", p, cella_di(p));
    case 22:
      return "the zone of the station at " + metres(p) +
             " begins less than 350 m after the end of the previous station's zone";
    case 24:
      return "the station's zone ends at 100 m or less from the start of the line";
    case 26:
      return "the sign board at " + metres(p) +
             " is one too many: 80 sign boards fill the station table";
    case 27:
      return "the mountain stretch at " + metres(p) +
             " is one too many: at most 80 mountain stretches are recorded";
    case 103: {
      // Two causes share this number. A digit 1 to 6 anywhere in the keyword means a class was
      // named, which leaves only the limit on points: "curvad3" gets that message, "curvad" the
      // one below.
      for (char digit = '1'; digit <= '6'; ++digit) {
        if (keyword.find(digit) != std::string_view::npos) {
          return "the curve takes the ground plan beyond 1,000,000 points";
        }
      }
      return "the curve names no curvature class: its keyword needs a digit 1 to 6 (\"curvad3\")";
    }
    default:
      return error_meaning(number);
  }
}
