/*
 * Runs a function on a joinable pthread and counts wake-ups with an unnamed semaphore. Both live
 * on the heap behind the header's untyped handle, and a null handle means there is nothing to
 * join, post or destroy.
 */
#include <pthread.h>
#include <semaphore.h>

#include <cerrno>

#include "model/filo_os.h"

namespace filo::os {

namespace {

struct Avvio {
  void (*lavoro)(void*);
  void* dato;
};

void* esegui(void* avvio) {
  // The copy lets the block be freed before the work starts, however long that runs; avvia deletes
  // it only when no thread was created.
  Avvio a = *static_cast<Avvio*>(avvio);
  delete static_cast<Avvio*>(avvio);
  a.lavoro(a.dato);
  return nullptr;
}

sem_t* semaforo(void* maniglia) { return static_cast<sem_t*>(maniglia); }

}  // namespace

bool Filo::avvia(void (*lavoro)(void*), void* dato) {
  Avvio* avvio = new Avvio{lavoro, dato};
  pthread_t* filo = new pthread_t;
  if (pthread_create(filo, nullptr, esegui, avvio) != 0) {
    delete avvio;
    delete filo;
    return false;
  }
  maniglia_ = filo;
  return true;
}

void Filo::attendi() {
  if (maniglia_ == nullptr) return;
  pthread_t* filo = static_cast<pthread_t*>(maniglia_);
  pthread_join(*filo, nullptr);
  delete filo;
  maniglia_ = nullptr;
}

Sveglia::Sveglia() {
  sem_t* s = new sem_t;
  if (sem_init(s, 0, 0) == 0) {
    maniglia_ = s;
  } else {
    delete s;
  }
}

Sveglia::~Sveglia() {
  if (maniglia_ == nullptr) return;
  sem_destroy(semaforo(maniglia_));
  delete semaforo(maniglia_);
}

void Sveglia::suona() {
  if (maniglia_ != nullptr) sem_post(semaforo(maniglia_));
}

void Sveglia::aspetta() {
  if (maniglia_ == nullptr) return;
  // A signal handler can end the wait without any post, so EINTR waits again.
  while (sem_wait(semaforo(maniglia_)) != 0 && errno == EINTR) {
  }
}

}  // namespace filo::os
