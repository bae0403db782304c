// The protocol's framing: each message is a header of "Name: value" lines
// ending at an empty line, of which Content-Length gives the length in bytes
// of the JSON body that follows.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

// The longest header line kept: the rest of a longer one is read and dropped.
constexpr size_t longest_header_line = 4096;
// The largest body taken: a larger one is read and dropped as it comes.
constexpr size_t largest_body = size_t{32} << 20;

struct Frame {
  enum class Status { message, end, broken_header };
  Status status = Status::end;
  std::string body;   // the JSON of a message
  std::string fault;  // what was wrong with a broken header
};

// Reads the messages of one input in turn. After a header that gives no
// usable length the place of the next message is not known: the reader looks
// for the next "Content-Length:" in what follows and reads on from there, so
// that one bad frame costs that frame alone (an editor restarts a server
// that ends, but gives up after a few restarts, and loses its requests under
// way either way). A body over the limit is passed over by its length.
class FrameReader {
 public:
  explicit FrameReader(std::istream& in) : in_(*in.rdbuf()) {}
  Frame next();

 private:
  // One header line without its line end, at most longest_header_line bytes
  // of it; false at the end of the input.
  bool header_line(std::string& line, bool& too_long);
  // Passes over the input up to and including the next "Content-Length:";
  // false at the end of the input.
  bool find_content_length();
  // Reads and drops length bytes; false at the end of the input first.
  bool drop(size_t length);

  std::streambuf& in_;
  bool lost_ = false;  // the last header was broken: the next is looked for
};

// Writes one message and flushes it.
void write_frame(std::ostream& out, std::string_view body);
