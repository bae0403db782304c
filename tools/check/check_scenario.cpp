#include "tools/check/check_scenario.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "model/errori.h"
#include "model/form1.h"
#include "tools/compiled/table_roles.h"
#include "tools/description/compile_run.h"
#include "tools/description/keyword_table.h"
#include "tools/system/source_text.h"

namespace {

// Where line row (from 1) of text starts and ends, without its line end;
// none when the text has fewer lines.
std::optional<std::pair<size_t, size_t>> line_span(const std::string& text, int row) {
  const std::vector<LineSpan> spans = line_spans(text);
  if (row < 1 || row > static_cast<int>(spans.size())) return std::nullopt;
  const LineSpan& span = spans[static_cast<size_t>(row - 1)];
  return std::make_pair(span.start, span.end);
}

// Empties line row of text, its line end kept, so that every line keeps its
// number; a quoted field that the line leaves open goes with it, to the line
// of its closing quote. False when the line is already blank or not there.
bool empty_line(std::string& text, int row) {
  auto span = line_span(text, row);
  if (!span || text.find_first_not_of(" \t", span->first) >= span->second) return false;
  bool open_quote = false;
  for (;;) {
    const auto [start, end] = *span;
    open_quote = std::count(text.begin() + static_cast<std::ptrdiff_t>(start),
                            text.begin() + static_cast<std::ptrdiff_t>(end), '"') %
                     2 !=
                 (open_quote ? 1 : 0);
    text.erase(start, end - start);
    // A lone CR before the line and the LF after it would come together as
    // one CR LF line end: the LF becomes a CR, another line end of its own.
    if (start > 0 && text[start - 1] == '\r' && start < text.size() && text[start] == '\n') {
      text[start] = '\r';
    }
    if (!open_quote) return true;
    span = line_span(text, ++row);
    if (!span) return true;
  }
}

CheckedScenario what_was_checked(const Form1& form) {
  CheckedScenario checked;
  checked.length_m = form.tabella_stazioni[record_treno_linea].fine_zona;
  checked.stations = station_count(form.tabella_stazioni);
  for (const tratto& cell : form.tratti) {
    checked.signals += cell.tipo == segnale;
    checked.slowdowns += cell.tipo == inizio_rallentamento;
    checked.speed_boards += cell.tipo == indicatore_vmax;
  }
  checked.sign_boards = record_cartelli - form.indice_cartello;
  return checked;
}

class Checker {
 public:
  Checker(const ScenarioFolder& scenario, const RunningTimeSettings& running)
      : shown_(scenario), read_(scenario), running_(running) {}

  CheckReport run() {
    // The line description's faults first, read with no train; then both.
    read_on(true);
    if (!capped_) read_on(false);
    if (!last_) {
      last_ = compile(false);
      keep_warnings(last_->report, false);
    }
    CheckReport report;
    report.diagnostics = errors_;
    if (capped_) report.diagnostics.push_back(cap_note());
    // One fault, one diagnostic: a warning about a value of a line that an
    // error refused ("the compile takes it as it is"), or about what that
    // line would have written over or where it would have stood, says the
    // opposite of the error; one about a comment read as a keyword line,
    // where the error stands that its values could not be read, or about a
    // position past the line's end, where it is past the track cells too
    // (error 15), says the same.
    std::erase_if(warnings_, [&](const Diagnostic& w) {
      const bool about_the_value =
          w.warning == Warning::value_out_of_range || w.warning == Warning::value_cut ||
          w.warning == Warning::stored_otherwise ||
          w.warning == Warning::approach_codes_overwritten ||
          w.warning == Warning::signal_in_station_zone ||
          w.warning == Warning::sign_board_chainage || w.warning == Warning::comment_with_comma ||
          w.warning == Warning::beyond_line_end || w.warning == Warning::station_beyond_line;
      return about_the_value && w.line > 0 &&
             std::any_of(errors_.begin(), errors_.end(),
                         [&](const Diagnostic& e) { return e.file == w.file && e.line == w.line; });
    });
    report.diagnostics.insert(report.diagnostics.end(), warnings_.begin(), warnings_.end());
    // What the last compile left unread is known only after it.
    for (const Diagnostic& d : last_->report.warnings) {
      if (about_the_stop(d)) report.diagnostics.push_back(d);
    }
    in_report_order(report.diagnostics, shown_.shown_path(shown_.line_name));
    if (!encoding_first(report.diagnostics)) cause_first(report.diagnostics);
    report.checked = what_was_checked(*last_->run->form);
    if (left_out_) {
      report.recovered = std::move(last_->run);
      report.left_out = left_out_lines_;
      report.recovered_line_text = read_.line_text;
      report.recovered_train_text = read_.train_text;
    } else {
      report.run = std::move(last_->run);
    }
    return report;
  }

 private:
  // The slips that make the reader take the fields after them for others:
  // when the first fault found in their description stands on their line or
  // the two after it, the faults of that description follow from the first
  // of them.
  static bool misleads_the_reader(const Diagnostic& d) {
    return d.warning == Warning::comment_with_comma || d.warning == Warning::keyword_with_hyphen ||
           d.warning == Warning::semicolon_or_tab_separated;
  }

  // Puts the slip that a description's faults cascade from first, says how
  // many follow from it, and groups them under it.
  void cause_first(std::vector<Diagnostic>& diagnostics) const {
    auto cause = diagnostics.end();
    for (auto d = diagnostics.begin(); d != diagnostics.end(); ++d) {
      if (d->severity != Severity::warning || !misleads_the_reader(*d) || d->line == 0) continue;
      const auto first_error = std::find_if(errors_.begin(), errors_.end(),
                                            [&](const auto& e) { return e.file == d->file; });
      if (first_error == errors_.end() || first_error->line < d->line ||
          first_error->line > d->line + 2) {
        continue;
      }
      if (cause == diagnostics.end() || d->line < cause->line) cause = d;
    }
    // A slip in the line's length (52,000 read as 52 m) puts everything past
    // the short line: the positions beyond its track cells (error 15) and
    // the things past its end, in both descriptions and however far down,
    // follow from it.
    bool length_slip = false;
    if (cause == diagnostics.end()) {
      cause = std::find_if(diagnostics.begin(), diagnostics.end(), [&](const Diagnostic& d) {
        return d.severity == Severity::warning && d.line > 0 &&
               d.file == shown_.shown_path(shown_.line_name) &&
               holds_keyword(d.source.substr(0, d.source.find(',')), Keyword::lunghezza);
      });
      // Things past the end but within the cells alone are each their own
      // line's fault as much as the length's.
      const bool past_the_cells =
          std::any_of(diagnostics.begin(), diagnostics.end(), [](const Diagnostic& d) {
            return d.severity == Severity::error && d.number == numero_di(Errore::oltre_i_tratti);
          });
      if (!past_the_cells) cause = diagnostics.end();
      length_slip = cause != diagnostics.end();
    }
    // A slip in a chainage definition's value (100.000 read as 100 m) moves
    // every kilometre count it starts: the sign boards whose texts then
    // disagree with it follow from it.
    bool chainage_slip = false;
    if (cause == diagnostics.end()) {
      cause = std::find_if(diagnostics.begin(), diagnostics.end(), [&](const Diagnostic& d) {
        const std::string_view keyword = std::string_view(d.source).substr(0, d.source.find(','));
        return d.severity == Severity::warning && d.line > 0 &&
               d.warning != Warning::sign_board_chainage &&
               d.file == shown_.shown_path(shown_.line_name) &&
               (holds_keyword(keyword, Keyword::progressiva_uno) ||
                holds_keyword(keyword, Keyword::progressiva_due) ||
                holds_keyword(keyword, Keyword::progressiva_tre));
      });
      chainage_slip = cause != diagnostics.end();
    }
    if (cause == diagnostics.end()) return;
    const std::string cause_file = cause->file;
    const int cause_line = cause->line;
    auto follows = [&](const Diagnostic& d) {
      if (chainage_slip) {
        return d.warning == Warning::sign_board_chainage && d.file == cause_file &&
               d.line != cause_line;
      }
      if (length_slip) {
        return d.severity == Severity::error ? d.number == numero_di(Errore::oltre_i_tratti)
                                             : d.warning == Warning::beyond_line_end ||
                                                   d.warning == Warning::station_beyond_line;
      }
      return d.severity == Severity::error && d.file == cause_file;
    };
    group_under(diagnostics, cause, follows);
  }

  // A description saved as UTF-16, UTF-32 or with a UTF-8 mark is read as
  // no keywords, and a train description without "[generale]" is not read
  // at all: every other diagnostic of that file (error 102, a profile
  // missing) follows from it. False when no description is so.
  static bool reads_nothing(const Diagnostic& d) {
    return d.warning == Warning::not_windows_1252 || d.warning == Warning::general_header_missing;
  }

  static bool encoding_first(std::vector<Diagnostic>& diagnostics) {
    std::vector<std::string> files;
    for (const Diagnostic& d : diagnostics) {
      if (reads_nothing(d)) files.push_back(d.file);
    }
    for (const std::string& file : files) {
      const auto cause = std::find_if(diagnostics.begin(), diagnostics.end(), [&](const auto& d) {
        return reads_nothing(d) && d.file == file;
      });
      group_under(diagnostics, cause,
                  [&](const Diagnostic& d) { return d.file == file && !reads_nothing(d); });
    }
    return !files.empty();
  }

  // Puts the cause first, then the diagnostics that follow from it, each
  // naming the cause's line, then the others in their order; the cause says
  // how many follow. Leaves the list as it is when none follows.
  template <class Follows>
  static void group_under(std::vector<Diagnostic>& diagnostics,
                          std::vector<Diagnostic>::iterator cause, const Follows& follows) {
    if (std::none_of(diagnostics.begin(), diagnostics.end(), follows)) return;
    Diagnostic first = *cause;
    diagnostics.erase(cause);
    const std::string at = first.file + ":" + std::to_string(first.line);
    std::vector<Diagnostic> followers;
    std::vector<Diagnostic> others;
    for (Diagnostic& d : diagnostics) {
      if (follows(d)) {
        d.follows = at;
        followers.push_back(std::move(d));
      } else {
        others.push_back(std::move(d));
      }
    }
    const bool all_errors = std::all_of(followers.begin(), followers.end(), [](const auto& d) {
      return d.severity == Severity::error;
    });
    const std::string what = all_errors ? "error" : followers.size() == 1 ? "warning" : "";
    if (followers.size() == 1) {
      first.message += "; the next " + what + " follows from it";
    } else {
      first.message += "; the next " + std::to_string(followers.size()) +
                       (all_errors ? " errors" : " diagnostics") + " follow from it";
    }
    diagnostics.clear();
    diagnostics.push_back(std::move(first));
    for (Diagnostic& d : followers) diagnostics.push_back(std::move(d));
    for (Diagnostic& d : others) diagnostics.push_back(std::move(d));
  }

  struct Compiled {
    std::unique_ptr<CompileRun> run;
    RunDiagnosis report;
  };

  std::string train_file() const { return shown_.shown_path(shown_.train_name); }

  // The warnings that tell what a fault left unread: a later compile reads
  // on past that fault.
  static bool about_the_stop(const Diagnostic& d) {
    return d.warning == Warning::lines_unread || d.warning == Warning::train_unread ||
           d.warning == Warning::train_stopped || d.warning == Warning::profile_missing;
  }

  // The warnings of every compile, each once: a line left out later keeps
  // the warnings it had.
  void keep_warnings(const RunDiagnosis& report, bool line_alone) {
    for (const Diagnostic& d : report.warnings) {
      if (about_the_stop(d) || (line_alone && d.file == train_file())) continue;
      if (seen_warnings_.insert({d.warning, d.file, d.line, d.column}).second) {
        warnings_.push_back(d);
      }
    }
  }

  Compiled compile(bool line_alone) {
    ScenarioFolder input = read_;
    if (line_alone) input.train_text = empty_train;
    Compiled compiled;
    compiled.run = compile_scenario(input, true);
    compiled.report = diagnose_run(shown_, input, *compiled.run, running_);
    return compiled;
  }

  // The line of a slip that made the reader take the fields after it for
  // others, when the fault d stands on it or on the two lines after it: a
  // further compile leaves out the slip's line rather than the fault's, and
  // reads the lines after it as written.
  static std::optional<int> slip_line(const RunDiagnosis& report, const Diagnostic& d) {
    for (const Diagnostic& w : report.warnings) {
      if (misleads_the_reader(w) && w.file == d.file && w.line > 0 && d.line >= w.line &&
          d.line <= w.line + 2) {
        return w.line;
      }
    }
    return std::nullopt;
  }

  // Compiles, reports the new faults and leaves out their lines, until a
  // compile finds no fault whose line can be left out.
  void read_on(bool line_alone) {
    for (;;) {
      Compiled compiled = compile(line_alone);
      bool mended = false;
      const auto& errors = compiled.report.errors;
      for (size_t i = 0; i < errors.size(); ++i) {
        const Diagnostic& d = errors[i];
        const bool in_train = d.file == train_file();
        if (line_alone && in_train) continue;
        if (seen_.insert({d.number, d.file, d.line, d.column}).second) {
          if (static_cast<int>(errors_.size()) == error_cap) {
            capped_ = true;
            break;
          }
          errors_.push_back(d);
        }
        const int row = slip_line(compiled.report, d).value_or(compiled.report.fault_lines[i]);
        auto& text = in_train ? read_.train_text : read_.line_text;
        if (row > 0 && text && empty_line(*text, row)) {
          mended = true;
          left_out_lines_.push_back({d.file, row});
        }
      }
      left_out_ = left_out_ || mended;
      keep_warnings(compiled.report, line_alone);
      if (!line_alone) last_ = std::move(compiled);
      if (!mended || capped_) return;
    }
  }

  Diagnostic cap_note() const {
    Diagnostic d;
    d.severity = Severity::warning;
    d.warning = Warning::error_cap;
    d.file = shown_.shown_path(shown_.line_name);
    d.message = "the check stopped looking for faults after " + std::to_string(error_cap) +
                " errors; mend these and check again";
    return d;
  }

  const ScenarioFolder& shown_;
  ScenarioFolder read_;
  const RunningTimeSettings running_;
  std::vector<Diagnostic> errors_;
  std::set<std::tuple<int, std::string, int, int>> seen_;
  std::vector<Diagnostic> warnings_;
  std::set<std::tuple<Warning, std::string, int, int>> seen_warnings_;
  std::optional<Compiled> last_;
  bool capped_ = false;
  bool left_out_ = false;  // a line of either description was left out
  std::vector<LeftOutLine> left_out_lines_;
};

}  // namespace

CheckReport check_scenario_report(const ScenarioFolder& scenario,
                                  const RunningTimeSettings& running) {
  return Checker(scenario, running).run();
}

CheckReport check_and_compile(const ScenarioFolder& scenario, const RunningTimeSettings& running) {
  CheckReport report = check_scenario_report(scenario, running);
  if (!report.run) report.run = compile_scenario(scenario, true);
  return report;
}

CheckReport check_and_recover(const ScenarioFolder& scenario, const RunningTimeSettings& running) {
  CheckReport report = check_scenario_report(scenario, running);
  if (!report.run) report.run = std::move(report.recovered);
  return report;
}

std::vector<Diagnostic> check_scenario(const ScenarioFolder& scenario) {
  return check_scenario_report(scenario).diagnostics;
}
