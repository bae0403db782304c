#include "model/profilo.h"

void Profilo::crea(int32_t ultimo) {
  esiste_ = true;
  ultimo_ = ultimo;
  prossimo_ = 0;
  x_.assign(static_cast<size_t>(ultimo) + 1, 0.0);
  y_.assign(static_cast<size_t>(ultimo) + 1, 0.0);
}

void Profilo::elimina() {
  esiste_ = false;
  ultimo_ = -1;
  prossimo_ = 0;
  x_ = {};
  y_ = {};
}

void Profilo::avvia() {
  x_[0] = 0.0;
  y_[0] = 0.0;
  x_[1] = 0.0;
  y_[1] = 1.0;
  prossimo_ = 2;
}
