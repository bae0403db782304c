// JSON-RPC 2.0 as the protocol uses it: requests (with an id) get one
// response, notifications none; faults are answered with the codes below.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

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

// An error that a request handler throws to answer with that code.
struct Failure {
  int code;
  std::string message;
};

}  // namespace rpc
