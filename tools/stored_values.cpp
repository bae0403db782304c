// Values that the compiled files hold otherwise than as written: speeds kept
// in steps of 5 km/h, fractions rounded to whole numbers.
#include <string>
#include <vector>

#include "model/numeri.h"
#include "tools/warning_context.h"

namespace {

std::string kmh(int64_t v) { return std::to_string(v) + " km/h"; }

// The speed as stored in steps of 5, a half step to the even neighbour.
int64_t in_steps_of_5(int64_t v) {
  // For example 47 / 5 = 9.4 goes to 9 and gives 45, while 48 / 5 = 9.6 goes to 10 and gives 50.
  return static_cast<int64_t>(al_intero_vicino(static_cast<double>(v) / 5.0)) * 5;
}

void speeds(WarningContext& context, const WarnedDescription& where) {
  for (const KeywordLine& line : where.read.lines) {
    std::vector<size_t> speed_values;
    if (line.keyword == Keyword::velocita) speed_values = {1};
    // These are indexes into values, from 0; those at 0 and 4 are not checked as speeds.
    if (line.keyword == Keyword::indicatori_v_max) speed_values = {1, 2, 3, 5, 6, 7};
    for (size_t i : speed_values) {
      // A line with too few values is passed over here instead of being read past its end.
      if (i >= line.values.size() || line.values[i].number % 5 == 0) continue;
      const ValueField& v = line.values[i];
      std::string stored = line.keyword == Keyword::velocita
                               ? "is stored as " + kmh(in_steps_of_5(v.number))
                               : "spoils the board's pair of speeds, which are stored in "
                                 "one number";
      // The multiple of 5 just below the speed. C++ gives a remainder the sign of the dividend,
      // hence the second step: 47 gives 45, and -7 has remainder -2, which becomes 3 and gives
      // -10.
      const int64_t lower = v.number - ((v.number % 5) + 5) % 5;
      context.warn(where, line.where, "speed-not-multiple-of-5",
                   "the speed " + kmh(v.number) +
                       " is not a multiple of 5: speeds are kept in steps of 5 km/h, so it " +
                       stored + "; write " + kmh(lower) + " or " + kmh(lower + 5),
                   v.where.colonna);
    }
  }
}

// A number written with a fraction that does not come to a whole number.
bool rounded(const ValueField& v) {
  // Looks for a digit other than 0 after the point: "12.50" counts, "12.0" and "12." do not.
  size_t dot = v.written.find('.');
  if (dot == std::string::npos) return false;
  return v.written.find_first_not_of('0', dot + 1) != std::string::npos;
}

void fractions(WarningContext& context, const WarnedDescription& where) {
  for (const KeywordLine& line : where.read.lines) {
    for (const ValueField& v : line.values) {
      // The last value of these two keywords is text, where a point marks no fraction. The
      // addresses can be compared because v refers to the element itself.
      const bool text = &v == &line.values.back() &&
                        (line.keyword == Keyword::stazione || line.keyword == Keyword::cartello);
      if (text || !rounded(v)) continue;
      context.warn(where, line.where, "fraction-rounded",
                   "the number " + v.written + " is stored as the whole number " +
                       std::to_string(v.number) +
                       " (rounded to the nearest, a half to the even neighbour); write a whole "
                       "number",
                   v.where.colonna);
    }
  }
}

}  // namespace

// Checks the line's description before the train's, and in each the speeds before the fractions; a
// description without text is skipped.
void warn_stored_values(WarningContext& context) {
  for (const WarnedDescription* where : {&context.line, &context.train}) {
    if (!where->text) continue;
    speeds(context, *where);
    fractions(context, *where);
  }
}
