// One thread waits until a condition that another thread makes true holds.
#pragma once

#include <atomic>

#include "model/filo_os.h"

// The waiting side first says it waits, then looks at the condition once
// more; the other side first makes the condition true, then looks whether
// somebody waits. With both orders kept, one of them always sees the other:
// the waiter never sleeps through the change that it waits for. A wake-up
// that comes after the waiter saw the change for itself only makes a later
// wait look once more.
class Attesa {
 public:
  // False when the system gave no wake-up: then the two threads must not be
  // used together.
  bool pronta() const { return sveglia_.pronta(); }

  // The waiting thread: returns once vero() holds. vero reads atomics.
  template <class Condizione>
  void finche(Condizione vero) {
    while (!vero()) {
      in_attesa_.store(true);
      if (vero()) {
        in_attesa_.store(false);
        return;
      }
      sveglia_.aspetta();
    }
  }

  // The other thread, once it has changed what the condition reads.
  void avvisa() {
    if (in_attesa_.load() && in_attesa_.exchange(false)) sveglia_.suona();
  }

 private:
  filo::os::Sveglia sveglia_;
  std::atomic<bool> in_attesa_{false};
};
