// The web server of "scenario view": on 127.0.0.1 only, at a port the system
// gives, answering only what request_check.h allows.
#pragma once

#include <memory>
#include <string>

#include "tools/view/live_scenario.h"

class ViewServer {
 public:
  // Binds the port; throws ToolError when it cannot.
  explicit ViewServer(const LiveScenario& live);
  ~ViewServer();
  ViewServer(const ViewServer&) = delete;
  ViewServer& operator=(const ViewServer&) = delete;

  int port() const;
  // The address to open: http://127.0.0.1:PORT/TOKEN/
  std::string url() const;

  // Answers requests, each on a thread of its own; never returns.
  [[noreturn]] void serve();

 private:
  struct State;
  std::unique_ptr<State> state_;
};
