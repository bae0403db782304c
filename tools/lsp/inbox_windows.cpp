// The inbox on Windows, whose toolchain here has no std::thread: a thread and
// a condition variable of the system.
#include <windows.h>

#include <deque>

#include "tools/lsp/inbox.h"

// lock guards the queue, waiting_bytes and ended. The reading thread signals arrived after a frame
// or the end; next() signals taken when it has made room.
struct Inbox::Shared {
  Shared() {
    InitializeCriticalSection(&lock);
    InitializeConditionVariable(&arrived);
    InitializeConditionVariable(&taken);
  }
  CRITICAL_SECTION lock;
  CONDITION_VARIABLE arrived;
  CONDITION_VARIABLE taken;
  std::deque<Frame> frames;
  size_t waiting_bytes = 0;
  bool ended = false;
};

namespace {

// What the reading thread owns: made on the heap by the constructor and deleted by the thread when
// it ends.
struct Reader {
  std::shared_ptr<Inbox::Shared> shared;
  FrameReader frames;
};

}  // namespace

// Reads frames into the queue until the end of the input.
static DWORD WINAPI read_frames(LPVOID context) {
  Reader* reader = static_cast<Reader*>(context);
  for (;;) {
    Frame frame = reader->frames.next();
    EnterCriticalSection(&reader->shared->lock);
    // The sleep gives up the lock, so next() can take frames meanwhile. Wakes may come without
    // cause, hence the loop.
    while (reader->shared->waiting_bytes > Inbox::most_waiting) {
      SleepConditionVariableCS(&reader->shared->taken, &reader->shared->lock, INFINITE);
    }
    // Kept apart because frame may be moved from below, and the test is needed again after the
    // lock is released.
    const bool end = frame.status == Frame::Status::end;
    if (end) {
      reader->shared->ended = true;
    } else {
      reader->shared->waiting_bytes += frame.body.size();
      reader->shared->frames.push_back(std::move(frame));
    }
    LeaveCriticalSection(&reader->shared->lock);
    WakeConditionVariable(&reader->shared->arrived);
    if (end) break;
  }
  delete reader;
  return 0;
}

Inbox::Inbox(std::istream& in) : shared_(std::make_shared<Shared>()) {
  auto* reader = new Reader{shared_, FrameReader(in)};
  HANDLE thread = CreateThread(nullptr, 0, read_frames, reader, 0, nullptr);
  if (thread == nullptr) {
    // No thread took the reader over, so it is freed here; ended makes next() report the end
    // instead of waiting forever.
    delete reader;
    shared_->ended = true;
    return;
  }
  // Closing the handle does not stop the thread.
  CloseHandle(thread);
}

std::optional<Frame> Inbox::next(std::optional<Clock::time_point> deadline) {
  Shared& shared = *shared_;
  EnterCriticalSection(&shared.lock);
  // The time left is worked out anew after each wake, so early wakes do not stretch the deadline.
  // Less than a whole millisecond rounds to 0 and counts as passed.
  while (shared.frames.empty() && !shared.ended) {
    DWORD wait = INFINITE;
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) {
        LeaveCriticalSection(&shared.lock);
        return std::nullopt;
      }
      wait = static_cast<DWORD>(left);
    }
    SleepConditionVariableCS(&shared.arrived, &shared.lock, wait);
  }
  // With an empty queue the loop ends only through ended, and this default frame says so.
  std::optional<Frame> frame = Frame{};
  if (!shared.frames.empty()) {
    frame = std::move(shared.frames.front());
    shared.frames.pop_front();
    shared.waiting_bytes -= frame->body.size();
    WakeConditionVariable(&shared.taken);
  }
  LeaveCriticalSection(&shared.lock);
  return frame;
}
