#include "tools/view/view.h"

#include <iostream>
#include <thread>

#include "tools/failure.h"
#include "tools/file_io.h"
#include "tools/view/browser.h"
#include "tools/view/live_scenario.h"
#include "tools/view/page.h"
#include "tools/view/server.h"

namespace {

// How often the descriptions are looked at for a change.
constexpr std::chrono::milliseconds watch_period{200};

}  // namespace

int run_view(const ViewOptions& options) {
  ViewInput input{options.input, options.route, options.train};
  if (!options.html.empty()) {
    std::optional<TempFolder> extracted;
    const std::string data = compile_view_data(input, extracted);
    write_file(options.html, page_html(&data));
    return exit_clean;
  }
  LiveScenario live(input);
  ViewServer server(live);
  std::cout << "scenario view: " << server.url() << "\n"
            << "Watching " << options.input << "; Ctrl-C ends.\n"
            << std::flush;
  std::thread([&live] { live.watch(watch_period); }).detach();
  if (options.open) {
    std::thread([url = server.url()] {
      if (!open_in_browser(url)) {
        std::cerr << "scenario view: no browser could be opened; open the address above\n";
      }
    }).detach();
  }
  server.serve();
}
