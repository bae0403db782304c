/*
 * Decides what a request gets from its method, host, target and token alone, with no socket or
 * server state involved. decide() checks the host first, then the token, then the resource with
 * its method, and the first check that fails names the refusal, so a wrong token learns nothing
 * about which resources exist. The session in server.cpp acts on the Decision and takes the HTTP
 * status from status_of(). The token compared here comes from random_token(), drawn once when the
 * server's state is built.
 */
#include "tools/view/request_check.h"

#include <charconv>
#include <random>
#include <system_error>

namespace {

// Compares all of both, so that the time taken tells nothing of where a
// guessed token first differs.
bool same_token(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char differ = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // Differing bits accumulate, so differ stays 0 only if all the pairs of bytes are equal.
    differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return differ == 0;
}

// The number after "name=" among the query's parameters; fallback when it
// is missing or not a number.
int64_t number_asked(std::string_view query, std::string_view name, int64_t fallback = 0) {
  // The last parameter sets end to query.size(), so start becomes one past it and the loop ends;
  // an empty query gets one pass and matches nothing.
  for (size_t start = 0; start <= query.size();) {
    size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    std::string_view parameter = query.substr(start, end - start);
    if (parameter.size() > name.size() && parameter.starts_with(name) &&
        parameter[name.size()] == '=') {
      std::string_view digits = parameter.substr(name.size() + 1);
      int64_t value = 0;
      auto [past, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // The first parameter of that name settles it: "line=12x" or "line=" gives the fallback even
      // if a good one follows.
      return error == std::errc() && past == digits.data() + digits.size() ? value : fallback;
    }
    start = end + 1;
  }
  return fallback;
}

// "127.0.0.1:PORT" or "localhost:PORT", exactly.
bool loopback_host(std::string_view host, int port) {
  for (std::string_view name : {std::string_view{"127.0.0.1:"}, std::string_view{"localhost:"}}) {
    if (host.starts_with(name) && host.substr(name.size()) == std::to_string(port)) return true;
  }
  return false;
}

}  // namespace

Decision decide(std::string_view method, std::string_view host, std::string_view target,
                std::string_view token, int port) {
  if (!loopback_host(host, port)) return {Answer::wrong_host};
  std::string_view path = target.substr(0, target.find('?'));
  std::string_view query =
      path.size() < target.size() ? target.substr(path.size() + 1) : std::string_view{};
  // "/TOKEN/" and then the resource's name.
  if (path.empty() || path[0] != '/') return {Answer::not_found};
  size_t slash = path.find('/', 1);
  // For "/abc/data" slash is 4, so the 3 characters from index 1 are the token.
  std::string_view given = path.substr(1, slash == std::string_view::npos ? path.npos : slash - 1);
  if (!same_token(given, token)) return {Answer::wrong_token};
  // "/TOKEN/" leaves an empty resource, which is the page; "/TOKEN" without the closing slash gets
  // a name that matches no resource.
  std::string_view resource =
      slash == std::string_view::npos ? std::string_view{"\x01"} : path.substr(slash + 1);
  const bool post = method == "POST";
  if (resource == "go") {
    if (!post) return {Answer::wrong_method};
    const int64_t file = number_asked(query, "file", -1);
    const int64_t line = number_asked(query, "line", -1);
    // The fallback of -1 fails both tests, so a missing or malformed number is refused here.
    if ((file != 0 && file != 1) || line < 1) return {Answer::not_found};
    return {.answer = Answer::go, .file = file, .line = line};
  }
  if (method != "GET" && method != "HEAD") return {Answer::wrong_method};
  if (resource.empty()) return {Answer::page};
  if (resource == "data") return {Answer::data};
  if (resource == "wait") {
    // A number left out counts as 0, so the server answers at once if its version or moves is
    // already above that.
    return {.answer = Answer::wait,
            .version = number_asked(query, "version"),
            .moves = number_asked(query, "moves")};
  }
  return {Answer::not_found};
}

int status_of(Answer answer) {
  switch (answer) {
    case Answer::wrong_host:
    case Answer::wrong_token:
      return 403;
    case Answer::wrong_method:
      return 405;
    case Answer::not_found:
      return 404;
    default:
      return 200;
  }
}

std::string random_token() {
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string token;
  for (int i = 0; i < 32; ++i) token += "0123456789abcdef"[digit(source)];
  return token;
}
