// The scenario that "scenario view" shows, kept up to date: its data is
// compiled again whenever one of the files it comes from has changed, and
// each new document gets the next version number, for the page to wait on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/compiled/running_time.h"
#include "tools/system/temp_folder.h"

struct ViewInput {
  std::string path;  // a scenario folder or a package
  std::string route;
  std::string train;
  RunningTimeSettings running;  // the train of the running-time calculation
};

// The data of the scenario at input now, as the JSON text of the page's data.
// A package is extracted into extracted, which stays for as long as the
// caller keeps it; its files are named as the package and the file's name in
// it, "PACKAGE(FILE)". found, when given, is set to input with the route and
// the train that were found. Throws UsageError or ToolError when there is no
// scenario to compile there.
std::string compile_view_data(const ViewInput& input, std::optional<TempFolder>& extracted,
                              ViewInput* found = nullptr);

class LiveScenario {
 public:
  // Compiles the scenario a first time; throws as compile_view_data does.
  // The route and the train found then are kept: another description that
  // appears in the folder later is told on the page, not taken.
  explicit LiveScenario(ViewInput input);

  int64_t version() const { return version_; }
  const std::string& data() const { return data_; }

  // Compiles again when the files have changed and then stayed as they are
  // since the last look: true when it did, and the version is then the next
  // one. When the scenario cannot be compiled any more, the data tells why.
  bool refresh();

 private:
  std::string stamp() const;

  ViewInput input_;
  std::optional<TempFolder> extracted_;
  std::string seen_;                   // the files as last compiled
  std::optional<std::string> moving_;  // the files as last seen, when they differ
  int64_t version_ = 0;
  std::string data_;
};
