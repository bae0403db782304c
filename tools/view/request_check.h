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
  wait,          // the version, once it is past the one asked about
  wrong_host,    // 403
  wrong_token,   // 403
  wrong_method,  // 405
  not_found,     // 404
};

struct Decision {
  Answer answer = Answer::not_found;
  int64_t version = 0;  // for wait: the version the page has
};

// target is the request's target as sent ("/TOKEN/data?..."); host the Host
// header's value.
Decision decide(std::string_view method, std::string_view host, std::string_view target,
                std::string_view token, int port);

// The HTTP status of a refusal; 200 for the answers that serve something.
int status_of(Answer answer);

// 32 hexadecimal digits from the system's random source.
std::string random_token();
