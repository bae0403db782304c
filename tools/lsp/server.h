// The language server: takes the editor's messages one at a time, answers
// its requests and publishes the diagnostics of the edited scenarios once
// the author has paused.
#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "tools/lsp/analysis.h"
#include "tools/lsp/documents.h"
#include "tools/lsp/framing.h"
#include "tools/lsp/inbox.h"

// How long after the last change the scenario is compiled again: three times
// the last compile's own time, within these bounds. While the author types,
// a compile then takes at most about a third of the server's time, and a
// small scenario is diagnosed soon after the last key stroke.
constexpr std::chrono::milliseconds shortest_pause{50};
constexpr std::chrono::milliseconds longest_pause{300};
constexpr std::chrono::milliseconds disk_check_period{1000};

class Server {
 public:
  explicit Server(std::ostream& out) : out_(out) {}

  void receive(Frame frame);
  // When the waiting diagnostics are due, or the files on disk are to be
  // looked at again; nullopt when nothing waits.
  std::optional<Clock::time_point> deadline() const;
  // Compiles and publishes the scenarios of the documents that changed, and
  // of those whose files on disk changed.
  void publish_waiting();

  bool exited() const { return exited_; }
  // 0 after a shutdown request, 1 for an exit without one.
  int exit_status() const { return shut_down_ ? 0 : 1; }

 private:
  void message(nlohmann::json& message);
  nlohmann::json request(const std::string& method, const nlohmann::json& params);
  // Takes what it keeps (a document's text) out of params.
  void notification(const std::string& method, nlohmann::json& params);
  void send(const nlohmann::json& message);

  nlohmann::json initialize_result() const;
  void wait_for_pause(const std::string& uri);
  // Every open document of the folder of path (of all folders when empty)
  // to be diagnosed again.
  void diagnose_folder(const std::string& path);
  void files_changed(const nlohmann::json& changes);
  // Whether a description on disk that the last analysis read (or found
  // missing) has been written, made or removed since, when the editor does
  // not watch the files.
  bool disk_changed() const;
  void send_diagnostics(nlohmann::json params);
  void closed(const std::string& uri);
  // True when the analysis held is of the document's scenario and made since
  // the last change.
  bool analysed(const Document& document) const;
  // The analysis of the document's scenario as the editor holds it now.
  const Analysis* current_analysis(const Document& document);
  // The last analysis when it is of the document's scenario, made since the
  // last change or not; else the analysis made now. Hovers and the outline
  // read the text as it stands and take from it what the compile read.
  const Analysis* last_analysis(const Document& document);
  // The analysis of the text as it stands when one has been made since the
  // last change, else nullptr: for requests that an editor sends at every
  // move of the cursor, which must not compile ahead of the pause.
  const Analysis* settled_analysis(const Document& document) const;
  const Document& document_of(const nlohmann::json& params) const;

  std::ostream& out_;
  Documents documents_;
  std::set<std::string> waiting_;  // documents whose scenario is to be diagnosed
  std::optional<Clock::time_point> due_;
  std::chrono::milliseconds pause_ = shortest_pause;
  // The last analysis, and the changes it saw: any change makes it stale.
  std::optional<Analysis> analysis_;
  long changes_ = 0;
  long analysed_changes_ = -1;
  // The URIs whose last published diagnostics were not empty.
  std::set<std::string> shown_;
  // Whether the editor tells the changes of the descriptions on disk; if not,
  // their times are looked at every disk_check_period while documents are
  // open.
  bool watched_ = false;
  std::optional<Clock::time_point> disk_check_;
  int next_request_ = 1;
  bool initialized_ = false;
  bool shut_down_ = false;
  bool exited_ = false;
};
