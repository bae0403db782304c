#include "tools/view/server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <optional>
#include <vector>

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
  asio::io_context context;
  tcp::acceptor acceptor{context};
  asio::steady_timer look_timer{context};
  std::chrono::milliseconds period{200};
  std::string page = page_html(nullptr);
  std::vector<std::weak_ptr<Session>> waiting;

  explicit State(LiveScenario& l) : live(l) {}

  int port() const { return acceptor.local_endpoint().port(); }

  void accept();
  void look();
};

namespace {

// One connection: its requests one after the other.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(ViewServer::State& state, tcp::socket socket)
      : state_(state), socket_(std::move(socket)), timer_(state.context) {}

  void read() {
    parser_.emplace();
    parser_->body_limit(4096);
    http::async_read(socket_, buffer_, *parser_,
                     [self = shared_from_this()](boost::beast::error_code ec, size_t) {
                       if (!ec) self->answer();
                     });
  }

  // A new version: the page waiting here is told at once.
  void wake() {
    if (!waiting_) return;
    timer_.cancel();
    tell_version();
  }

 private:
  void answer() {
    const auto& request = parser_->get();
    auto host = request[http::field::host];
    Decision d = decide(std::string_view(request.method_string()),
                        std::string_view(host.data(), host.size()),
                        std::string_view(request.target()), state_.token, state_.port());
    if (d.answer == Answer::wait && state_.live.version() <= d.version) {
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
        return version_reply();
      case Answer::wrong_host:
        return {status, "text/plain; charset=utf-8",
                "refused: this server answers to 127.0.0.1 only\n"};
      case Answer::wrong_token:
        return {status, "text/plain; charset=utf-8", "refused: wrong token\n"};
      case Answer::wrong_method:
        return {status, "text/plain; charset=utf-8", "only GET\n"};
      case Answer::not_found:
        break;
    }
    return {status, "text/plain; charset=utf-8", "not found\n"};
  }

  Reply version_reply() const {
    return {200, "application/json", "{\"version\":" + std::to_string(state_.live.version()) + "}"};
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
    http::async_write(socket_, response_,
                      [self = shared_from_this()](boost::beast::error_code ec, size_t) {
                        if (!ec && self->response_.keep_alive()) self->read();
                      });
  }

  ViewServer::State& state_;
  tcp::socket socket_;
  boost::beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
  asio::steady_timer timer_;
  bool waiting_ = false;
};

}  // namespace

void ViewServer::State::accept() {
  acceptor.async_accept([this](boost::beast::error_code ec, tcp::socket socket) {
    if (!ec) std::make_shared<Session>(*this, std::move(socket))->read();
    accept();
  });
}

void ViewServer::State::look() {
  look_timer.expires_after(period);
  look_timer.async_wait([this](boost::beast::error_code ec) {
    if (ec) return;
    reap_browser_starter();
    if (live.refresh()) {
      auto sessions = std::move(waiting);
      waiting.clear();
      for (auto& weak : sessions) {
        if (auto session = weak.lock()) session->wake();
      }
    }
    look();
  });
}

ViewServer::ViewServer(LiveScenario& live) : state_(std::make_unique<State>(live)) {
  boost::system::error_code ec;
  tcp::endpoint loopback(asio::ip::make_address_v4("127.0.0.1"), 0);
  state_->acceptor.open(loopback.protocol(), ec);
  if (!ec) state_->acceptor.bind(loopback, ec);
  if (!ec) state_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw ToolError("cannot listen on 127.0.0.1: " + ec.message());
}

ViewServer::~ViewServer() = default;

int ViewServer::port() const { return state_->port(); }

std::string ViewServer::url() const {
  return "http://127.0.0.1:" + std::to_string(port()) + "/" + state_->token + "/";
}

void ViewServer::serve(std::chrono::milliseconds period) {
  state_->period = period;
  state_->accept();
  state_->look();
  for (;;) {
    state_->context.run();
    state_->context.restart();
  }
}
