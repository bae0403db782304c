/*
 * Holds the numbered errors as one constant table and answers questions about them by number. Each
 * row ties an Errore value to its wording, to what the error does to the compile and to whether it
 * has a position. The one search is find_error, and the two text and position queries go through
 * it, so a new row reaches them and error_table together. The table is fixed at compile time, so
 * no set-up call is needed and the queries may come in any order. A number without a row is an
 * ordinary case: the search gives null, and the queries built on it fall back to a plain answer.
 */
#include "tools/check/error_table.h"

#include <algorithm>
#include <iterator>

namespace {

// summary, meaning, outcome_text, outcome, has_position, faulty_value. The
// meanings and outcomes are those of docs/errors.md, word for word (the
// tools' tests compare them).
constexpr ErrorRow rows[] = {
    {Errore::lunghezza_fuori_limiti, "the line length is greater than 1,000,000 m or below 0",
     "the line length (\"lunghezza percorso\") is above 1,000,000 m or below 0",
     "line stop; on the first length line there are no cells, so nothing is compiled",
     Outcome::line_stop, false, 1},
    {Errore::progressiva_non_multipla,
     "a chainage definition has a start or a chainage that is not a multiple of 50 m",
     "one of the three chainage definitions (\"progressiva chilometrica\") has a start or a "
     "chainage that is not a multiple of 50 (tested after the whole train description)",
     "written, then shown", Outcome::written_then_shown, false, 1},
    {Errore::inizio_ripetizione_non_multiplo,
     "the start of the signal repetition is not a multiple of 50 m",
     "the start of the signal repetition (\"ripetizione segnali\") is not a multiple of 50",
     "line stop", Outcome::line_stop, false, 1},
    {Errore::fine_ripetizione_non_multipla,
     "the end of the signal repetition is not a multiple of 50 m",
     "the end of the signal repetition is not a multiple of 50", "line stop", Outcome::line_stop,
     false, 2},
    {Errore::ripetizione_senza_codici, "the signal repetition line names neither 4 nor 9 codes",
     "the signal repetition keyword holds neither \"4\" nor \"9\"", "line stop", Outcome::line_stop,
     false, 0},
    {Errore::cartello_su_cella_occupata,
     "a sign board falls on a track cell that already holds a mark",
     "a sign board (\"cartello_indicatore\") falls on a cell that already holds something other "
     "than a mountain marker; at the position",
     "line stop", Outcome::line_stop, true, 1},
    {Errore::abbattimento_su_cella_occupata,
     "an abatement point falls on a track cell that already holds a mark",
     "an abatement point (\"abbattimento\") falls on a taken cell; at the position", "train stop",
     Outcome::train_stop, true, 1},
    {Errore::stazione_non_multipla, "a station's position is not a multiple of 50 m",
     "a station's position is not a multiple of 50; at the position", "train stop",
     Outcome::train_stop, true, 1},
    {Errore::zona_stazione_non_multipla, "a station's zone length is not a multiple of 100 m",
     "a station's zone length is not a multiple of 100; at the position", "train stop",
     Outcome::train_stop, true, 3},
    {Errore::troppe_stazioni, "too many stations: the station records reach the sign-board texts",
     "too many stations: stations and sign-board texts share records 1 to 80", "train stop",
     Outcome::train_stop, false, 0},
    {Errore::nessuna_cella_davanti_al_segnale,
     "no free cell for an abatement point in front of a signal before a slowdown",
     "no free cell for an abatement in front of a signal up to 1,000 m before a slowdown's warning "
     "point; at the signal",
     "written, then shown", Outcome::written_then_shown, true, 1},
    {Errore::nessuna_cella_prima_del_rallentamento,
     "no free cell for an abatement point before the start of a slowdown",
     "no free cell for one of the three abatements before a slowdown's start; at the start",
     "written, then shown", Outcome::written_then_shown, true, 1},
    {Errore::nessuna_cella_nel_rallentamento,
     "no free cell for an abatement point inside or after a slow slowdown, or a slowdown whose end "
     "was lost (too short, negative, or under a station's stopping point)",
     "no free cell for an abatement inside a slowdown slower than 110 km/h, or in front of the "
     "first signal after its end; or, at a slowdown's start, a slowdown whose end was lost: its "
     "length is too short (under 50 m its start can take its end's cell) or negative, or a station "
     "listed after it put its stopping point on its end; give the slowdown a length of 50 m or "
     "more, or move the station",
     "written, then shown", Outcome::written_then_shown, true, 1},
    {Errore::oltre_i_tratti, "a position lies beyond the track cells",
     "a line of either description gives a position beyond the end of the track cells (line length "
     "+ 7,000 m, less a margin); at the position",
     "that description ends at the faulty line (the train description is still read after the line "
     "description); written, then shown",
     Outcome::written_then_shown, true, 1},
    {Errore::segnale_su_cella_occupata, "a signal falls on a track cell that already holds a mark",
     "a signal (\"segnale\") falls on a taken cell; at the position", "train stop",
     Outcome::train_stop, true, 1},
    {Errore::avviso_su_cella_occupata, "a slowdown's warning point falls on a taken track cell",
     "a slowdown that starts beyond 1,500 m has its warning point on a taken cell", "train stop",
     Outcome::train_stop, true, 1},
    {Errore::inizio_rallentamento_su_cella_occupata,
     "a slowdown's start falls on a taken track cell", "a slowdown's start falls on a taken cell",
     "train stop", Outcome::train_stop, true, 1},
    {Errore::fine_rallentamento_su_cella_occupata, "a slowdown's end falls on a taken track cell",
     "a slowdown's end falls on a taken cell", "train stop", Outcome::train_stop, true, 1},
    {Errore::preavviso_su_cella_occupata, "a slowdown's pre-warning cells are taken",
     "one of the four pre-warning cells in front of a slowdown's warning point is taken",
     "train stop", Outcome::train_stop, true, 1},
    {Errore::indicatore_vmax_su_cella_occupata, "a speed board falls on a taken track cell",
     "a speed board (\"indicatori_vmax\") falls on a taken cell; at the position", "line stop",
     Outcome::line_stop, true, 1},
    {Errore::zona_troppo_vicina,
     "a station's zone begins less than 350 m after the previous station's zone",
     "a station's zone begins less than 350 m after the end of the previous station's zone",
     "train stop", Outcome::train_stop, true, 1},
    {Errore::zona_vicina_all_inizio,
     "a station's zone ends at 100 m or less from the start of the line",
     "a station's zone ends 100 m or less from the start of the line", "train stop",
     Outcome::train_stop, false, 1},
    {Errore::descrizione_illeggibile,
     "a description cannot be read: a value is missing, is not a number or does not fit its field",
     "a description could not be read: a value missing at the end of the file, a field that is not "
     "a number where a number belongs (an empty field included), a number too large for its field, "
     "a speed whose code falls outside 0 to 255, or a missing train description",
     "both descriptions are deleted if still there; written, then shown when the cells exist, "
     "otherwise nothing compiled",
     Outcome::special, false, 0},
    {Errore::troppi_cartelli, "an 81st sign board: no station-table record is left for its text",
     "an 81st sign board: the line has more sign boards than the station table can hold",
     "line stop", Outcome::line_stop, true, 1},
    {Errore::troppe_montagne, "an 81st mountain stretch: at most 80 can be recorded",
     "an 81st mountain line: at most 80 mountain stretches", "line stop", Outcome::line_stop, true,
     1},
    {Errore::linea_assente, "the line description does not exist",
     "the package carries no line description (`<route>_linea.txt`)",
     "nothing is deleted; nothing compiled", Outcome::nothing_compiled, false, 1},
    {Errore::generale_assente, "the line description holds no \"[generale]\"",
     "the line description holds no \"[generale]\"",
     "the line description is deleted; nothing compiled", Outcome::nothing_compiled, false, 1},
    {Errore::curva_non_posabile,
     "a curve names no curvature class, or the ground plan grows beyond 1,000,000 points",
     "a curve line names no known curvature, or the ground plan grows beyond 1,000,000 points",
     "line stop", Outcome::line_stop, false, 0},
    {Errore::lunghezza_assente,
     "the general section ended without a line length (\"lunghezza percorso\")",
     "the general section ends without a length line",
     "line stop; there are no cells, so nothing is compiled", Outcome::line_stop, false, 1},
    {Errore::contrassegno_occupato,
     "track cell 1 already holds a value where the compile plants its mark",
     "the first metres of the line (cell 1, positions 0 to 24 m for signals and boards, 26 to 74 m "
     "for abatement points) hold a signal, board, slowdown point or abatement whose first value is "
     "not 0: the slot of the fixed mark is taken",
     "the descriptions have been read; nothing compiled", Outcome::nothing_compiled, false, 1},
    {Errore::codice_gara_occupato,
     "track cell 1 already holds a value where the compile plants its code",
     "cell 1 holds a second value that is not 0 (for instance a speed board at 0 m whose first "
     "values are 0): the slot of the competition code is taken",
     "the descriptions have been read; nothing compiled", Outcome::nothing_compiled, false, 1},
    {Errore::pacchetto_danneggiato, "the package is damaged or unsafe",
     "the package is damaged or unsafe: shorter than 50,199 bytes, a name that is empty or has no "
     "zero byte in its field, a name that is not a plain file name a Windows folder accepts, a "
     "carried file with a device name or the package's own name, a record cut short, or a content "
     "length of 0 or less; or the package file cannot be read",
     "nothing is written and nothing is deleted: the folder stays exactly as it was",
     Outcome::special, false, 1},
    {Errore::scrittura_fallita, "a carried or compiled file cannot be created or written",
     "a carried or compiled file cannot be created or written (a read-only file, a folder of that "
     "name, a full disk, a file-size limit)",
     "the files written before it stay; nothing after it is written", Outcome::special, false, 1},
    {Errore::memoria_esaurita, "the computer has no more memory for the package",
     "the computer gave the package no more memory (a very long line on a computer short of "
     "memory)",
     "the files written before it stay; the file being written is not replaced and its "
     "temporary file is deleted; nothing after it is written",
     Outcome::special, false, 1},
    {Errore::percorso_troppo_lungo, "the package's folder has too long a path for its files",
     "the path of the package's folder, joined with the longest name the package writes, is "
     "longer than the system allows (on Windows 259 characters, with the temporary file's "
     "name), or on Linux that name, in UTF-8 and with the temporary file's name, is longer "
     "than a file name may be there (255 bytes)",
     "nothing is written and nothing is deleted: the folder stays exactly as it was",
     Outcome::special, false, 1},
    {Errore::cartella_non_tenuta, "the package's folder cannot be held against other runs",
     "the package's folder cannot be held against other runs writing in it at once: it can "
     "neither be opened nor have a lock file made in it, or its file system takes no locks",
     "nothing is written and nothing is deleted: the folder stays exactly as it was",
     Outcome::special, false, 1},
};

}  // namespace

// The span is a view of the table itself, not a copy. The rows live as long as the program, so the
// span and references into it may be kept, and its elements are const. Its length comes from the
// array, so a row added above needs no count changed here. The table is local to this file, which
// makes this the way for other files to walk through all rows, in the order they are written
// above.
std::span<const ErrorRow> error_table() { return rows; }

// Takes a plain int and not an Errore, so a number that belongs to no row may be asked for; the
// caller must then test for null before reading the result. A pointer that is not null leads into
// the table itself: it stays good for the whole run, must not be deleted, and is the same one each
// time the same number is asked for.
const ErrorRow* find_error(int number) {
  // The search compares each row's number and does not use the number as an index, so rows may
  // stand in any order and the numbers may have gaps. The first match wins: a second row with the
  // same Errore would still show in error_table but could not be reached from here. The pointer
  // declaration relies on rows being a built-in array, whose std::begin is a plain pointer; with a
  // container whose iterators are classes it would not compile.
  const auto* row = std::find_if(std::begin(rows), std::end(rows),
                                 [&](const ErrorRow& r) { return r.number() == number; });
  // A search that finds nothing ends one past the last row, where there is no row to read. Turning
  // that into null gives callers a single test that does not need the bounds of the table.
  return row == std::end(rows) ? nullptr : row;
}

// Gives the short summary column, not the longer meaning column that the name suggests. For
// Errore::linea_assente the text is "the line description does not exist", while the meaning
// column speaks of the package carrying no line description. Code that needs the longer wording,
// or the outcome, has to take the row from find_error.
std::string error_meaning(int number) {
  const ErrorRow* row = find_error(number);
  // An unknown number still gives a usable text: if 999 has no row, the result is "error 999".
  // Both branches make a std::string, so the caller gets characters of its own and may change or
  // extend them without touching the table.
  return row != nullptr ? std::string(row->summary) : "error " + std::to_string(number);
}

// The answer is fixed for each error number by its row and does not look at a particular run or
// diagnostic. Similar errors can differ: Errore::zona_troppo_vicina, a zone too close to the
// previous one, has a position, while Errore::zona_vicina_all_inizio, a zone too close to the
// start of the line, has none.
bool error_has_position(int number) {
  const ErrorRow* row = find_error(number);
  // The null test must come first, since && stops there and the row is not read when there is
  // none. An unknown number therefore gives false, just like a known error without a position; a
  // caller that must tell the two apart has to ask find_error.
  return row != nullptr && row->has_position;
}
