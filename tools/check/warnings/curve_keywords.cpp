// A curve's keyword field names its side and class by letters that the reader
// looks for anywhere in it: any "s" makes a left-hand curve, and the class is
// the lowest of the digits 1 to 6 that it holds. A field written
// otherwise than "curvad3" or "curvas3" can say one thing and mean another.
#include <cctype>
#include <cmath>
#include <string>

#include "model/caratteri.h"
#include "model/formati.h"
#include "tools/check/warnings/warning_context.h"
#include "tools/compiled/line_limits.h"
#include "tools/description/keyword_table.h"

namespace {

// The first letter after "curva" in the field in lower case; 0 when there
// is none.
char side_letter(const std::string& lower) {
  size_t at = lower.find("curva");
  if (at == std::string::npos) return 0;
  for (size_t i = at + 5; i < lower.size(); ++i) {
    if (std::isalpha(static_cast<unsigned char>(lower[i])) != 0) return lower[i];
  }
  return 0;
}

// The keyword field written as keyword, offered as a choice on the warning
// just given.
void offer(WarningContext& context, const CheckedDescription& where, const KeywordLine& line,
           const std::string& keyword) {
  auto rewrite = field_rewrite(where.text->line(line.where.riga), line.where.colonna, line.field,
                               "Write \"" + keyword + "\"", keyword);
  if (rewrite) context.warnings.back().choices.push_back(std::move(*rewrite));
}

void side(WarningContext& context, const CheckedDescription& where, const KeywordLine& line) {
  const std::string lower = in_minuscolo(line.field);
  const char letter = side_letter(lower);
  const size_t s = line.field.find_first_of("sS");
  const int curve_class = curve_name(line.field).curve_class;
  const std::string digit = curve_class > 0 ? std::to_string(curve_class) : "3";
  // No side named, and no "s": the curve turns right, perhaps not as meant.
  if (letter != 'd' && s == std::string::npos) {
    context.warn(where, line.where, Warning::curve_side,
                 in_quotes(line.field) +
                     " names no side, so it is read as a right-hand curve (a curve turns left "
                     "only when its field holds an \"s\"): write \"curvad" +
                     digit + "\" for a right-hand curve or \"curvas" + digit +
                     "\" for a left-hand one",
                 line.where.colonna);
    // Without a class the line is an error of its own, with no keyword to offer.
    if (curve_class > 0) {
      offer(context, where, line, "curvad" + digit);
      offer(context, where, line, "curvas" + digit);
    }
    return;
  }
  const bool meant_right = letter == 'd' || lower.find("destr") != std::string::npos;
  if (!meant_right || s == std::string::npos) return;
  context.warn(where, line.where, Warning::curve_side,
               in_quotes(line.field) +
                   " is meant as a right-hand curve, but any \"s\" in the keyword field makes a "
                   "curve turn left, and this one has an \"s\" here: write the side letter right "
                   "after \"curva\" and no other \"s\", as in \"curvad" +
                   digit + "\"",
               line.where.colonna + static_cast<int>(s));
  if (curve_class > 0) offer(context, where, line, "curvad" + digit);
}

// The class whose radius lies nearest to a radius in metres, by the ratio.
int class_of_radius(double radius) {
  int best = 1;
  double best_gap = 1e9;
  for (size_t k = 0; k < formati::classi_curva.size(); ++k) {
    const double gap = std::abs(std::log(radius * formati::classi_curva[k].c));
    if (gap < best_gap) {
      best_gap = gap;
      best = static_cast<int>(k) + 1;
    }
  }
  return best;
}

// A curve field holding a number of two digits or more ("curvad1000",
// "curvas r500"): its radius in metres, as the line's documents give it,
// where the reader looks for one class digit. Returns whether it told.
bool radius_written(WarningContext& context, const CheckedDescription& where,
                    const KeywordLine& line, int curve_class) {
  const size_t from = line.field.find_first_of("0123456789");
  if (from == std::string::npos) return false;
  const size_t to = line.field.find_first_not_of("0123456789", from);
  const std::string number = line.field.substr(from, to == std::string::npos ? to : to - from);
  if (number.size() < 3 ||
      line.field.find_first_of("0123456789", from + number.size()) != std::string::npos) {
    return false;
  }
  const double radius = std::stod(number);
  if (radius < 100) return false;
  const int meant = class_of_radius(radius);
  const std::string side_name = curve_name(line.field).left ? "curvas" : "curvad";
  const std::string read =
      curve_class > 0 ? "class " + std::to_string(curve_class) + ", of about " +
                            grouped_metres(static_cast<int64_t>(
                                std::lround(1 / formati::classi_curva[curve_class - 1].c))) +
                            " radius"
                      : "no class (error 103)";
  context.warn(where, line.where, Warning::curve_class,
               in_quotes(line.field) + " holds the number " + number +
                   ", a radius in metres? The keyword field names a class, the lowest of the "
                   "digits 1 to 6 it holds, so it is read as " +
                   read + "; a radius of " + grouped_metres(static_cast<int64_t>(radius)) +
                   " is nearest class " + std::to_string(meant) + ": write \"" + side_name +
                   std::to_string(meant) + "\"",
               line.where.colonna + static_cast<int>(from));
  offer(context, where, line, side_name + std::to_string(meant));
  return true;
}

void class_digit(WarningContext& context, const CheckedDescription& where,
                 const KeywordLine& line) {
  const int curve_class = curve_name(line.field).curve_class;
  if (radius_written(context, where, line, curve_class)) return;
  const char read = curve_class > 0 ? static_cast<char>('0' + curve_class) : 0;
  size_t first = line.field.find_first_of("123456");
  if (read == 0 || first == std::string::npos || line.field[first] == read) return;
  size_t taken = line.field.find(read);
  const std::string side_name = curve_name(line.field).left ? "curvas" : "curvad";
  context.warn(where, line.where, Warning::curve_class,
               in_quotes(line.field) + " is read as a curve of class " + std::string(1, read) +
                   ", not " + std::string(1, line.field[first]) +
                   ": the class is the lowest of the digits 1 to 6 that the field holds; keep one "
                   "digit in the keyword field, as in \"" +
                   side_name + line.field[first] + "\"",
               line.where.colonna + static_cast<int>(taken));
  // The class first written, or the one read.
  offer(context, where, line, side_name + line.field[first]);
  offer(context, where, line, side_name + read);
}

}  // namespace

void warn_curve_keywords(WarningContext& context) {
  if (!context.line.text) return;
  for (const KeywordLine& line : context.line.read.lines) {
    if (line.keyword != Keyword::curva) continue;
    side(context, context.line, line);
    class_digit(context, context.line, line);
  }
}
