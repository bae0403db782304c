// What each system's face offers for running work beside the main thread.
#pragma once

namespace filo::os {

// A second thread of the process, running one function to its end.
class Filo {
 public:
  Filo() = default;
  ~Filo() { attendi(); }
  Filo(const Filo&) = delete;
  Filo& operator=(const Filo&) = delete;

  // Starts lavoro(dato) on a new thread. False when the system gives none.
  // REQUIRES: no thread started by this object is still unjoined.
  bool avvia(void (*lavoro)(void*), void* dato);
  // Waits for the thread to end; nothing when none was started.
  void attendi();

 private:
  void* maniglia_ = nullptr;
};

// A counting wake-up: aspetta() returns once suona() has been called more
// times than aspetta() has returned before.
class Sveglia {
 public:
  Sveglia();
  ~Sveglia();
  Sveglia(const Sveglia&) = delete;
  Sveglia& operator=(const Sveglia&) = delete;

  // False when the system gave no wake-up: then suona() and aspetta() do
  // nothing, and the caller must not rely on them.
  bool pronta() const { return maniglia_ != nullptr; }
  void suona();
  void aspetta();

 private:
  void* maniglia_ = nullptr;
};

}  // namespace filo::os
