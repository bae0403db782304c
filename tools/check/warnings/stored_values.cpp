// Values that the compiled files hold otherwise than as written, or that lie
// outside what their field means, by the keyword table's ranges and storage
// notes: speeds kept in steps of 5 km/h, values cut to a byte, fractions
// rounded to whole numbers, aspects and types out of their range.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/form1.h"
#include "model/numeri.h"
#include "tools/check/warnings/warning_context.h"
#include "tools/compiled/cell_decoding.h"
#include "tools/compiled/line_limits.h"
#include "tools/description/keyword_table.h"

namespace {

std::string with_unit(int64_t v, const KeywordValue& value) {
  std::string text = std::to_string(v);
  if (value.unit.empty()) return text;
  return text + (value.unit == "%" ? "" : " ") + std::string(value.unit);
}

// "the mountain stretch's type" where the table's name alone says too little.
std::string value_words(const KeywordLine& line, const KeywordValue& value) {
  static const std::vector<std::string_view> bare = {
      "type", "time", "length", "start", "end", "speed", "kind", "hours", "minutes", "seconds"};
  std::string name(value.name);
  if (std::find(bare.begin(), bare.end(), value.name) == bare.end()) return "the " + name;
  return "the " + keyword_thing(line.keyword) + "'s " + name;
}

bool in_steps_of_5(const KeywordValue& value) {
  return value.stored.starts_with("stored divided by 5");
}
bool within(int64_t n, const KeywordValue& value) {
  return (!value.min || n >= *value.min) && (!value.max || n <= *value.max);
}

// A number written with a fraction that does not come to a whole number.
bool rounded(const ValueField& v) {
  size_t dot = v.written.find('.');
  if (dot == std::string::npos) return false;
  return v.written.find_first_not_of('0', dot + 1) != std::string::npos;
}

// A speed off the steps of 5 km/h: one stored divided by 5 is rounded to
// them; one stored as written (a slowdown's, an abatement point's) keeps it,
// but no railway sets such a speed, and a speed in metres a second (44 for
// 160 km/h) looks like one. A speed of 0 or less sets none.
void speed_in_steps(WarningContext& context, const CheckedDescription& where,
                    const KeywordLine& line, const ValueField& v, const KeywordValue& value) {
  if (v.number % 5 == 0 || value.unit != "km/h") return;
  if (!in_steps_of_5(value) && (v.number <= 0 || !within(v.number, value))) return;
  const int64_t lower = v.number - ((v.number % 5) + 5) % 5;
  const int64_t stored =
      static_cast<int64_t>(al_intero_vicino(static_cast<double>(v.number) / 5.0)) * 5;
  std::string outcome =
      line.keyword == Keyword::indicatori_v_max
          ? "spoils the board's pair of speeds, which are stored together in one number"
      : in_steps_of_5(value) ? "is stored as " + with_unit(stored, value)
                             : "is stored as written, a speed that no railway's boards show";
  // Metres a second for km/h: 3.6 times the value, when that lies in range.
  const auto per_hour = static_cast<int64_t>(al_intero_vicino(static_cast<double>(v.number) * 3.6));
  const std::string in_metres_a_second = within(per_hour, value) && per_hour > v.number
                                             ? "; written in metres a second? " +
                                                   std::to_string(v.number) + " m/s is " +
                                                   with_unit(per_hour, value)
                                             : "";
  context.warn(where, v.where, Warning::speed_not_multiple_of_5,
               "the " + std::string(value.name) + " " + with_unit(v.number, value) +
                   " is not a multiple of 5: " +
                   (in_steps_of_5(value) ? "speeds are kept" : "railways set speeds") +
                   " in steps of 5 km/h, so it " + outcome + in_metres_a_second + "; write " +
                   with_unit(lower, value) + " or " + with_unit(lower + 5, value));
}

// Below 0 a position or a length has warnings of its own.
bool warned_elsewhere(const ValueField& v, const KeywordValue& value) {
  return v.number < 0 && value.unit == "m";
}

std::string grouped(int64_t n) { return grouped_number(n); }

std::string author_range(const KeywordValue& value) {
  return grouped(*value.min) + " to " + grouped(*value.max) +
         (value.unit.empty() ? "" : (value.unit == "%" ? "" : " ") + std::string(value.unit));
}

// The middle of what the other lines of this keyword write for this value,
// where they write it within its range: what "the others on this line" are.
std::optional<int64_t> others_middle(const CheckedDescription& where, const KeywordLine& line,
                                     size_t index) {
  std::vector<int64_t> others;
  for (const KeywordLine& other : where.read.lines) {
    if (other.keyword != line.keyword || &other == &line || other.values.size() <= index) continue;
    if (within(other.values[index].number, line.entry->values[index])) {
      others.push_back(other.values[index].number);
    }
  }
  if (others.empty()) return std::nullopt;
  std::nth_element(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(others.size() / 2),
                   others.end());
  return others[others.size() / 2];
}

// What the author likely slipped on, for a value outside its range: a value
// ten times the others of its kind or a tenth of them, or one written into
// another's field.
std::string likely_slip(const CheckedDescription& where, const KeywordLine& line, size_t index) {
  const KeywordValue& value = line.entry->values[index];
  const int64_t n = line.values[index].number;
  if (const auto middle = others_middle(where, line, index);
      middle && *middle > 0 && n >= *middle * 8 && n <= *middle * 13 && within(n / 10, value)) {
    return "; " + with_unit(n, value) + " is ten times the others on this line (" +
           with_unit(*middle, value) + " in the middle of them): did you mean " +
           with_unit(n / 10, value) + "?";
  }
  if (const auto middle = others_middle(where, line, index);
      middle && *middle > 0 && n > 0 && 1000 * n >= 77 * *middle && 1000 * n <= 125 * *middle &&
      within(n * 10, value)) {
    return "; " + with_unit(n, value) + " is a tenth of the others on this line (" +
           with_unit(*middle, value) + " in the middle of them): a digit lost? Did you mean " +
           with_unit(n * 10, value) + "?";
  }
  // Two values of other units (or one of a unit and a bare number) in each
  // other's fields: each fits the other's range.
  for (size_t j = 0; j < line.values.size() && j < line.entry->values.size(); ++j) {
    const KeywordValue& other = line.entry->values[j];
    if (j == index || other.unit == value.unit || other.form.starts_with("a text")) continue;
    if (within(n, other) && within(line.values[j].number, value) &&
        static_cast<int>(j) >= line.entry->positions) {
      return "; " + with_unit(n, value) + " fits " + value_words(line, other) + " (" +
             author_range(other) + "), and " + with_unit(line.values[j].number, other) +
             " written there fits this one: are " + value_words(line, value) + " and " +
             value_words(line, other) + " in each other's fields?";
    }
  }
  return "";
}

// The train stops at the cell before a station's zone's end, which its kind
// puts: the zone's length past the position for kinds 7 and 8, half of it
// for the others (50 m more with value 6), but 150 m for 5 and 6.
std::string stopping_point(const KeywordLine& line, size_t index) {
  if (line.keyword != Keyword::stazione || index != line.entry->length_value ||
      line.values.size() < 6) {
    return "";
  }
  const int64_t zone = line.values[index].number;
  if (zone <= 0) return "";
  const int64_t kind = line.values[1].number;
  // Kinds 5 and 6 stop 100 m past the position whatever the zone.
  if (kind == 5 || kind == 6) return "";
  const int64_t past =
      kind == 7 || kind == 8 ? zone - 50 : zone / 2 - 50 + (line.values[5].number != 0 ? 50 : 0);
  return "; a zone of " + grouped(zone) + " m puts the stopping point at " +
         grouped(line.values[0].number + past) + " m, " + grouped(past) + " m past the station";
}

void range(WarningContext& context, const CheckedDescription& where, const KeywordLine& line,
           size_t index) {
  const ValueField& v = line.values[index];
  const KeywordValue& value = line.entry->values[index];
  if (warned_elsewhere(v, value)) return;
  if (value.byte_from && (v.number < *value.byte_from || v.number > *value.byte_from + 255)) {
    const int64_t stored = ((v.number - *value.byte_from) % 256 + 256) % 256 + *value.byte_from;
    context.warn(where, v.where, Warning::value_cut,
                 "this value, " + value_words(line, value) + ", is " + with_unit(v.number, value) +
                     ", which does not fit its byte: it is stored as " + with_unit(stored, value) +
                     "; only " + grouped(*value.byte_from) + " to " +
                     grouped(*value.byte_from + 255) + " are kept as written, and it means " +
                     author_range(value));
    return;
  }
  if (within(v.number, value)) return;
  const bool packed = value.stored.find("keep") != std::string_view::npos;
  context.warn(where, v.where, Warning::value_out_of_range,
               "this value, " + value_words(line, value) + ", is " + with_unit(v.number, value) +
                   ", outside " + author_range(value) + ", the range it can mean" +
                   (packed ? " (" + std::string(value.stored) + ")" : "") +
                   stopping_point(line, index) + likely_slip(where, line, index));
}

// The number written with points between groups of three digits, as Italian
// writes thousands ("15.300" for 15300): its digits alone, else empty.
std::string thousands_grouped(std::string_view written) {
  std::string digits;
  size_t group = 0;  // the digits since the last point
  bool point = false;
  for (size_t i = 0; i < written.size(); ++i) {
    const char c = written[i];
    if (i == 0 && (c == '+' || c == '-')) {
      digits += c;
    } else if (c >= '0' && c <= '9' && (c != '0' || point || group > 0)) {
      // No leading zero: "0.500" is half a metre.
      digits += c;
      ++group;
    } else if (c == '.' && group >= 1 && (point ? group == 3 : group <= 3)) {
      point = true;
      group = 0;
    } else {
      return {};
    }
  }
  return point && group == 3 ? digits : std::string();
}

// A fraction where whole numbers are written is often the value in another
// unit (km for m, 0.85 for 85 %, 0.2 % for 2 per mille): said, with the
// number it would be, when that lies within the value's range.
void fraction(WarningContext& context, const CheckedDescription& where, const ValueField& v,
              const KeywordValue& value) {
  if (!rounded(v)) return;
  std::string unit;
  const MistakenUnit mistaken = mistaken_unit(value);
  if (mistaken.factor > 0) {
    const double as_written = std::strtod(v.written.c_str(), nullptr);
    const auto meant = static_cast<int64_t>(al_intero_vicino(as_written * mistaken.factor));
    if (within(meant, value) && meant != 0) {
      unit = "; " + std::string(mistaken.question) + " " + v.written + std::string(mistaken.unit) +
             " is " + with_unit(meant, value) + ": write " + std::to_string(meant) +
             ", or a whole number";
    }
  }
  context.warn(where, v.where, Warning::fraction_rounded,
               "the number " + v.written + " is stored as the whole number " +
                   std::to_string(v.number) +
                   " (rounded to the nearest, a half to the even neighbour)" +
                   (unit.empty() ? "; write a whole number" : unit));
}

// Metres written as Italian writes thousands: "128.000" is 128 m to the
// reader, which no warning about fractions would tell when the decimals are
// all zeros.
bool thousands(WarningContext& context, const CheckedDescription& where, const ValueField& v,
               const KeywordValue& value) {
  if (value.unit != "m") return false;
  const std::string whole = thousands_grouped(v.written);
  if (whole.empty()) return false;
  context.warn(where, v.where, Warning::thousands_point,
               "the number " + v.written + " is stored as " + std::to_string(v.number) +
                   " m: a point in a number marks its decimals, not its thousands; if it means " +
                   whole + " m, write \"" + whole + "\"");
  const int from = v.where.colonna;
  context.warnings.back().fix =
      QuickFix{"Write \"" + whole + "\"", whole, from, from + static_cast<int>(v.written.size())};
  return true;
}

// Metres written with a blank before their thousands ("44 000"): a number
// ends at a blank, so the reader takes 44 and reads "000" as the next
// field, the next value or a field that names no keyword.
bool thousands_blank(WarningContext& context, const CheckedDescription& where, const ValueField& v,
                     const KeywordValue& value) {
  if (value.unit != "m" || v.written.empty() || v.written.size() > 3 ||
      v.written.find_first_not_of("0123456789") != std::string::npos || v.written[0] == '0') {
    return false;
  }
  const std::string_view text = where.text->line(v.where.riga);
  size_t i = static_cast<size_t>(v.where.colonna - 1) + v.written.size();
  std::string whole = v.written;
  size_t end = i;
  while (i < text.size() && text[i] == ' ') {
    size_t j = i;
    while (j < text.size() && text[j] == ' ') ++j;
    size_t k = j;
    while (k < text.size() && k - j < 4 && text[k] >= '0' && text[k] <= '9') ++k;
    if (k - j != 3 || (k < text.size() && text[k] != ' ' && text[k] != ',' && text[k] != '\t')) {
      break;
    }
    whole += text.substr(j, 3);
    end = k;
    i = k;
  }
  if (whole.size() == v.written.size()) return false;
  const size_t rest = text.find_first_not_of(" \t", end);
  if (rest != std::string_view::npos && text[rest] != ',') return false;
  const std::string grouped_text(text.substr(static_cast<size_t>(v.where.colonna - 1),
                                             end - static_cast<size_t>(v.where.colonna - 1)));
  context.warn(where, v.where, Warning::thousands_point,
               "the number " + in_quotes(grouped_text) + " is read as " + v.written +
                   " m: a blank ends a number, and the digits after it are read as the next "
                   "field; if it means " +
                   whole + " m, write \"" + whole + "\"");
  const int from = v.where.colonna;
  context.warnings.back().fix =
      QuickFix{"Write \"" + whole + "\"", whole, from, static_cast<int>(end) + 1};
  return true;
}

// A signal keeps its time only when its left-hand type is 2.
bool unused(const KeywordLine& line, const KeywordValue& value) {
  return line.keyword == Keyword::segnale && value.symbol == "tempo" && line.values.size() > 1 &&
         line.values[1].number != 2;
}

// A speed board keeps each category's pair of speeds in one number, the
// left one's fifth in its hundreds and the right one's in its units: a right
// speed of 500 km/h or more spills into the left one, a negative one borrows
// from it. What the driver gets is the pair as the simulator reads it back.
// Returns the indices of the values of the pairs told of, which need no
// warning of their own.
std::vector<size_t> board_pairs(WarningContext& context, const CheckedDescription& where,
                                const KeywordLine& line) {
  std::vector<size_t> told;
  if (line.keyword != Keyword::indicatori_v_max || line.values.size() < 9) return told;
  static constexpr char categories[] = {'a', 'b', 'c'};
  std::string spoilt;
  const ValueField* first = nullptr;
  for (size_t k = 0; k < 3; ++k) {
    const ValueField& left = line.values[1 + k];
    const ValueField& right = line.values[5 + k];
    if (left.number % 5 != 0 || right.number % 5 != 0) continue;  // told as off the steps
    int16_t value = 0;
    if (!arrotonda_16(
            static_cast<double>(left.number) * 20.0 + static_cast<double>(right.number) / 5.0,
            value)) {
      continue;  // refused by the reader (error 25)
    }
    const BoardSpeeds got = board_speeds(value);
    if (got.left == left.number && got.right == right.number) continue;
    spoilt += std::string(spoilt.empty() ? "" : "; ") + "category " + categories[k] + ", written " +
              std::to_string(left.number) + "/" + std::to_string(right.number) + ", gives " +
              std::to_string(got.left) + "/" + std::to_string(got.right) + " km/h";
    if (first == nullptr) first = right.number >= 500 || right.number < 0 ? &right : &left;
    told.push_back(1 + k);
    told.push_back(5 + k);
  }
  if (first == nullptr) return told;
  const size_t first_index = static_cast<size_t>(first - line.values.data());
  context.warn(where, first->where, Warning::stored_otherwise,
               "the board's pairs of speeds are stored each in one number, the left-hand speed "
               "in its hundreds and the right-hand one in its units, so a right-hand speed must "
               "lie in 0 to 495 km/h: the driver gets " +
                   spoilt + "; write the speeds each board shows" +
                   likely_slip(where, line, first_index));
  return told;
}

// A signal keeps its two sides' types as one code, sx x 3 + dx, in the
// units of its ratio's number, rapp x 10 + code: codes up to 9 are kept as
// written (the sample's 1 and 3 give 6, as 2 and 0 do, on purpose: the
// simulator reads the code, not the two types), but a code of 10 or more
// spills into the ratio.
void signal_code(WarningContext& context, const CheckedDescription& where,
                 const KeywordLine& line) {
  if (line.keyword != Keyword::segnale || line.values.size() < 7) return;
  const ValueField& sx = line.values[1];
  const ValueField& rapp = line.values[5];
  const ValueField& dx = line.values[6];
  if (sx.number < 0 || sx.number > 3 || dx.number < 0 || dx.number > 3 || rapp.number < 0 ||
      rapp.number > 9) {
    return;  // out of range: told as such
  }
  const int64_t code = sx.number * 3 + dx.number;
  if (code <= 9) return;
  const int64_t stored = rapp.number * 10 + code;
  context.warn(where, dx.where, Warning::stored_otherwise,
               "the signal's two types are stored as one code, sx x 3 + dx, in the units of the "
               "ratio's number, rapp x 10 + code: sx " +
                   std::to_string(sx.number) + " and dx " + std::to_string(dx.number) +
                   " give code " + std::to_string(code) +
                   ", which spills into the ratio, so the "
                   "driver gets ratio " +
                   std::to_string(stored / 10) + " (written " + std::to_string(rapp.number) +
                   ") and code " + std::to_string(stored % 10) +
                   "; keep sx x 3 + dx to 9 at most (with sx 3, dx 0)");
}

// A mountain stretch that starts at most 150 m after the end of the one
// read before it continues that one: the compile gives it type 3, whatever
// its line says. Stretches that overlap have their own warning.
void mountain_continued(WarningContext& context, const CheckedDescription& where) {
  const KeywordLine* before = nullptr;
  for (const KeywordLine& line : where.read.lines) {
    if (line.keyword != Keyword::montagna || line.values.size() < 3) continue;
    const KeywordLine* previous = std::exchange(before, &line);
    if (previous == nullptr) continue;
    const int64_t start = line.values[0].number;
    const int64_t end_before = previous->values[1].number;
    const ValueField& type = line.values[2];
    const int64_t written =
        type.number > montagna_soglia_segni ? type.number - montagna_soglia_segni : type.number;
    if (start - end_before > montagna_distanza_seguito || start < end_before ||
        written == montagna_tipo_seguito) {
      continue;
    }
    context.warn(where, type.where, Warning::stored_otherwise,
                 "this mountain stretch starts " + grouped_metres(start - end_before) +
                     " after the end of the one on line " + std::to_string(previous->where.riga) +
                     " (" + grouped_metres(end_before) +
                     "), 150 m or less, so the compile takes "
                     "it for that one's continuation and gives its cells type " +
                     std::to_string(montagna_tipo_seguito) + ", not the " +
                     std::to_string(written) +
                     " written; start it more than 150 m after the other's end, or write one "
                     "stretch of both");
  }
}

}  // namespace

void warn_stored_values(WarningContext& context) {
  if (context.line.text) mountain_continued(context, context.line);
  for (const CheckedDescription* where : {&context.line, &context.train}) {
    if (!where->text) continue;
    for (const KeywordLine& line : where->read.lines) {
      const std::vector<size_t> told = board_pairs(context, *where, line);
      signal_code(context, *where, line);
      const auto& values = line.entry->values;
      for (size_t i = 0; i < line.values.size() && i < values.size(); ++i) {
        const ValueField& v = line.values[i];
        const KeywordValue& value = values[i];
        if (value.form.starts_with("a text") || unused(line, value)) continue;
        if (!thousands(context, *where, v, value) && !thousands_blank(context, *where, v, value)) {
          fraction(context, *where, v, value);
        }
        speed_in_steps(context, *where, line, v, value);
        if (std::find(told.begin(), told.end(), i) == told.end()) range(context, *where, line, i);
      }
    }
  }
}
