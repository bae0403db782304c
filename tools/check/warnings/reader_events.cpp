// What the readers told the compile they passed over: a keyword in the
// wrong case or out of its section, a field that names no keyword, the
// file's last field, lines out of order, a profile that does not start at 0,
// a quoted field that runs across lines.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/caratteri.h"
#include "model/utf8.h"
#include "reader/parole_linea.h"
#include "tools/check/warnings/warning_context.h"
#include "tools/description/keyword_table.h"
#include "tools/description/near_keyword.h"

namespace {

class ReaderEvents {
 public:
  explicit ReaderEvents(WarningContext& context) : context_(context) {}

  void run() {
    for (const auto& event : context_.run.recorder.events) reader_event(event);
    header_too_early();
    drop_repeats();
  }

 private:
  const CheckedDescription& description(Sorgente source) const {
    return source == Sorgente::linea ? context_.line : context_.train;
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
  bool keyword_like(const CheckedDescription& where, const ReaderEvent& event) const {
    if (!has_letter(event.text) || e_intestazione(event.text)) return false;
    if (event.text.find('-') != std::string::npos) return false;
    return where.text && event.where.riga > 0 &&
           where.text->first_field(event.where.riga, event.where.colonna);
  }

  // A field that names no keyword of its description: the line is ignored.
  // The warning tells when the field is a keyword of the other description,
  // or one slip from a keyword of its own, with that keyword as the fix.
  void unknown_keyword(const CheckedDescription& where, const ReaderEvent& event,
                       const std::string& shown, bool train) {
    const auto own = train ? ::Description::train : ::Description::line;
    const auto other = train ? ::Description::line : ::Description::train;
    std::string message = shown + " matches no keyword of the " + (train ? "train" : "line") +
                          " description: the line is ignored";
    if (!find_keywords_any_case(other, event.text).empty()) {
      context_.warn(where, event.where, Warning::unknown_keyword,
                    message + "; it is a keyword of the " + (train ? "line" : "train") +
                        " description: move the line there");
      return;
    }
    const auto near = near_keywords(own, event.text);
    if (near.empty()) {
      context_.warn(where, event.where, Warning::unknown_keyword, message);
      return;
    }
    std::string choices;
    for (size_t i = 0; i < near.size(); ++i) {
      choices += std::string(i == 0                 ? ""
                             : i + 1 == near.size() ? " or "
                                                    : ", ") +
                 "\"" + std::string(near[i]) + "\"";
    }
    context_.warn(where, event.where, Warning::unknown_keyword,
                  message + "; did you mean " + choices + "?");
    // One keyword is a sure mend; between several, the choice is the author's.
    Diagnostic& warned = context_.warnings.back();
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
    const CheckedDescription& where = description(event.source);
    std::string shown = "\"" + on_one_line(in_utf8(event.text)) + "\"";
    bool train = event.source == Sorgente::treno;
    switch (event.kind) {
      case Avviso::maiuscole_in_generale:
        context_.warn(where, event.where, Warning::general_keyword_case,
                      shown +
                          " is not written in lower case: the general section knows this keyword "
                          "only in lower case, so the line is ignored");
        break;
      case Avviso::generale_fuori_sezione:
        after_section(where, event, shown);
        break;
      case Avviso::campo_senza_parola_chiave:
        if (keyword_like(where, event)) unknown_keyword(where, event, shown, train);
        break;
      case Avviso::ultimo_campo_non_letto:
        // A comment left unread loses nothing.
        if (has_letter(event.text) && !e_intestazione(event.text) && !e_commento(event.text)) {
          context_.warn(where, event.where, Warning::last_field_unread,
                        shown +
                            " is the last field of the file, which is never read: end the file "
                            "with a line such as \"[fine]\"");
        }
        break;
      case Avviso::pendenza_fuori_ordine:
        context_.warn(where, event.where, Warning::gradient_out_of_order,
                      "this gradient line lies before cells that the gradient lines above it have "
                      "already filled: it takes effect only from there on; write gradient lines in "
                      "order of position");
        break;
      case Avviso::curva_sovrapposta:
        context_.warn(
            where, event.where, Warning::curve_overlap,
            "this curve starts before the end of the ground plan laid so far (curves out of "
            "order or overlapping): it is laid on from where the plan has got to");
        break;
      case Avviso::profilo_treno_non_da_zero: {
        bool speed = holds_keyword(event.text, Keyword::velocita);
        context_.warn(where, event.where, Warning::profile_not_from_zero,
                      std::string("the first ") + (speed ? "speed-limit" : "adhesion") +
                          " line does not start at 0: the cells before it get " +
                          (speed ? "a speed limit of 0 km/h" : "an adhesion of 0"));
        break;
      }
      case Avviso::profilo_treno_assente: {
        bool speed = holds_keyword(event.text, Keyword::velocita);
        context_.warn(where, {}, Warning::profile_missing,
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

  // A general-section keyword after the header that ended the section. When
  // that header is a second "[generale]" and no body line stands between
  // them, the header is the slip, pasted or written again above the lines
  // of the section: it is told there, once for all such lines.
  void after_section(const CheckedDescription& where, const ReaderEvent& event,
                     const std::string& shown) {
    const ReadDescription& read = where.read;
    const int header = read.general_end.riga;
    const bool body_between =
        std::any_of(read.lines.begin(), read.lines.end(), [&](const KeywordLine& line) {
          return line.entry->section == Section::body && line.where.riga > header &&
                 line.where.riga < event.where.riga;
        });
    const std::string ended = header > 0
                                  ? " (at " + in_quotes(in_utf8(trimmed(read.general_end_field))) +
                                        " on line " + std::to_string(header) + ")"
                                  : "";
    if (header > 0 && !body_between && contiene(read.general_end_field, "generale")) {
      early_.push_back({event.where, shown + " on line " + std::to_string(event.where.riga)});
      return;
    }
    context_.warn(where, event.where, Warning::general_keyword_after_section,
                  shown + " is a keyword of the general section, which has already ended" + ended +
                      ": the line is ignored; move it into the general section");
  }

  // The header that ended the general section before general lines that
  // were meant to stand in it.
  void header_too_early() {
    if (early_.empty()) return;
    const ReadDescription& read = context_.line.read;
    std::string lines;
    for (size_t i = 0; i < early_.size(); ++i) {
      lines += (i == 0 ? "" : i + 1 == early_.size() ? " and " : ", ") + early_[i].second;
    }
    context_.warn(context_.line, read.general_end, Warning::general_keyword_after_section,
                  in_quotes(in_utf8(trimmed(read.general_end_field))) +
                      " ends the general section, so the general-section " +
                      (early_.size() == 1 ? "line" : "lines") + " after it " +
                      (early_.size() == 1 ? "is" : "are") + " ignored: " + lines +
                      "; take this header out, or move " +
                      (early_.size() == 1 ? "that line" : "those lines") + " above it");
  }

  static std::string_view trimmed(std::string_view text) {
    const size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string_view::npos) return {};
    return text.substr(from, text.find_last_not_of(" \t\r\n") - from + 1);
  }

  // A quoted field runs to the next double quote, line ends and all.
  void quote_across_lines(const CheckedDescription& where, PosizioneCampo field) {
    int closing = where.text ? where.text->next_quote_line(field.riga, field.colonna) : 0;
    std::string message =
        "this quoted field is never closed: it runs to the end of the file, and every line "
        "after it belongs to the field";
    if (closing > 0) {
      message = "this quoted field is not closed on its line: it runs on to the quote on line " +
                std::to_string(closing) + ", and the line ends between belong to the field";
    }
    context_.warn(where, field, Warning::quote_spans_lines, message);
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
    for (const auto& g : context_.warnings) {
      if (g.warning == Warning::general_keyword_case ||
          g.warning == Warning::general_keyword_after_section) {
        general.emplace(g.file, g.line, g.column);
      }
    }
    for (const auto& [at, shown] : early_) general.emplace(context_.line.file, at.riga, at.colonna);
    std::vector<Diagnostic> kept;
    for (auto& d : context_.warnings) {
      const bool repeat =
          d.warning == Warning::unknown_keyword && general.count({d.file, d.line, d.column}) != 0;
      if (!repeat) kept.push_back(std::move(d));
    }
    context_.warnings = std::move(kept);
  }

  WarningContext& context_;
  // The general-section lines after a header that came too early: where
  // each stands, and how it is named.
  std::vector<std::pair<PosizioneCampo, std::string>> early_;
};

}  // namespace

void warn_reader_events(WarningContext& context) { ReaderEvents(context).run(); }
