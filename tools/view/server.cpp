#include "tools/view/server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <list>
#include <optional>
#include <vector>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include "tools/system/failure.h"
#include "tools/view/browser.h"
#include "tools/view/page.h"
#include "tools/view/request_check.h"

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

// How long a page's wait for a new version is held open before it is told
// the version in force and asks again.
constexpr std::chrono::seconds longest_wait{20};

// A connection that sends no request for this long is closed; so is one
// whose request, once begun, is not all there within request_timeout (a
// client that sends a header a byte at a time), and one that does not take
// an answer within write_timeout.
constexpr std::chrono::seconds idle_timeout{5};
constexpr std::chrono::seconds request_timeout{5};
constexpr std::chrono::seconds write_timeout{30};

// After a failed accept (the process out of files), the next one waits this
// long instead of failing again at once.
constexpr std::chrono::milliseconds accept_pause{50};

// The most connections held open at once: 128, or fewer when the process
// may open fewer than twice that many files, so that the files of the
// scenario and of a new connection are always to be had.
size_t connection_cap() {
  size_t cap = 128;
#if !defined(_WIN32)
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    cap = std::min<size_t>(cap, std::max<rlim_t>(limit.rlim_cur / 2, 40) - 32);
  }
#endif
  return cap;
}

struct Reply {
  int status = 200;
  std::string type = "text/plain; charset=utf-8";
  std::string body;
};

class Session;

}  // namespace

struct ViewServer::State {
  LiveScenario& live;
  std::string token = random_token();
  // Every open connection, the oldest first; it outlives the context, whose
  // handlers hold the sessions.
  std::list<Session*> sessions;
  asio::io_context context;
  tcp::acceptor acceptor{context};
  asio::steady_timer look_timer{context};
  std::chrono::milliseconds period{200};
  std::string page = page_html(nullptr);
  asio::steady_timer accept_timer{context};
  std::vector<std::weak_ptr<Session>> waiting;
  size_t cap = connection_cap();
  // The place an editor last asked to be shown (a description's line), and
  // how many it has asked for, which the pages' waits count.
  int64_t moves = 0;
  int64_t place_file = 0;
  int64_t place_line = 0;

  explicit State(LiveScenario& l) : live(l) {}

  int port() const { return acceptor.local_endpoint().port(); }

  void accept();
  void look();
  // Closes the oldest connection that waits for a request: false when none does.
  bool close_oldest_idle();
  // Tells every waiting page the version and the place.
  void wake_all();
};

namespace {

// One connection: its requests one after the other.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(ViewServer::State& state, tcp::socket socket)
      : state_(state),
        socket_(std::move(socket)),
        timer_(state.context),
        deadline_(state.context),
        place_(state.sessions.insert(state.sessions.end(), this)) {}
  ~Session() { state_.sessions.erase(place_); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Waits for the next request, for idle_timeout, then reads it, for
  // request_timeout.
  void read() {
    idle_ = true;
    if (buffer_.size() > 0) return read_request();
    expire_after(idle_timeout);
    socket_.async_wait(tcp::socket::wait_read,
                       [self = shared_from_this()](boost::beast::error_code ec) {
                         if (!ec) self->read_request();
                       });
  }

  bool idle() const { return idle_; }

  void close() {
    idle_ = false;
    boost::system::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    timer_.cancel();
    deadline_.cancel();
  }

  // A new version: the page waiting here is told at once.
  void wake() {
    if (!waiting_) return;
    // Cancelling does not stop a handler whose timer has already expired and which is queued
    // without an error. That is why the handler also tests waiting_, which tell_version() clears;
    // without it two replies could be written to one request.
    timer_.cancel();
    tell_version();
  }

 private:
  void read_request() {
    idle_ = false;
    expire_after(request_timeout);
    parser_.emplace();
    parser_->body_limit(4096);
    http::async_read(socket_, buffer_, *parser_,
                     [self = shared_from_this()](boost::beast::error_code ec, size_t) {
                       self->deadline_.cancel();
                       if (!ec) self->answer();
                     });
  }

  // Closes the connection when what it does now takes longer than limit.
  void expire_after(std::chrono::seconds limit) {
    deadline_.expires_after(limit);
    deadline_.async_wait([weak = weak_from_this()](boost::beast::error_code ec) {
      auto self = weak.lock();
      if (!ec && self) self->close();
    });
  }

  void answer() {
    const auto& request = parser_->get();
    auto host = request[http::field::host];
    Decision d = decide(std::string_view(request.method_string()),
                        std::string_view(host.data(), host.size()),
                        std::string_view(request.target()), state_.token, state_.port());
    if (d.answer == Answer::go) {
      state_.place_file = d.file;
      state_.place_line = d.line;
      ++state_.moves;
      send(version_reply());
      state_.wake_all();
      return;
    }
    if (d.answer == Answer::wait && state_.live.version() <= d.version && state_.moves <= d.moves) {
      waiting_ = true;
      state_.waiting.push_back(weak_from_this());
      timer_.expires_after(longest_wait);
      timer_.async_wait([self = shared_from_this()](boost::beast::error_code ec) {
        if (!ec && self->waiting_) self->tell_version();
      });
      return;
    }
    send(reply(d));
  }

  Reply reply(const Decision& d) const {
    const int status = status_of(d.answer);
    switch (d.answer) {
      case Answer::page:
        return {status, "text/html; charset=utf-8", state_.page};
      case Answer::data:
        return {status, "application/json", state_.live.data()};
      case Answer::wait:
      case Answer::go:
        return version_reply();
      case Answer::wrong_host:
        return {status, "text/plain; charset=utf-8",
                "refused: this server answers to 127.0.0.1 only\n"};
      case Answer::wrong_token:
        return {status, "text/plain; charset=utf-8", "refused: wrong token\n"};
      case Answer::wrong_method:
        return {status, "text/plain; charset=utf-8", "only GET, and POST of the place\n"};
      case Answer::not_found:
        break;
    }
    return {status, "text/plain; charset=utf-8", "not found\n"};
  }

  Reply version_reply() const {
    return {200, "application/json",
            "{\"version\":" + std::to_string(state_.live.version()) +
                ",\"moves\":" + std::to_string(state_.moves) + ",\"place\":[" +
                std::to_string(state_.place_file) + "," + std::to_string(state_.place_line) + "]}"};
  }

  void tell_version() {
    waiting_ = false;
    send(version_reply());
  }

  void send(Reply r) {
    const auto& request = parser_->get();
    response_ = {};
    response_.result(static_cast<http::status>(r.status));
    response_.version(request.version());
    response_.set(http::field::content_type, r.type);
    response_.set(http::field::cache_control, "no-store");
    response_.set("X-Content-Type-Options", "nosniff");
    response_.keep_alive(request.keep_alive());
    if (request.method() != http::verb::head) response_.body() = std::move(r.body);
    response_.prepare_payload();
    expire_after(write_timeout);
    http::async_write(socket_, response_,
                      [self = shared_from_this()](boost::beast::error_code ec, size_t) {
                        self->deadline_.cancel();
                        if (!ec && self->response_.keep_alive()) {
                          self->read();
                        } else {
                          self->close();
                        }
                      });
  }

  ViewServer::State& state_;
  tcp::socket socket_;
  boost::beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
  asio::steady_timer timer_;
  asio::steady_timer deadline_;
  std::list<Session*>::iterator place_;  // in state_.sessions
  bool waiting_ = false;
  bool idle_ = false;  // waiting for a request
};

}  // namespace

bool ViewServer::State::close_oldest_idle() {
  for (Session* s : sessions) {
    if (s->idle()) {
      s->close();
      return true;
    }
  }
  return false;
}

// At the cap, a new connection takes the place of the oldest one that waits
// for a request, so that many idle connections never keep the page from being
// served; with none idle, the new one is closed. Out of files, the oldest
// idle connection is closed and the next accept waits a moment: the
// connection that could not be taken stays queued, and trying again at once
// would only spin.
void ViewServer::State::accept() {
  acceptor.async_accept([this](boost::beast::error_code ec, tcp::socket socket) {
    if (ec) {
      if (ec == asio::error::operation_aborted) return;
      close_oldest_idle();
      accept_timer.expires_after(accept_pause);
      accept_timer.async_wait([this](boost::beast::error_code e) {
        if (!e) accept();
      });
      return;
    }
    if (sessions.size() >= cap && !close_oldest_idle()) {
      boost::system::error_code ignored;
      socket.close(ignored);
    } else {
      std::make_shared<Session>(*this, std::move(socket))->read();
    }
    accept();
  });
}

void ViewServer::State::look() {
  look_timer.expires_after(period);
  look_timer.async_wait([this](boost::beast::error_code ec) {
    if (ec) return;
    reap_browser_starter();
    if (live.refresh()) wake_all();
    look();
  });
}

void ViewServer::State::wake_all() {
  auto sessions = std::move(waiting);
  waiting.clear();
  for (auto& weak : sessions) {
    if (auto session = weak.lock()) session->wake();
  }
}

// Port 0 lets the system choose, and port() reads the choice back from the bound acceptor. Each
// step runs only if those before it succeeded, so the message tells the first error. From listen()
// on the system queues connections, even before serve() accepts them.
ViewServer::ViewServer(LiveScenario& live) : state_(std::make_unique<State>(live)) {
  boost::system::error_code ec;
  tcp::endpoint loopback(asio::ip::make_address_v4("127.0.0.1"), 0);
  state_->acceptor.open(loopback.protocol(), ec);
  if (!ec) state_->acceptor.bind(loopback, ec);
  if (!ec) state_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw ToolError("cannot listen on 127.0.0.1: " + ec.message());
}

// Defined here because the unique_ptr needs the complete State to destroy it.
ViewServer::~ViewServer() = default;

int ViewServer::port() const { return state_->port(); }

std::string ViewServer::url() const {
  return "http://127.0.0.1:" + std::to_string(port()) + "/" + state_->token + "/";
}

void ViewServer::serve(std::chrono::milliseconds period) {
  state_->period = period;
  state_->accept();
  state_->look();
  // run() returns when it has no work left and would return at once if called again without
  // restart().
  for (;;) {
    state_->context.run();
    state_->context.restart();
  }
}
