// The messages from the editor, read by a thread of their own so that the
// server can wait for the next one and for its own deadline at once.
#pragma once

#include <chrono>
#include <istream>
#include <memory>
#include <optional>

#include "tools/lsp/framing.h"

using Clock = std::chrono::steady_clock;

class Inbox {
 public:
  // Starts reading in, in a thread of the system's (inbox_posix.cpp,
  // inbox_windows.cpp). The thread ends at the end of the input; at the
  // server's exit it is left blocked in its read, and ends with the process.
  explicit Inbox(std::istream& in);

  // The next frame, waiting at most until the deadline when there is one;
  // nullopt when it passed first. After the end of the input every call
  // gives a frame of status end.
  std::optional<Frame> next(std::optional<Clock::time_point> deadline);

  // The reading thread waits while the frames read and not yet taken hold
  // more than this many bytes of bodies: an editor that sends faster than
  // the server works is slowed down instead of filling the memory.
  static constexpr size_t most_waiting = largest_body;

  // What the reading thread and the server share.
  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};
