// Values that the compiled files hold otherwise than as written, or that lie
// outside what their field means, by the keyword table's ranges and storage
// notes: speeds kept in steps of 5 km/h, values cut to a byte, fractions
// rounded to whole numbers, aspects and types out of their range.
#include <algorithm>
#include <string>
#include <vector>

#include "model/numeri.h"
#include "tools/check/warnings/warning_context.h"
#include "tools/description/keyword_table.h"

namespace {

std::string with_unit(int64_t v, const KeywordValue& value) {
  std::string text = std::to_string(v);
  if (value.unit.empty()) return text;
  return text + (value.unit == "%" ? "" : " ") + std::string(value.unit);
}

std::string range_of(const KeywordValue& value) {
  if (value.min && value.max) {
    return std::to_string(*value.min) + " to " + std::to_string(*value.max);
  }
  if (value.min) return std::to_string(*value.min) + " or more";
  return "at most " + std::to_string(*value.max);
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
bool cut_to_a_byte(const KeywordValue& value) {
  return value.stored.find("cut to a byte") != std::string_view::npos;
}

// A number written with a fraction that does not come to a whole number.
bool rounded(const ValueField& v) {
  size_t dot = v.written.find('.');
  if (dot == std::string::npos) return false;
  return v.written.find_first_not_of('0', dot + 1) != std::string::npos;
}

void speed_in_steps(WarningContext& context, const CheckedDescription& where,
                    const KeywordLine& line, const ValueField& v, const KeywordValue& value) {
  if (v.number % 5 == 0) return;
  const int64_t lower = v.number - ((v.number % 5) + 5) % 5;
  const int64_t stored =
      static_cast<int64_t>(al_intero_vicino(static_cast<double>(v.number) / 5.0)) * 5;
  std::string outcome = line.keyword == Keyword::indicatori_v_max
                            ? "spoils the board's pair of speeds, which are stored together in "
                              "one number"
                            : "is stored as " + with_unit(stored, value);
  context.warn(where, v.where, Warning::speed_not_multiple_of_5,
               "the " + std::string(value.name) + " " + with_unit(v.number, value) +
                   " is not a multiple of 5: speeds are kept in steps of 5 km/h, so it " + outcome +
                   "; write " + with_unit(lower, value) + " or " + with_unit(lower + 5, value));
}

// Below 0 a position or a length has warnings of its own.
bool warned_elsewhere(const ValueField& v, const KeywordValue& value) {
  return v.number < 0 && value.unit == "m";
}

void range(WarningContext& context, const CheckedDescription& where, const KeywordLine& line,
           const ValueField& v, const KeywordValue& value) {
  const bool below = value.min && v.number < *value.min;
  const bool above = value.max && v.number > *value.max;
  if ((!below && !above) || warned_elsewhere(v, value)) return;
  if (cut_to_a_byte(value) && value.min) {
    const int64_t stored = ((v.number - *value.min) % 256 + 256) % 256 + *value.min;
    context.warn(where, v.where, Warning::value_cut,
                 "this value, " + value_words(line, value) + ", is " + with_unit(v.number, value) +
                     ", which does not fit its byte: it is stored as " + with_unit(stored, value) +
                     "; only " + range_of(value) + " are kept as written");
    return;
  }
  const bool packed = value.stored.find("keep") != std::string_view::npos;
  context.warn(where, v.where, Warning::value_out_of_range,
               "this value, " + value_words(line, value) + ", is " + with_unit(v.number, value) +
                   ", outside " + range_of(value) + ", the range that it means" +
                   (packed ? " (" + std::string(value.stored) + ")" : "") +
                   "; the compile takes it as it is, but the simulator may not");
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

void fraction(WarningContext& context, const CheckedDescription& where, const ValueField& v) {
  if (!rounded(v)) return;
  context.warn(where, v.where, Warning::fraction_rounded,
               "the number " + v.written + " is stored as the whole number " +
                   std::to_string(v.number) +
                   " (rounded to the nearest, a half to the even neighbour); write a whole number");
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

// A signal keeps its time only when its left-hand type is 2.
bool unused(const KeywordLine& line, const KeywordValue& value) {
  return line.keyword == Keyword::segnale && value.symbol == "tempo" && line.values.size() > 1 &&
         line.values[1].number != 2;
}

}  // namespace

void warn_stored_values(WarningContext& context) {
  for (const CheckedDescription* where : {&context.line, &context.train}) {
    if (!where->text) continue;
    for (const KeywordLine& line : where->read.lines) {
      const auto& values = line.entry->values;
      for (size_t i = 0; i < line.values.size() && i < values.size(); ++i) {
        const ValueField& v = line.values[i];
        const KeywordValue& value = values[i];
        if (value.form.starts_with("a text") || unused(line, value)) continue;
        if (!thousands(context, *where, v, value)) fraction(context, *where, v);
        if (in_steps_of_5(value)) speed_in_steps(context, *where, line, v, value);
        range(context, *where, line, v, value);
      }
    }
  }
}
