// Where the compile puts a station's stopping point: in the cell before its
// zone's end, so that a station's kind, which shapes the zone, moves it.
// Kinds 7 and 8 stretch the zone its length on both sides of the position,
// kinds 5 and 6 end it 150 m after it, the others centre it: the same
// station of zone 600 m stops at p + 250 m as kind 2 and at p + 550 m as kind
// 8. A stopping point that lands where a train cannot stop is warned at the
// station's line, with where the driver will stop.
#include <string>
#include <vector>

#include "model/numeri.h"
#include "tools/check/warnings/warning_context.h"
#include "tools/compiled/line_limits.h"

namespace {

// Kinds from 25 up mark no stopping point: junctions and signal boxes.
constexpr int first_kind_without_stop = 25;

std::string zone_words(const stazione& s, int64_t zone) {
  const std::string kind = "kind " + std::to_string(int{s.tipo});
  if (s.tipo == 7 || s.tipo == 8) {
    return kind + " stretches the zone its " + grouped_metres(zone) + " on both sides of the " +
           "position";
  }
  if (s.tipo == 5 || s.tipo == 6) return kind + " ends the zone 150 m after the position";
  return kind + " centres the zone of " + grouped_metres(zone) + " on the position";
}

}  // namespace

void warn_stopping_points(WarningContext& context) {
  const CheckedDescription& train = context.train;
  const Form1& form = *context.run.form;
  const int64_t length = form.tabella_stazioni[record_treno_linea].fine_zona;
  std::vector<const KeywordLine*> signals;
  for (const KeywordLine& line : train.read.lines) {
    if (line.keyword == Keyword::segnale && !line.values.empty()) signals.push_back(&line);
  }
  const KeywordLine* last_station = nullptr;
  for (const KeywordLine& line : train.read.lines) {
    if (line.keyword == Keyword::stazione && line.values.size() >= 17) last_station = &line;
  }
  size_t record = 0;
  for (const KeywordLine& line : train.read.lines) {
    if (line.keyword != Keyword::stazione || line.values.size() < 17) continue;
    if (++record >= std::size(form.tabella_stazioni)) break;
    const stazione& s = form.tabella_stazioni[record];
    // A line the compile did not store in this record (left out, or read
    // otherwise) is not the record's.
    if (s.posizione != line.values[0].number || s.tipo >= first_kind_without_stop) continue;
    const int64_t p = s.posizione;
    const int64_t zone = line.values[2].number;
    // A zone that ends before it starts is start-after-end's; one outside
    // its range, value-out-of-range's.
    if (zone < 0 || !values_in_range(line)) continue;
    const int64_t cell = s.fine_zona / 50 - 1;
    const int64_t stop = 50 * cell;
    const std::string name = in_quotes(line.values.back().written);
    const std::string here = "the train stops for " + name + " in cell " + std::to_string(cell) +
                             ", at " + grouped_metres(stop) + ", the cell before its zone's end (" +
                             grouped_metres(s.inizio_zona) + " to " + grouped_metres(s.fine_zona) +
                             ")";
    const PosizioneCampo kind_field = line.values[1].where;
    if (zone == 0 && stop < s.inizio_zona) {
      context.warn(train, line.values[2].where, Warning::stopping_point_misplaced,
                   "a zone of 0 m puts the stopping point before its own zone: " + here + ", " +
                       grouped_metres(p - stop) +
                       " before the station; give the zone its length, as long as the "
                       "platforms (the sample's are 200 to 800 m)");
      continue;
    }
    // A zone centred on a station at the line's end runs half past it, as
    // the sample's last station's does: left alone. A kind that puts the
    // stopping point farther on puts it where the line has ended.
    if (stop > length && stop > p + zone / 2) {
      context.warn(train, kind_field, Warning::stopping_point_misplaced,
                   zone_words(s, zone) + ", and " + here + ": " + grouped_metres(stop - length) +
                       " past the line's end (" + grouped_metres(length) +
                       "), where the train never gets; give it a kind that centres the zone "
                       "(2, 12, 22 to 24, as the sample's last station is 2) or a shorter zone");
      continue;
    }
    // A kind that puts the stopping point farther on than a centred zone
    // would, past a signal after the station: the signal protects the block
    // beyond the station, and the train stops past it. The signal is not
    // where the slip is (signal-in-station-zone, which would say so, goes).
    // The train starts at the first station's stopping point: a signal
    // before it is never passed (before-the-start).
    if (record == 1 || stop <= p + zone / 2) continue;
    const int64_t centred = 50 * ((p + zone / 2) / 50 - 1);
    // The last station ends the run: a kind that stops the train farther
    // on than a centred zone would (the first station's kind 8, copied)
    // moves where the run ends, with no signal after it to show it.
    if (&line == last_station) {
      context.warn(train, kind_field, Warning::stopping_point_misplaced,
                   zone_words(s, zone) + ", and " + here + ": the run ends " +
                       grouped_metres(stop - centred) +
                       " farther on than a zone centred on the last station would end it; kinds "
                       "7 and 8 suit the first station, where the train starts (the sample's is "
                       "8); a kind that centres the zone (2, 12, 22 to 24, as the sample's last "
                       "station is 2) stops it at " +
                       grouped_metres(centred));
      continue;
    }
    for (const KeywordLine* signal : signals) {
      const int64_t at = signal->values[0].number;
      if (at <= p || cella_di(at) >= cell) continue;
      const int row = signal->where.riga;
      std::erase_if(context.warnings, [&](const Diagnostic& d) {
        return d.warning == Warning::signal_in_station_zone && d.line == row;
      });
      context.warn(train, kind_field, Warning::stopping_point_misplaced,
                   zone_words(s, zone) + ", and " + here + ": " + grouped_metres(stop - at) +
                       " past the signal at " + grouped_metres(at) + " (line " +
                       std::to_string(row) +
                       "), which protects the block after the station, so the driver stops "
                       "beyond it; " +
                       (centred < at && centred > s.inizio_zona
                            ? "a kind that centres the zone (2, 12, 22 to 24) stops it at " +
                                  grouped_metres(centred) + ", before the signal"
                            : "move the signal past the stopping point"));
      break;
    }
  }
}
