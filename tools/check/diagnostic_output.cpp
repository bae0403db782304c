// How a check's diagnostics are shown: compiler style for people, one JSON
// document for programs.
#include "tools/check/diagnostic_output.h"

#include "model/utf8.h"

namespace {

// For the source "a", tab, "b" and caret 3 the result is a blank, a tab and "^". A caret of 0 or 1
// gives "^" alone, and one beyond the source stops just after its last character.
std::string caret_line(const Diagnostic& d) {
  // One blank per character of the source line before the caret; tabs are
  // kept so that the caret lines up however tabs are shown.
  std::string out;
  int shown = 0;
  for (size_t i = 0; i < d.source.size() && shown + 1 < d.caret; ++i) {
    auto b = static_cast<unsigned char>(d.source[i]);
    // Skipped without counting, so a two-byte letter takes one blank, as the caret counts
    // characters and not bytes.
    if ((b & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
    out += d.source[i] == '\t' ? '\t' : ' ';
    ++shown;
  }
  return out + "^";
}

}  // namespace

void print_diagnostics(std::ostream& out, const std::vector<Diagnostic>& diagnostics) {
  for (const auto& d : diagnostics) {
    // A fault that follows from a slip shown above stands under it.
    const std::string indent = d.follows.empty() ? "" : "  ";
    out << indent << d.file;
    if (d.line > 0) out << ":" << d.line << ":" << d.column;
    out << ": " << (d.severity == Severity::error ? "error" : "warning") << ": " << d.message;
    // An error with number 0 has no number worth showing, so it goes by its kind in brackets, as
    // warnings do.
    if (d.severity == Severity::error && d.number != 0) {
      out << " (error " << d.number << ")";
    } else {
      out << " [" << d.kind() << "]";
    }
    out << "\n";
    if (d.line > 0) out << indent << d.source << "\n" << indent << caret_line(d) << "\n";
  }
}

// Optional keys are left out rather than set to null, so a reader must test for them: a whole-file
// fault has no line, column or source.
nlohmann::json diagnostic_json(const Diagnostic& d) {
  nlohmann::json item = {{"severity", d.severity == Severity::error ? "error" : "warning"},
                         {"kind", d.kind()},
                         {"file", d.file},
                         {"message", d.message}};
  if (d.severity == Severity::error && d.number != 0) item["number"] = d.number;
  if (d.line > 0) {
    item["line"] = d.line;
    item["column"] = d.column;
    item["source"] = d.source;
  }
  if (d.position_m) item["position_m"] = *d.position_m;
  if (!d.follows.empty()) item["follows"] = d.follows;
  if (d.fix && d.fix->from > 0) {
    // The mend's text goes through in_utf8 because the JSON library by default throws on invalid
    // UTF-8 when the document is written out.
    item["fix"] = {{"title", d.fix->title},
                   {"text", in_utf8(d.fix->text)},
                   {"from", d.fix->from},
                   {"to", d.fix->to}};
  }
  for (const QuickFix& choice : d.choices) {
    if (choice.from == 0) continue;
    // The first push turns the missing "choices" into an array, so the key is absent when no
    // choice has a place.
    item["choices"].push_back({{"title", choice.title},
                               {"text", in_utf8(choice.text)},
                               {"from", choice.from},
                               {"to", choice.to}});
  }
  return item;
}

nlohmann::json diagnostics_json(const ScenarioFolder& scenario,
                                const std::vector<Diagnostic>& diagnostics) {
  // Made an array explicitly, so that a report without diagnostics shows [] and not null.
  nlohmann::json list = nlohmann::json::array();
  int errors = 0;
  for (const auto& d : diagnostics) {
    // The comparison adds 1 for an error and 0 for a warning; 5 diagnostics with 2 errors leave 3
    // warnings below, and "clean" is false. Warnings alone leave it true.
    errors += d.severity == Severity::error;
    list.push_back(diagnostic_json(d));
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
