/*
 * Runs the view in one of two ways: writes a single page with its data inside and ends, or serves
 * the live scenario on the loopback address until the process is stopped.
 */
#include "tools/view/view.h"

#include <iostream>

#include "tools/system/failure.h"
#include "tools/system/file_io.h"
#include "tools/view/browser.h"
#include "tools/view/live_scenario.h"
#include "tools/view/page.h"
#include "tools/view/server.h"

namespace {

// How often the scenario's files are looked at for a change.
constexpr std::chrono::milliseconds look_period{200};

}  // namespace

int run_view(const ViewOptions& options) {
  ViewInput input{options.input, options.route, options.train, options.running};
  if (!options.html.empty()) {
    std::optional<TempFolder> extracted;
    const std::string data = compile_view_data(input, extracted);
    write_file(options.html, page_html(&data));
    return exit_clean;
  }
  // Declared before the server, which holds a reference to it.
  LiveScenario live(input);
  ViewServer server(live);
  std::cout << "scenario view: " << server.url() << "\n"
            << "Watching " << options.input << "; Ctrl-C ends.\n"
            << std::flush;
  // The port already listens, so an early browser connection queues until serve() accepts it.
  if (options.open && !open_in_browser(server.url())) {
    std::cerr << "scenario view: no browser could be started; open the address above\n";
  }
  server.serve(look_period);
}
