// A running "scenario lsp" for the protocol tests: messages framed into its
// standard input and read back from its standard output, each read with a
// time limit so that a silent server fails the test instead of hanging it.
#pragma once

#include <sys/types.h>

#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tool_test {

class LspSession {
 public:
  // Runs "scenario lsp", or the command given (a program and its arguments).
  LspSession();
  explicit LspSession(const std::vector<std::string>& command);
  ~LspSession();
  LspSession(const LspSession&) = delete;
  LspSession& operator=(const LspSession&) = delete;

  // Bytes as they are, framing included.
  void send_bytes(const std::string& bytes);
  // One framed message.
  void send_body(const std::string& body);
  void send(const nlohmann::json& message) { send_body(message.dump()); }
  void notify(const std::string& method, const nlohmann::json& params);

  // Sends a request and gives its response; notifications that arrive first
  // are kept for the calls below.
  nlohmann::json request(const std::string& method, const nlohmann::json& params);
  // The next message that is not a notification kept aside.
  nlohmann::json next_response();
  // The diagnostics next published for uri (params.diagnostics).
  nlohmann::json diagnostics_for(const std::string& uri) {
    return published_for(uri)["diagnostics"];
  }
  // The parameters of the next publishDiagnostics for uri.
  nlohmann::json published_for(const std::string& uri);

  // The most memory the server has held so far (its peak resident set), in
  // KiB; 0 where the system does not tell.
  long peak_memory_kib() const;

  // Whether any diagnostics for uri arrived among the messages read so far.
  bool diagnostics_arrived_for(const std::string& uri) const;
  // The next request that the server sent, with its method; the
  // notifications that arrive first are kept.
  nlohmann::json request_from_server(const std::string& method);

  // Closes the input and gives the exit status, waiting for the end.
  int close_and_wait();
  // The exit status once the server has ended by itself.
  int wait_for_exit();

 private:
  nlohmann::json read_message();

  pid_t pid_ = -1;
  int to_server_ = -1;
  int from_server_ = -1;
  std::string buffered_;
  std::deque<nlohmann::json> notifications_;
  int next_id_ = 1;
};

}  // namespace tool_test
