/*
 * Records runs end to end, prossimo_ marking where the next one starts, and replays them into
 * coordinates on request.
 */
#include "model/profilo.h"

void Profilo::crea(int32_t ultimo) {
  elimina();
  esiste_ = true;
  ultimo_ = ultimo;
}

void Profilo::elimina() {
  esiste_ = false;
  ultimo_ = -1;
  prossimo_ = 0;
  tappe_.clear();
}

void Profilo::estendi(const Tappa& tappa) {
  // With prossimo_ at 10, a run ending at 9 adds nothing.
  if (tappa.fine < prossimo_) return;
  tappe_.push_back(tappa);
  prossimo_ = tappa.fine + 1;
}

PuntiPiano punti_del_piano(const Profilo& piano) {
  PuntiPiano punti;
  // prossimo() is also the count of points laid, so neither vector regrows.
  punti.x.reserve(static_cast<size_t>(piano.prossimo()));
  punti.y.reserve(static_cast<size_t>(piano.prossimo()));
  percorri_piano(piano, [&punti](size_t, double x, double y) {
    punti.x.push_back(x);
    punti.y.push_back(y);
  });
  return punti;
}
