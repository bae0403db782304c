#include "tools/lsp/framing.h"

#include <cctype>
#include <optional>

namespace {

// A body larger than this is taken as a broken header.
constexpr size_t largest_body = size_t{64} << 20;

// One header line without its line end; nullopt at the end of the input.
std::optional<std::string> header_line(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The length a Content-Length value gives; nullopt when it is not a number.
std::optional<size_t> length_of(std::string_view value) {
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  if (value.empty() || value.size() > 12) return std::nullopt;
  size_t length = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    length = length * 10 + static_cast<size_t>(c - '0');
  }
  return length;
}

}  // namespace

Frame read_frame(std::istream& in) {
  std::optional<size_t> length;
  bool any_line = false;
  bool broken = false;
  while (auto line = header_line(in)) {
    if (line->empty()) {
      // Blank lines between messages are passed over.
      if (!any_line) continue;
      if (broken || !length || *length > largest_body) return {Frame::Status::broken_header, {}};
      Frame frame{Frame::Status::message, std::string(*length, '\0')};
      in.read(frame.body.data(), static_cast<std::streamsize>(*length));
      if (static_cast<size_t>(in.gcount()) != *length) return {Frame::Status::end, {}};
      return frame;
    }
    any_line = true;
    const size_t colon = line->find(':');
    if (colon == std::string::npos) {
      broken = true;
    } else if (same_name(std::string_view(*line).substr(0, colon), "Content-Length")) {
      length = length_of(std::string_view(*line).substr(colon + 1));
      if (!length) broken = true;
    }
  }
  return {Frame::Status::end, {}};
}

void write_frame(std::ostream& out, std::string_view body) {
  out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  out.flush();
}
