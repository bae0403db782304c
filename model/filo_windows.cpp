/*
 * Runs a function on a Win32 thread and counts wake-ups with a semaphore, keeping each kernel
 * handle directly in maniglia_, where null means none.
 */
#include <windows.h>

#include "model/filo_os.h"

namespace filo::os {

namespace {

struct Avvio {
  void (*lavoro)(void*);
  void* dato;
};

DWORD WINAPI esegui(void* avvio) {
  Avvio a = *static_cast<Avvio*>(avvio);
  delete static_cast<Avvio*>(avvio);
  a.lavoro(a.dato);
  return 0;
}

}  // namespace

bool Filo::avvia(void (*lavoro)(void*), void* dato) {
  Avvio* avvio = new Avvio{lavoro, dato};
  HANDLE filo = CreateThread(nullptr, 0, esegui, avvio, 0, nullptr);
  if (filo == nullptr) {
    delete avvio;
    return false;
  }
  maniglia_ = filo;
  return true;
}

void Filo::attendi() {
  if (maniglia_ == nullptr) return;
  // Closing the handle does not wait for the thread, which could still be using dato once the
  // caller went on.
  WaitForSingleObject(maniglia_, INFINITE);
  CloseHandle(maniglia_);
  maniglia_ = nullptr;
}

// The count starts at zero, so aspetta blocks until a suona; a failed creation gives null, which
// pronta reports.
Sveglia::Sveglia() : maniglia_(CreateSemaphoreA(nullptr, 0, 0x7FFFFFFF, nullptr)) {}

Sveglia::~Sveglia() {
  if (maniglia_ != nullptr) CloseHandle(maniglia_);
}

void Sveglia::suona() {
  if (maniglia_ != nullptr) ReleaseSemaphore(maniglia_, 1, nullptr);
}

void Sveglia::aspetta() {
  if (maniglia_ != nullptr) WaitForSingleObject(maniglia_, INFINITE);
}

}  // namespace filo::os
