// scenario view: the scenario in the browser, live as its descriptions are
// edited, or written as one page that stands alone.
#pragma once

#include <string>

#include "tools/compiled/running_time.h"

struct ViewOptions {
  std::string input;  // a scenario folder or a package
  std::string route;
  std::string train;
  std::string html;             // not empty: write the page there and end
  bool open = true;             // open the default browser
  RunningTimeSettings running;  // the train of the running-time calculation
};

int run_view(const ViewOptions& options);
