// The protocol's framing: each message is a header of "Name: value" lines
// ending at an empty line, of which Content-Length gives the length in bytes
// of the JSON body that follows.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

struct Frame {
  enum class Status { message, end, broken_header };
  Status status = Status::end;
  std::string body;
};

// Reads the next message. At a header without a usable Content-Length the
// reader has passed the header: the next call reads on after it.
Frame read_frame(std::istream& in);

// Writes one message and flushes it.
void write_frame(std::ostream& out, std::string_view body);
