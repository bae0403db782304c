#include "tools/check/error_text.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/celle.h"
#include "model/form1.h"
#include "model/numeri.h"
#include "model/utf8.h"
#include "tools/check/error_table.h"
#include "tools/compiled/kinds.h"
#include "tools/compiled/table_roles.h"
#include "tools/description/keyword_table.h"
#include "tools/system/message_text.h"
#include "tools/system/source_text.h"

namespace {

// What holds cell c and the line that put it there, when the cells exist, c
// is one of them and something holds it; empty otherwise.
std::string held_by(const Form1& form, int64_t cell, const Origins& origins) {
  if (cell < 0 || cell >= static_cast<int64_t>(form.tratti.size())) return {};
  uint8_t kind = form.tratti[static_cast<size_t>(cell)].tipo;
  if (kind == libero || kind == montagna) return {};
  std::string from = origins.of_cell ? origins.of_cell(cell) : std::string();
  return kind_words(kind) + (from.empty() ? "" : " put there by " + from);
}

std::string holder(const Form1& form, int64_t cell, const Origins& origins) {
  const std::string held = held_by(form, cell, origins);
  return held.empty() ? held : ", which already holds " + held;
}

// The two cells in front of the signal in cell s, which a slowdown ahead
// needs one of for an abatement point: what holds them, and the mend.
std::string front_cells(const Form1& form, int64_t s, const Origins& origins) {
  const std::string first = held_by(form, s - 1, origins);
  const std::string second = held_by(form, s - 2, origins);
  if (first.empty() || second.empty()) return {};
  return ": cell " + std::to_string(s - 1) + " holds " + first + ", and cell " +
         std::to_string(s - 2) + " " + second +
         "; move one of them, or the signal, so that a cell in front of the signal is free";
}

std::string taken_cell(const Form1& form, const std::string& thing, int64_t position, int64_t cell,
                       const Origins& origins) {
  return thing + " at " + metres(position) + " falls on track cell " + std::to_string(cell) +
         holder(form, cell, origins);
}

// The nearest cells still free on either side of cell (within ten cells,
// past the first cell, which holds the compile's mark), as steps of one cell
// from it, the one before first. Cells that later lines take may be free
// still when the fault stops the reading.
std::vector<int64_t> free_steps(const Form1& form, int64_t cell) {
  const int64_t last = ultima_cella(form.tratti, form.ultimo_tratto);
  std::vector<int64_t> steps;
  for (const int64_t side : {-1, 1}) {
    for (int64_t k = 1; k <= 10; ++k) {
      const int64_t c = cell + side * k;
      if (c < 2 || c > last) break;
      if (libera(form.tratti[static_cast<size_t>(c)])) {
        steps.push_back(side * k);
        break;
      }
    }
  }
  return steps;
}

// How a thing on a taken cell could reach a free one: which steps of one
// cell would do, what each step would take ("at 1950 m"), and the mend with
// one such cell near or with two.
struct CellMove {
  std::function<bool(int64_t)> fits;
  std::function<std::string(int64_t)> said;
  std::string one;      // "move the signal there"
  std::string several;  // "move the signal to one of them"
  // The value of the line that a step changes (from 1), what it becomes,
  // and the mend's title ("Move the signal to 1950 m").
  int value = 1;
  std::function<int64_t(int64_t)> written;
  std::function<std::string(int64_t)> title;
};

// "; the nearest cells still free are 40 (at 1950 m) and 42 (at 2050 m):
// move the signal to one of them, or move what holds cell 41"; otherwise
// when no free cell near would do.
std::string free_cells_mend(const Form1& form, int64_t cell, const CellMove& move,
                            const std::string& otherwise, const Origins& origins) {
  std::vector<int64_t> steps = free_steps(form, cell);
  std::erase_if(steps, [&](int64_t step) { return !move.fits(step); });
  if (steps.empty()) return otherwise;
  std::string found;
  for (int64_t step : steps) {
    if (origins.mend) {
      origins.mend(move.value, move.written(step),
                   move.title(step) + " (track cell " + std::to_string(cell + step) + ", free)");
    }
    found +=
        (found.empty() ? "" : " and ") + std::to_string(cell + step) + " (" + move.said(step) + ")";
  }
  const bool one = steps.size() == 1;
  return (one ? "; the nearest cell still free is " : "; the nearest cells still free are ") +
         found + ": " + (one ? move.one : move.several) + ", or move what holds cell " +
         std::to_string(cell);
}

// The mend of a thing that a line places on a taken cell: the free cells
// near it, at positions on the same 50 m steps.
std::string free_cells_near(const Form1& form, const std::string& thing, int64_t position,
                            int64_t cell, const Origins& origins) {
  return free_cells_mend(
      form, cell,
      {[&](int64_t step) { return position + 50 * step >= 0; },
       [&](int64_t step) { return "at " + metres(position + 50 * step); },
       "move " + thing + " there", "move " + thing + " to one of them", 1,
       [&](int64_t step) { return position + 50 * step; },
       [&](int64_t step) { return "Move " + thing + " to " + metres(position + 50 * step); }},
      "", origins);
}

// The warning point of the slowdown at p, 1,200 m before it, on a taken
// cell: the slowdown moves with it.
std::string warning_point(const Form1& form, int64_t p, const Origins& origins) {
  const int64_t cell = cella_di(p - 1200);
  std::string message =
      taken_cell(form, "the warning point (1,200 m before the slowdown at " + metres(p) + ")",
                 p - 1200, cell, origins);
  return message +
         free_cells_mend(
             form, cell,
             {[](int64_t) { return true; },
              [&](int64_t step) { return "with the slowdown at " + metres(p + 50 * step); },
              "move the slowdown there", "move the slowdown to one of those positions", 1,
              [&](int64_t step) { return p + 50 * step; },
              [&](int64_t step) { return "Move the slowdown to " + metres(p + 50 * step); }},
             "; move the slowdown, or what holds cell " + std::to_string(cell), origins);
}

// A thing that a line places, on a taken cell, with its mend.
std::string placed_on_taken_cell(const Form1& form, const std::string& thing, int64_t position,
                                 int64_t cell, const Origins& origins) {
  return taken_cell(form, thing, position, cell, origins) +
         free_cells_near(form, thing, position, cell, origins);
}

// The station at p whose zone begins too soon after the previous zone's end:
// the numbers, and the lowest position (on the 50 m steps) that would pass.
std::string zone_too_close(const Form1& form, int64_t p, const Origins& origins) {
  // The station refused is the last record that its reading filled.
  const int r = std::max(station_count(form.tabella_stazioni), 1);
  const stazione& s = form.tabella_stazioni[static_cast<size_t>(r)];
  if (r < 2 || s.posizione != p) {
    return "the zone of the station at " + metres(p) +
           " begins less than 350 m after the end of the previous station's zone";
  }
  const int64_t previous_end = form.tabella_stazioni[static_cast<size_t>(r - 1)].fine_zona;
  const int64_t begin = s.inizio_zona;
  int64_t lowest = p + (previous_end + 350 - begin);
  lowest = (lowest + 49) / 50 * 50;
  std::string from = origins.of_station ? origins.of_station(r - 1) : std::string();
  return "the zone of the station at " + metres(p) + " begins at " + metres(begin) +
         ", less than 350 m after the end of the previous station's zone at " +
         metres(previous_end) + (from.empty() ? "" : " (" + from + ")") +
         ": the zone must begin at " + metres(previous_end + 350) +
         " or later, so the lowest position that would pass is " + metres(lowest);
}

std::string beyond_cells(const Form1& form, std::string_view keyword, int64_t position) {
  int64_t last_cell = form.ultimo_tratto;
  bool station = holds_keyword(keyword, Keyword::stazione);
  int64_t last_position = 50 * last_cell - (station ? 800 : 100);
  if (position < 0) {
    return "the position " + metres(position) + " lies before the start of the line";
  }
  if (station && position <= last_position) {
    return "the station at " + metres(position) + " has its zone end beyond the last track cell";
  }
  return "the position " + metres(position) + " lies beyond the track cells: the last " +
         std::string(station ? "station position" : "position") + " accepted is " +
         metres(last_position) + " (the line's length, " +
         metres(form.tabella_stazioni[record_treno_linea].fine_zona) + ", + 7,000 m, less " +
         (station ? "800" : "100") + " m)";
}

// The two multiples of step around v, for a value off its steps.
std::string nearest(int64_t v, int64_t step) {
  int64_t below = v >= 0 ? v / step * step : -((-v + step - 1) / step * step);
  return ": write " + metres(below) + " or " + metres(below + step);
}

std::string nearest(const Origins& origins, int value, int64_t step) {
  std::optional<int64_t> v = origins.value ? origins.value(value) : std::nullopt;
  return v ? nearest(*v, step) : std::string();
}

// ", 350 m," : the value of the line at fault, for a message.
std::string line_value(const Origins& origins, int value) {
  std::optional<int64_t> v = origins.value ? origins.value(value) : std::nullopt;
  return v ? ", " + metres(*v) + "," : std::string();
}

// The end of the slowdown at p, at p + its length: on a taken cell or
// beyond the last one.
std::string slowdown_end(const Form1& form, int64_t p, const Origins& origins) {
  std::optional<int64_t> length = origins.value ? origins.value(3) : std::nullopt;
  if (!length) {
    return "the end of the slowdown that starts at " + metres(p) +
           " falls on a taken track cell, or beyond the last one";
  }
  const int64_t end = p + *length;
  const int64_t cell = cella_di(end);
  const std::string thing = "the end of the slowdown that starts at " + metres(p);
  if (cell < 0 || cell > ultima_cella(form.tratti, form.ultimo_tratto)) {
    return thing + ", at " + metres(end) + ", falls outside the track cells (the last is " +
           std::to_string(ultima_cella(form.tratti, form.ultimo_tratto)) + ")";
  }
  const std::string mend =
      free_cells_mend(form, cell,
                      {[&](int64_t step) { return *length + 50 * step >= 50; },
                       [&](int64_t step) { return "a length of " + metres(*length + 50 * step); },
                       "give the slowdown that length", "give the slowdown one of those lengths", 3,
                       [&](int64_t step) { return *length + 50 * step; },
                       [&](int64_t step) {
                         return "Give the slowdown a length of " + metres(*length + 50 * step);
                       }},
                      "; move what holds cell " + std::to_string(cell), origins);
  return thing + ", at " + metres(end) + ", falls on track cell " + std::to_string(cell) +
         holder(form, cell, origins) + mend;
}

// The four pre-warning cells counted back from round((p - 1200) / 50): the
// first one that is taken.
std::string pre_warning(const Form1& form, int64_t p, const Origins& origins) {
  const int64_t first = indice_di(p - 1200);
  for (int64_t q = 0; q < 4; ++q) {
    const int64_t cell = first - q;
    if (cell >= 0 && cell <= ultima_cella(form.tratti, form.ultimo_tratto) &&
        libera(form.tratti[static_cast<size_t>(cell)])) {
      continue;
    }
    std::string thing = "pre-warning cell " + std::to_string(q + 1) +
                        " in front of the warning point of the slowdown at " + metres(p);
    const std::string held = holder(form, cell, origins);
    if (held.empty()) return thing + " lies outside the track cells";
    return thing.append(" falls on track cell ")
        .append(std::to_string(cell))
        .append(held)
        .append("; move the slowdown, or what holds cell " + std::to_string(cell));
  }
  return "one of the four pre-warning cells in front of the warning point of the slowdown at " +
         metres(p) + " is taken";
}

}  // namespace

bool slowdown_without_end(const Form1& form, int64_t cell) {
  const int64_t last = ultima_cella(form.tratti, form.ultimo_tratto);
  if (cell < 0 || cell > last) return false;
  if (form.tratti[static_cast<size_t>(cell)].tipo != inizio_rallentamento) return false;
  for (int64_t c = cell + 1; c <= last; ++c) {
    if (form.tratti[static_cast<size_t>(c)].tipo == fine_rallentamento) return false;
  }
  return true;
}

std::string fault_message(const Form1& form, int number, int64_t p, std::string_view keyword,
                          const Origins& origins) {
  const auto& length_record = form.tabella_stazioni[record_treno_linea];
  switch (static_cast<Errore>(number)) {
    case Errore::lunghezza_fuori_limiti:
      return "the line length " + metres(length_record.fine_zona) +
             " is refused: it must be 0 to 1,000,000 m";
    case Errore::cartello_su_cella_occupata:
      return placed_on_taken_cell(form, "the sign board", p, cella_di(p), origins);
    case Errore::abbattimento_su_cella_occupata:
      return placed_on_taken_cell(form, "the abatement point", p, indice_di(p), origins);
    case Errore::stazione_non_multipla:
      return "the station's position " + metres(p) + " is not a multiple of 50 m" + nearest(p, 50);
    case Errore::zona_stazione_non_multipla:
      return "the zone length of the station at " + metres(p) + line_value(origins, 3) +
             " is not a multiple of 100 m" + nearest(origins, 3, 100);
    case Errore::inizio_ripetizione_non_multiplo:
      return "the start of the signal repetition" + line_value(origins, 1) +
             " is not a multiple of 50 m" + nearest(origins, 1, 50);
    case Errore::fine_ripetizione_non_multipla:
      return "the end of the signal repetition" + line_value(origins, 2) +
             " is not a multiple of 50 m" + nearest(origins, 2, 50);
    case Errore::troppe_stazioni:
      return "too many stations: with " + std::to_string(record_cartelli - form.indice_cartello) +
             " sign boards in the line description, at most " +
             std::to_string(form.indice_cartello - 2) +
             " stations fit in the station table, whose records the sign boards share; remove "
             "stations, or sign boards from the line description";
    case Errore::nessuna_cella_davanti_al_segnale:
      return "no free cell for an abatement point in front of the signal in track cell " +
             std::to_string(p / 50) + " (placed at about " + metres(p - 50) +
             "), which stands up to 1,000 m before a slowdown's warning point: both cells in "
             "front of it are taken" +
             front_cells(form, p / 50, origins);
    case Errore::nessuna_cella_prima_del_rallentamento:
      return "no free cell for one of the three abatement points before the slowdown that "
             "starts in track cell " +
             std::to_string(p / 50) + " (at about " + metres(p - 50) +
             "): the three cells tried at 250 to 350, 550 to 650 or 900 to 1,000 m before it "
             "are all taken; move the slowdown, or what stands there, so that one cell of each "
             "of those stretches is free";
    case Errore::nessuna_cella_nel_rallentamento:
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
             "after it: that cell and its neighbours are taken; move what holds them, or the "
             "slowdown";
    case Errore::oltre_i_tratti:
      return beyond_cells(form, keyword, p);
    case Errore::segnale_su_cella_occupata:
      return placed_on_taken_cell(form, "the signal", p, cella_di(p), origins);
    case Errore::avviso_su_cella_occupata:
      return warning_point(form, p, origins);
    case Errore::inizio_rallentamento_su_cella_occupata:
      return placed_on_taken_cell(form, "the start of the slowdown", p, cella_di(p), origins);
    case Errore::fine_rallentamento_su_cella_occupata:
      return slowdown_end(form, p, origins);
    case Errore::preavviso_su_cella_occupata:
      return pre_warning(form, p, origins);
    case Errore::indicatore_vmax_su_cella_occupata:
      return placed_on_taken_cell(form, "the speed board", p, cella_di(p), origins);
    case Errore::zona_troppo_vicina:
      return zone_too_close(form, p, origins);
    case Errore::zona_vicina_all_inizio:
      return "the station's zone ends at 100 m or less from the start of the line: move the "
             "station further on, so that its zone ends beyond 100 m";
    case Errore::troppi_cartelli:
      return "the sign board at " + metres(p) +
             " is one too many: 80 sign boards fill the station table; remove it or another "
             "sign board";
    case Errore::troppe_montagne:
      return "the mountain stretch at " + metres(p) +
             " is one too many: at most 80 mountain stretches are recorded; remove it or another "
             "mountain line";
    case Errore::curva_non_posabile: {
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

std::string general_header_missing(const SourceText& text, int row, bool train, bool near) {
  std::string message = std::string("the ") + (train ? "train" : "line") +
                        " description holds no \"[generale]\", the header after which its "
                        "reading begins, so ";
  message += train ? "none of its lines is read: no station, signal or slowdown reaches the train"
                   : "nothing of it is read and nothing is compiled";
  const std::string_view line = text.line(row);
  std::string_view field = line.substr(0, line.find(','));
  field.remove_prefix(std::min(field.size(), field.find_first_not_of(" \t")));
  field = field.substr(0, field.find_last_not_of(" \t") + 1);
  if (near) {
    return message + "; " + in_quotes(in_utf8(field)) + " on line " + std::to_string(row) +
           " is not it: write \"[generale]\" as it stands, without blanks inside";
  }
  return message + "; write \"[generale]\" on a line of its own above line " + std::to_string(row) +
         ", " + in_quotes(in_utf8(field)) + ", its first line to be read";
}
