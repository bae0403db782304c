/*
 * Builds both descriptions in memory from an ImportedLine and returns them as strings; writing
 * them out is left to the caller. Each record goes through Lines, which adds the line end, and pad
 * lines up the numbers in columns. Both functions go straight from [generale] to [fine] in a fixed
 * order of sections, taking gradients, boards, signs, stations and signals in the order the line
 * holds them. Nothing is sorted here, so that order is also the order of the output.
 */
#include "tools/import/description_writer.h"

#include <cstdio>
#include <string>

namespace {

class Lines {
 public:
  void add(const std::string& line) { text_ += line + "\r\n"; }
  std::string text() const { return text_; }

 private:
  std::string text_;
};

// Aligns to the right. A value wider than the field is kept whole, so the column shifts but no
// digit is lost; a minus sign counts in the width, so pad(-12, 5) gives two spaces and "-12".
std::string pad(long value, int width) {
  std::string s = std::to_string(value);
  return s.size() < static_cast<size_t>(width)
             ? std::string(static_cast<size_t>(width) - s.size(), ' ') + s
             : s;
}

// A text field: quoted when it holds a comma.
std::string text_field(const std::string& text) {
  return text.find(',') == std::string::npos ? text : "\"" + text + "\"";
}

// Comment lines hold no commas (a comma would start a new field).
std::string comment(std::string text) {
  for (char& c : text) {
    if (c == ',') c = ';';
  }
  return "- " + text;
}

}  // namespace

std::string line_description(const ImportedLine& line) {
  Lines out;
  // The data's attribution travels with the line made from it.
  out.add(comment(line.from_openstreetmap
                      ? "imported by scenario import from OpenStreetMap data (c) OpenStreetMap "
                        "contributors: Open Database License"
                      : "imported by scenario import from a GPX track"));
  out.add("[generale]");
  out.add("lunghezza percorso,   " + std::to_string(line.length));
  const char* names[3] = {"uno", "due", "tre"};
  for (size_t i = 0; i < 3; ++i) {
    // Three chainage lines are written whatever the line holds: missing ones take the values of a
    // default Chainage, and entries past the third are left out.
    const Chainage c = i < line.chainages.size() ? line.chainages[i] : Chainage{};
    out.add(std::string("progressiva chilometrica ") + names[i] + ",   " + pad(c.start, 6) +
            ",   " + pad(c.value, 7) + ",   " + (c.falling ? "1" : "0"));
  }
  out.add("sfondo uno,   1");
  out.add("sfondo due,   1");
  out.add("sfondo tre,   0");
  out.add("[curve]");
  for (const CurveLine& curve : line.plan.curves) {
    out.add(std::string("curva") + (curve.left ? "s" : "d") + std::to_string(curve.cls) + ",   " +
            pad(curve.position, 7) + ",   " + pad(curve.length, 5));
  }
  out.add("[pendenze]");
  bool at_zero = false;
  int last = 0;
  bool first = true;
  for (const GradientSection& g : line.gradients) {
    // An unknown gradient is written as level, so it merges with a level section beside it.
    const int value = g.known ? g.per_mille : 0;
    // Only changes are written: sections at 0, 300 and 700 with gradients 5, 5 and -3 give lines
    // at 0 and 700.
    if (!first && value == last) continue;
    if (g.from == 0) at_zero = true;
    // The profile has to start at position 0, so a first section that begins later gets a level
    // line before it.
    if (first && g.from > 0) out.add("pendenza,         0,     0"), at_zero = true;
    out.add("pendenza,   " + pad(g.from, 7) + ",   " + pad(value, 3));
    last = value;
    first = false;
  }
  // Reached with at_zero still false when there are no gradients at all; the section then holds
  // this one level line.
  if (!at_zero) out.add("pendenza,         0,     0");
  out.add("[cartelli]");
  for (const SpeedBoard& b : line.boards) {
    // The same speeds for the three categories on both boards, no stripes.
    const std::string v = pad(b.speed, 3);
    std::string side = v;
    side += ", ";
    side += v;
    side += ", ";
    side += v;
    side += ",  0";
    std::string board = "indicatori_vmax,   ";
    board += pad(b.position, 7);
    board += ",   ";
    board += side;
    board += ",   ";
    board += side;
    out.add(board);
  }
  out.add("[indicazioni]");
  for (const SignBoard& s : line.signs) {
    out.add("cartello_indicatore,   " + pad(s.position, 7) + ",   " + text_field(s.text));
  }
  out.add("[fine]");
  return out.text();
}

std::string train_description(const ImportedLine& line) {
  Lines out;
  out.add("[generale]");
  out.add("numero vetture,   5");
  out.add("percentuale massa frenata,   100");
  out.add("sabbia,   100");
  // The clock is in seconds: 30661 is written as 8 31 1.
  out.add("orologio,   " + std::to_string(line.clock / 3600) + "  " +
          std::to_string(line.clock / 60 % 60) + "  " + std::to_string(line.clock % 60));
  out.add("[aderenze]");
  out.add("aderenza,        0,   100");
  out.add("[vel_limite]");
  out.add("velocita,        0,   " + std::to_string(line.train_speed));
  out.add("[stazioni]");
  for (const ImportedStation& s : line.stations) {
    // Times past midnight wrap into the day: 90000 becomes 3600, written as 1, 0, 0.
    const int32_t t = s.time % 86400;
    out.add("stazione,   " + pad(s.position, 7) + ",   " + pad(s.kind, 2) +
            ",  400,  0, 0, 0,  1, 0, 0,  3, 1, 0,  1,   " + pad(t / 3600, 2) + ", " +
            pad(t / 60 % 60, 2) + ", " + pad(t % 60, 2) + ",  " + text_field(s.bytes));
  }
  out.add("[segnali]");
  for (int32_t p : line.signals)
    out.add("segnale,   " + pad(p, 7) + ",   2,   2, 1, 0,   0,   1,   2, 1, 0,   0");
  out.add("[fine]");
  return out.text();
}
