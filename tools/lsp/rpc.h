// JSON-RPC 2.0 as the protocol uses it: requests (with an id) get one
// response, notifications none; faults are answered with the codes below.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace rpc {

constexpr int parse_error = -32700;
constexpr int invalid_request = -32600;
constexpr int method_not_found = -32601;
constexpr int invalid_params = -32602;
constexpr int internal_error = -32603;
constexpr int server_not_initialized = -32002;

nlohmann::json response(const nlohmann::json& id, nlohmann::json result);
nlohmann::json error(const nlohmann::json& id, int code, const std::string& message);
nlohmann::json notification(const std::string& method, nlohmann::json params);

// The deepest nesting of arrays and objects taken in a message: the
// protocol's messages need a dozen levels; a deeper one is refused before
// it is parsed, so that nothing built from it needs a deep recursion.
constexpr int deepest_nesting = 64;

// True when the JSON text nests arrays and objects deeper than limit, found
// in one pass over its brackets outside strings.
bool nested_deeper_than(std::string_view json, int limit);

// An error that a request handler throws to answer with that code.
struct Failure {
  int code;
  std::string message;
};

}  // namespace rpc
