#include "tools/check/diagnostics.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <set>
#include <tuple>

#include "model/caratteri.h"
#include "model/numeri.h"
#include "model/utf8.h"
#include "reader/parole_linea.h"
#include "tools/check/error_table.h"
#include "tools/check/error_text.h"
#include "tools/check/read_failure.h"
#include "tools/check/warnings/written_vs_compiled.h"
#include "tools/compiled/kinds.h"
#include "tools/description/description_lines.h"
#include "tools/description/keyword_table.h"
#include "tools/description/near_keyword.h"
#include "tools/system/source_text.h"

namespace {

// True when a line of text holds "[generale]", in any field.
bool holds_general(const SourceText& text) {
  for (int row = 1; row <= text.line_count(); ++row) {
    if (contiene(text.line(row), "[generale]")) return true;
  }
  return false;
}

// One description: as it was compiled (text) and as the author wrote it
// (shown), line for line.
struct Description {
  std::string file;
  std::optional<SourceText> text;
  std::optional<SourceText> shown;
};

class Diagnoser {
 public:
  Diagnoser(const ScenarioFolder& shown, const ScenarioFolder& read, const CompileRun& run)
      : run_(run), form_(*run.form) {
    line_.file = shown.shown_path(shown.line_name);
    if (read.line_text) line_.text.emplace(*read.line_text);
    if (shown.line_text) line_.shown.emplace(*shown.line_text);
    train_.file = shown.shown_path(shown.train_name);
    if (read.train_text) train_.text.emplace(*read.train_text);
    if (shown.train_text) train_.shown.emplace(*shown.train_text);
  }

  RunDiagnosis run() {
    fault();
    blocking_stop();
    for (const auto& event : run_.recorder.events) reader_event(event);
    unread_lines();
    stations_beyond_line();
    drop_repeats();
    std::stable_sort(warnings_.begin(), warnings_.end(), [&](const auto& a, const auto& b) {
      return std::make_tuple(order(a.file), a.line, a.column) <
             std::make_tuple(order(b.file), b.line, b.column);
    });
    return {errors_, fault_lines_, warnings_};
  }

 private:
  int order(const std::string& file) const { return file == line_.file ? 0 : 1; }

  const Description& description(Sorgente source) const {
    return source == Sorgente::linea ? line_ : train_;
  }

  Diagnostic at(const Description& where, PosizioneCampo field, int caret_column) const {
    Diagnostic d;
    d.file = where.file;
    if (field.riga > 0 && where.text) {
      d.line = field.riga;
      d.column = caret_column > 0 ? caret_column : field.colonna;
      d.source = in_utf8((where.shown ? *where.shown : *where.text).line(field.riga));
      d.caret = d.column;
    }
    return d;
  }

  std::string field_text(const Description& where, PosizioneCampo field) const {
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
      train_stop_ = place.campo;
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
    const Description& where = description(source);
    PosizioneCampo field = (source == place.sorgente) ? place.campo : PosizioneCampo{};
    if (place.sorgente == Sorgente::controlli) field = checked_line(number);
    int caret = 0;
    if (field.riga > 0 && where.text && faulty_value(number) > 0) {
      caret = where.text->value_column(field.riga, field.colonna, faulty_value(number));
    }
    std::string message;
    std::optional<QuickFix> fix;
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
    Diagnostic d = at(where, field, caret);
    d.severity = Severity::error;
    d.number = number;
    d.kind = "error-" + std::to_string(number);
    if (message.empty()) {
      message = message_for(number, position, where, field);
      if (d.line > 0) {
        message = comment_read_as_keyword(*where.text, d.line, &where == &train_) + message;
      }
    }
    d.message = message;
    d.fix = fix;
    if (error_has_position(number)) d.position_m = position;
    errors_.push_back(d);
    fault_lines_.push_back(mendable(number, where) ? d.line : 0);
    // The track cell checks run on descriptions read to their end: the line
    // they point at ended nothing.
    if (place.sorgente == Sorgente::controlli) return;
    fault_source_ = source;
    fault_line_ = d.line;
  }

  // Whether leaving out the line at fault lets the reading go on: not when
  // the line's length is wanting or a description is missing.
  bool mendable(int number, const Description& where) const {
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
        text, "progressiva", [&](int r) { return off_steps(r, 1) || off_steps(r, 2); }, 0, true);
    if (row == 0) return {};
    const int column = text.first_column(row);
    caret = text.value_column(row, column, off_steps(row, 1) ? 1 : 2);
    return {row, column};
  }

  std::string message_for(int number, int64_t position, const Description& where,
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
  Origins origins(const Description& faulty, int fault_row) const {
    Origins o;
    o.of_cell = [this, &faulty, fault_row](int64_t cell) {
      return cell_origin(cell, faulty, fault_row);
    };
    o.of_station = [this](int n) {
      int row = train_.text ? nth_line(*train_.text, "stazione", n) : 0;
      return row > 0 ? train_.file + ":" + std::to_string(row) : std::string();
    };
    if (fault_row > 0 && faulty.text) {
      o.value = [&faulty, fault_row](int k) { return number_at(*faulty.text, fault_row, k); };
    }
    return o;
  }

  // The line that put what cell holds there, as "file:line"; empty when none
  // is found.
  std::string cell_origin(int64_t cell, const Description& faulty, int fault_row) const {
    if (cell < 0 || cell >= static_cast<int64_t>(form_.tratti.size())) return {};
    const tratto& c = form_.tratti[static_cast<size_t>(cell)];
    const Description& where =
        (c.tipo == indicatore_vmax || c.tipo == cartello_indicatore) ? line_ : train_;
    if (!where.text) return {};
    const SourceText& text = *where.text;
    auto value = [&](int row, int k) { return number_at(text, row, k).value_or(INT32_MIN); };
    auto in_cell = [&](int64_t p) { return p != INT32_MIN && cella_di(p) == cell; };
    // Most lines put their thing at their first value.
    std::function<bool(int)> fits = [&](int row) { return in_cell(value(row, 1)); };
    std::string_view keyword;
    switch (c.tipo) {
      case segnale:
        keyword = "segnale";
        break;
      case indicatore_vmax:
        keyword = "indicatori_v";
        break;
      case cartello_indicatore:
        keyword = "cartello";
        break;
      case abbattimento:
      case abbattimento_senza_valore:
        keyword = "abbattimento";
        fits = [&](int row) { return indice_di(value(row, 1)) == cell; };
        break;
      case inizio_rallentamento:
        keyword = "rallentamento";
        break;
      case fine_rallentamento:
        keyword = "rallentamento";
        fits = [&](int row) { return in_cell(value(row, 1) + value(row, 3)); };
        break;
      case avviso_rallentamento:
        keyword = "rallentamento";
        fits = [&](int row) { return value(row, 1) > 1500 && in_cell(value(row, 1) - 1200); };
        break;
      case fermata: {
        int row = nth_line(text, "stazione", c.valore_1);
        return row > 0 ? where.file + ":" + std::to_string(row) : std::string();
      }
      default:
        return {};
    }
    int row = ::find_line(text, keyword, fits, &where == &faulty ? fault_row : 0);
    return row > 0 ? where.file + ":" + std::to_string(row) : std::string();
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

  // The first (or, with last, the last) line of a description whose keyword
  // field holds keyword and whose position satisfies fits.
  template <typename Fits>
  PosizioneCampo find_line(const Description& where, std::string_view keyword, Fits fits,
                           bool last = false) const {
    PosizioneCampo found;
    if (!where.text) return found;
    for (int row = 1; row <= where.text->line_count(); ++row) {
      auto line = where.text->line(row);
      size_t start = line.find_first_not_of(" \t");
      if (start == std::string_view::npos) continue;
      auto first = line.substr(start, line.find(',', start) - start);
      if (first.find('-') != std::string_view::npos || !contiene(first, keyword)) continue;
      auto column = where.text->value_column(row, static_cast<int>(start) + 1, 1);
      std::string number(line.substr(static_cast<size_t>(column - 1)));
      char* end = nullptr;
      long long position = std::strtoll(number.c_str(), &end, 10);
      if (end == number.c_str() || !fits(static_cast<int64_t>(position))) continue;
      found = {row, static_cast<int32_t>(start) + 1};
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
        return find_line(train_, "segnale", [&](int64_t p) { return cella_di(p) == cell; });
      case Errore::nessuna_cella_prima_del_rallentamento:
        return find_line(train_, "rallentamento", [&](int64_t p) { return cella_di(p) == cell; });
      case Errore::nessuna_cella_nel_rallentamento:
        if (slowdown_without_end(form_, cell)) {
          return find_line(train_, "rallentamento", [&](int64_t p) { return cella_di(p) == cell; });
        }
        return find_line(
            train_, "rallentamento", [&](int64_t p) { return cella_di(p) < cell; }, true);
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
    if (cell.tipo == segnale) field = find_line(train_, "segnale", in_cell_1);
    if (cell.tipo == indicatore_vmax) field = find_line(line_, "indicatori_v", in_cell_1);
    if (cell.tipo == cartello_indicatore) field = find_line(line_, "cartello", in_cell_1);
    if (cell.tipo == abbattimento || cell.tipo == abbattimento_senza_valore) {
      field = find_line(train_, "abbattimento", [](int64_t p) { return indice_di(p) == 1; });
    }
    const Description& where = line_thing ? line_ : train_;
    int caret = field.riga > 0 ? where.text->value_column(field.riga, field.colonna, 1) : 0;
    Diagnostic d = at(where, field, caret);
    d.severity = Severity::error;
    d.number = stop;
    d.kind = "error-" + std::to_string(stop);
    int16_t value = mark ? cell.valore_1 : cell.valore_2;
    d.message = "track cell 1 (the first metres of the line) holds " + kind_words(cell.tipo) +
                " with a " + (mark ? "first" : "second") + " value of " + std::to_string(value) +
                ", where the compile plants its " + (mark ? "mark" : "code") +
                ": the package program stops with error " + std::to_string(stop) +
                " and writes no compiled file; move the thing placed at 0 to 24 m further on";
    errors_.push_back(d);
    fault_lines_.push_back(d.line);
  }

  static bool has_letter(std::string_view text) {
    for (char c : text) {
      auto b = static_cast<unsigned char>(c);
      if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0xC0) return true;
    }
    return false;
  }

  // A field that looks like a keyword the author meant: the first field of
  // its line, with letters, not a section header and not a comment.
  bool keyword_like(const Description& where, const ReaderEvent& event) const {
    if (!has_letter(event.text) || e_intestazione(event.text)) return false;
    if (event.text.find('-') != std::string::npos) return false;
    return where.text && event.where.riga > 0 &&
           where.text->first_field(event.where.riga, event.where.colonna);
  }

  void warn(const Description& where, PosizioneCampo field, const std::string& kind,
            const std::string& message) {
    Diagnostic d = at(where, field, 0);
    d.severity = Severity::warning;
    d.kind = kind;
    d.message = message;
    warnings_.push_back(d);
  }

  // A field that names no keyword of its description: the line is ignored.
  // The warning tells when the field is a keyword of the other description,
  // or one slip from a keyword of its own, with that keyword as the fix.
  void unknown_keyword(const Description& where, const ReaderEvent& event, const std::string& shown,
                       bool train) {
    const auto own = train ? ::Description::train : ::Description::line;
    const auto other = train ? ::Description::line : ::Description::train;
    std::string message = shown + " matches no keyword of the " + (train ? "train" : "line") +
                          " description: the line is ignored";
    if (!find_keywords_any_case(other, event.text).empty()) {
      warn(where, event.where, "unknown-keyword",
           message + "; it is a keyword of the " + (train ? "line" : "train") +
               " description: move the line there");
      return;
    }
    const auto near = near_keywords(own, event.text);
    if (near.empty()) {
      warn(where, event.where, "unknown-keyword", message);
      return;
    }
    std::string choices;
    for (size_t i = 0; i < near.size(); ++i) {
      choices += std::string(i == 0                 ? ""
                             : i + 1 == near.size() ? " or "
                                                    : ", ") +
                 "\"" + std::string(near[i]) + "\"";
    }
    warn(where, event.where, "unknown-keyword", message + "; did you mean " + choices + "?");
    // One keyword is a sure mend; between several, the choice is the author's.
    Diagnostic& warned = warnings_.back();
    for (std::string_view near_one : near) {
      const std::string meant(near_one);
      QuickFix fix{"Write \"" + meant + "\"", meant};
      // The columns of the field, when it stands in its line as the reader took it.
      if (where.text && event.where.riga > 0) {
        fix = field_rewrite(where.text->line(event.where.riga), event.where.colonna, event.text,
                            fix.title, fix.text)
                  .value_or(fix);
      }
      if (near.size() == 1) {
        warned.fix = fix;
      } else {
        warned.choices.push_back(fix);
      }
    }
  }

  void reader_event(const ReaderEvent& event) {
    const Description& where = description(event.source);
    std::string shown = "\"" + on_one_line(in_utf8(event.text)) + "\"";
    bool train = event.source == Sorgente::treno;
    switch (event.kind) {
      case Avviso::maiuscole_in_generale:
        warn(where, event.where, "general-keyword-case",
             shown +
                 " is not written in lower case: the general section knows this keyword "
                 "only in lower case, so the line is ignored");
        break;
      case Avviso::generale_fuori_sezione:
        warn(where, event.where, "general-keyword-after-section",
             shown +
                 " is a keyword of the general section, which has already ended: the line "
                 "is ignored");
        break;
      case Avviso::campo_senza_parola_chiave:
        if (keyword_like(where, event)) unknown_keyword(where, event, shown, train);
        break;
      case Avviso::ultimo_campo_non_letto:
        // A comment left unread loses nothing.
        if (has_letter(event.text) && !e_intestazione(event.text) && !e_commento(event.text)) {
          warn(where, event.where, "last-field-unread",
               shown +
                   " is the last field of the file, which is never read: end the file "
                   "with a line such as \"[fine]\"");
        }
        break;
      case Avviso::pendenza_fuori_ordine:
        warn(where, event.where, "gradient-out-of-order",
             "this gradient line lies before cells that the gradient lines above it have "
             "already filled: it takes effect only from there on; write gradient lines in "
             "order of position");
        break;
      case Avviso::curva_sovrapposta:
        warn(where, event.where, "curve-overlap",
             "this curve starts before the end of the ground plan laid so far (curves out of "
             "order or overlapping): it is laid on from where the plan has got to");
        break;
      case Avviso::profilo_treno_non_da_zero: {
        bool speed = contiene(event.text, "velocit");
        warn(where, event.where, "profile-not-from-zero",
             std::string("the first ") + (speed ? "speed-limit" : "adhesion") +
                 " line does not start at 0: the cells before it get " +
                 (speed ? "a speed limit of 0 km/h" : "an adhesion of 0"));
        break;
      }
      case Avviso::profilo_treno_assente: {
        bool speed = contiene(event.text, "velocit");
        warn(where, {}, "profile-missing",
             std::string("the train description has no ") +
                 (speed ? "speed-limit (\"velocita\")" : "adhesion (\"aderenza\")") +
                 " line: every cell gets " +
                 (speed ? "a speed limit of 0 km/h" : "an adhesion of 0"));
        break;
      }
      case Avviso::virgolette_su_piu_righe:
        quote_across_lines(where, event.where);
        break;
    }
  }

  // A quoted field runs to the next double quote, line ends and all.
  void quote_across_lines(const Description& where, PosizioneCampo field) {
    int closing = where.text ? where.text->next_quote_line(field.riga, field.colonna) : 0;
    std::string message =
        "this quoted field is never closed: it runs to the end of the file, and every line "
        "after it belongs to the field";
    if (closing > 0) {
      message = "this quoted field is not closed on its line: it runs on to the quote on line " +
                std::to_string(closing) + ", and the line ends between belong to the field";
    }
    warn(where, field, "quote-spans-lines", message);
  }

  // A field's text for a message: its line ends shown as a mark.
  static std::string on_one_line(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\r' && text[i] != '\n') {
        out += text[i];
        continue;
      }
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\u21b5";
    }
    return out;
  }

  // A general-section keyword that was missed is also a field that matched
  // no keyword: one warning is enough.
  void drop_repeats() {
    std::set<std::tuple<std::string, int, int>> general;
    for (const auto& g : warnings_) {
      if (g.kind.starts_with("general-keyword")) general.emplace(g.file, g.line, g.column);
    }
    std::vector<Diagnostic> kept;
    for (auto& d : warnings_) {
      const bool repeat =
          d.kind == "unknown-keyword" && general.count({d.file, d.line, d.column}) != 0;
      if (!repeat) kept.push_back(std::move(d));
    }
    warnings_ = std::move(kept);
  }

  // What a description that ended early at its fault never read.
  void unread_lines() {
    if (fault_source_ == Sorgente::nessuna || errors_.empty()) return;
    unread_after(description(fault_source_), fault_line_, "the description ended at the fault");
    // A line fault after which reading went on, or the chainage test at the
    // end of the train description: the train description was read.
    const ErrorRow* row = find_error(errors_.front().number);
    const bool train_read = row != nullptr && row->outcome == Outcome::written_then_shown;
    if (train_stop_.riga > 0) {
      warn(train_, train_stop_, "train-stopped",
           "the train description stopped at this line: its first signal or slowdown line ends "
           "the reading while the line description's fault is pending");
      unread_after(train_, train_stop_.riga, "the description stopped");
    } else if (fault_source_ == Sorgente::linea && !train_read && train_.text) {
      warn(train_, {}, "train-unread",
           "the train description was never read, because the line description stopped at its "
           "fault");
    }
  }

  void unread_after(const Description& where, int line, const std::string& why) {
    if (line <= 0 || !where.text) return;
    int first = 0;
    int count = 0;
    for (int n = line + 1; n <= where.text->line_count(); ++n) {
      if (where.text->blank(n)) continue;
      if (first == 0) first = n;
      ++count;
    }
    if (count == 0) return;
    warn(where, {first, 1}, "lines-unread",
         std::to_string(count) + (count == 1 ? " line" : " lines") +
             " from here to the end of the file " + (count == 1 ? "was" : "were") +
             " never read: " + why + " on line " + std::to_string(line));
  }

  // The n-th station line of the train description (from 1), for pointing at
  // a station record.
  PosizioneCampo station_line(int n) const {
    if (!train_.text) return {};
    int seen = 0;
    for (int row = 1; row <= train_.text->line_count(); ++row) {
      auto line = train_.text->line(row);
      size_t start = line.find_first_not_of(" \t");
      if (start == std::string_view::npos) continue;
      auto first = line.substr(start, line.find(',', start) - start);
      if (first.find('-') != std::string_view::npos || !contiene(first, "stazione")) continue;
      if (++seen == n) return {row, static_cast<int32_t>(start) + 1};
    }
    return {};
  }

  void stations_beyond_line() {
    if (form_.tratti.empty()) return;
    const int64_t length = form_.tabella_stazioni[record_treno_linea].fine_zona;
    for (int r = 1; r < form_.indice_cartello && r < record_cartelli; ++r) {
      const stazione& s = form_.tabella_stazioni[static_cast<size_t>(r)];
      bool empty = s.tipo == 0 && s.posizione == 0 && s.inizio_zona == 0 && s.fine_zona == 0 &&
                   s.nome.empty();
      if (empty) break;
      if (s.posizione > length) {
        warn(train_, station_line(r), "station-beyond-line",
             "the station \"" + in_utf8(s.nome) + "\" at " + std::to_string(s.posizione) +
                 " m lies beyond the end of the line (" + std::to_string(length) + " m)");
      }
    }
  }

  const CompileRun& run_;
  const Form1& form_;
  Description line_;
  Description train_;
  std::vector<Diagnostic> errors_;
  std::vector<int> fault_lines_;
  std::vector<Diagnostic> warnings_;
  Sorgente fault_source_ = Sorgente::nessuna;
  int fault_line_ = 0;
  PosizioneCampo train_stop_;
};

std::string caret_line(const Diagnostic& d) {
  // One blank per character of the source line before the caret; tabs are
  // kept so that the caret lines up however tabs are shown.
  std::string out;
  int shown = 0;
  for (size_t i = 0; i < d.source.size() && shown + 1 < d.caret; ++i) {
    auto b = static_cast<unsigned char>(d.source[i]);
    if ((b & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
    out += d.source[i] == '\t' ? '\t' : ' ';
    ++shown;
  }
  return out + "^";
}

}  // namespace

RunDiagnosis diagnose_run(const ScenarioFolder& shown, const ScenarioFolder& read,
                          const CompileRun& run) {
  RunDiagnosis report = Diagnoser(shown, read, run).run();
  // Lines left out of the compile are blank in read: nothing is warned there.
  add_written_vs_compiled(read, run, report.warnings);
  return report;
}

std::vector<Diagnostic> diagnose(const ScenarioFolder& scenario, const CompileRun& run) {
  RunDiagnosis report = diagnose_run(scenario, scenario, run);
  report.errors.insert(report.errors.end(), report.warnings.begin(), report.warnings.end());
  return report.errors;
}

bool has_error(const std::vector<Diagnostic>& diagnostics) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& d) { return d.severity == Severity::error; });
}

void print_diagnostics(std::ostream& out, const std::vector<Diagnostic>& diagnostics) {
  for (const auto& d : diagnostics) {
    out << d.file;
    if (d.line > 0) out << ":" << d.line << ":" << d.column;
    out << ": " << (d.severity == Severity::error ? "error" : "warning") << ": " << d.message;
    if (d.severity == Severity::error) {
      out << " (error " << d.number << ")";
    } else {
      out << " [" << d.kind << "]";
    }
    out << "\n";
    if (d.line > 0) out << d.source << "\n" << caret_line(d) << "\n";
  }
}

nlohmann::json diagnostics_json(const ScenarioFolder& scenario,
                                const std::vector<Diagnostic>& diagnostics) {
  nlohmann::json list = nlohmann::json::array();
  int errors = 0;
  for (const auto& d : diagnostics) {
    nlohmann::json item = {{"severity", d.severity == Severity::error ? "error" : "warning"},
                           {"kind", d.kind},
                           {"file", d.file},
                           {"message", d.message}};
    if (d.severity == Severity::error) {
      item["number"] = d.number;
      ++errors;
    }
    if (d.line > 0) {
      item["line"] = d.line;
      item["column"] = d.column;
      item["source"] = d.source;
    }
    if (d.position_m) item["position_m"] = *d.position_m;
    if (d.fix && d.fix->from > 0) {
      item["fix"] = {{"title", d.fix->title},
                     {"text", in_utf8(d.fix->text)},
                     {"from", d.fix->from},
                     {"to", d.fix->to}};
    }
    for (const QuickFix& choice : d.choices) {
      if (choice.from == 0) continue;
      item["choices"].push_back({{"title", choice.title},
                                 {"text", in_utf8(choice.text)},
                                 {"from", choice.from},
                                 {"to", choice.to}});
    }
    list.push_back(item);
  }
  return {{"route", scenario.route},
          {"train", scenario.train},
          {"line_description", scenario.shown_path(scenario.line_name)},
          {"train_description", scenario.shown_path(scenario.train_name)},
          {"clean", errors == 0},
          {"errors", errors},
          {"warnings", static_cast<int>(diagnostics.size()) - errors},
          {"diagnostics", list}};
}
