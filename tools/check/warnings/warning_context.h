// What the warning passes look at: both descriptions as written and as the
// readers take them, the compile's events and model, and the folder. Each
// pass is a function of its own file that adds its warnings through warn,
// the one way a warning is made.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/check/checked_description.h"
#include "tools/check/diagnostics.h"
#include "tools/check/fault_location.h"
#include "tools/check/warning_kinds.h"
#include "tools/compiled/running_time.h"
#include "tools/description/compile_run.h"
#include "tools/description/scenario_folder.h"
#include "tools/system/message_text.h"

class WarningContext {
 public:
  // shown holds the descriptions as the author wrote them, read the ones
  // that were compiled, with the same lines, some of them emptied.
  // running: the train that the running-time calculation runs.
  WarningContext(const ScenarioFolder& shown, const ScenarioFolder& read, const CompileRun& run,
                 const RunningTimeSettings& running);
  WarningContext(const WarningContext&) = delete;
  WarningContext& operator=(const WarningContext&) = delete;

  // A warning at a field; caret_column 0 puts the caret at the field. A
  // pass that adds mends to it finds it at warnings.back().
  void warn(const CheckedDescription& where, PosizioneCampo field, Warning kind,
            const std::string& message, int caret_column = 0);

  // The lines of where from line first on were never read.
  void mark_unread(const CheckedDescription& where, int first);
  // Leaves out the warnings from index first on that lie in lines the
  // compile never read: they would say nothing true.
  void leave_out_unread(size_t first);
  // Whether both descriptions were read to their ends: no fault stopped
  // either, and the train is not the stand-in of a compile of the line
  // alone. A warning that weighs everything placed (the line's length
  // against the farthest thing) says nothing true from a part.
  bool read_whole() const;

  const ScenarioFolder& scenario;  // as compiled
  const CompileRun& run;
  const RunningTimeSettings running;
  CheckedDescription line;
  CheckedDescription train;
  std::vector<Diagnostic> warnings;

 private:
  std::map<std::string, int> unread_from_;  // file -> its first unread line
};

// Whether every value of a line lies in its range: a value outside has its
// own warning, which tells the slip (a speed and a length swapped, a zone
// ten times the others) better than what follows from it.
bool values_in_range(const KeywordLine& line);

// Whether a leg's timetable gives it far more time than its fastest run:
// an hour more, and three times the run (timetable_warnings.cpp).
bool far_after_run(const Leg& leg);

// Each concern's warnings, in the order they are given.
void warn_reader_events(WarningContext& context);  // reader_events.cpp
void warn_unread_lines(WarningContext& context,    // unread_lines.cpp
                       const FaultReport& faults);
void warn_stations_beyond_line(WarningContext& context);  // stations_beyond_line.cpp
void warn_file_names(WarningContext& context);            // file_names.cpp
void warn_encodings(WarningContext& context);             // text_slips.cpp
void warn_text_slips(WarningContext& context);            // text_slips.cpp
void warn_other_separators(WarningContext& context);      // field_separators.cpp
void warn_placements(WarningContext& context);            // placement_warnings.cpp
void warn_curve_keywords(WarningContext& context);        // curve_keywords.cpp
void warn_repetition_codes(WarningContext& context);      // repetition_keyword.cpp
void warn_repetition_stretch(WarningContext& context);    // repetition_keyword.cpp
void warn_repeated_settings(WarningContext& context);     // repeated_settings.cpp
void warn_station_kinds(WarningContext& context);         // station_kinds.cpp
void warn_stored_values(WarningContext& context);         // stored_values.cpp
void warn_timetable(WarningContext& context);             // timetable_warnings.cpp
void warn_relations(WarningContext& context);             // object_relations.cpp
void warn_sign_board_chainages(WarningContext& context);  // sign_board_chainages.cpp
void warn_stopping_points(WarningContext& context);       // stopping_points.cpp
