// JSON documents on an output stream. Texts that are not valid UTF-8 (names
// taken as bytes) are shown with replacement characters rather than refused.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

inline void print_json(std::ostream& out, const nlohmann::json& document) {
  out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}
