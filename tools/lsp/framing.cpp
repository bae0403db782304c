/*
 * Cuts the input stream into messages and writes messages in the same framing. next() collects
 * header lines up to a blank one, then takes the body by its length, drops it, or reports a broken
 * header. When a header ends without a usable length it sets lost_, and the following call first
 * searches for the next Content-Length. A default Frame has the status end, so each "return {}" in
 * next() means that the input ran out, even in the middle of a message.
 */
#include "tools/lsp/framing.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

constexpr std::string_view content_length = "Content-Length";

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
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  // At most 15 digits keep the value below 10^15, so the sum below cannot overflow a 64-bit
  // size_t.
  if (value.empty() || value.size() > 15) return std::nullopt;
  size_t length = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    length = length * 10 + static_cast<size_t>(c - '0');
  }
  return length;
}

Frame broken(std::string fault) { return {Frame::Status::broken_header, {}, std::move(fault)}; }

}  // namespace

bool FrameReader::header_line(std::string& line, bool& too_long) {
  line.clear();
  too_long = false;
  using traits = std::streambuf::traits_type;
  for (;;) {
    const auto c = in_.sbumpc();
    // A last line without its newline is not handed on: the input ended inside a header.
    if (traits::eq_int_type(c, traits::eof())) return false;
    const char ch = traits::to_char_type(c);
    if (ch == '\n') break;
    if (line.size() < longest_header_line) {
      line += ch;
    } else {
      // The loop still reads on to the newline, so that the next call starts at the next line and
      // not inside this one.
      too_long = true;
    }
  }
  // Lines may end in "\r\n" or in "\n" alone; one '\r' at most is taken off.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool FrameReader::find_content_length() {
  using traits = std::streambuf::traits_type;
  // No proper start of the name is also its end but for a "C": on a miss the
  // match starts again from that letter or from nothing.
  size_t matched = 0;
  const std::string name = std::string(content_length) + ":";
  while (matched < name.size()) {
    const auto c = in_.sbumpc();
    if (traits::eq_int_type(c, traits::eof())) return false;
    const char ch = static_cast<char>(std::tolower(traits::to_char_type(c)));
    if (ch == std::tolower(name[matched])) {
      ++matched;
    } else {
      matched = ch == 'c' ? 1 : 0;
    }
  }
  return true;
}

bool FrameReader::drop(size_t length) {
  // The body goes through a fixed buffer, so that dropping a huge one does not take memory of its
  // size.
  char chunk[65536];
  while (length > 0) {
    const auto part = static_cast<std::streamsize>(std::min(length, sizeof chunk));
    const std::streamsize got = in_.sgetn(chunk, part);
    if (got <= 0) return false;
    length -= static_cast<size_t>(got);
  }
  return true;
}

Frame FrameReader::next() {
  std::optional<size_t> length;
  std::string fault;
  bool any_line = false;
  std::string line;
  bool too_long = false;
  // The search stops just after the colon, so the line read next is the value alone. any_line is
  // set because this header has begun: its blank line must end it instead of being skipped.
  if (lost_) {
    lost_ = false;
    if (!find_content_length()) return {};
    if (!header_line(line, too_long)) return {};
    length = length_of(line);
    any_line = true;
    if (too_long || !length) fault = "a Content-Length that is no length";
  }
  while (header_line(line, too_long)) {
    if (line.empty() && !too_long) {
      // Blank lines between messages are passed over.
      if (!any_line) continue;
      // Where the body ends is unknown here, so nothing is dropped; the next call searches for the
      // following header.
      if (!length) {
        lost_ = true;
        return broken(fault.empty() ? "a message header without a Content-Length" : fault);
      }
      if (!fault.empty()) {
        // The length is known: the body goes with its header.
        if (!drop(*length)) return {};
        return broken(fault);
      }
      if (*length > largest_body) {
        if (!drop(*length)) return {};
        return broken("a message of " + std::to_string(*length) + " bytes, over the limit of " +
                      std::to_string(largest_body >> 20) + " MiB");
      }
      // The string gets its full size first, as sgetn writes straight into it. A body cut short by
      // the end of the input is not delivered.
      Frame frame{Frame::Status::message, std::string(*length, '\0'), {}};
      const std::streamsize got =
          in_.sgetn(frame.body.data(), static_cast<std::streamsize>(*length));
      if (static_cast<size_t>(got) != *length) return {};
      return frame;
    }
    any_line = true;
    const size_t colon = line.find(':');
    if (too_long) {
      fault = "a message header line longer than " + std::to_string(longest_header_line) + " bytes";
    } else if (colon == std::string::npos) {
      fault = "a message header line that is no \"Name: value\"";
    } else if (same_name(std::string_view(line).substr(0, colon), content_length)) {
      // A repeated Content-Length replaces the earlier one, and a bad one clears it; a fault
      // already noted stays, so the message is refused even if the last length is good.
      length = length_of(std::string_view(line).substr(colon + 1));
      if (!length) fault = "a Content-Length that is no length";
    }
  }
  return {};
}

void write_frame(std::ostream& out, std::string_view body) {
  // The length counts bytes, not characters. The flush keeps the message from waiting in the
  // stream's buffer while the editor waits for it.
  out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  out.flush();
}
