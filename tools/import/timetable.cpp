/*
 * Writes the line and train out as descriptions, compiles them, and turns the calculated running
 * time of each leg into station times, working forward from the clock.
 */
#include "tools/import/timetable.h"

#include <cmath>

#include "tools/compiled/running_time.h"
#include "tools/description/compile_run.h"
#include "tools/import/description_writer.h"

bool time_by_running(ImportedLine& line, const TimetableMargins& margins) {
  if (line.stations.size() < 2) return true;
  ScenarioFolder scenario;
  scenario.route = line.route;
  scenario.train = line.train;
  scenario.line_name = line.route + "_linea.txt";
  scenario.train_name = line.route + "_" + line.train + "-.txt";
  scenario.line_text = line_description(line);
  scenario.train_text = train_description(line);
  const std::unique_ptr<CompileRun> run = compile_scenario(scenario, false);
  if (!run || !run->form || run->platform.stops.size() > 0) return false;
  const Timetable timetable =
      running_times(run->form->tratti, run->form->tabella_stazioni, RunningTimeSettings{});
  // The legs run from record to record, the stations being records 1 on.
  std::vector<double> running(line.stations.size(), 0);
  for (const Leg& leg : timetable.legs) {
    // Record 1 is station 0, so a leg to record 2 fills running[1]; a station without a leg keeps
    // 0.
    const auto to = static_cast<size_t>(leg.to_record - 1);
    if (leg.to_record >= 2 && to < running.size()) running[to] = leg.running_s;
  }
  auto rounded_up = [&](double t) {
    return static_cast<int32_t>(std::ceil(t / margins.step_s - 1e-9)) * margins.step_s;
  };
  line.stations[0].time = rounded_up(line.clock);
  for (size_t i = 1; i < line.stations.size(); ++i) {
    // Each leg starts from the rounded time before it. With the default margins, 200 s from 0 give
    // 220, stored as 240; 100 s more give 240 + 60 + 110 = 410, stored as 420.
    const double leaves = line.stations[i - 1].time + (i > 1 ? margins.dwell_s : 0);
    line.stations[i].time = rounded_up(leaves + running[i] * (1 + margins.recovery));
  }
  return true;
}
