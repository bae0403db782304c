#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstddef>

#include "tools/cli/ending_signals.h"
#include "tools/system/temp_folder.h"

namespace {

// The three signals, but those ignored from the start (a hang-up under nohup,
// Ctrl-C for a job started in the background), which stay ignored.
sigset_t ending_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    if (sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
    sigaddset(&set, signal_number);
  }
  return set;
}

[[noreturn]] void wait_and_end(sigset_t set) {
  int signal_number = 0;
  while (sigwait(&set, &signal_number) != 0) {
  }
  remove_temp_folders_before_ending();
  // The signal once more, now with its own action, so that whoever started
  // the tool sees it ended by that signal.
  ::signal(signal_number, SIG_DFL);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

}  // namespace

void remove_temp_folders_on_ending_signals() {
  static sigset_t set = ending_signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // The waiting thread needs little stack: asking for the usual megabytes
  // could fail on a computer short of memory, where the tool is still to
  // run. Without the thread the signals keep their usual action.
  pthread_attr_t attributes;
  pthread_t waiter;
  const bool started =
      pthread_attr_init(&attributes) == 0 &&
      pthread_attr_setstacksize(&attributes, size_t{256} << 10) == 0 &&
      pthread_create(
          &waiter, &attributes, [](void*) -> void* { wait_and_end(set); }, nullptr) == 0;
  pthread_attr_destroy(&attributes);
  if (started) {
    pthread_detach(waiter);
  } else {
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  }
}
