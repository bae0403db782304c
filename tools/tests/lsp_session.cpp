/*
 * Starts a program with pipes on its standard input and output and speaks framed JSON-RPC with it.
 * Outgoing calls end in send_bytes; incoming ones go through read_message, which cuts one message
 * at a time out of buffered_. Messages read while waiting for something else go to notifications_,
 * which later calls search before they read more. Sending and reading share one thread, so a call
 * blocks until its message arrives, a limit passes or the pipe fails.
 */
#include "tools/tests/lsp_session.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tool_test {

namespace {

// The limit holds for one message, not one call: a request that first receives three notifications
// may wait up to 20 s for each of the four messages.
constexpr int reply_limit_ms = 20000;

}  // namespace

LspSession::LspSession() : LspSession({SCENARIO_PATH, "lsp"}) {}

LspSession::LspSession(const std::vector<std::string>& command) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("cannot make the pipes");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The child must not keep the writing end of its own input, or it would not see the end of input
  // when the session closes to_server_.
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // argv needs writable strings, so it points into this copy, which must outlive the spawn.
  std::vector<std::string> words = command;
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int failure = posix_spawn(&pid_, words[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // With this copy closed, read gives 0 once the server's end is gone, instead of waiting on a
  // writer in this process.
  close(out[1]);
  to_server_ = in[1];
  from_server_ = out[0];
  if (failure != 0) throw std::runtime_error("cannot run " + words[0]);
  // A server that ends early must fail the writes, not end the tests.
  signal(SIGPIPE, SIG_IGN);
}

LspSession::~LspSession() {
  if (to_server_ >= 0) close(to_server_);
  if (from_server_ >= 0) close(from_server_);
  // After wait_for_exit pid_ is -1, and kill with -1 would signal every process the tests may
  // signal.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void LspSession::send_bytes(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A pipe may take only part of the bytes, so the rest is sent from where the last write
    // stopped.
    const ssize_t n = write(to_server_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("the server no longer reads its input");
    done += static_cast<size_t>(n);
  }
}

void LspSession::send_body(const std::string& body) {
  // The length counts bytes, not characters: a body holding one "é" in UTF-8 counts two for it.
  send_bytes("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

void LspSession::notify(const std::string& method, const nlohmann::json& params) {
  send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

nlohmann::json LspSession::read_message() {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(reply_limit_ms);
  for (;;) {
    const size_t header_end = buffered_.find("\r\n\r\n");
    if (header_end != std::string::npos) {
      const size_t at = buffered_.find("Content-Length: ");
      if (at == std::string::npos || at > header_end) {
        throw std::runtime_error("a reply without Content-Length");
      }
      const size_t length = std::stoul(buffered_.substr(at + 16));
      // For "Content-Length: 2", a blank line and "{}", header_end is 17, so 17 + 4 + 2 = 23 bytes
      // must be there. Bytes beyond them stay buffered as the start of the next message.
      if (buffered_.size() >= header_end + 4 + length) {
        std::string body = buffered_.substr(header_end + 4, length);
        buffered_.erase(0, header_end + 4 + length);
        return nlohmann::json::parse(body);
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{from_server_, POLLIN, 0};
    // Each wait gets only the time left, so a server that trickles bytes cannot stretch the limit.
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
      throw std::runtime_error("no reply from the server in time");
    }
    char chunk[65536];
    const ssize_t n = read(from_server_, chunk, sizeof chunk);
    if (n <= 0) throw std::runtime_error("the server ended its output");
    buffered_.append(chunk, static_cast<size_t>(n));
  }
}

nlohmann::json LspSession::request(const std::string& method, const nlohmann::json& params) {
  const int id = next_id_++;
  send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
  for (;;) {
    nlohmann::json message = read_message();
    // Anything else, a response with another id included, is kept in order of arrival.
    if (message.contains("id") && message["id"] == id) return message;
    notifications_.push_back(std::move(message));
  }
}

nlohmann::json LspSession::next_response() {
  for (;;) {
    nlohmann::json message = read_message();
    // A request of the server's own is kept aside with the notifications.
    if (message.contains("id") && !message.contains("method")) return message;
    notifications_.push_back(std::move(message));
  }
}

nlohmann::json LspSession::published_for(const std::string& uri) {
  for (;;) {
    for (auto it = notifications_.begin(); it != notifications_.end(); ++it) {
      if ((*it)["method"] == "textDocument/publishDiagnostics" && (*it)["params"]["uri"] == uri) {
        // Copied out before the erase, which destroys the message and ends the iterator's
        // validity.
        nlohmann::json diagnostics = (*it)["params"];
        notifications_.erase(it);
        return diagnostics;
      }
    }
    notifications_.push_back(read_message());
  }
}

bool LspSession::diagnostics_arrived_for(const std::string& uri) const {
  for (const auto& message : notifications_) {
    if (message["method"] == "textDocument/publishDiagnostics" && message["params"]["uri"] == uri) {
      return true;
    }
  }
  return false;
}

nlohmann::json LspSession::request_from_server(const std::string& method) {
  for (auto it = notifications_.begin(); it != notifications_.end(); ++it) {
    // The id tells a request, which expects an answer, from a notification.
    if ((*it)["method"] == method && it->contains("id")) {
      nlohmann::json request = *it;
      notifications_.erase(it);
      return request;
    }
  }
  for (;;) {
    nlohmann::json message = read_message();
    if (message["method"] == method && message.contains("id")) return message;
    notifications_.push_back(std::move(message));
  }
}

long LspSession::peak_memory_kib() const {
  // The process must not have been waited for yet: afterwards pid_ is -1, no such status file
  // opens, and the result is 0.
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string word;
  while (status >> word) {
    if (word == "VmHWM:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  return 0;
}

int LspSession::close_and_wait() {
  close(to_server_);
  // Keeps the destructor from closing the same descriptor number again.
  to_server_ = -1;
  return wait_for_exit();
}

int LspSession::wait_for_exit() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  // WNOHANG gives 0 while the server still runs, which lets the loop watch its deadline.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("the server did not end in time");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
  // An end by signal is told as a shell tells it: SIGKILL, 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace tool_test
