/*
 * Pins down which requests decide() lets through and which refusal it gives the others, without a
 * socket or a server: method, host and target go in as plain strings, with the token and port they
 * are held against. A table covers the answers; the tests after it cover the numbers decide()
 * reads from the query, the HTTP status that status_of() gives an answer, and the form of
 * random_token(). The tests share only the two constants below and can run in any order.
 */
#include "tools/view/request_check.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The last character is a letter, which one case relies on: it repeats the token with that letter
// in upper case and expects wrong_token, so the comparison must heed letter case.
constexpr std::string_view token = "0123456789abcdef0123456789abcdef";
// The hosts in the cases spell this number out, so a change here has to be made there too.
constexpr int port = 8123;

struct Case {
  const char* method;
  const char* host;
  // Owns its text because the targets are joined from the token at run time; a const char* would
  // point into a temporary gone before the loop reads it.
  std::string target;
  Answer answer;
};

TEST(RequestCheck, ServesOnlyThePageAndItsDataToTheLoopbackWithTheToken) {
  const std::string t = "/" + std::string(token);
  // Near misses decide the finer points. The whole token with no slash after it is not_found,
  // while a token one character short or long is wrong_token. POST to /go/ is wrong_method, not
  // not_found, because only the exact path /go takes POST.
  const Case cases[] = {
      {"GET", "127.0.0.1:8123", t + "/", Answer::page},
      {"GET", "localhost:8123", t + "/", Answer::page},
      {"HEAD", "127.0.0.1:8123", t + "/", Answer::page},
      {"GET", "127.0.0.1:8123", t + "/?zoom=2", Answer::page},
      {"GET", "127.0.0.1:8123", t + "/data", Answer::data},
      {"GET", "127.0.0.1:8123", t + "/wait?version=3", Answer::wait},
      // Another name for this computer, or another port: a page of another
      // site whose name was made to resolve to 127.0.0.1.
      {"GET", "rebound.example:8123", t + "/data", Answer::wrong_host},
      {"GET", "127.0.0.1:8124", t + "/data", Answer::wrong_host},
      {"GET", "127.0.0.1", t + "/data", Answer::wrong_host},
      {"GET", "LOCALHOST:8123", t + "/data", Answer::wrong_host},
      {"GET", "127.0.0.1:8123.rebound.example", t + "/data", Answer::wrong_host},
      {"GET", "", t + "/data", Answer::wrong_host},
      {"GET", "127.0.0.1:8123", "/", Answer::wrong_token},
      {"GET", "127.0.0.1:8123", "/data", Answer::wrong_token},
      {"GET", "127.0.0.1:8123", t.substr(0, t.size() - 1) + "/data", Answer::wrong_token},
      {"GET", "127.0.0.1:8123", t + "0/data", Answer::wrong_token},
      {"GET", "127.0.0.1:8123", "/0123456789abcdef0123456789abcdeF/data", Answer::wrong_token},
      {"GET", "127.0.0.1:8123", "/" + std::string(token), Answer::not_found},
      {"GET", "127.0.0.1:8123", t + "/../data", Answer::not_found},
      {"GET", "127.0.0.1:8123", t + "/../../etc/passwd", Answer::not_found},
      {"GET", "127.0.0.1:8123", t + "/%2e%2e/%2e%2e/etc/passwd", Answer::not_found},
      {"GET", "127.0.0.1:8123", t + "/Arvena_Colmaggio_linea.txt", Answer::not_found},
      {"GET", "127.0.0.1:8123", t + "/data/", Answer::not_found},
      {"GET", "127.0.0.1:8123", t + "//data", Answer::not_found},
      {"GET", "127.0.0.1:8123", "http://127.0.0.1:8123" + t + "/data", Answer::not_found},
      // The place to show is set by POST alone, with a description 0 or 1
      // and a line from 1, and only with the token to this host.
      {"POST", "127.0.0.1:8123", t + "/go?file=1&line=54", Answer::go},
      {"POST", "127.0.0.1:8123", t + "/go?line=1&file=0", Answer::go},
      {"GET", "127.0.0.1:8123", t + "/go?file=1&line=54", Answer::wrong_method},
      {"HEAD", "127.0.0.1:8123", t + "/go?file=1&line=54", Answer::wrong_method},
      {"POST", "127.0.0.1:8123", t + "/go", Answer::not_found},
      {"POST", "127.0.0.1:8123", t + "/go?file=2&line=54", Answer::not_found},
      {"POST", "127.0.0.1:8123", t + "/go?file=1&line=0", Answer::not_found},
      {"POST", "127.0.0.1:8123", t + "/go?file=1&line=-3", Answer::not_found},
      {"POST", "127.0.0.1:8123", t + "/go?file=1&line=5x", Answer::not_found},
      {"POST", "127.0.0.1:8123", t + "/go?file=1&line=99999999999999999999", Answer::not_found},
      {"POST", "127.0.0.1:8123", t + "/go/?file=1&line=5", Answer::wrong_method},
      {"POST", "127.0.0.1:8123", "/go?file=1&line=5", Answer::wrong_token},
      {"POST", "rebound.example:8123", t + "/go?file=1&line=5", Answer::wrong_host},
      {"POST", "127.0.0.1:8123", t + "/data", Answer::wrong_method},
      {"PUT", "127.0.0.1:8123", t + "/", Answer::wrong_method},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decide(c.method, c.host, c.target, token, port).answer, c.answer)
        << c.method << " " << c.host << " " << c.target;
  }
}

TEST(RequestCheck, TakesTheVersionThePageWaitsOn) {
  const std::string wait = "/" + std::string(token) + "/wait";
  EXPECT_EQ(decide("GET", "127.0.0.1:8123", wait + "?version=41", token, port).version, 41);
  EXPECT_EQ(decide("GET", "127.0.0.1:8123", wait + "?x=1&version=7", token, port).version, 7);
  // A missing version and one that is not a number both give 0, so a caller cannot tell either
  // from a version of 0.
  EXPECT_EQ(decide("GET", "127.0.0.1:8123", wait, token, port).version, 0);
  EXPECT_EQ(decide("GET", "127.0.0.1:8123", wait + "?version=abc", token, port).version, 0);
}

TEST(RequestCheck, TakesThePlaceToShowAndTheMovesThePageHasSeen) {
  const std::string t = "/" + std::string(token);
  const Decision go = decide("POST", "127.0.0.1:8123", t + "/go?file=1&line=54", token, port);
  EXPECT_EQ(go.file, 1);
  EXPECT_EQ(go.line, 54);
  const Decision wait =
      decide("GET", "127.0.0.1:8123", t + "/wait?version=3&moves=12", token, port);
  EXPECT_EQ(wait.version, 3);
  EXPECT_EQ(wait.moves, 12);
  // Without a moves parameter the count is 0, as with version.
  EXPECT_EQ(decide("GET", "127.0.0.1:8123", t + "/wait?version=3", token, port).moves, 0);
  // A parameter is found by its whole name.
  EXPECT_EQ(decide("GET", "127.0.0.1:8123", t + "/wait?xversion=9&version=2", token, port).version,
            2);
  EXPECT_EQ(status_of(Answer::go), 200);
}

// A wrong host and a wrong token share 403, so the status alone does not tell the sender which of
// the two was refused.
TEST(RequestCheck, RefusalsHaveTheirStatus) {
  EXPECT_EQ(status_of(Answer::wrong_host), 403);
  EXPECT_EQ(status_of(Answer::wrong_token), 403);
  EXPECT_EQ(status_of(Answer::wrong_method), 405);
  EXPECT_EQ(status_of(Answer::not_found), 404);
  EXPECT_EQ(status_of(Answer::data), 200);
}

TEST(RequestCheck, TokensAreHexadecimalAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    std::string t = random_token();
    ASSERT_EQ(t.size(), 32u);
    EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
    // The set drops duplicates, so it reaches 20 entries only if no token came twice.
    seen.insert(t);
  }
  EXPECT_EQ(seen.size(), 20u);
}

}  // namespace
