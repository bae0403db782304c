// The scenario that "scenario view" shows, kept up to date: its data is
// compiled again whenever one of the files it comes from changes, and each
// new document gets the next version number, for the page to wait on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "tools/temp_folder.h"

struct ViewInput {
  std::string path;  // a scenario folder or a package
  std::string route;
  std::string train;
};

// The data of the scenario at input now, as the JSON text of the page's data:
// the compile's result, or the failure to compile. A package is extracted
// into extracted, which stays for as long as the caller keeps it.
std::string compile_view_data(const ViewInput& input, std::optional<TempFolder>& extracted);

class LiveScenario {
 public:
  explicit LiveScenario(ViewInput input);

  struct Snapshot {
    int64_t version;
    std::shared_ptr<const std::string> data;
  };
  Snapshot current() const;
  // The version once it is past version, or the one in force after timeout.
  int64_t wait_past(int64_t version, std::chrono::milliseconds timeout) const;

  // Looks at the input's files every period and compiles again when one of
  // them changed; never returns.
  [[noreturn]] void watch(std::chrono::milliseconds period);

 private:
  std::string stamp() const;
  void compile();

  ViewInput input_;
  std::optional<TempFolder> extracted_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  int64_t version_ = 0;
  std::shared_ptr<const std::string> data_;
};
