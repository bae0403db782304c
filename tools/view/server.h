// The web server of "scenario view": on 127.0.0.1 only, at a port the system
// gives, answering only what request_check.h allows. It runs on the calling
// thread alone: requests, the pages' waits for a new version and the looks at
// the scenario's files take turns.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "tools/view/live_scenario.h"

class ViewServer {
 public:
  // Binds the port; throws ToolError when it cannot.
  explicit ViewServer(LiveScenario& live);
  ~ViewServer();
  ViewServer(const ViewServer&) = delete;
  ViewServer& operator=(const ViewServer&) = delete;

  int port() const;
  // The address to open: http://127.0.0.1:PORT/TOKEN/
  std::string url() const;

  // Answers requests and looks at the scenario's files every period; never
  // returns.
  [[noreturn]] void serve(std::chrono::milliseconds period);

  // The sockets, the timers and the pages waiting, known to server.cpp alone.
  struct State;

 private:
  std::unique_ptr<State> state_;
};
