// What the readers told the compile they passed over: a keyword in the
// wrong case or out of its section, a field that names no keyword, the
// file's last field, lines out of order, a profile that does not start at 0,
// a quoted field that runs across lines.
#include <algorithm>
#include <cctype>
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
    if (!train && body_keyword_in_general(where, event, shown)) return;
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
    if (number_as_digit(where, event, message, own)) return;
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
        // Without its "[generale]" nothing of the train is read: that is
        // told once, as the cause, and this would say a line is missing
        // that is there.
        if (!where.text || general_header_absent(*where.text)) break;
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

  // A keyword whose number is a word ("sfondo uno", "progressiva ... due")
  // written with its digit: the reader looks for the word. The keyword with
  // the word in its place is the sure mend.
  bool number_as_digit(const CheckedDescription& where, const ReaderEvent& event,
                       const std::string& message, ::Description own) {
    static constexpr std::string_view words[] = {"uno", "due", "tre"};
    std::string spelled;
    bool replaced = false;
    const std::string& text = event.text;
    for (size_t i = 0; i < text.size(); ++i) {
      const bool lone =
          text[i] >= '1' && text[i] <= '3' &&
          (i == 0 || std::isalnum(static_cast<unsigned char>(text[i - 1])) == 0) &&
          (i + 1 == text.size() || std::isalnum(static_cast<unsigned char>(text[i + 1])) == 0);
      if (lone) {
        spelled += words[text[i] - '1'];
        replaced = true;
      } else {
        spelled += text[i];
      }
    }
    if (!replaced) return false;
    const auto found = find_keywords_any_case(own, spelled);
    if (found.size() != 1 || found.front()->spellings.size() != 1) return false;
    const std::string meant(found.front()->canonical());
    context_.warn(where, event.where, Warning::unknown_keyword,
                  message + "; the keyword writes its number as a word, " + in_quotes(meant) +
                      ", and a digit matches nothing: did you mean " + in_quotes(meant) + "?");
    if (where.text && event.where.riga > 0) {
      auto fix = field_rewrite(where.text->line(event.where.riga), event.where.colonna, text,
                               "Write \"" + meant + "\"", meant);
      if (fix) context_.warnings.back().fix = std::move(*fix);
    }
    return true;
  }

  // The lines of the line's general section: from the line of "[generale]"
  // up to the line of the next section header; 0 and 0 without one.
  static std::pair<int, int> general_lines(const SourceText& text) {
    int from = 0;
    for (int n = 1; n <= text.line_count(); ++n) {
      const std::string first(text.first_text(n));
      if (from == 0) {
        if (in_minuscolo(first).find("[generale]") != std::string::npos) from = n;
      } else if (e_intestazione(first) && !first.starts_with("-")) {
        return {from, n};
      }
    }
    return {from, text.line_count() + 1};
  }

  // A keyword of the line's body read inside the general section, which
  // knows only its own: the section was not closed by a header before it.
  // The first such line tells it whole, the ones after it refer to it.
  bool body_keyword_in_general(const CheckedDescription& where, const ReaderEvent& event,
                               const std::string& shown) {
    if (!where.text || find_keywords(Section::body, event.text).empty()) return false;
    const auto [from, to] = general_lines(*where.text);
    if (from == 0 || event.where.riga <= from || event.where.riga >= to) return false;
    if (first_body_in_general_ == 0) {
      first_body_in_general_ = event.where.riga;
      const std::string end = to <= where.text->line_count()
                                  ? "runs on to the header on line " + std::to_string(to) + ", " +
                                        in_quotes(std::string(where.text->first_text(to)))
                                  : "runs on to the end of the file";
      context_.warn(where, event.where, Warning::unknown_keyword,
                    shown +
                        " is a keyword of the line's body, but it stands in the general "
                        "section, which begins with \"[generale]\" on line " +
                        std::to_string(from) + " and " + end +
                        ": the general section knows only its own keywords, so this line and "
                        "the body's lines after it up to there are ignored; end the section with "
                        "a header such as \"[curve]\" on a line of its own above this one");
      return true;
    }
    context_.warn(where, event.where, Warning::unknown_keyword,
                  shown +
                      " is a keyword of the line's body inside the general section, which "
                      "no header closes before line " +
                      std::to_string(first_body_in_general_) + ": the line is ignored");
    return true;
  }

  // A train description with no field holding "[generale]": its reader
  // begins after that header and reads nothing (told as
  // general-header-missing, which the rest follows from).
  static bool general_header_absent(const SourceText& text) {
    for (int n = 1; n <= text.line_count(); ++n) {
      if (in_minuscolo(std::string(text.line(n))).find("[generale]") != std::string::npos) {
        return false;
      }
    }
    return true;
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
  int first_body_in_general_ = 0;  // the line of the first body keyword in the general section
  // The general-section lines after a header that came too early: where
  // each stands, and how it is named.
  std::vector<std::pair<PosizioneCampo, std::string>> early_;
};

}  // namespace

void warn_reader_events(WarningContext& context) { ReaderEvents(context).run(); }
