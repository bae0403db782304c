/*
 * A detached thread reads frames into a queue, and next() takes them out in order. One mutex
 * guards the queue, its byte count and the end flag; arrived wakes the server, taken the reader.
 */
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "tools/lsp/inbox.h"

struct Inbox::Shared {
  std::mutex mutex;
  std::condition_variable arrived;
  std::condition_variable taken;
  std::deque<Frame> frames;
  size_t waiting_bytes = 0;
  bool ended = false;
};

Inbox::Inbox(std::istream& in) : shared_(std::make_shared<Shared>()) {
  // The thread holds its own share of the state, which so outlives the Inbox; in is held by
  // reference and must outlive the thread.
  std::thread([shared = shared_, &in] {
    FrameReader reader(in);
    for (;;) {
      Frame frame = reader.next();
      std::unique_lock lock(shared->mutex);
      // Tested before this frame is counted: the queue may pass the limit by one body, but a
      // largest body still gets in.
      shared->taken.wait(lock, [&] { return shared->waiting_bytes <= most_waiting; });
      if (frame.status == Frame::Status::end) {
        shared->ended = true;
        shared->arrived.notify_one();
        return;
      }
      shared->waiting_bytes += frame.body.size();
      shared->frames.push_back(std::move(frame));
      shared->arrived.notify_one();
    }
  }).detach();
}

std::optional<Frame> Inbox::next(std::optional<Clock::time_point> deadline) {
  std::unique_lock lock(shared_->mutex);
  auto ready = [&] { return !shared_->frames.empty() || shared_->ended; };
  if (deadline) {
    if (!shared_->arrived.wait_until(lock, *deadline, ready)) return std::nullopt;
  } else {
    shared_->arrived.wait(lock, ready);
  }
  // Frames queued before the end are handed out first.
  if (shared_->frames.empty()) return Frame{};
  Frame frame = std::move(shared_->frames.front());
  shared_->frames.pop_front();
  shared_->waiting_bytes -= frame.body.size();
  shared_->taken.notify_one();
  return frame;
}
