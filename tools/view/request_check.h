// What the server of "scenario view" answers to a request, decided from the
// request alone: only its own page and data, only to a browser that names
// this server by its loopback address (a page of another site that has a
// name of its own resolve to 127.0.0.1 still sends that name), and only with
// the token printed when the server started.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class Answer {
  page,          // the page
  data,          // the scenario's data, as JSON
  wait,          // the version, once it is past the one asked about, or a new place
  go,            // the place to show: a line of a description, which the page is told
  wrong_host,    // 403
  wrong_token,   // 403
  wrong_method,  // 405
  not_found,     // 404
};

struct Decision {
  Answer answer = Answer::not_found;
  int64_t version = 0;  // for wait: the version the page has
  int64_t moves = 0;    // for wait: the number of places it has been told
  // For go: which description (0 the line's, 1 the train's) and its line
  // (from 1).
  int64_t file = 0;
  int64_t line = 0;
};

// target is the request's target as sent ("/TOKEN/data?..."); host the Host
// header's value. Everything is read with GET (or HEAD) but the place to
// show, which an editor sets with POST ("/TOKEN/go?file=1&line=54") as the
// cursor moves; one without a description 0 or 1 and a line from 1 is not
// found.
Decision decide(std::string_view method, std::string_view host, std::string_view target,
                std::string_view token, int port);

// The HTTP status of a refusal; 200 for the answers that serve something.
int status_of(Answer answer);

// 32 hexadecimal digits from the system's random source.
std::string random_token();
