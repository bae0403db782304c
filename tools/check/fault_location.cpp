// Where the fault that stopped a compile lies: the line and field of the
// description at fault, its message with the numbers needed to mend it, and
// whether leaving the line out lets a further compile read on.
#include "tools/check/fault_location.h"

#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>

#include "model/caratteri.h"
#include "model/numeri.h"
#include "model/utf8.h"
#include "reader/parole_linea.h"
#include "tools/check/error_table.h"
#include "tools/check/error_text.h"
#include "tools/check/read_failure.h"
#include "tools/compiled/kinds.h"
#include "tools/description/description_lines.h"
#include "tools/description/near_keyword.h"

namespace {

// True when a line of text holds "[generale]", in any field.
bool holds_general(const SourceText& text) {
  for (int row = 1; row <= text.line_count(); ++row) {
    if (contiene(text.line(row), "[generale]")) return true;
  }
  return false;
}

class FaultLocator {
 public:
  FaultLocator(const CheckedDescription& line, const CheckedDescription& train,
               const CompileRun& run)
      : run_(run), form_(*run.form), line_(line), train_(train) {}

  FaultReport run() {
    fault();
    blocking_stop();
    return report_;
  }

 private:
  const CheckedDescription& description(Sorgente source) const {
    return source == Sorgente::linea ? line_ : train_;
  }

  std::string field_text(const CheckedDescription& where, PosizioneCampo field) const {
    if (field.riga <= 0 || !where.text) return {};
    auto line = where.text->line(field.riga);
    size_t start = field.colonna > 0 ? static_cast<size_t>(field.colonna - 1) : 0;
    if (start >= line.size()) return {};
    return std::string(line.substr(start, line.find(',', start) - start));
  }

  // Which value of the line the fault is about (0: the keyword field).
  static int faulty_value(int number) {
    const ErrorRow* row = find_error(number);
    return row != nullptr ? row->faulty_value : 1;
  }

  void fault() {
    int number = form_.codice_errore;
    if (number == 0 && form_.tratti.empty()) number = numero_di(Errore::lunghezza_assente);
    if (number == 0) return;
    LuogoErrore place = form_.luogo_errore;
    int64_t position = form_.valore_errato;
    if (run_.line_fault) {
      // The train description stopped at its first signal or slowdown line
      // because the line description's fault was pending.
      report_.train_stop = place.campo;
      place = run_.line_fault->place;
      position = run_.line_fault->position;
    }
    // The chainages are defined in the line description, though the test of
    // their values comes at the end of the train description.
    Sorgente source = place.sorgente;
    if (number == numero_di(Errore::progressiva_non_multipla) || source == Sorgente::nessuna) {
      source = Sorgente::linea;
    }
    if (place.sorgente == Sorgente::controlli) source = Sorgente::treno;
    const CheckedDescription& where = description(source);
    PosizioneCampo field = (source == place.sorgente) ? place.campo : PosizioneCampo{};
    if (place.sorgente == Sorgente::controlli) field = checked_line(number);
    int caret = 0;
    if (field.riga > 0 && where.text && faulty_value(number) > 0) {
      caret = where.text->value_column(field.riga, field.colonna, faulty_value(number));
    }
    std::string message;
    std::optional<QuickFix> fix;
    // A header one slip from "[generale]" is where the author meant the
    // section to begin.
    if (number == numero_di(Errore::generale_assente) && field.riga == 0 && where.text &&
        !holds_general(*where.text)) {
      if (const int row = near_general_header(*where.text); row > 0) {
        field = {row, where.text->first_column(row)};
        message = general_header_missing(*where.text, row, false, true);
      }
    }
    const bool unreadable = number == numero_di(Errore::descrizione_illeggibile);
    if (unreadable && field.riga > 0 && where.text) {
      ReadFailure failure = explain_read_failure(*where.text, field, &where == &train_);
      if (failure.line > 0) {
        field = {failure.line, where.text->first_column(failure.line)};
        caret = failure.column;
        message = in_utf8(failure.message);
        fix = failure.fix;
      }
    }
    if (number == numero_di(Errore::progressiva_non_multipla)) {
      field = chainage_line(caret);
    }
    Diagnostic d = diagnostic_at(where, field, caret);
    d.severity = Severity::error;
    d.number = number;
    if (message.empty()) {
      message = message_for(number, position, where, field);
      if (d.line > 0) {
        message = comment_read_as_keyword(*where.text, d.line, &where == &train_) + message;
      }
    }
    // A keyword field that holds the line's first values, its comma left
    // out, moves every value into the place of the one before: whatever the
    // error, the comma is the mend.
    if (d.line > 0 && where.text &&
        message.find("the comma after the keyword") == std::string::npos) {
      std::optional<QuickFix> comma;
      const std::string words = comma_after_keyword(*where.text, d.line, &where == &train_, comma);
      if (!words.empty()) {
        message += in_utf8(words);
        if (!fix) fix = comma;
      }
    }
    d.message = message;
    d.origins.swap(origins_said_);
    d.fix = fix;
    // The nearest free cells that the message offers, each as a mend that
    // writes the value: a choice, since a later line may take the cell.
    for (const auto& [value, written, title] : mends_said_) {
      if (field.riga <= 0 || !where.text) break;
      const std::string_view row = where.text->line(field.riga);
      const int column = where.text->value_column(field.riga, field.colonna, value);
      if (column <= field.colonna || static_cast<size_t>(column) > row.size()) continue;
      const std::string_view rest = row.substr(static_cast<size_t>(column - 1));
      const std::string_view old = rest.substr(0, rest.find_first_of(", \t"));
      if (auto mend = field_rewrite(row, column, old, title, std::to_string(written))) {
        d.choices.push_back(*mend);
      }
    }
    mends_said_.clear();
    if (error_has_position(number)) d.position_m = position;
    report_.errors.push_back(d);
    report_.fault_lines.push_back(mendable(number, where) ? d.line : 0);
    // The track cell checks run on descriptions read to their end: the line
    // they point at ended nothing.
    if (place.sorgente == Sorgente::controlli) return;
    report_.stopped = source;
    report_.stopped_line = d.line;
  }

  // Whether leaving out the line at fault lets the reading go on: not when
  // the line's length is wanting or a description is missing.
  bool mendable(int number, const CheckedDescription& where) const {
    switch (static_cast<Errore>(number)) {
      case Errore::lunghezza_fuori_limiti:
      case Errore::linea_assente:
      case Errore::generale_assente:
      case Errore::lunghezza_assente:
        return false;
      default:
        return where.text.has_value();
    }
  }

  // The last chainage definition off the 50 m steps (a later line of the
  // same definition replaces an earlier one), with caret set under its value
  // at fault.
  PosizioneCampo chainage_line(int& caret) const {
    if (!line_.text) return {};
    const SourceText& text = *line_.text;
    auto off_steps = [&](int row, int k) { return number_at(text, row, k).value_or(0) % 50 != 0; };
    int row = ::find_line(
        text, {Keyword::progressiva_uno, Keyword::progressiva_due, Keyword::progressiva_tre},
        [&](int r) { return off_steps(r, 1) || off_steps(r, 2); }, 0, true);
    if (row == 0) return {};
    const int column = text.first_column(row);
    caret = text.value_column(row, column, off_steps(row, 1) ? 1 : 2);
    return {row, column};
  }

  std::string message_for(int number, int64_t position, const CheckedDescription& where,
                          PosizioneCampo field) const {
    if (number == numero_di(Errore::linea_assente)) {
      return "the line description " + where.file + " does not exist";
    }
    // The reader looks for "[generale]" in every field but the file's last:
    // one there is taken as none.
    if (number == numero_di(Errore::generale_assente) && where.text && holds_general(*where.text)) {
      return "the line description ends right after its \"[generale]\", which the reader takes "
             "as no \"[generale]\" at all: write the general section's lines after it, as "
             "\"lunghezza percorso, 12000\", and end the file with \"[fine]\"";
    }
    if (number == numero_di(Errore::descrizione_illeggibile)) {
      if (field.riga == 0 && &where == &train_ && !train_.text) {
        return "the train description " + train_.file + " does not exist";
      }
      if (where.text && rest_is_blank(*where.text, field)) {
        return "the description ends before this line's values have all been read";
      }
      return "this field cannot be read: a value is missing, is not a number, or is too large "
             "for its field";
    }
    return in_utf8(fault_message(form_, number, position, field_text(where, field),
                                 origins(where, field.riga)));
  }

  // Where the things in the cells came from, leaving out the line at fault.
  Origins origins(const CheckedDescription& faulty, int fault_row) const {
    Origins o;
    o.of_cell = [this, &faulty, fault_row](int64_t cell) {
      std::optional<CellOrigin> origin = cell_origin(cell, faulty, fault_row);
      if (!origin) return std::string();
      origins_said_.push_back(*origin);
      return origin->file + ":" + std::to_string(origin->line);
    };
    o.of_station = [this](int n) {
      int row = train_.text ? nth_line(*train_.text, Keyword::stazione, n) : 0;
      return row > 0 ? train_.file + ":" + std::to_string(row) : std::string();
    };
    if (fault_row > 0 && faulty.text) {
      o.value = [&faulty, fault_row](int k) { return number_at(*faulty.text, fault_row, k); };
    }
    o.mend = [this](int value, int64_t written, const std::string& title) {
      mends_said_.push_back({value, written, title});
    };
    return o;
  }

  // The line that put what cell holds there; nullopt when none is found.
  std::optional<CellOrigin> cell_origin(int64_t cell, const CheckedDescription& faulty,
                                        int fault_row) const {
    if (cell < 0 || cell >= static_cast<int64_t>(form_.tratti.size())) return {};
    const tratto& c = form_.tratti[static_cast<size_t>(cell)];
    const CheckedDescription& where =
        (c.tipo == indicatore_vmax || c.tipo == cartello_indicatore) ? line_ : train_;
    if (!where.text) return {};
    auto origin = [&](int row) -> std::optional<CellOrigin> {
      if (row <= 0) return std::nullopt;
      return CellOrigin{where.file, row,
                        "put " + kind_words(c.tipo) + " in track cell " + std::to_string(cell)};
    };
    const SourceText& text = *where.text;
    auto value = [&](int row, int k) { return number_at(text, row, k).value_or(INT32_MIN); };
    auto in_cell = [&](int64_t p) { return p != INT32_MIN && cella_di(p) == cell; };
    // Most lines put their thing at their first value.
    std::function<bool(int)> fits = [&](int row) { return in_cell(value(row, 1)); };
    Keyword keyword = Keyword::segnale;
    switch (c.tipo) {
      case segnale:
        keyword = Keyword::segnale;
        break;
      case indicatore_vmax:
        keyword = Keyword::indicatori_v_max;
        break;
      case cartello_indicatore:
        keyword = Keyword::cartello;
        break;
      case abbattimento:
      case abbattimento_senza_valore:
        keyword = Keyword::abbattimento;
        fits = [&](int row) { return indice_di(value(row, 1)) == cell; };
        break;
      case inizio_rallentamento:
        keyword = Keyword::rallentamento;
        break;
      case fine_rallentamento:
        keyword = Keyword::rallentamento;
        fits = [&](int row) { return in_cell(value(row, 1) + value(row, 3)); };
        break;
      case avviso_rallentamento:
        keyword = Keyword::rallentamento;
        fits = [&](int row) { return value(row, 1) > 1500 && in_cell(value(row, 1) - 1200); };
        break;
      case preavviso_rallentamento:
        // The four cells counted back from round((x - 1200) / 50), of a
        // slowdown beyond 1,500 m whose f_ta is not 0.
        keyword = Keyword::rallentamento;
        fits = [&](int row) {
          const int64_t x = value(row, 1);
          const int64_t first = indice_di(x - 1200);
          return x != INT32_MIN && x > 1500 && value(row, 5) != 0 && cell <= first &&
                 cell > first - 4;
        };
        break;
      case fermata: {
        return origin(nth_line(text, Keyword::stazione, c.valore_1));
      }
      default:
        return {};
    }
    return origin(::find_line(text, {keyword}, fits, &where == &faulty ? fault_row : 0));
  }

  static bool rest_is_blank(const SourceText& text, PosizioneCampo field) {
    if (field.riga <= 0) return false;
    auto line = text.line(field.riga);
    size_t start = field.colonna > 0 ? static_cast<size_t>(field.colonna - 1) : 0;
    for (size_t i = start; i < line.size(); ++i) {
      if (line[i] != ' ' && line[i] != '\t' && line[i] != ',') return false;
    }
    for (int n = field.riga + 1; n <= text.line_count(); ++n) {
      if (!text.blank(n)) return false;
    }
    return true;
  }

  // The first (or, with last, the last) line of a description of the
  // keyword whose position, as the reader read it, satisfies fits.
  template <typename Fits>
  PosizioneCampo find_line(const CheckedDescription& where, Keyword keyword, Fits fits,
                           bool last = false) const {
    PosizioneCampo found;
    if (!where.text) return found;
    for (const KeywordLine& k : where.read.lines) {
      if (k.keyword != keyword || k.values.empty() || !fits(k.values.front().number)) continue;
      found = k.where;
      if (!last) break;
    }
    return found;
  }

  // The train line that the track cell checks stopped at: the signal or the
  // slowdown that needed the abatement point.
  PosizioneCampo checked_line(int number) const {
    const int64_t cell = form_.valore_errato / 50;
    switch (static_cast<Errore>(number)) {
      case Errore::nessuna_cella_davanti_al_segnale:
        return find_line(train_, Keyword::segnale, [&](int64_t p) { return cella_di(p) == cell; });
      case Errore::nessuna_cella_prima_del_rallentamento:
        return find_line(train_, Keyword::rallentamento,
                         [&](int64_t p) { return cella_di(p) == cell; });
      case Errore::nessuna_cella_nel_rallentamento:
        if (slowdown_without_end(form_, cell)) {
          return find_line(train_, Keyword::rallentamento,
                           [&](int64_t p) { return cella_di(p) == cell; });
        }
        return find_line(
            train_, Keyword::rallentamento, [&](int64_t p) { return cella_di(p) < cell; }, true);
      default:
        return {};
    }
  }

  void blocking_stop() {
    int stop = run_.blocking_stop();
    const bool mark = stop == numero_di(Errore::contrassegno_occupato);
    if (!mark && stop != numero_di(Errore::codice_gara_occupato)) return;
    const tratto& cell = form_.tratti.size() > 1 ? form_.tratti[1] : tratto{};
    bool line_thing = cell.tipo == indicatore_vmax || cell.tipo == cartello_indicatore;
    auto in_cell_1 = [](int64_t p) { return cella_di(p) == 1; };
    PosizioneCampo field;
    if (cell.tipo == segnale) field = find_line(train_, Keyword::segnale, in_cell_1);
    if (cell.tipo == indicatore_vmax)
      field = find_line(line_, Keyword::indicatori_v_max, in_cell_1);
    if (cell.tipo == cartello_indicatore) field = find_line(line_, Keyword::cartello, in_cell_1);
    if (cell.tipo == abbattimento || cell.tipo == abbattimento_senza_valore) {
      field = find_line(train_, Keyword::abbattimento, [](int64_t p) { return indice_di(p) == 1; });
    }
    const CheckedDescription& where = line_thing ? line_ : train_;
    int caret = field.riga > 0 ? where.text->value_column(field.riga, field.colonna, 1) : 0;
    Diagnostic d = diagnostic_at(where, field, caret);
    d.severity = Severity::error;
    d.number = stop;
    int16_t value = mark ? cell.valore_1 : cell.valore_2;
    d.message = "track cell 1 (the first metres of the line) holds " + kind_words(cell.tipo) +
                " with a " + (mark ? "first" : "second") + " value of " + std::to_string(value) +
                ", where the compile plants its " + (mark ? "mark" : "code") +
                ": the package program stops with error " + std::to_string(stop) +
                " and writes no compiled file; move the thing placed at 0 to 24 m further on";
    report_.errors.push_back(d);
    report_.fault_lines.push_back(d.line);
  }

  const CompileRun& run_;
  const Form1& form_;
  const CheckedDescription& line_;
  const CheckedDescription& train_;
  FaultReport report_;
  // The origins that the message being written named, for its diagnostic.
  mutable std::vector<CellOrigin> origins_said_;
  // The mends by a new value that the message offered.
  struct ValueMend {
    int value;
    int64_t written;
    std::string title;
  };
  mutable std::vector<ValueMend> mends_said_;
};

}  // namespace

FaultReport locate_faults(const CheckedDescription& line, const CheckedDescription& train,
                          const CompileRun& run) {
  return FaultLocator(line, train, run).run();
}
