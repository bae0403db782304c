// A station placed past the end of the line: the train never reaches it.
#include <string>

#include "model/utf8.h"
#include "tools/check/warnings/warning_context.h"
#include "tools/compiled/table_roles.h"
#include "tools/description/description_lines.h"

void warn_stations_beyond_line(WarningContext& context) {
  const Form1& form = *context.run.form;
  if (form.tratti.empty()) return;
  const int64_t length = form.tabella_stazioni[record_treno_linea].fine_zona;
  const int stations = station_count(form.tabella_stazioni);
  for (int r = 1; r <= stations; ++r) {
    const stazione& s = form.tabella_stazioni[static_cast<size_t>(r)];
    if (s.posizione <= length) continue;
    // The r-th station line of the train description.
    PosizioneCampo at;
    if (context.train.text) {
      const int row = nth_line(*context.train.text, Keyword::stazione, r);
      if (row > 0) at = {row, context.train.text->first_column(row)};
    }
    context.warn(context.train, at, Warning::station_beyond_line,
                 "the station \"" + in_utf8(s.nome) + "\" at " + std::to_string(s.posizione) +
                     " m lies beyond the end of the line (" + std::to_string(length) + " m)");
  }
}
