#include "tools/view/server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <thread>

#include "tools/failure.h"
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

}  // namespace

struct ViewServer::State {
  const LiveScenario& live;
  std::string token = random_token();
  asio::io_context context;
  tcp::acceptor acceptor{context};
  std::string page = page_html(nullptr);

  explicit State(const LiveScenario& l) : live(l) {}

  int port() const { return acceptor.local_endpoint().port(); }

  Reply reply(const http::request<http::string_body>& request) const {
    auto host = request[http::field::host];
    Decision d = decide(std::string_view(request.method_string()),
                        std::string_view(host.data(), host.size()),
                        std::string_view(request.target()), token, port());
    switch (d.answer) {
      case Answer::page:
        return {200, "text/html; charset=utf-8", page};
      case Answer::data:
        return {200, "application/json", *live.current().data};
      case Answer::wait: {
        int64_t version = live.wait_past(d.version, longest_wait);
        return {200, "application/json", "{\"version\":" + std::to_string(version) + "}"};
      }
      case Answer::wrong_host:
        return {403, "text/plain; charset=utf-8",
                "refused: this server answers to 127.0.0.1 only\n"};
      case Answer::wrong_token:
        return {403, "text/plain; charset=utf-8", "refused: wrong token\n"};
      case Answer::wrong_method:
        return {405, "text/plain; charset=utf-8", "only GET\n"};
      case Answer::not_found:
        break;
    }
    return {404, "text/plain; charset=utf-8", "not found\n"};
  }

  void answer(tcp::socket socket) const {
    boost::beast::error_code ec;
    boost::beast::flat_buffer buffer;
    for (;;) {
      http::request_parser<http::string_body> parser;
      parser.body_limit(4096);
      http::read(socket, buffer, parser, ec);
      if (ec) return;
      const auto& request = parser.get();
      Reply r = reply(request);
      http::response<http::string_body> response{static_cast<http::status>(r.status),
                                                 request.version()};
      response.set(http::field::content_type, r.type);
      response.set(http::field::cache_control, "no-store");
      response.set("X-Content-Type-Options", "nosniff");
      response.keep_alive(request.keep_alive());
      if (request.method() != http::verb::head) response.body() = std::move(r.body);
      response.prepare_payload();
      http::write(socket, response, ec);
      if (ec || !response.keep_alive()) return;
    }
  }
};

ViewServer::ViewServer(const LiveScenario& live) : state_(std::make_unique<State>(live)) {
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

void ViewServer::serve() {
  for (;;) {
    boost::system::error_code ec;
    tcp::socket socket(state_->context);
    state_->acceptor.accept(socket, ec);
    if (ec) continue;
    std::thread([state = state_.get(), s = std::move(socket)]() mutable {
      state->answer(std::move(s));
    }).detach();
  }
}
