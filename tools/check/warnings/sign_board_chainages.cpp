// The chainages that the sign boards show against the chainage definitions:
// a board whose text gives "KM 28 + 300" stands where the chainage is
// km 28 + 300, as every board of the sample does. A board far from the
// chainage it shows has its position or its text mistyped; when the boards
// of one definition that are far off are all of them or more than one, and
// the definition's other direction would put each where it shows, the
// direction is the slip: a board near the definition's start fits either
// direction.
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/check/warnings/warning_context.h"
#include "tools/compiled/chainage.h"
#include "tools/compiled/line_limits.h"

namespace {

// The farthest a board stands from the chainage it shows: a board may show
// that of a point it announces a little ahead (the guide's "INIZIO
// GALLERIA", 100 m before).
constexpr int64_t widest_offset = 1000;

// The chainage in a text's "KM n + m" (either case, blanks anywhere around
// the numbers); none without one.
std::optional<int64_t> shown_chainage(std::string_view text) {
  for (size_t at = 0; at + 2 <= text.size(); ++at) {
    if (std::toupper(static_cast<unsigned char>(text[at])) != 'K' ||
        std::toupper(static_cast<unsigned char>(text[at + 1])) != 'M') {
      continue;
    }
    size_t i = at + 2;
    auto blanks = [&] {
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    auto number = [&]() -> std::optional<int64_t> {
      const size_t from = i;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - from < 7) {
        ++i;
      }
      if (i == from) return std::nullopt;
      return std::atoll(std::string(text.substr(from, i - from)).c_str());
    };
    blanks();
    const std::optional<int64_t> km = number();
    blanks();
    if (!km || i >= text.size() || text[i] != '+') continue;
    ++i;
    blanks();
    const std::optional<int64_t> m = number();
    if (!m || *m >= 1000) continue;
    return *km * 1000 + *m;
  }
  return std::nullopt;
}

std::string km_words(int64_t chainage) { return chainage_words(chainage); }

struct Board {
  const KeywordLine* line;
  int64_t shown;  // the chainage its text gives
  int64_t there;  // the chainage at its position
  int64_t other;  // the chainage there with the definition's other direction
};

// The chainage definition line that gave a record: the compile orders the
// definitions after the general section, so the record is found by its
// values; of a keyword, the last line counts, as it replaces the others.
const KeywordLine* definition_line(const CheckedDescription& where, const stazione& record) {
  std::map<Keyword, const KeywordLine*> last;
  for (const KeywordLine& line : where.read.lines) {
    if ((line.keyword == Keyword::progressiva_uno || line.keyword == Keyword::progressiva_due ||
         line.keyword == Keyword::progressiva_tre) &&
        line.values.size() >= 3) {
      last[line.keyword] = &line;
    }
  }
  for (const auto& [keyword, line] : last) {
    const auto& v = line->values;
    if (v[0].number == record.inizio_zona && v[2].number == record.posizione &&
        v[1].number + (v[2].number == 1 ? 100 : 0) == record.fine_zona) {
      return line;
    }
  }
  return nullptr;
}

// The boards that no chainage definition covers (a line whose definitions
// are all 0 is cleared and has none) still show chainages that keep one
// count along the line, as the others of a line do: one board far from the
// count that most of them keep has its position or its text mistyped,
// often a board copied and its text left.
void uncovered_boards(WarningContext& context, const CheckedDescription& where,
                      const std::vector<std::pair<const KeywordLine*, int64_t>>& boards) {
  if (boards.size() < 3) return;
  struct Count {
    bool falls;
    int64_t at_zero;  // the chainage the count gives at 0 m
    size_t fits;
  };
  std::optional<Count> best;
  for (const bool falls : {false, true}) {
    for (const auto& [line, shown] : boards) {
      const int64_t p = line->values[0].number;
      const int64_t at_zero = falls ? shown + p : shown - p;
      size_t fits = 0;
      for (const auto& [other, other_shown] : boards) {
        const int64_t q = other->values[0].number;
        fits += std::llabs((falls ? at_zero - q : at_zero + q) - other_shown) <= widest_offset;
      }
      if (!best || fits > best->fits) best = Count{falls, at_zero, fits};
    }
  }
  if (best->fits < 2 || best->fits * 2 <= boards.size() || best->fits == boards.size()) return;
  std::string fitting;
  size_t named = 0;
  for (const auto& [line, shown] : boards) {
    const int64_t p = line->values[0].number;
    const int64_t there = best->falls ? best->at_zero - p : best->at_zero + p;
    if (std::llabs(there - shown) > widest_offset || named == 3) continue;
    fitting += std::string(named == 0 ? "" : ", ") + std::to_string(line->where.riga);
    ++named;
  }
  for (const auto& [line, shown] : boards) {
    const int64_t p = line->values[0].number;
    const int64_t there = best->falls ? best->at_zero - p : best->at_zero + p;
    if (std::llabs(there - shown) <= widest_offset) continue;
    const int64_t shown_at = best->falls ? best->at_zero - shown : shown - best->at_zero;
    context.warn(where, line->values[1].where, Warning::sign_board_chainage,
                 "this sign board at " + grouped_metres(p) + " shows " + km_words(shown) +
                     ", but the other sign boards (lines " + fitting +
                     (best->fits > 3 ? ", ..." : "") + ") show a chainage that " +
                     (best->falls ? "falls" : "rises") + " with the position, " +
                     km_words(best->at_zero) + " at 0 m, which is " + km_words(there) +
                     " here, and " + km_words(shown) + " at " + grouped_metres(shown_at) +
                     ": is the board's position or its text mistyped (a board copied, its text "
                     "left)?");
  }
}

}  // namespace

void warn_sign_board_chainages(WarningContext& context) {
  const CheckedDescription& where = context.line;
  if (!where.text) return;
  const Form1& form = *context.run.form;
  const int64_t length = form.tabella_stazioni[record_treno_linea].fine_zona;
  // The boards with a chainage in their text, by the definition in force.
  std::map<int, std::vector<Board>> by_definition;
  std::vector<std::pair<const KeywordLine*, int64_t>> uncovered;
  for (const KeywordLine& line : where.read.lines) {
    if (line.keyword != Keyword::cartello || line.values.size() < 2) continue;
    const int64_t p = line.values[0].number;
    // A board off the line has its own warning.
    if (p < 0 || p > length) continue;
    const std::optional<int64_t> shown = shown_chainage(line.values[1].written);
    const std::optional<int> record = chainage_record_at(form, p);
    if (shown && !record) uncovered.emplace_back(&line, *shown);
    if (!shown || !record) continue;
    const stazione& definition = form.tabella_stazioni[static_cast<size_t>(*record)];
    const int64_t along = p - definition.inizio_zona;
    const bool falls = definition.posizione == 1;
    const int64_t b = falls ? definition.fine_zona - 100 : definition.fine_zona;
    by_definition[*record].push_back(
        {&line, *shown, falls ? b - along : b + along, falls ? b + along : b - along});
  }
  uncovered_boards(context, where, uncovered);
  for (const auto& [record, boards] : by_definition) {
    std::vector<const Board*> off;
    bool other_fits_all = true;
    for (const Board& board : boards) {
      if (std::llabs(board.shown - board.there) > widest_offset) off.push_back(&board);
      other_fits_all = other_fits_all && std::llabs(board.shown - board.other) <= widest_offset;
    }
    if (off.empty()) continue;
    const KeywordLine* definition =
        definition_line(where, form.tabella_stazioni[static_cast<size_t>(record)]);
    const std::string defined_by = definition ? " (the chainage definition on line " +
                                                    std::to_string(definition->where.riga) + ")"
                                              : "";
    const bool falls = form.tabella_stazioni[static_cast<size_t>(record)].posizione == 1;
    if ((off.size() == boards.size() || off.size() > 1) && other_fits_all &&
        definition != nullptr) {
      std::string shown;
      for (size_t i = 0; i < off.size() && i < 3; ++i) {
        if (i > 0) shown += i + 1 == off.size() || i == 2 ? " and " : ", ";
        shown += km_words(off[i]->shown) + " at " + grouped_metres(off[i]->line->values[0].number) +
                 " (line " + std::to_string(off[i]->line->where.riga) + ")";
      }
      if (off.size() > 3) shown += ", and " + std::to_string(off.size() - 3) + " more";
      context.warn(where, definition->values[2].where, Warning::sign_board_chainage,
                   std::string("this chainage ") + (falls ? "falls" : "rises") +
                       " as the train advances (direction " + (falls ? "1" : "0") +
                       "), but the sign boards it covers show a chainage that " +
                       (falls ? "rises" : "falls") + ": " + shown + "; write direction " +
                       (falls ? "0" : "1") + ", or mend the boards' texts");
      continue;
    }
    for (const Board* board : off) {
      const int64_t p = board->line->values[0].number;
      const int64_t shown_at = p + (falls ? -1 : 1) * (board->shown - board->there);
      context.warn(where, board->line->values[1].where, Warning::sign_board_chainage,
                   "this sign board at " + grouped_metres(p) + " shows " + km_words(board->shown) +
                       ", but the chainage there is " + km_words(board->there) + defined_by +
                       ", and it is " + km_words(board->shown) + " at " + grouped_metres(shown_at) +
                       ": is the board's position or its text mistyped?");
    }
  }
}
